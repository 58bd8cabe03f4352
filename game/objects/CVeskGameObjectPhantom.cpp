/*
 * Implements the phantom object. The destructor cuts the listener's link back to this object, and
 * the enter and leave reports are empty. Moving the phantom sets its physical object's transform,
 * then copies that pose back onto the node.
 */
#include "game/objects/CVeskGameObjectPhantom.h"

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGamePhantomListener.h"
#include "game/physics/CPhysicalObject.h"

CVeskGameObjectPhantom::CVeskGameObjectPhantom(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskGameObject(kName, pkType) {}

CVeskGameObjectPhantom::~CVeskGameObjectPhantom() {
    // The kit body, and with it the listener, goes after the world's next step.
    if (m_pkListener) m_pkListener->ForgetPhantom();
    m_pkListener = nullptr;
}

void CVeskGameObjectPhantom::OnPhantomEnter(CPhysicalObject*, PkPhantom*) {}
void CVeskGameObjectPhantom::OnPhantomLeave(CPhysicalObject*, PkPhantom*) {}

void CVeskGameObjectPhantom::SetPhantomPosition(const SgPoint3& kPosition) {
    CPhysicalObject* pkObject = m_kPhysics.GetPhysicalObject();
    if (!pkObject) return;
    // The body's current rotation is kept.
    SetPhantomTransform(kPosition, pkObject->GetRotation());
}

void CVeskGameObjectPhantom::SetPhantomTransform(const SgPoint3& kPosition, const SgMatrix3& kRotation) {
    CPhysicalObject* pkObject = m_kPhysics.GetPhysicalObject();
    if (!pkObject) return;
    // Copied: the rotation may be the object's own cached one.
    const SgMatrix3 kKept = kRotation;
    pkObject->SetTransform(kPosition, kKept);
    // Without a level, the node is updated with the no-controller time.
    m_kPhysics.CopyPoseToNode(GetLevel() ? GetLevel()->GetLastUpdateTime() : SgAVObject::NO_CONTROLLER_TIME);
}
