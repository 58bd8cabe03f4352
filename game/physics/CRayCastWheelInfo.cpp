/*
 * Answers wheel queries for the raycast car from its car system, caching pose and contact
 * separately. Each cache has a valid flag, and CheckStamp drops both flags whenever the world's
 * step counter differs from the stored stamp, so the next read asks the car system again. SetPose
 * writes a pose directly and marks both caches current at the present step.
 */
#include "game/physics/CRayCastWheelInfo.h"

#include "game/physics/CPhysicalCarSystem.h"
#include "game/physics/CPhysicalVehicle.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "platform/physkit/PkBody.h"

void CRayCastWheelInfo::Invalidate() {
    m_bPoseValid = false;
    m_bContactValid = false;
}

// A world step moves the wheels whether or not the vehicle invalidated them since.
void CRayCastWheelInfo::CheckStamp() {
    const CPhysicalWorldManager* pkWorld = m_pkVehicle->GetWorld();
    const uint32_t uiStamp = pkWorld ? pkWorld->GetStepCounter() : 0u;
    // A vehicle without a world always gives stamp 0, so only Invalidate or SetPose make its
    // values be read again.
    if (uiStamp == m_uiStamp) return;
    m_uiStamp = uiStamp;
    Invalidate();
}

void CRayCastWheelInfo::RefreshPose() {
    CheckStamp();
    if (m_bPoseValid) return;
    // Set before the car system check, so a vehicle without one keeps its previous pose until the
    // next invalidation instead of retrying on every read.
    m_bPoseValid = true;
    CPhysicalCarSystem* pkCarSystem = m_pkVehicle->GetCarSystem();
    if (!pkCarSystem) return;
    pkCarSystem->Update();
    SgPoint3 kPoint;
    pkCarSystem->GetWheelPose(m_iWheel, kPoint, m_kRotation);
    // kPoint stays unscaled because the lever arm below is taken against the kit body's mass
    // centre.
    m_kPosition = kPoint / CPhysicalWorldManager::GetInputUnitsScale();
    m_kVelocity = SgPoint3();
    if (const PkBody* pkBody = m_pkVehicle->GetKitObject()) {
        const PkVec3 kArm = PkVec3(kPoint.x, kPoint.y, kPoint.z) - pkBody->GetMassCentrePose().position;
        // Wheel centre velocity is body velocity plus angular velocity crossed with the arm, e.g.
        // angular (0,0,1) and arm (1,0,0) add (0,1,0).
        const PkVec3 kVelocity = pkBody->GetVelocity() + pkBody->GetAngularVelocity().Cross(kArm);
        m_kVelocity = SgPoint3(kVelocity.x, kVelocity.y, kVelocity.z);
    }
}

const SgPoint3& CRayCastWheelInfo::GetPosition() {
    RefreshPose();
    return m_kPosition;
}

const SgMatrix3& CRayCastWheelInfo::GetRotation() {
    RefreshPose();
    return m_kRotation;
}

const SgPoint3& CRayCastWheelInfo::GetVelocity() {
    RefreshPose();
    return m_kVelocity;
}

float CRayCastWheelInfo::GetAngularSpeed() {
    const CPhysicalCarSystem* pkCarSystem = m_pkVehicle->GetCarSystem();
    return pkCarSystem ? -pkCarSystem->GetWheelSpin(m_iWheel) : 0.0f;
}

bool CRayCastWheelInfo::IsInContact() {
    CheckStamp();
    if (!m_bContactValid) {
        m_bContactValid = true;
        const CPhysicalCarSystem* pkCarSystem = m_pkVehicle->GetCarSystem();
        m_fContactValue = pkCarSystem ? pkCarSystem->GetContactValue(m_iWheel) : 0.0f;
        // Any contact value above 1e-10 counts as contact; zero or negative values count as none.
        m_bInContact = m_fContactValue > 1e-10f;
    }
    return m_bInContact;
}

float CRayCastWheelInfo::GetMass() { return 0.05f * m_pkVehicle->GetBodyMass(); }

float CRayCastWheelInfo::GetRadius() {
    const CPhysicalCarSystem* pkCarSystem = m_pkVehicle->GetCarSystem();
    return pkCarSystem ? pkCarSystem->GetWheelRadius(m_iWheel) : 0.0f;
}

float CRayCastWheelInfo::GetFriction() {
    const CPhysicalCarSystem* pkCarSystem = m_pkVehicle->GetCarSystem();
    return pkCarSystem ? pkCarSystem->GetWheelFriction(m_iWheel) : 0.0f;
}

void CRayCastWheelInfo::SetFriction(float fFriction) {
    if (CPhysicalCarSystem* pkCarSystem = m_pkVehicle->GetCarSystem()) pkCarSystem->SetWheelFriction(m_iWheel, fFriction);
}

void CRayCastWheelInfo::SetPose(const SgPoint3& kPosition, const SgMatrix3& kRotation) {
    m_kPosition = kPosition;
    m_kRotation = kRotation;
    m_kVelocity = SgPoint3();
    m_fContactValue = 0.0f;
    m_bInContact = false;
    m_bPoseValid = true;
    m_bContactValid = true;
    const CPhysicalWorldManager* pkWorld = m_pkVehicle->GetWorld();
    m_uiStamp = pkWorld ? pkWorld->GetStepCounter() : 0u;
}
