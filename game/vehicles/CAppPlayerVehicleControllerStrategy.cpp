/*
 * Builds a race car's controller strategy by passing the choices on to the plain strategy; braking
 * becomes a flag, on for any nonzero value.
 */
#include "game/vehicles/CAppPlayerVehicleControllerStrategy.h"

CAppPlayerVehicleControllerStrategy::CAppPlayerVehicleControllerStrategy(CVehicleController* pkController, int iSteering,
                                                                         int iGearbox, int iBraking, int iDriveSystem)
    : CVehicleControllerStrategy(pkController, iSteering, iGearbox, iBraking != 0, iDriveSystem) {}

CAppPlayerVehicleControllerStrategy::~CAppPlayerVehicleControllerStrategy() = default;
