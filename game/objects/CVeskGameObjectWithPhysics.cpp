/*
 * Physics object whose physics part steps before the base object's per-frame work.
 */
#include "game/objects/CVeskGameObjectWithPhysics.h"

CVeskGameObjectWithPhysics::CVeskGameObjectWithPhysics(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskGameObject(kName, pkType) {}

CVeskGameObjectWithPhysics::~CVeskGameObjectWithPhysics() = default;

void CVeskGameObjectWithPhysics::Update(const CVeskGameFrameInfo& kInfo) {
    // The physics part runs first, so the base update sees the node after it was synced.
    m_kPhysics.SyncNodeToPhysics(kInfo);
    CVeskGameObject::Update(kInfo);
}

// The constraint is made when the level reports it is created, not during object creation.
void CVeskGameObjectWithPhysics::OnLevelCreated() { m_kPhysics.CreateConstraint(); }
