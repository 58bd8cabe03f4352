#pragma once
// A physics level for the race's track objects (triggers, props, movers, spawn points): objects made
// through their registered types from generated nodes, test cars, and targets that log their
// events.
#include <string>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/objects/CVeskGameObjectDescription.h"
#include "game/objects/CVeskGameObjectEntity.h"
#include "game/objects/CVeskGameObjectPhysics.h"
#include "game/vehicles/CVehicle.h"
#include "game/world/CRaceGameObjectEntityType.h"
#include "tests/game/objects/PhysicsFixtures.h"

// Makes CVehicle objects ("TestCar"), with a physics part from the node's INI text.
class TestCarType : public CRaceGameObjectEntityType {
public:
    TestCarType() : CRaceGameObjectEntityType("TestCar") {}
    CVeskGameObject* NewInstance(const VeskString& kName) override { return new CVehicle(kName, this); }
};

class RaceObjectsTest : public PhysicsLevelTest {
protected:
    void SetUp() override {
        PhysicsLevelTest::SetUp();
        ASSERT_TRUE(m_spLevel->RegisterObjectType(new TestCarType) &&
                    m_spLevel->RegisterObjectType(new TestGameObjectType("Target", &m_kLog)));
        SetSceneRoot(*m_spLevel, m_spRoot);
    }

    // The object the registered type makes from the node (placed under the scene root unless it
    // has a parent), added to the level; null when none was made or it is not a T.
    template <class T = CVeskGameObject>
    T* Create(const char* pcType, SgNode* pkNode) {
        return CreateThroughType<T>(m_spLevel.Get(), m_spRoot, pcType, pkNode);
    }
    // A cube of the half size with the INI text at the place.
    static SgPointer<SgNode> Cube(const char* pcName, const char* pcIni, const SgPoint3& kAt, float fHalf = 1.0f) {
        SgPointer<SgNode> spNode = MakeShapeNode(pcName, pcIni, MakeCubeData(fHalf));
        spNode->SetTranslate(kAt);
        return spNode;
    }
    // A movable test car of the given kind (a small ball) at the place.
    CVehicle* Car(const char* pcName, const SgPoint3& kAt, bool bPlayer) {
        CVehicle* pkCar =
            Create<CVehicle>("TestCar", Cube(pcName, "[General]\r\nType=TestCar\r\n[Physics]\r\nfeed=ball\r\n", kAt, 0.5f));
        if (pkCar) pkCar->m_bPlayer = bPlayer;
        return pkCar;
    }
    // Puts a car's body (and node) at the place, at rest.
    static void Place(CVeskGameObjectEntity* pkCar, const SgPoint3& kAt) {
        pkCar->GetNode()->SetTranslate(kAt);
        pkCar->GetNode()->Update(SgAVObject::NO_CONTROLLER_TIME);
        pkCar->GetPhysics()->SyncPhysicsToNode();
    }

    TestLog m_kLog;
    SgPointer<SgNode> m_spRoot = MakeNode("root");
};
