#pragma once
// Marks a wheel in a vehicle's physics scene; the vehicle reads its node, the object does nothing.
#include "game/objects/CVeskGameObject.h"

class CVeskGameObjectWithVehiclePhysicsWheel : public CVeskGameObject {
public:
    using CVeskGameObject::CVeskGameObject;
};
