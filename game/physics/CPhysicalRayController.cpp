/*
 * Extends the kit's raycast car so that each wheel remembers what its ray hit and carries a world
 * pose for the graphical wheels. CastRays lets the kit cast the rays, then records each hit body
 * and the game object found from it, or clears both on a miss. UpdateWheels turns the body pose,
 * spring lengths, steering and wheel angles into game points and matrices. Reset and ResetHits
 * drop the remembered hits.
 */
#include "game/physics/CPhysicalRayController.h"

#include <cmath>

#include "game/physics/CPhysicalObject.h"
#include "platform/physkit/PkBody.h"
#include "platform/physkit/PkEnvironment.h"

CPhysicalRayController::CPhysicalRayController(PkEnvironment& kEnvironment, const PkCarTemplate& kTemplate)
    : PkRaycastCar(kEnvironment, kTemplate) {
    // Identity until the first UpdateWheels, so GetWheelRotation never hands back an unset matrix.
    for (SgMatrix3& kRotation : m_akWheelRotation) kRotation = SgMatrix3::IDENTITY;
}

void CPhysicalRayController::CastRays(const PkCarRay* pkRays, PkCarRayHit* pkHits, int iCount) {
    PkRaycastCar::CastRays(pkRays, pkHits, iCount);
    // Rays beyond kMaxWheels keep the kit's results but are not remembered, because the arrays
    // hold only kMaxWheels slots.
    for (int i = 0; i < iCount && i < kMaxWheels; ++i) {
        if (!pkHits[i].hit) {
            // A default record replaces whatever the kit wrote for the miss.
            pkHits[i] = PkCarRayHit();
            m_apkHitObject[i] = nullptr;
            m_apkHitCore[i] = nullptr;
            continue;
        }
        m_apkHitCore[i] = pkHits[i].body;
        m_apkHitObject[i] = CPhysicalObject::FromKitObject(pkHits[i].body);
    }
}

void CPhysicalRayController::UpdateWheels() {
    const PkPose kPose = m_body->GetPose();
    // The body's local z axis, negated, is the direction the suspension extends.
    const PkVec3 kDown = -kPose.rotation.Column(2);
    for (int i = 0; i < m_wheelCount; ++i) {
        const PkVec3 kPoint = kPose.ToWorld(m_template.wheels[i].hardPoint) + kDown * GetSpringLength(i);
        m_akWheelPoint[i] = SgPoint3(kPoint.x, kPoint.y, kPoint.z);
        // Rolling forward turns the wheel about its axle (+x) the negative way.
        const PkMat3 kRotation = kPose.rotation * PkMat3::FromAxisAngle(PkVec3(0.0f, 0.0f, 1.0f), GetWheelSteering(i)) *
                                 PkMat3::FromAxisAngle(PkVec3(1.0f, 0.0f, 0.0f), -GetWheelAngle(i));
        // Copied element by element in the same row order into the game's matrix type.
        const auto& m = kRotation.m;
        m_akWheelRotation[i] =
            SgMatrix3(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
    }
}

void CPhysicalRayController::ResetHits() {
    for (int i = 0; i < kMaxWheels; ++i) {
        m_apkHitObject[i] = nullptr;
        m_apkHitCore[i] = nullptr;
    }
}

void CPhysicalRayController::Reset() {
    // Hits are cleared before the kit's own reset.
    ResetHits();
    PkRaycastCar::Reset();
}
