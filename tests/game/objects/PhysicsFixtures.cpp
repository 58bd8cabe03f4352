/*
 * Shape-node building and the physics level fixture. SetUp writes a material file to the game
 * data, sets up the level's materials from it and starts the physics. AddProp binds a node to a
 * collision-counting object and builds a physics part from the node's INI text. The part and the
 * object go into two parallel vectors, which PartOf searches by index. Frames then steps the
 * level's update with accumulated time.
 */
#include "tests/game/objects/PhysicsFixtures.h"

#include "tests/game/objects/GameObjectTestKinds.h"

// The shape is attached before the further children, so it is child 0 whenever data is given.
SgPointer<SgNode> MakeShapeNode(const char* pcName, const char* pcIni, SgTriShapeData* pkData,
                                std::initializer_list<SgNode*> kChildren) {
    SgPointer<SgNode> spNode = MakeNode(pcName, pcIni);
    if (pkData) spNode->AttachChild(new SgTriShape(pkData));
    for (SgNode* pkChild : kChildren) spNode->AttachChild(pkChild);
    return spNode;
}

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "game/physics/CPhysicalObject.h"

// The base SetUp runs first so that the disk roots exist before the material file is written.
// SetUpMaterials comes after the file is in place.
void PhysicsLevelTest::SetUp() {
    GameIniDiskTest::SetUp();
    Put(game + "/data/ini/material.ini",
        "[material1]\r\nname=rails\r\nfriction=0.2\r\nelasticity=0.1\r\n"
        "[material2]\r\nname=debris\r\nfriction=0.6\r\nelasticity=0.2\r\n"
        "[material3]\r\nname=Asphalt\r\nfriction=0.9\r\nelasticity=0.05\r\n");
    m_spLevel->SetUpMaterials(FrameInfo(m_spLevel.Get()));
    m_spLevel->SetPhysicsRunning(true);
}

// The node is updated before the part is created. The object has no type.
CollidingObject* PhysicsLevelTest::AddProp(SgNode* pkNode, uint32_t uiFlags) {
    pkNode->Update(SgAVObject::NO_CONTROLLER_TIME);
    auto* pkObject = new CollidingObject(pkNode->GetName() ? pkNode->GetName() : "", nullptr);
    pkObject->SetNode(pkNode);
    m_spLevel->AddObject(pkObject);
    const CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(pkNode);
    auto pkPart = std::make_unique<CVeskGameObjectPhysics>();
    // The part is created after the object is added to the level and bound to the node.
    pkPart->Create(pkObject, spIni.Get(), m_spLevel.Get(), nullptr, uiFlags);
    // Both vectors grow together, so index i of m_kParts belongs to index i of m_kPartObjects.
    m_kParts.push_back(std::move(pkPart));
    m_kPartObjects.push_back(pkObject);
    return pkObject;
}

// Linear search. Objects not added through AddProp give null.
CVeskGameObjectPhysics* PhysicsLevelTest::PartOf(const CVeskGameObject* pkObject) const {
    for (size_t i = 0; i < m_kPartObjects.size(); ++i)
        if (m_kPartObjects[i] == pkObject) return m_kParts[i].get();
    return nullptr;
}

// A cube of half size 100 centred at z = -100 spans -100 to 100 in x and y and tops out at z = 0.
CollidingObject* PhysicsLevelTest::AddFloor(const char* pcIni) {
    return AddProp(MakeShapeNode("floor", pcIni, MakeCubeData(100.0f, SgPoint3(0, 0, -100.0f))));
}

// Update only, with no render. Frames(3) at 1/30 advances m_fTime by 0.1, one step per update.
void PhysicsLevelTest::Frames(int iCount, float fStep) {
    for (int i = 0; i < iCount; ++i) {
        m_fTime += fStep;
        m_spLevel->Update(FrameInfo(m_spLevel.Get(), m_fTime, fStep));
    }
}
