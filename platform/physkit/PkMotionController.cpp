/*
 * Each step, moves a body towards a stored target by changing its velocities directly.
 * DoSimulation does nothing until one of the setters has run. Each step it works out where the
 * body should be, and in turning mode how far it still has to rotate. It then closes a share of
 * the gap between the wanted velocity and the current one, based on the step length.
 */
#include "platform/physkit/PkMotionController.h"

#include <cmath>

#include "platform/physkit/PkBody.h"
#include "platform/physkit/PkEnvironment.h"
#include "platform/physkit/internal/PkBodyImpl.h"

namespace {

constexpr float kArrived = 1e-3f;

// Rotation vector (axis times angle, world axes) that turns `from` into `to`.
PkVec3 RotationBetween(const PkMat3& from, const PkMat3& to) {
    // to * from^T is the world-axes rotation that carries the current orientation onto the target.
    btQuaternion q;
    (PkToBt(to) * PkToBt(from).transpose()).getRotation(q);
    // q and -q are the same rotation; keeping w >= 0 keeps the angle at pi or less.
    if (q.w() < 0) q = -q;  // the short way round
    const btScalar angle = q.getAngle();
    if (angle < btScalar(1e-6)) return PkVec3();
    return PkFromBt(q.getAxis() * angle);
}

}  // namespace

void PkMotionController::SetTargetPosition(PkBody& body, const PkVec3& origin) {
    m_hasTarget = true;
    m_turning = false;
    m_targetOrigin = origin;
    body.Wake();
}

void PkMotionController::SetTargetOrientation(PkBody& body, const PkMat3& rotation, const PkVec3& worldPoint) {
    m_hasTarget = true;
    m_turning = true;
    m_targetRotation = rotation;
    m_pivotWorld = worldPoint;
    // Storing the pivot in body axes lets DoSimulation choose the origin that keeps that body
    // point at m_pivotWorld whatever the current rotation.
    m_pivotLocal = body.GetPose().ToLocal(worldPoint);
    body.Wake();
}

void PkMotionController::DoSimulation(PkBody& body, float dt) {
    if (!m_hasTarget) return;
    const PkPose pose = body.GetPose();
    // The wanted place of the mass centre: at the target, or where it keeps the pivot in place.
    const PkVec3 wantedOrigin = m_turning ? m_pivotWorld - pose.rotation * m_pivotLocal : m_targetOrigin;
    const PkVec3 distance = wantedOrigin - pose.position;
    const PkVec3 angle = m_turning ? RotationBetween(pose.rotation, m_targetRotation) : PkVec3();

    // For example, with damping 1.5 and dt 1/60, follow = 1 - exp(-0.025), which is about 0.025 of
    // the velocity gap closed this step.
    const float follow = 1.0f - std::exp(-m_settings.damping * dt);
    const PkVec3 linear = (distance * m_settings.force - body.GetVelocity()) * follow -
                          body.GetEnvironment().GetGravity() * dt;
    PkVec3 angular;
    if (m_turning) {
        const float rate = m_settings.torque > 0.0f ? m_settings.torque : m_settings.force;
        const float angularFollow = 1.0f - std::exp(-m_settings.angularDamping * dt);
        angular = (angle * rate - body.GetAngularVelocity()) * angularFollow;
    }
    body.AddVelocity(linear, angular);
    if (distance.Length() > kArrived || angle.Length() > kArrived) body.Wake();
}
