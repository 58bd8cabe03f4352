/*
 * Steps an engine's revs and torque: revs follow the wheels with the clutch engaged and otherwise
 * rise by the last step's torque, and torque comes from the power curve at the rev fraction or is
 * fixed engine braking.
 */
#include "game/physics/CVehicleEngine.h"

#include <algorithm>

namespace {

constexpr float kRpmToRadians = 6.2831853f / 60.0f;

}  // namespace

CVehicleEngine::CVehicleEngine() {
    m_kPowerCurve.SetRanges(0.0f, 1.0f, 0.0f, 1.0f, CVeskInterpolatedFormula::RANGE_CLAMP,
                            CVeskInterpolatedFormula::RANGE_CLAMP);
}

void CVehicleEngine::SetPowerCurve(const float (*pafPoints)[2], int iCount) {
    m_kPowerCurve.ClearKeys();
    if (!pafPoints || iCount < 2) {
        m_kPowerCurve.AddKey(1.0f, 1.0f);
        m_kPowerCurve.AddKey(0.0f, 0.0f);
    } else {
        for (int i = 0; i < iCount; ++i) m_kPowerCurve.AddKey(pafPoints[i][0], pafPoints[i][1]);
    }
    m_kPowerCurve.Prepare();
}

void CVehicleEngine::Step(float fDriveFactor, float fRatio, float fDt) {
    m_fPreviousRevs = m_fRevs;
    if (fRatio == 0.0f) {
        // Free revs advance in radians per second; a slipping clutch lets only the (1 - drive
        // factor) share of torque through.
        m_fComputedRevs = (m_fPreviousRevs * kRpmToRadians + m_fTorque * kFreeRevRate * fDt) / kRpmToRadians;
    } else if (fDriveFactor != 1.0f) {
        m_fComputedRevs =
            (m_fPreviousRevs * kRpmToRadians + (1.0f - fDriveFactor) * m_fTorque * kFreeRevRate * fDt) / kRpmToRadians;
    } else {
        m_fComputedRevs = m_fRevsFromWheels;
    }
    m_fRevs = std::max(m_fComputedRevs, kMinRevs);
    // An engine without a rev limit has no power band; it gives no torque rather than dividing by 0.
    if (!(m_fMaxRPM > 0.0f)) {
        m_fTorque = 0.0f;
        return;
    }
    const float fPower = m_kPowerCurve.EvaluateClamped(std::clamp(m_fRevs / m_fMaxRPM, 0.0f, 1.0f));
    if (m_fThrottle > 0.0001f) {
        // At 3000 of 6000 rpm on the straight-line curve, 100 HP at full throttle gives 0.5 x 100
        // x 447420 / 6000 = 3728.5; without throttle it is -9321.25.
        m_fTorque = fPower * m_fEngineHP * m_fThrottle * kTorquePerHorsepower / m_fMaxRPM;
    } else {
        m_fTorque = kEngineBraking * kTorquePerHorsepower / m_fMaxRPM;
    }
}
