#pragma once
// The controller strategy of every racing car. For now it is the plain strategy with the race's
// choices: advanced steering, automatic gearbox, the anti-lock braking and the drive system the
// driver asks for; what the player's strategy adds comes with the human driver's own work.
#include "game/vehicles/CVehicleControllerStrategy.h"

class CAppPlayerVehicleControllerStrategy : public CVehicleControllerStrategy {
public:
    // The race builds it with (0, 1, 0, drive system).
    CAppPlayerVehicleControllerStrategy(CVehicleController* pkController, int iSteering, int iGearbox, int iBraking,
                                        int iDriveSystem);
    ~CAppPlayerVehicleControllerStrategy() override;
};
