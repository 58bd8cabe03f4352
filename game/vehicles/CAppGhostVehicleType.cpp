#include "game/vehicles/CAppGhostVehicleType.h"

CAppGhostVehicle::CAppGhostVehicle(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskGameObjectGraphicalVehicle(kName, pkType) {
    // Nothing to replay before the first lap is done.
    SetVisible(false);
}

CAppGhostVehicle::~CAppGhostVehicle() = default;

CAppGhostVehicleType::~CAppGhostVehicleType() = default;

CVeskGameObject* CAppGhostVehicleType::NewInstance(const VeskString& kName) { return new CAppGhostVehicle(kName, this); }
