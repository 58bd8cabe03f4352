#include "game/vehicles/CAppPlayerVehicleType.h"

#include "game/vehicles/CAppPlayerVehicle.h"

CAppPlayerVehicleType::~CAppPlayerVehicleType() = default;

CVeskGameObject* CAppPlayerVehicleType::NewInstance(const VeskString& kName) { return new CAppPlayerVehicle(kName, this); }

CAppPlayerVehicle* CAppPlayerVehicleType::CreatePlayerVehicle(CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext) {
    return static_cast<CAppPlayerVehicle*>(CreateVehicle(kArgs, kContext));
}
