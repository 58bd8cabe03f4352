/*
 * Connects the kit's physics events to the game's physical objects; ObjectOf maps each kit body to
 * its object, and bodies without one are skipped everywhere. The pair filter checks masks and then
 * each object's veto callback. Collision events call both objects' collision callbacks, the
 * listener's own body first. Contact begin and end update both objects' contact counts before
 * calling their contact callbacks. Sleep events set the enabled flag, and the force actuator turns
 * a stored body-axis force into an impulse every step.
 */
#include "game/physics/CPhysicalCollision.h"

#include "game/physics/CPhysicalObject.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "platform/physkit/PkBody.h"

namespace {

// Null when the kit body has no physical object.
CPhysicalObject* ObjectOf(const PkBody* pkBody) { return CPhysicalObject::FromKitObject(pkBody); }

void Call(CPhysicalObjectTemplate::CollisionCallback pfnCallback, CPhysicalCollisionInfo* pkInfo,
          CPhysicalObject* pkObject) {
    if (pkObject && pfnCallback) pfnCallback(pkInfo, pkObject);
}

}  // namespace

CPhysicalObject* CPhysicalCollisionInfo::GetFirstObject() const { return ObjectOf(m_pkEvent->first); }
CPhysicalObject* CPhysicalCollisionInfo::GetSecondObject() const { return ObjectOf(m_pkEvent->second); }

SgPoint3 CPhysicalCollisionInfo::GetSurfaceNormal() const {
    return SgPoint3(m_pkEvent->normal.x, m_pkEvent->normal.y, m_pkEvent->normal.z);
}

SgPoint3 CPhysicalCollisionInfo::GetContactSpeed() const { return PhysicsToGameUnits(m_pkEvent->relativeVelocity); }
SgPoint3 CPhysicalCollisionInfo::GetContactPoint() const { return PhysicsToGameUnits(m_pkEvent->point); }

// Returns 0 to reject the pair. E.g. group masks 1 and 1 with ident masks 2 and 4 share a group
// bit but no ident bit, so the pair is rejected. Pairs whose groups share no bit go on to the
// filter callbacks.
int CPhysicalCollisionFilter::CheckObjectsAreEnabled(PkBody& kA, PkBody& kB) {
    CPhysicalObject* pkA = ObjectOf(&kA);
    CPhysicalObject* pkB = ObjectOf(&kB);
    if (!pkA || !pkB) return 0;
    if ((pkA->m_uiCollisionGroupMask & pkB->m_uiCollisionGroupMask) &&
        !(pkA->m_uiCollisionIdentMask & pkB->m_uiCollisionIdentMask)) {
        return 0;
    }
    PkBody* const apkPair[2] = {&kA, &kB};
    // A true answer vetoes the pair; A is asked first, and B's callback is not called once A has
    // vetoed.
    if (pkA->m_pfnFilterCallback && pkA->m_pfnFilterCallback(pkA, pkB, apkPair)) return 0;
    if (pkB->m_pfnFilterCallback && pkB->m_pfnFilterCallback(pkB, pkA, apkPair)) return 0;
    return 1;
}

void CPhysicalObjectCollisionCallback::OnCollision(const PkCollisionEvent& kEvent) {
    // The kit hands every listener its own body as the first of the event.
    const bool bOwnFirst = kEvent.first == m_pkKitObject;
    // Both callbacks receive the same info; the own object's runs before the partner's.
    CPhysicalObject* pkOwn = ObjectOf(bOwnFirst ? kEvent.first : kEvent.second);
    CPhysicalObject* pkPartner = ObjectOf(bOwnFirst ? kEvent.second : kEvent.first);
    CPhysicalCollisionInfo kInfo(&kEvent);
    if (pkOwn) Call(pkOwn->m_pfnCollisionCallback, &kInfo, pkOwn);
    if (pkPartner) Call(pkPartner->m_pfnCollisionCallback, &kInfo, pkPartner);
}

namespace {

// Counts a contact opening or closing on both objects, each only when the one before it exists,
// then calls their contact callbacks first object first.
void UpdateContact(const PkCollisionEvent& kEvent, bool bBegin) {
    CPhysicalObject* apkObjects[2] = {ObjectOf(kEvent.first), ObjectOf(kEvent.second)};
    for (CPhysicalObject* pkObject : apkObjects) {
        if (!pkObject) return;
        if (bBegin) {
            pkObject->OnContactOpened();
        } else {
            pkObject->OnContactClosed();
        }
    }
    // On a begin, each object records the other body's material before any contact callback runs,
    // so the callbacks can read it.
    if (bBegin) {
        apkObjects[0]->SetContactPartnerMaterial(kEvent.second->GetMaterial());
        apkObjects[1]->SetContactPartnerMaterial(kEvent.first->GetMaterial());
    }
    CPhysicalCollisionInfo kInfo(&kEvent);
    for (CPhysicalObject* pkObject : apkObjects) {
        Call(bBegin ? pkObject->m_pfnContactBeginCallback : pkObject->m_pfnContactEndCallback, &kInfo, pkObject);
    }
}

}  // namespace

void CPhysicalObjectCollisionCallback::OnContactBegin(const PkCollisionEvent& kEvent) { UpdateContact(kEvent, true); }

void CPhysicalObjectCollisionCallback::OnContactEnd(const PkCollisionEvent& kEvent) { UpdateContact(kEvent, false); }

CListenerObject* CListenerObject::Get() {
    // Created on first call and shared by every caller.
    static CListenerObject s_kListener;
    return &s_kListener;
}

void CListenerObject::OnObjectRevived(PkBody& kBody) {
    if (CPhysicalObject* pkObject = ObjectOf(&kBody)) pkObject->NotifyEnabled(true);
}

void CListenerObject::OnObjectFrozen(PkBody& kBody) {
    if (CPhysicalObject* pkObject = ObjectOf(&kBody)) pkObject->NotifyEnabled(false);
}

void CPhysicalActuatorForce::SetForce(const SgPoint3& kForce) {
    // E.g. a zero force while inactive is stored and ends without a wake. The same nonzero force
    // while active skips storing and only wakes the body.
    if (!m_bActive || kForce.x != m_kRequestedForce.x || kForce.y != m_kRequestedForce.y ||
        kForce.z != m_kRequestedForce.z) {
        m_kRequestedForce = kForce;
        m_kAppliedForce = kForce;
        // A squared length below 1e-20 counts as no force.
        m_bActive = kForce.x * kForce.x + kForce.y * kForce.y + kForce.z * kForce.z >= 1e-20f;
        if (!m_bActive) return;
    }
    if (m_pkBody) m_pkBody->Wake();
}

void CPhysicalActuatorForce::DoSimulation(PkBody& kBody, float fDt) {
    // Nothing is applied while inactive or while the kit is not simulating the body.
    if (!m_bActive || kBody.GetMovementState() != PkMovementState::Simulated) return;
    const PkPose kPose = kBody.GetPose();
    const PkVec3 kForce(m_kAppliedForce.x, m_kAppliedForce.y, m_kAppliedForce.z);
    // The force is rotated from body into world axes and scaled by dt into an impulse at the
    // anchor in world space; e.g. (0,0,100) at dt 0.01 gives an impulse of length 1.
    kBody.ApplyImpulse(kPose.ToWorld(m_kAnchor), kPose.rotation * kForce * fDt);
}
