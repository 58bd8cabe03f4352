#pragma once
// Drives one body towards a target position, or a target orientation about a point, during the
// simulation steps. Made with PkBody::AddActuator, so it belongs to its body.
//
// Meaning of the settings, all per second of simulated time:
// - force: the rate at which the remaining distance is closed (the wanted velocity is the distance
//   times the force);
// - torque: the same for the remaining angle; 0 or less takes the force's rate;
// - damping, angularDamping: how fast the body's velocity follows the wanted one (a velocity gap
//   shrinks by the factor exp(-damping) each second).
// The controller carries its body against gravity and keeps it awake until it is within a
// thousandth of a unit and of a radian of its target. Velocities change directly, so the body's
// mass plays no part.
#include "platform/physkit/PkActuator.h"
#include "platform/physkit/PkPose.h"

struct PkMotionSettings {
    float force = 0.5f;
    float damping = 1.5f;
    float torque = 0.0f;
    float angularDamping = 1.5f;
};

class PkMotionController : public PkActuator {
public:
    explicit PkMotionController(const PkMotionSettings& settings) : m_settings(settings) {}

    // Both wake the body. A position target leaves the rotation alone; an orientation target turns
    // the body about the world point, which stays where it is on the body.
    void SetTargetPosition(PkBody& body, const PkVec3& origin);
    void SetTargetOrientation(PkBody& body, const PkMat3& rotation, const PkVec3& worldPoint);

    void DoSimulation(PkBody& body, float dt) override;

private:
    PkMotionSettings m_settings;
    bool m_hasTarget = false;
    bool m_turning = false;
    PkVec3 m_targetOrigin;
    PkMat3 m_targetRotation;
    PkVec3 m_pivotWorld;
    PkVec3 m_pivotLocal;
};
