/*
 * Forwards every wheel and body query and command to the kit car through m_pkCar, which both
 * constructors set. The two car kinds differ only in Update and GetWheelPose. The raycast
 * constructor also keeps the controller, so Update can advance its wheels and poses come from it.
 * The real-wheel constructor keeps the kit car, so wheel poses are read from each wheel's own
 * body.
 */
#include "game/physics/CPhysicalKitCarSystem.h"

#include "game/physics/CPhysicalRayController.h"
#include "platform/physkit/PkBody.h"
#include "platform/physkit/PkRealWheelCar.h"

CPhysicalKitCarSystem::CPhysicalKitCarSystem(CPhysicalRayController* pkController)
    : m_pkCar(pkController), m_pkController(pkController) {}

CPhysicalKitCarSystem::CPhysicalKitCarSystem(PkRealWheelCar* pkCar) : m_pkCar(pkCar), m_pkRealWheelCar(pkCar) {}

float CPhysicalKitCarSystem::GetBodySpeed() const { return m_pkCar->GetBodySpeed(); }
float CPhysicalKitCarSystem::GetWheelSpin(int iWheel) const { return m_pkCar->GetWheelSpin(iWheel); }
float CPhysicalKitCarSystem::GetWheelAngle(int iWheel) const { return m_pkCar->GetWheelAngle(iWheel); }
float CPhysicalKitCarSystem::GetContactValue(int iWheel) const { return m_pkCar->GetContactValue(iWheel); }
float CPhysicalKitCarSystem::GetWheelRadius(int iWheel) const { return m_pkCar->GetWheelRadius(iWheel); }
float CPhysicalKitCarSystem::GetWheelFriction(int iWheel) const { return m_pkCar->GetWheelFriction(iWheel); }
void CPhysicalKitCarSystem::SetWheelFriction(int iWheel, float fFriction) {
    m_pkCar->SetWheelFriction(iWheel, fFriction);
}
void CPhysicalKitCarSystem::SetWheelTorque(int iWheel, float fTorque) { m_pkCar->SetWheelTorque(iWheel, fTorque); }
void CPhysicalKitCarSystem::CommitTorques() { m_pkCar->CommitTorques(); }
void CPhysicalKitCarSystem::LockWheel(int iWheel) { m_pkCar->LockWheel(iWheel); }
void CPhysicalKitCarSystem::UnlockWheel(int iWheel) { m_pkCar->UnlockWheel(iWheel); }
bool CPhysicalKitCarSystem::IsWheelLocked(int iWheel) const { return m_pkCar->IsWheelLocked(iWheel); }
void CPhysicalKitCarSystem::SetSteering(float fRadians) { m_pkCar->SetSteering(fRadians); }
void CPhysicalKitCarSystem::SetSteeringAid(float fValue) { m_pkCar->SetSteeringAid(fValue); }
void CPhysicalKitCarSystem::SetDownforce(float fNewtons) { m_pkCar->SetDownforce(fNewtons); }
void CPhysicalKitCarSystem::SetStaticLoad(int iWheel, float fCompression) {
    m_pkCar->SetStaticLoad(iWheel, fCompression);
}

void CPhysicalKitCarSystem::Update() {
    // For a real-wheel car this does nothing.
    if (m_pkController) m_pkController->UpdateWheels();
}

void CPhysicalKitCarSystem::GetWheelPose(int iWheel, SgPoint3& kPoint, SgMatrix3& kRotation) const {
    if (m_pkController) {
        kPoint = m_pkController->GetWheelPoint(iWheel);
        kRotation = m_pkController->GetWheelRotation(iWheel);
        return;
    }
    // With no wheel body for the index, the pose falls back to the origin and the identity.
    const PkBody* pkWheel = m_pkRealWheelCar ? m_pkRealWheelCar->GetWheelBody(iWheel) : nullptr;
    if (!pkWheel) {
        kPoint = SgPoint3();
        kRotation = SgMatrix3::IDENTITY;
        return;
    }
    const PkPose kPose = pkWheel->GetPose();
    const auto& m = kPose.rotation.m;
    // The kit position is copied as the kit reports it, with no division by the input units scale.
    kPoint = SgPoint3(kPose.position.x, kPose.position.y, kPose.position.z);
    // Copied row by row, with m[row][col] filling the matrix in reading order.
    kRotation = SgMatrix3(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
}

void CPhysicalKitCarSystem::Reset() { m_pkCar->Reset(); }
