/*
 * Base of the car systems: it validates and stores each wheel's inputs, which derived cars read in
 * their Simulate step. Setters ignore a wheel index outside the slots in use and any non-finite
 * value. Torques go to a pending array first and reach the committed array only through
 * CommitTorques. Inputs that newly drive, lock or steer a wheel call WakeBody, which wakes the
 * body only when its movement state is Frozen.
 */
#include "platform/physkit/PkCar.h"

#include <cmath>

#include "platform/physkit/PkBody.h"

// Any count other than 2 becomes 4 for the slot loops, while the template keeps the value asked
// for so that IsValid can refuse it: a wheelCount of 3 gives four slots and IsValid false.
PkCar::PkCar(PkEnvironment& environment, const PkCarTemplate& tmpl)
    : m_environment(&environment),
      m_body(tmpl.body),
      m_wheelCount(tmpl.wheelCount == 2 ? 2 : 4),
      m_template(tmpl) {}

// Checks the body, the requested count and the radius of each slot in use; the wheel bodies are
// not checked here.
bool PkCar::IsValid() const {
    if (!m_body || (m_template.wheelCount != 2 && m_template.wheelCount != 4)) return false;
    for (int i = 0; i < m_wheelCount; ++i) {
        const float r = m_template.wheels[i].radius;
        if (!std::isfinite(r) || r <= 0.0f) return false;
    }
    return true;
}

// Column 1 of the rotation is the body's y (forward) axis in world axes. A car facing world +y and
// moving at 10 along +x gives 0.
float PkCar::GetBodySpeed() const {
    const PkPose pose = m_body->GetPose();
    return m_body->GetVelocity().Dot(pose.rotation.Column(1));
}

float PkCar::GetWheelRadius(int wheel) const { return IsWheel(wheel) ? m_template.wheels[wheel].radius : 0.0f; }

float PkCar::GetWheelFriction(int wheel) const { return IsWheel(wheel) ? m_template.wheels[wheel].friction : 0.0f; }

void PkCar::SetWheelFriction(int wheel, float friction) {
    // Negative friction is stored as 0; NaN and infinities leave the old value.
    if (IsWheel(wheel) && std::isfinite(friction)) m_template.wheels[wheel].friction = std::fmax(0.0f, friction);
}

void PkCar::SetWheelTorque(int wheel, float torque) {
    // Only staged; the car sees it after the next CommitTorques.
    if (IsWheel(wheel) && std::isfinite(torque)) m_pendingTorque[wheel] = torque;
}

// Every slot in use is copied, zeros included, but only a non-zero torque wakes the body. Pending
// 0, 0, 50, 0 wakes it; all zeros commit silently.
void PkCar::CommitTorques() {
    bool input = false;
    for (int i = 0; i < m_wheelCount; ++i) {
        m_torque[i] = m_pendingTorque[i];
        input = input || m_torque[i] != 0.0f;
    }
    if (input) WakeBody();
}

float PkCar::GetCommittedTorque(int wheel) const { return IsWheel(wheel) ? m_torque[wheel] : 0.0f; }

void PkCar::LockWheel(int wheel) {
    // An already locked wheel returns early, so repeated locking does not wake the body again.
    if (!IsWheel(wheel) || m_locked[wheel]) return;
    m_locked[wheel] = true;
    WakeBody();
}

void PkCar::UnlockWheel(int wheel) {
    // Unlocking never wakes the body.
    if (IsWheel(wheel)) m_locked[wheel] = false;
}

bool PkCar::IsWheelLocked(int wheel) const { return IsWheel(wheel) && m_locked[wheel]; }

void PkCar::SetStaticLoad(int wheel, float compression) {
    if (IsWheel(wheel) && std::isfinite(compression)) m_staticLoad[wheel] = compression;
}

float PkCar::GetStaticLoad(int wheel) const { return IsWheel(wheel) ? m_staticLoad[wheel] : 0.0f; }

// This base class returns 0; these are virtual for the car systems that have rays and springs.
float PkCar::GetRayLength(int wheel) const { (void)wheel; return 0.0f; }
float PkCar::GetSpringLength(int wheel) const { (void)wheel; return 0.0f; }

// Front wheels are slots 0 and 1 with four wheels, slot 0 alone with two. Each goes through
// SetWheelSteering, so a wheel already at this angle is not woken.
void PkCar::SetSteering(float radians) {
    for (int i = 0; i < m_wheelCount; ++i) {
        if (IsFront(i)) SetWheelSteering(i, radians);
    }
}

void PkCar::SetWheelSteering(int wheel, float radians) {
    // An unchanged angle returns before the hook and the wake; the hook runs before the wake.
    if (!IsWheel(wheel) || !std::isfinite(radians) || m_steer[wheel] == radians) return;
    m_steer[wheel] = radians;
    OnSteeringChanged(wheel);
    WakeBody();
}

float PkCar::GetWheelSteering(int wheel) const { return IsWheel(wheel) ? m_steer[wheel] : 0.0f; }

void PkCar::Reset() {}

void PkCar::WakeBody() {
    if (m_body && m_body->GetMovementState() == PkMovementState::Frozen) m_body->Wake();
}
