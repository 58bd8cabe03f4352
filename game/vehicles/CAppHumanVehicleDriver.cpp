/*
 * The constructors hand the name, the type and, in the second, the player id on to the vehicle
 * driver base.
 */
#include "game/vehicles/CAppHumanVehicleDriver.h"

CAppHumanVehicleDriver::CAppHumanVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVehicleDriver(kName, pkType) {}

CAppHumanVehicleDriver::CAppHumanVehicleDriver(int iPlayerId, const VeskString& kName, CVeskGameObjectType* pkType)
    : CVehicleDriver(iPlayerId, kName, pkType) {}

CAppHumanVehicleDriver::~CAppHumanVehicleDriver() = default;
