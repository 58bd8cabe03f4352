#pragma once
// The driver of a human player's car. For now only its class tells it apart from the other drivers;
// the input handling comes with the vehicles' own classes.
#include "game/vehicles/CVehicleDriver.h"

class CAppHumanVehicleDriver : public CVehicleDriver {
public:
    CAppHumanVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CAppHumanVehicleDriver() override;
};
