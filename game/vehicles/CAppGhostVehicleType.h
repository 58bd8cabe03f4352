#pragma once
// "GhostCar": the time trial's ghost, a graphical car with no physics that replays the player's
// best lap. For now the ghost is a bare graphical vehicle whose visibility the recorder switches;
// its see-through look and the pose it takes from the recording come with the ghost's own work.
#include "game/vehicles/CVeskGameObjectGraphicalVehicle.h"
#include "game/vehicles/CVeskGameObjectGraphicalVehicleType.h"

class CAppGhostVehicle : public CVeskGameObjectGraphicalVehicle {
public:
    CAppGhostVehicle(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CAppGhostVehicle() override;
};

class CAppGhostVehicleType : public CVeskGameObjectGraphicalVehicleType {
public:
    static constexpr const char* TYPE_NAME = "GhostCar";

    CAppGhostVehicleType() : CVeskGameObjectGraphicalVehicleType(VeskString(TYPE_NAME)) {}
    ~CAppGhostVehicleType() override;

    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
