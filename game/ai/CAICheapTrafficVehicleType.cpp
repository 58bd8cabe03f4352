/*
 * Registers the traffic car type under its name, holds the two collision-group bits the race gives
 * it, and builds no object from a description.
 */
#include "game/ai/CAICheapTrafficVehicleType.h"

CAICheapTrafficVehicleType::CAICheapTrafficVehicleType() : CVeskGameObjectType(TYPE_NAME) {}

CAICheapTrafficVehicleType::~CAICheapTrafficVehicleType() = default;

CVeskGameObject* CAICheapTrafficVehicleType::CreateObject(CVeskGameObjectDescription) { return nullptr; }

void CAICheapTrafficVehicleType::SetGroupBits(uint32_t uiLevelGroupBit, uint32_t uiOwnGroupBit) {
    m_uiLevelGroupBit = uiLevelGroupBit;
    m_uiOwnGroupBit = uiOwnGroupBit;
}
