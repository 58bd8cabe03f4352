#pragma once
// Registered as "VEHICLEwheel": makes the inactive wheel markers of vehicle physics scenes, named
// "<node name><created count>", bound to their node without visibility.
#include "game/objects/CVeskGameObjectType.h"

class CVeskGameObjectWithVehiclePhysicsWheelType : public CVeskGameObjectType {
public:
    CVeskGameObjectWithVehiclePhysicsWheelType();
    ~CVeskGameObjectWithVehiclePhysicsWheelType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
