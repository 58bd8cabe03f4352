/*
 * Clamps the brake input to 0..1, so 1.4 becomes 1, and writes it to all four wheels.
 */
#include "game/vehicles/controls/CDefaultBrakingStrategy.h"

#include <algorithm>

#include "game/vehicles/controls/CVehicleControllerStrategy.h"

void CDefaultBrakingStrategy::Update(const CVeskGameFrameInfo&) {
    const float fBrake = std::clamp(m_pkOwner->GetBrake(), 0.0f, 1.0f);
    for (float& fWheel : m_pkOwner->GetControls().m_afBrake) fWheel = fBrake;
}
