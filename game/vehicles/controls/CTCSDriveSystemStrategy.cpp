#include "game/vehicles/controls/CTCSDriveSystemStrategy.h"

#include <algorithm>

#include "game/vehicles/controls/CVehicleControlTarget.h"
#include "game/vehicles/controls/CVehicleControllerStrategy.h"

void CTCSDriveSystemStrategy::Update(const CVeskGameFrameInfo&) {
    m_ucActive = 0;
    const CVehicleControlTarget* pkVehicle = m_pkOwner->GetVehicle();
    if (!pkVehicle) return;
    // Every frame starts again from the car's own drive layout, so drive moved away from a wheel
    // returns as soon as it grips again rather than piling up on the others frame after frame.
    const CVehicleControls kLayout;
    float afShare[4];
    bool abGrips[4];
    float fRemoved = 0.0f;
    int iGripping = 0;
    for (int j = 0; j < 4; ++j) {
        float fSlip = pkVehicle->GetWheelStateSlip(j);
        abGrips[j] = !(fSlip > 0.0f);
        if (abGrips[j]) {
            fSlip = 0.0f;
            ++iGripping;
        }
        if (fSlip > kActiveSlip) m_ucActive = 1;
        const float fDrive = kLayout.m_afDriveShare[j];
        afShare[j] = fDrive * std::max(1.0f - fSlip, kMinKeptShare);
        fRemoved += fDrive - afShare[j];
    }
    float* afOut = m_pkOwner->GetControls().m_afDriveShare;
    for (int j = 0; j < 4; ++j) {
        if (iGripping > 0 && abGrips[j]) afShare[j] += fRemoved / static_cast<float>(iGripping);
        afOut[j] = std::clamp(afShare[j], 0.0f, 1.0f);
    }
}
