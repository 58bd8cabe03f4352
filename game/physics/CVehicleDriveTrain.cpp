/*
 * Turns each frame's stored controls into per-wheel torques on the vehicle's car system. Step
 * reads wheel spin as revs, derives the engine's revs from them, copies the controls into engine,
 * torque split and brakes, steps the engine, runs the brakes and hands drive plus brake torque per
 * wheel to the car system, which hears of lock changes only.
 */
#include "game/physics/CVehicleDriveTrain.h"

#include <algorithm>
#include <cmath>

#include "game/physics/CPhysicalCarSystem.h"
#include "game/physics/CPhysicalVehicle.h"
#include "game/physics/CWheelInfo.h"

// The tolerance applies both ways: with 3, (0, 5) gives -1 and a difference of 5, while (0, 2)
// gives 0.
int CompareWithTolerance(float fA, float fB, float fTolerance, float* pfDifference) {
    if (fA > fB && fA - fB >= fTolerance) {
        *pfDifference = fA - fB;
        return 1;
    }
    if (fB >= fA && fB - fA >= fTolerance) {
        *pfDifference = fB - fA;
        return -1;
    }
    *pfDifference = 0.0f;
    return 0;
}

CVehicleWheelBrakes::CVehicleWheelBrakes(CPhysicalVehicle* pkVehicle, int iWheelCount)
    : m_pkVehicle(pkVehicle), m_iWheelCount(iWheelCount) {
    // Each present wheel overwrites the body mass, so the base ends as the last present wheel's
    // mass times 10, or the body mass times 10 with no wheel.
    m_fBrakeBase = pkVehicle->GetBodyMass();
    for (int i = 0; i < iWheelCount; ++i) {
        if (CWheelInfo* pkWheel = pkVehicle->GetWheelInfo(i)) m_fBrakeBase = pkWheel->GetMass();
    }
    m_fBrakeBase *= 10.0f;
}

void CVehicleWheelBrakes::Lock(int iWheel) {
    if (m_aiLocked[iWheel]) return;
    if (CPhysicalCarSystem* pkCarSystem = m_pkVehicle->GetCarSystem()) pkCarSystem->LockWheel(iWheel);
    m_aiLocked[iWheel] = 1;
}

void CVehicleWheelBrakes::Unlock(int iWheel) {
    if (!m_aiLocked[iWheel]) return;
    if (CPhysicalCarSystem* pkCarSystem = m_pkVehicle->GetCarSystem()) pkCarSystem->UnlockWheel(iWheel);
    m_aiLocked[iWheel] = 0;
}

void CVehicleWheelBrakes::Step() {
    for (int i = 0; i < m_iWheelCount; ++i) {
        m_afBrakeTorque[i] = 0.0f;
        if (m_afBrakeInput[i] > 0.0f) {
            // A locked wheel stays locked, with no brake torque, for as long as its brake is held.
            if (m_aiLocked[i]) continue;
            CWheelInfo* pkWheel = m_pkVehicle->GetWheelInfo(i);
            const float fSpin = pkWheel ? pkWheel->GetAngularSpeed() : 0.0f;
            // E.g. radius 0.3, base 200, factor 1 and full brake give 0.3 x 200 x 0.5 = 30,
            // applied as -30 at a spin of -10. A missing wheel reads as spin 0, so it never
            // reaches GetRadius.
            if (std::fabs(fSpin) >= kLockSpin) {
                const float fFactor = IsRear(i) ? m_pkVehicle->m_fRearBrake : m_pkVehicle->m_fFrontBrake;
                const float fTorque = pkWheel->GetRadius() * m_fBrakeBase * fFactor * m_afBrakeInput[i] * 0.5f;
                m_afBrakeTorque[i] = std::copysign(fTorque, fSpin);
                Unlock(i);
            } else if (m_fThrottle == 0.0f) {
                Lock(i);
            } else {
                Unlock(i);
            }
        } else if (m_bHandbrake && IsRear(i)) {
            Lock(i);
        } else {
            Unlock(i);
        }
    }
}

CVehicleDriveTrain::CVehicleDriveTrain(CPhysicalVehicle* pkVehicle, const float (*pafPowerCurve)[2], int iGearCount,
                                       const float* pfGears, float fAxleRatio, int iWheelCount)
    : m_iWheelCount(std::clamp(iWheelCount, 0, CPhysicalVehicleTemplate::kMaxWheels)),
      m_pkVehicle(pkVehicle),
      m_iGearCount(std::clamp(iGearCount, 0, CPhysicalVehicleTemplate::kMaxGears)),
      m_fAxleRatio(fAxleRatio),
      m_kWheelBrakes(pkVehicle, m_iWheelCount) {
    for (int i = 0; i < m_iGearCount; ++i) m_afGears[i] = pfGears[i];
    m_kWheelTorques.m_iWheelCount = m_iWheelCount;
    m_kEngine.m_fMaxRPM = pkVehicle->m_fMaxRPM;
    m_kEngine.m_fEngineHP = pkVehicle->m_fEngineHP;
    m_kEngine.SetPowerCurve(pafPowerCurve, pafPowerCurve ? CPhysicalVehicleTemplate::kSplinePoints : 0);
}

