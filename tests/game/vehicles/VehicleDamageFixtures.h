#pragma once
// A physics level with the demo car's files and the types that make race cars of them, and
// collision events built by hand between the physical objects of that level.
#include <gtest/gtest.h>

#include <string>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "game/physics/CGOPhysicalVehicle.h"
#include "game/physics/CPhysicalCollision.h"
#include "game/physics/CPhysicalObject.h"
#include "game/physics/CPhysicalVehicle.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "game/physics/CPhysicsDataSet.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "game/vehicles/CVehicleType.h"
#include "game/vehicles/CVeskGameObjectWithVehiclePhysicsWheelType.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicleType.h"
#include "platform/physkit/PkCollisionEvent.h"
#include "tests/game/objects/PhysicsFixtures.h"
#include "tools/demodata/PelvorDemoData.h"

// Makes every car a race car, as the player vehicle type does.
class RaceCarType : public CVehicleType {
public:
    explicit RaceCarType(const char* pcName = "RaceCar") : CVehicleType(VeskString(pcName)) {}
    CVeskGameObject* NewInstance(const VeskString& kName) override { return new CAppPlayerVehicle(kName, this); }
};

class VehicleDamageLevelTest : public PhysicsLevelTest {
protected:
    void SetUp() override {
        PhysicsLevelTest::SetUp();
        ASSERT_TRUE(PelvorDemoData::WriteVehiclePhysics(game));
        ASSERT_TRUE(PelvorDemoData::WriteVehicleScene(game));
        ASSERT_TRUE(PelvorDemoData::WriteVehicleGraphicsIni(game));
        m_spLevel->RegisterObjectType(new CVeskGameObjectWithVehiclePhysicsWheelType);
        m_spLevel->RegisterObjectType(new CVeskGameObjectGraphicalVehicleType);
        m_pkType = new RaceCarType;
        m_spLevel->RegisterObjectType(m_pkType);
        Restart();
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    }
    void TearDown() override {
        CPhysicsDataSet::Release();
        PhysicsLevelTest::TearDown();
    }

    // A demo race car at the place, upright and facing +y, added to the level.
    CAppPlayerVehicle* AddCar(const SgPoint3& kAt, int iIndex = 0) {
        CVehicleType::CCreateArgs kArgs;
        kArgs.m_kVehicleName = PelvorDemoData::kDemoCarName;
        kArgs.m_iVehicleIndex = iIndex;
        kArgs.m_kPosition = kAt;
        CVeskGameObjectDescription kContext;
        kContext.m_pkLevel = m_spLevel.Get();
        auto* pkCar = dynamic_cast<CAppPlayerVehicle*>(m_pkType->CreateVehicle(kArgs, kContext));
        if (pkCar) m_spLevel->AddObject(pkCar);
        return pkCar;
    }
    // The level's game time becomes t, without a physics step.
    void AtTime(float t) {
        m_spLevel->SetPhysicsRunning(false);
        m_spLevel->Update(FrameInfo(m_spLevel.Get(), t, 0.0f));
        m_spLevel->SetPhysicsRunning(true);
    }
    static CPhysicalObject* BodyOf(CVehicle* pkCar) {
        CGOPhysicalVehicle* pkPart = pkCar ? pkCar->GetPhysicsPart() : nullptr;
        return pkPart ? pkPart->GetPhysicalVehicle() : nullptr;
    }
    CPhysicalObject* BodyOf(CVeskGameObject* pkProp) const {
        CVeskGameObjectPhysics* pkPart = PartOf(pkProp);
        return pkPart ? pkPart->GetPhysicalObject() : nullptr;
    }
    // A movable unit cube of the mass.
    CPhysicalObject* AddCrate(const char* pcName, float fMass, const SgPoint3& kAt) {
        const std::string kIni = "[Physics]\r\nmass=" + std::to_string(fMass) + "\r\n";
        SgPointer<SgNode> spNode = MakeShapeNode(pcName, kIni.c_str(), MakeCubeData(1.0f));
        spNode->SetTranslate(kAt);
        return BodyOf(AddProp(spNode));
    }

    RaceCarType* m_pkType = nullptr;
};

// A collision between two physical objects: point in game units, speed of the first against the
// second in game units per second.
inline PkCollisionEvent MakeCollision(CPhysicalObject* pkFirst, CPhysicalObject* pkSecond, const SgPoint3& kPoint,
                                      const SgPoint3& kNormal, const SgPoint3& kSpeed) {
    PkCollisionEvent kEvent;
    kEvent.first = pkFirst ? pkFirst->GetKitObject() : nullptr;
    kEvent.second = pkSecond ? pkSecond->GetKitObject() : nullptr;
    kEvent.point = GameToPhysicsUnits(kPoint);
    kEvent.normal = PkVec3(kNormal.x, kNormal.y, kNormal.z);
    kEvent.relativeVelocity = GameToPhysicsUnits(kSpeed);
    return kEvent;
}

// [DamageRegistration] of a vehicle file made of the keys given.
inline CVeskRCPtr<CVeskIniFile> DamageIni(const std::string& kKeys) {
    return new CVeskIniFakeFile(VeskString("car.ini"), VeskString(("[DamageRegistration]\r\n" + kKeys).c_str()));
}
