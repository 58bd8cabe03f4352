#pragma once
// Shows the player's car again after the bumper view hid it, so that everything drawn after the
// view sees the car.
//
// For now it only holds its car; the car's visibility switch comes with the vehicle.
#include "game/cameras/CVeskCameraPropertyStatic.h"

class CVehicle;

class CAppCameraPropertyRenderVehicle : public CVeskCameraPropertyStatic {
public:
    explicit CAppCameraPropertyRenderVehicle(CVehicle* pkVehicle) : m_pkVehicle(pkVehicle) {}
    ~CAppCameraPropertyRenderVehicle() override;

    CVehicle* GetVehicle() const { return m_pkVehicle; }

private:
    CVehicle* m_pkVehicle;
};