void CVehicleDriveTrain::SetControls(float fThrottle, bool bHandbrake, const float* pfBrakes, float fDriveFactor,
                                     int iGear, bool bTurbo, const float* pfDriveShares) {
    m_fThrottle = fThrottle;
    m_bHandbrake = bHandbrake;
    m_fDriveFactor = fDriveFactor;
    m_iRequestedGear = iGear;
    m_bTurbo = bTurbo;
    for (int i = 0; i < CPhysicalVehicleTemplate::kMaxWheels; ++i) {
        m_afBrakes[i] = pfBrakes[i];
        m_afDriveShares[i] = pfDriveShares[i];
    }
}

float CVehicleDriveTrain::GetGearRatio() const { return m_iGearCount > 0 ? m_afGears[m_iCurrentGear] : 0.0f; }

void CVehicleDriveTrain::UpdateWheelRevs() {
    for (int i = 0; i < m_iWheelCount; ++i) {
        CWheelInfo* pkWheel = m_pkVehicle->GetWheelInfo(i);
        // Negated because a forward-rolling wheel spins negative, then radians per second to rpm:
        // -10 gives 10 / 2 pi x 60, about 95.5.
        m_afWheelRevs[i] = pkWheel ? -pkWheel->GetAngularSpeed() * 0.15915494f * 60.0f : 0.0f;
    }
}

void CVehicleDriveTrain::UpdateEngineRevsFromWheels() {
    float fSum = 0.0f;
    for (int i = 0; i < m_iWheelCount; ++i) {
        m_kWheelTorques.m_afRevs[i] = m_afWheelRevs[i];
        fSum += m_afWheelRevs[i];
    }
    m_fAverageWheelRevs = m_iWheelCount > 0 ? fSum / static_cast<float>(m_iWheelCount) : 0.0f;
    // Step runs this before SetInputs, so gear and clutch factor are the previous step's; ratio 3,
    // average 500 rpm, axle 4 and clutch 1 give 6000, and the absolute value keeps reverse
    // positive.
    m_fEngineRevsFromWheels = std::fabs(GetGearRatio() * m_fAverageWheelRevs * m_fAxleRatio) * m_fClutchFactor;
    m_kEngine.m_fRevsFromWheels = m_fEngineRevsFromWheels;
}

void CVehicleDriveTrain::SetInputs() {
    m_kEngine.m_fThrottle = std::min(m_fThrottle, 1.0f);
    m_fClutchFactor = std::min(m_fDriveFactor, 1.0f);
    // A gear past the table clamps to its last entry, so 7 with five gears gives 4.
    m_iCurrentGear = m_iGearCount > 0 ? std::clamp(m_iRequestedGear, 0, m_iGearCount - 1) : 0;
    for (int i = 0; i < CPhysicalVehicleTemplate::kMaxWheels; ++i) {
        m_kWheelTorques.m_afDriveShare[i] = m_afDriveShares[i];
        m_kWheelBrakes.m_afBrakeInput[i] = m_afBrakes[i];
    }
    m_kWheelBrakes.m_fThrottle = m_fThrottle;
    m_kWheelBrakes.m_bHandbrake = m_bHandbrake;
}

void CVehicleDriveTrain::ComputeTorque(float fDt) {
    const float fRatio = GetGearRatio();
    m_kEngine.Step(m_fDriveFactor, fRatio, fDt);
    float fTorque = m_kEngine.m_fTorque;
    if (m_fThrottle < 0.0001f) {
        float fDifference = 0.0f;
        // Within kStopTolerance of standstill the throttle-less torque drops to 0; when speed and
        // gear ratio have opposite signs it is negated.
        const int iDirection = CompareWithTolerance(0.0f, m_pkVehicle->GetSpeed(), kStopTolerance, &fDifference);
        if ((iDirection == -1 && fRatio < 0.0f) || (iDirection == 1 && fRatio > 0.0f)) {
            fTorque = -fTorque;
        } else if (iDirection == 0) {
            fTorque = 0.0f;
        }
    }
    m_fRawTorque = fTorque;
    m_fCoupledTorque = fTorque * m_fClutchFactor;
    // Engine torque 100, clutch 1, ratio 3 and axle 4 give 1200, or 300 per wheel at the default
    // share of 0.25.
    m_fTotalWheelTorque = fRatio * m_fCoupledTorque * m_fAxleRatio;
    for (int i = 0; i < m_iWheelCount; ++i) {
        m_kWheelTorques.m_afWheelTorque[i] = m_kWheelTorques.m_afDriveShare[i] * m_fTotalWheelTorque;
    }
}

void CVehicleDriveTrain::ApplyWheelTorques() {
    CPhysicalCarSystem* pkCarSystem = m_pkVehicle->GetCarSystem();
    for (int i = 0; i < m_iWheelCount; ++i) {
        // Only drive torque is scaled by kWheelTorqueFactor; CommitTorques follows once every
        // wheel is set.
        m_afAppliedTorque[i] =
            m_kWheelTorques.m_afWheelTorque[i] * kWheelTorqueFactor + m_kWheelBrakes.m_afBrakeTorque[i];
        if (pkCarSystem) pkCarSystem->SetWheelTorque(i, m_afAppliedTorque[i]);
    }
    if (pkCarSystem) pkCarSystem->CommitTorques();
}

void CVehicleDriveTrain::Step(float fDt) {
    UpdateWheelRevs();
    UpdateEngineRevsFromWheels();
    SetInputs();
    ComputeTorque(fDt);
    m_kWheelBrakes.Step();
    ApplyWheelTorques();
}
