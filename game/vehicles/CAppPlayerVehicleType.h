#pragma once
// "PlayerVehicle": the type through which the race set-up makes every racing car, a
// CAppPlayerVehicle assembled as any vehicle is.
#include "game/vehicles/CVehicleType.h"

class CAppPlayerVehicle;

class CAppPlayerVehicleType : public CVehicleType {
public:
    static constexpr const char* TYPE_NAME = "PlayerVehicle";

    CAppPlayerVehicleType() : CVehicleType(VeskString(TYPE_NAME)) {}
    ~CAppPlayerVehicleType() override;

    CVeskGameObject* NewInstance(const VeskString& kName) override;
    // Through the "PlayerVehicle" type of the context's level, as CreateVehicle; null without the
    // type, and (logged by the vehicle type) when the car cannot be built.
    static CAppPlayerVehicle* CreatePlayerVehicle(CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext);
};
