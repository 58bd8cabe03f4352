#pragma once
// Creation values of a physical vehicle: the body's template part, the wheels, and the tuning
// values named by their keys in the vehicle physics data set. Speed limits are km/h, positions game
// units in the body's axes (x right, y forward, z up).
#include <cstdint>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "game/physics/CPhysicalObject.h"

class CPhysicalVehicleTemplate : public CPhysicalObjectTemplate {
public:
    static constexpr int kMaxWheels = 4;
    static constexpr int kMaxGears = 8;
    static constexpr int kSplinePoints = 10;

    // The raycast flag follows the global option RayCastCars as it stands now.
    CPhysicalVehicleTemplate();

    // Real-wheel cars build their wheels from these; raycast cars take the first one's ball radius.
    CPhysicalObjectTemplate m_akWheelTemplates[kMaxWheels];
    // In slot order: left front, right front, left rear, right rear (two wheels: front, rear).
    SgPoint3 m_akWheelPositions[kMaxWheels];
    bool m_bRayCast = true;

    // Inertia flag 1: the three values scale the shape's inertia per axis; flag 0: they are the
    // inertia itself.
    int32_t m_iInertiaFlag = 1;
    float m_afInertia[3] = {1.0f, 1.8f, 1.7f};

    float m_fMaxSteerLo = 0.0f, m_fMaxSteerHi = 0.0f;
    float m_fMaxSteerAngleLo = 0.0f, m_fMaxSteerAngleHi = 0.0f;
    float m_fMinSteerAngleLo = 0.0f, m_fMinSteerAngleHi = 0.0f;
    float m_afSteeringParam[4] = {};
    float m_fMaxTurboBoostFactor = 0.0f;
    float m_fBodyExtraG = 0.0f, m_fDfOffset = 0.0f;
    float m_fFrontBrake = 0.0f, m_fRearBrake = 0.0f, m_fHandBrake = 0.0f;
    float m_fDownforceA = 0.0f, m_fDownforceB = 0.0f;

    float m_fMaxSpeed = 0.0f, m_fMaxRevSpeed = 0.0f;
    float m_fEngineHP = 0.0f, m_fMaxRPM = 0.0f, m_fMinRPM = 0.0f;
    float m_fAxleTorqueRatio = 0.0f, m_fAxleRatio = 0.0f;
    float m_fLowSpeedRatio = 0.0f, m_fHighSpeedRatio = 0.0f, m_fStartChangeRatio = 0.0f, m_fStopChangeRatio = 0.0f;
    int32_t m_iGearCount = 0;
    float m_afGears[kMaxGears] = {};

    // Per wheel: spring constant, damping while extending, damping while compressed, the largest
    // suspension force.
    float m_afSpringConst[kMaxWheels] = {};
    float m_afDamping[kMaxWheels] = {};
    float m_afCompressionDamping[kMaxWheels] = {};
    float m_afMaxSuspensionForce[kMaxWheels] = {80000.0f, 80000.0f, 80000.0f, 80000.0f};
    // Per axle.
    float m_afStabilizer[2] = {};

    // FwheelParA to FwheelParD, FwheelFactor, RwheelParA to RwheelParD, RwheelFactor.
    float m_afWheelPar[10] = {};
    float m_fFWheelFricFactor = 0.0f, m_fRWheelFricFactor = 0.0f;
    float m_fFWheelFricOffset = 0.0f, m_fRWheelFricOffset = 0.0f;

    float m_afTransClipSpeed[3] = {};
    float m_afTransClipAccel[3] = {};
    float m_afRotClipSpeed[3] = {};
    float m_afRotClipAccel[3] = {};
    float m_fTorquePitchFactor = 0.0f, m_fTorqueRollFactor = 0.0f, m_fTorqueYawFactor = 0.0f;

    // Ten points (x, y) each.
    float m_afFrontWheelFriction[kSplinePoints][2] = {};
    float m_afRearWheelFriction[kSplinePoints][2] = {};
    float m_afEnginePower[kSplinePoints][2] = {};

    int32_t m_iWheelCount = 4;
};
