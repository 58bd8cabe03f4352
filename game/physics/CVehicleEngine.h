#pragma once
// The engine of a vehicle's drive train: revs follow the wheels while the clutch is engaged and
// climb on their own in neutral or while it slips; torque comes from the power curve over the rev
// fraction, or is engine braking without throttle.
#include "Libraries/vesksupport2/CVeskInterpolatedFormula.h"

class CVehicleEngine {
public:
    static constexpr float kMinRevs = 400.0f;
    // Horsepower to the torque unit at MaxRPM: 60 x 745.7 x 10.
    static constexpr float kTorquePerHorsepower = 447420.0f;
    static constexpr float kEngineBraking = -125.0f;
    // How fast the free engine's revs climb per unit of torque.
    static constexpr float kFreeRevRate = 0.0727273f;

    CVehicleEngine();

    // Ten points (x, y) over the rev fraction; fewer than two give the straight line (0, 0)-(1, 1).
    void SetPowerCurve(const float (*pafPoints)[2], int iCount);
    // One step with the raw drive factor, the current gear's ratio and the step length.
    void Step(float fDriveFactor, float fRatio, float fDt);

    float m_fThrottle = 0.0f;
    float m_fMaxRPM = 0.0f;
    float m_fRevsFromWheels = 0.0f;
    float m_fRevs = kMinRevs;
    float m_fEngineHP = 0.0f;
    float m_fTorque = 0.0f;
    float m_fPreviousRevs = kMinRevs;
    float m_fComputedRevs = 0.0f;
    CVeskInterpolatedFormula m_kPowerCurve;
};
