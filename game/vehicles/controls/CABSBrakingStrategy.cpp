/*
 * Each frame, turns the pedal into a brake value per wheel. Released, every wheel's brake is
 * zeroed. Pressed, only wheels with negative slip get a new value. IsActive reports whether any
 * wheel did so in this frame.
 */
#include "game/vehicles/controls/CABSBrakingStrategy.h"

#include <algorithm>

#include "game/vehicles/controls/CVehicleControlTarget.h"
#include "game/vehicles/controls/CVehicleControllerStrategy.h"

void CABSBrakingStrategy::Update(const CVeskGameFrameInfo&) {
    m_ucActive = 0;
    CVehicleControls& kControls = m_pkOwner->GetControls();
    const float fBrake = m_pkOwner->GetBrake();
    // A released pedal clears every wheel's brake and leaves ABS inactive.
    if (fBrake <= 0.0f) {
        for (float& fWheel : kControls.m_afBrake) fWheel = 0.0f;
        return;
    }
    const CVehicleControlTarget* pkVehicle = m_pkOwner->GetVehicle();
    if (!pkVehicle) return;
    float fRunning = fBrake;
    for (int i = 0; i < 4; ++i) {
        const float fSlip = pkVehicle->GetPhysicsWheelSlip(i);
        // Slip of 0 or more, or NaN, leaves that wheel's brake value as it was.
        if (!(fSlip < 0.0f)) continue;
        m_ucActive = 1;
        // With the pedal at 0.8, a slip of -0.5 gives 0.5·0.8 = 0.4. A following slip of -0.9
        // gives 0.1·0.4 = 0.04, which is raised to the floor of 0.2·0.8 = 0.16.
        fRunning = std::min(std::max((fSlip + 1.0f) * fRunning, kMinBrakeShare * fBrake), 1.0f);
        kControls.m_afBrake[i] = fRunning;
    }
}
