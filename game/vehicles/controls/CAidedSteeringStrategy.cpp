/*
 * Passes the size of the steering input, clamped to 0..1, to the physics as the steering aid.
 */
#include "game/vehicles/controls/CAidedSteeringStrategy.h"

#include <algorithm>
#include <cmath>

#include "game/vehicles/controls/CVehicleControllerStrategy.h"

void CAidedSteeringStrategy::Update(const CVeskGameFrameInfo&) {
    m_pkOwner->GetControls().m_fSteeringAid = std::clamp(std::fabs(m_pkOwner->GetSteering()), 0.0f, 1.0f);
}
