#pragma once
// A vehicle's drive train: engine, gearbox, final drive, the per-wheel torque split and the brakes
// with wheel locking. The vehicle hands it the controls each frame and Step turns them into wheel
// torques on the car system.
#include "game/physics/CPhysicalVehicleTemplate.h"
#include "game/physics/CVehicleEngine.h"

class CPhysicalVehicle;

// 1 with a - b when a exceeds b by at least the tolerance, -1 with b - a when b reaches a by at
// least the tolerance, else 0 with a difference of 0.
int CompareWithTolerance(float fA, float fB, float fTolerance, float* pfDifference);

class CVehicleWheelTorques {
public:
    int m_iWheelCount = 4;
    float m_afWheelTorque[CPhysicalVehicleTemplate::kMaxWheels] = {};
    float m_afDriveShare[CPhysicalVehicleTemplate::kMaxWheels] = {};
    float m_afRevs[CPhysicalVehicleTemplate::kMaxWheels] = {};
};

class CVehicleWheelBrakes {
public:
    // Spin (radians per second) under which a braked wheel locks rather than being braked.
    static constexpr float kLockSpin = 4.5f;

    CVehicleWheelBrakes(CPhysicalVehicle* pkVehicle, int iWheelCount);
    void Step();
    bool IsRear(int iWheel) const { return m_iWheelCount == 4 ? iWheel > 1 : iWheel > 0; }

    CPhysicalVehicle* m_pkVehicle;
    int m_iWheelCount;
    float m_fBrakeBase = 0.0f;
    float m_fThrottle = 0.0f;
    bool m_bHandbrake = false;
    float m_afBrakeTorque[CPhysicalVehicleTemplate::kMaxWheels] = {};
    float m_afBrakeInput[CPhysicalVehicleTemplate::kMaxWheels] = {};
    int m_aiLocked[CPhysicalVehicleTemplate::kMaxWheels] = {};

private:
    void Lock(int iWheel);
    void Unlock(int iWheel);
};

class CVehicleDriveTrain {
public:
    // Applied wheel torque per unit of drive torque: 1 / (4 pi).
    static constexpr float kWheelTorqueFactor = 0.0795775f;
    static constexpr float kStopTolerance = 3.0f;

    CVehicleDriveTrain(CPhysicalVehicle* pkVehicle, const float (*pafPowerCurve)[2], int iGearCount,
                       const float* pfGears, float fAxleRatio, int iWheelCount);

    // The frame's controls; they take effect in Step.
    void SetControls(float fThrottle, bool bHandbrake, const float* pfBrakes, float fDriveFactor, int iGear, bool bTurbo,
                     const float* pfDriveShares);
    // Wheel revs, engine revs from the wheels, inputs, torque, brakes, wheel torques.
    void Step(float fDt);

    void UpdateWheelRevs();
    void UpdateEngineRevsFromWheels();
    void SetInputs();
    void ComputeTorque(float fDt);
    void ApplyWheelTorques();

    float GetGearRatio() const;
    int GetCurrentGear() const { return m_iCurrentGear; }
    int GetGearCount() const { return m_iGearCount; }
    float GetEngineRevs() const { return m_kEngine.m_fRevs; }
    float GetEngineTorque() const { return m_kEngine.m_fTorque; }
    float GetTotalWheelTorque() const { return m_fTotalWheelTorque; }
    float GetAppliedTorque(int iWheel) const { return m_afAppliedTorque[iWheel]; }
    float GetWheelRevs(int iWheel) const { return m_afWheelRevs[iWheel]; }
    bool IsTurbo() const { return m_bTurbo; }
    CVehicleEngine& GetEngine() { return m_kEngine; }
    const CVehicleWheelTorques& GetWheelTorques() const { return m_kWheelTorques; }
    const CVehicleWheelBrakes& GetWheelBrakes() const { return m_kWheelBrakes; }

private:
    int m_iWheelCount;
    int m_iRequestedGear = 0;
    float m_fThrottle = 0.0f;
    float m_fDriveFactor = 1.0f;
    float m_afDriveShares[CPhysicalVehicleTemplate::kMaxWheels] = {0.25f, 0.25f, 0.25f, 0.25f};
    float m_afBrakes[CPhysicalVehicleTemplate::kMaxWheels] = {};
    bool m_bHandbrake = false;
    bool m_bTurbo = false;
    CPhysicalVehicle* m_pkVehicle;
    float m_afAppliedTorque[CPhysicalVehicleTemplate::kMaxWheels] = {};
    float m_afWheelRevs[CPhysicalVehicleTemplate::kMaxWheels] = {};
    CVehicleEngine m_kEngine;
    float m_fClutchFactor = 1.0f;
    float m_fCoupledTorque = 0.0f;
    float m_fRawTorque = 0.0f;
    float m_fEngineRevsFromWheels = 0.0f;
    int m_iCurrentGear = 0;
    int m_iGearCount = 0;
    float m_fAxleRatio = 0.0f;
    float m_fTotalWheelTorque = 0.0f;
    float m_fAverageWheelRevs = 0.0f;
    float m_afGears[CPhysicalVehicleTemplate::kMaxGears] = {};
    CVehicleWheelTorques m_kWheelTorques;
    CVehicleWheelBrakes m_kWheelBrakes;
};
