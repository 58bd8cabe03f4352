#include "game/ai/CAIVehicleDriver.h"

#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/vehicles/CVehicle.h"

CAIVehicleDriver::CAIVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType, int iIndex)
    : CVehicleDriver(kName, pkType), m_iIndex(iIndex) {}

CAIVehicleDriver::~CAIVehicleDriver() = default;

int CAIVehicleDriver::GetCurrentChunkNumber() const {
    const CVehicle* pkVehicle = GetVehicle();
    const CVeskGameObjectWaypoint* pkWaypoint = pkVehicle ? pkVehicle->GetCurrentWaypoint() : nullptr;
    return pkWaypoint ? pkWaypoint->m_iChunk : -1;
}
