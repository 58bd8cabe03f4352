/*
 * Fills a vehicle template with the default car's tuning, so that tests and the benchmark start
 * from one set of numbers. The caller supplies the body geometry, which becomes the template's
 * geometry.
 */
#pragma once
// The built-in default car of the vehicle game object as a template (wheels of radius 5.5 at
// (+-8, +-15) game units), for the vehicle tests and the physics benchmark.
#include "game/physics/CPhysicalGeometry.h"
#include "game/physics/CPhysicalVehicleTemplate.h"

inline void FillDefaultCar(CPhysicalVehicleTemplate& kTemplate, CPhysicalGeometry* pkBody) {
    kTemplate.m_pkGeometry = pkBody;
    kTemplate.mass = 1500.0f;
    kTemplate.linearDamping = 0.05f;
    kTemplate.angularDamping = 0.1f;
    kTemplate.m_ucCollisionEnabled = 1;
    kTemplate.m_kMassCentreShift = SgPoint3(0.0f, 1.5f, -1.0f);
    kTemplate.m_iInertiaFlag = 1;
    kTemplate.m_afInertia[0] = 1.0f;
    kTemplate.m_afInertia[1] = 1.8f;
    kTemplate.m_afInertia[2] = 1.7f;
    kTemplate.m_fMaxSteerLo = kTemplate.m_fMaxSteerHi = 200.0f;
    kTemplate.m_fMaxTurboBoostFactor = 1.0f;
    kTemplate.m_fBodyExtraG = -1.5f;
    kTemplate.m_fDfOffset = 2.0f;
    kTemplate.m_fFrontBrake = 50.5f;
    kTemplate.m_fRearBrake = 1.5f;
    kTemplate.m_fHandBrake = 2.5f;
    kTemplate.m_fMaxSpeed = 400.0f;
    kTemplate.m_fEngineHP = 250.0f;
    kTemplate.m_fMaxRPM = 5500.0f;
    kTemplate.m_fMinRPM = 1500.0f;
    kTemplate.m_fAxleRatio = 3.8f;
    kTemplate.m_iGearCount = 6;
    // Index 0 is the reverse ratio; the drive-train tests use index 2 (2.2) as their forward gear.
    const float afGears[6] = {-2.8f, 2.8f, 2.2f, 1.3f, 1.0f, 0.8f};
    for (int i = 0; i < 6; ++i) kTemplate.m_afGears[i] = afGears[i];
    for (int i = 0; i < 4; ++i) {
        kTemplate.m_afSpringConst[i] = 80000.0f;
        kTemplate.m_afDamping[i] = 8000.0f;
        kTemplate.m_afCompressionDamping[i] = 6400.0f;
        kTemplate.m_afMaxSuspensionForce[i] = 80000.0f;
        kTemplate.m_akWheelTemplates[i].m_ucIsBall = 1;
        kTemplate.m_akWheelTemplates[i].m_fBallRadius = 5.5f;
        kTemplate.m_akWheelTemplates[i].mass = 150.0f;
        kTemplate.m_akWheelTemplates[i].m_ucCollisionEnabled = 1;
    }
    kTemplate.m_afStabilizer[0] = kTemplate.m_afStabilizer[1] = 75000.0f;
    // Two blocks of five values; the second differs from the first only in its last value.
    const float afWheelPar[10] = {0.01f, 0.18f, 0.8f, 0.5f, 5.0f, 0.01f, 0.18f, 0.8f, 0.5f, 7.0f};
    for (int i = 0; i < 10; ++i) kTemplate.m_afWheelPar[i] = afWheelPar[i];
    kTemplate.m_fFWheelFricFactor = 4.0f;
    kTemplate.m_fRWheelFricFactor = 6.5f;
    // Every spline point i gets x = 0.1 × i and a flat y of 0.5, for the friction and engine power
    // curves alike.
    for (int i = 0; i < CPhysicalVehicleTemplate::kSplinePoints; ++i) {
        for (auto* pafSpline : {kTemplate.m_afFrontWheelFriction, kTemplate.m_afRearWheelFriction, kTemplate.m_afEnginePower}) {
            pafSpline[i][0] = 0.1f * static_cast<float>(i);
            pafSpline[i][1] = 0.5f;
        }
    }
    // Wheels 0 and 1 are the front pair (y = +15) and 2 and 3 the rear; the tests' brake factors
    // and handbrake follow this order.
    kTemplate.m_akWheelPositions[0] = SgPoint3(-8.0f, 15.0f, 0.0f);
    kTemplate.m_akWheelPositions[1] = SgPoint3(8.0f, 15.0f, 0.0f);
    kTemplate.m_akWheelPositions[2] = SgPoint3(-8.0f, -15.0f, 0.0f);
    kTemplate.m_akWheelPositions[3] = SgPoint3(8.0f, -15.0f, 0.0f);
}

