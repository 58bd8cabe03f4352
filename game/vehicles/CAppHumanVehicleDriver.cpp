#include "game/vehicles/CAppHumanVehicleDriver.h"

CAppHumanVehicleDriver::CAppHumanVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVehicleDriver(kName, pkType) {}

CAppHumanVehicleDriver::~CAppHumanVehicleDriver() = default;
