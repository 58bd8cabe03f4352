/*
 * A negative gear becomes 0, reverse; any other gear passes unchanged.
 */
#include "game/vehicles/controls/CManualGearboxStrategy.h"

#include <algorithm>

#include "game/vehicles/controls/CVehicleControllerStrategy.h"

void CManualGearboxStrategy::Update(const CVeskGameFrameInfo&) {
    m_pkOwner->SetGear(std::max(0, m_pkOwner->GetGear()));
}
