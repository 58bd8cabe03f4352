#pragma once
// The collision handler of every race car: a fugitive rammed by a police car takes that car's
// AttackDamage on top of its own damage scale for the collision.
#include "game/vehicles/CVehicleCollisionHandler.h"

class CAppVehicleCollisionHandler : public CVehicleCollisionHandler {
public:
    using CVehicleCollisionHandler::CVehicleCollisionHandler;
    ~CAppVehicleCollisionHandler() override;

    void OnCollision(CPhysicalCollisionInfo* pkInfo) override;
};
