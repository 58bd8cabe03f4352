/*
 * Each frame sets the owner's steering aid to the magnitude of its steering, clamped to 0 through
 * 1.
 */
#include "game/vehicles/CAidedSteeringStrategy.h"

#include <algorithm>
#include <cmath>

#include "game/vehicles/CVehicleControllerStrategy.h"

void CAidedSteeringStrategy::Update(const CVeskGameFrameInfo&) {
    m_pkOwner->GetControls().m_fSteeringAid = std::clamp(std::fabs(m_pkOwner->GetSteering()), 0.0f, 1.0f);
}
