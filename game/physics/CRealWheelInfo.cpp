/*
 * Answers wheel queries for a car whose wheels are bodies of their own: pose, velocity, spin,
 * contact, mass, collision mask and owner come from the wheel body, while radius and friction come
 * from the vehicle's car system by wheel index. Without a wheel body each query gives a neutral
 * value (zero point, identity, 0, no contact, null) and the setters do nothing.
 */
#include "game/physics/CRealWheelInfo.h"

#include "game/physics/CPhysicalCarSystem.h"
#include "game/physics/CPhysicalObject.h"
#include "game/physics/CPhysicalVehicle.h"
#include "platform/physkit/PkBody.h"

const SgPoint3& CRealWheelInfo::GetPosition() { return m_pkWheelBody ? m_pkWheelBody->GetPosition() : m_kZero; }

const SgMatrix3& CRealWheelInfo::GetRotation() { return m_pkWheelBody ? m_pkWheelBody->GetRotation() : m_kIdentity; }

const SgPoint3& CRealWheelInfo::GetVelocity() { return m_pkWheelBody ? m_pkWheelBody->GetVelocity() : m_kZero; }

float CRealWheelInfo::GetAngularSpeed() {
    if (!m_pkWheelBody) return 0.0f;
    SgPoint3 kSpeed;
    m_pkWheelBody->GetRotationSpeed(kSpeed);
    // The spin is taken as the x component of the body's rotation speed.
    return kSpeed.x;
}

// Contact means at least one open contact on the wheel body.
bool CRealWheelInfo::IsInContact() { return m_pkWheelBody && m_pkWheelBody->GetOpenContactCount() > 0; }

float CRealWheelInfo::GetMass() {
    const PkBody* pkBody = m_pkWheelBody ? m_pkWheelBody->GetKitObject() : nullptr;
    return pkBody ? pkBody->GetMass() : 0.0f;
}

float CRealWheelInfo::GetRadius() {
    const CPhysicalCarSystem* pkCarSystem = m_pkVehicle->GetCarSystem();
    return pkCarSystem ? pkCarSystem->GetWheelRadius(m_iWheel) : 0.0f;
}

float CRealWheelInfo::GetFriction() {
    const CPhysicalCarSystem* pkCarSystem = m_pkVehicle->GetCarSystem();
    return pkCarSystem ? pkCarSystem->GetWheelFriction(m_iWheel) : 0.0f;
}

void CRealWheelInfo::SetFriction(float fFriction) {
    if (CPhysicalCarSystem* pkCarSystem = m_pkVehicle->GetCarSystem()) pkCarSystem->SetWheelFriction(m_iWheel, fFriction);
}

uint32_t CRealWheelInfo::GetFlags() { return m_pkWheelBody ? m_pkWheelBody->m_uiCollisionGroupMask : 0u; }

void CRealWheelInfo::SetFlags(uint32_t uiFlags) {
    if (m_pkWheelBody) m_pkWheelBody->m_uiCollisionGroupMask = uiFlags;
}

void* CRealWheelInfo::GetUserValue() { return m_pkWheelBody ? m_pkWheelBody->GetOwner() : nullptr; }

void CRealWheelInfo::SetUserValue(void* pvValue) {
    if (m_pkWheelBody) m_pkWheelBody->SetOwner(pvValue);
}
