#include "game/vehicles/controls/CDefaultDriveSystemStrategy.h"

#include <algorithm>
#include <cmath>

#include "game/physics/CPhysicalVehicle.h"
#include "game/vehicles/controls/CVehicleControlTarget.h"
#include "game/vehicles/controls/CVehicleControllerStrategy.h"

float CDefaultDriveSystemStrategy::FrontShare(float fV, float fLow, float fHigh, float fStart, float fStop) {
    if (fV < fStart) return fLow;
    if (fV > fStop) return fHigh;
    // Start and stop at the same fraction (as in the default car) leave no span to blend over: the
    // low-speed share holds up to that point and the high-speed share above it.
    const float fSpan = std::fabs(fStop - fStart);
    if (fSpan <= 0.0f) return fV > fStart ? fHigh : fLow;
    return fLow - (fV - fStart) / fSpan * std::fabs(fLow - fHigh);
}

void CDefaultDriveSystemStrategy::Update(const CVeskGameFrameInfo&) {
    const CVehicleControlTarget* pkVehicle = m_pkOwner->GetVehicle();
    if (!pkVehicle) return;
    const float fMax = KmhToPhysicsSpeed(pkVehicle->GetMaxSpeedKmh());
    // A car without a top speed counts as standing.
    const float fV = fMax > 0.0f ? std::fabs(pkVehicle->GetSpeed()) / fMax : 0.0f;
    float fLow = 0.0f, fHigh = 0.0f, fStart = 0.0f, fStop = 0.0f;
    pkVehicle->GetDriveDistribution(fLow, fHigh, fStart, fStop);
    const float fFront = FrontShare(fV, fLow, fHigh, fStart, fStop);
    float* afShare = m_pkOwner->GetControls().m_afDriveShare;
    afShare[0] = afShare[1] = std::clamp(fFront / 2.0f, 0.0f, 1.0f);
    afShare[2] = afShare[3] = std::clamp((1.0f - fFront) / 2.0f, 0.0f, 1.0f);
}
