#pragma once
// Meshes and physics levels for the tests of object physics, entities, physics objects and
// phantoms.
#include <initializer_list>
#include <memory>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/geometry/SgTriShapeData.h"
#include "tests/Libraries/SgSDK/geometry/TriKindsFixtures.h"

// Triangle-list data over the vertices, three indices per triangle.
inline SgTriShapeData* MakeMeshData(const std::vector<SgPoint3>& kVertices, const std::vector<unsigned short>& kIndices) {
    return new SgTriShapeData(static_cast<unsigned short>(kVertices.size()), OwnedArray(kVertices), nullptr, nullptr,
                              nullptr, static_cast<unsigned short>(kIndices.size() / 3), OwnedArray(kIndices));
}

// The twelve outward triangles of an axis-aligned cube of half size h around the centre.
inline SgTriShapeData* MakeCubeData(float fHalf, const SgPoint3& kCentre = SgPoint3(0, 0, 0)) {
    std::vector<SgPoint3> kCorners;
    for (int i = 0; i < 8; ++i) {
        kCorners.push_back(kCentre + SgPoint3((i & 1) ? fHalf : -fHalf, (i & 2) ? fHalf : -fHalf, (i & 4) ? fHalf : -fHalf));
    }
    return MakeMeshData(kCorners, {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                   2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
}

// A node named pcName with the INI text (none for null) holding a shape over the data (when
// given) as its first child, then the further children.
SgPointer<SgNode> MakeShapeNode(const char* pcName, const char* pcIni, SgTriShapeData* pkData,
                                std::initializer_list<SgNode*> kChildren = {});

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/objects/CVeskGameObject.h"
#include "game/objects/CVeskGameObjectDescription.h"
#include "game/objects/CVeskGameObjectPhysics.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/game/objects/MadeByType.h"

// A game object that counts the collisions passed to it.
class CollidingObject : public CVeskGameObject {
public:
    using CVeskGameObject::CVeskGameObject;
    void OnCollision(CPhysicalCollisionInfo*) override { ++m_iCollisions; }
    int m_iCollisions = 0;
};

// The object the level's type of that name makes from the node (placed under the root unless it
// has a parent), added to the level; null when none was made or it is not a T.
template <class T = CVeskGameObject>
T* CreateThroughType(CVeskGameLevel* pkLevel, SgNode* pkRoot, const char* pcType, SgNode* pkNode) {
    if (!pkNode->GetParent()) pkRoot->AttachChild(pkNode);
    pkRoot->Update(SgAVObject::NO_CONTROLLER_TIME);
    return dynamic_cast<T*>(MadeByType(*pkLevel, pcType, pkNode));
}

// A level with a physics world and its materials ("DefaultMaterial", and "rails" and "debris" as
// the game's material file gives them), running its physics.
class PhysicsLevelTest : public GameIniDiskTest {
protected:
    void SetUp() override;

    CPhysicalWorldManager* World() const { return m_spLevel->GetPhysicsWorld(); }
    // A game object of the level bound to the node (updated so that its bounds are known), with a
    // physics part made from the node's INI text.
    CollidingObject* AddProp(SgNode* pkNode, uint32_t uiFlags = 0);
    CVeskGameObjectPhysics* PartOf(const CVeskGameObject* pkObject) const;
    // A fixed floor of triangles whose top is the plane z = 0, 200 game units wide.
    CollidingObject* AddFloor(const char* pcIni = "[Physics]\r\nfeed=triangles\r\ntype=floor\r\n");
    // Level frames of the step with the physics running.
    void Frames(int iCount, float fStep = 1.0f / 30.0f);

    CVeskRCPtr<CVeskGameLevel> m_spLevel = new CVeskGameLevel(true, nullptr);
    float m_fTime = 0.0f;
    // Dropped before the level, whose world holds their physical objects.
    std::vector<std::unique_ptr<CVeskGameObjectPhysics>> m_kParts;
    std::vector<CVeskGameObject*> m_kPartObjects;
};
