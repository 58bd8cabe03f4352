#pragma once
// Shows the player's car again after the bumper view hid it. It renders after the view in every
// pass, so everything drawn after the view, and the next phase, sees the car.
#include "game/cameras/properties/CVeskCameraPropertyStatic.h"

class CVehicle;

class CAppCameraPropertyRenderVehicle : public CVeskCameraPropertyStatic {
public:
    // The car outlives the property: the director that holds it is the car's update child.
    explicit CAppCameraPropertyRenderVehicle(CVehicle* pkVehicle) : m_pkVehicle(pkVehicle) {}
    ~CAppCameraPropertyRenderVehicle() override;

    void OnRender(const CVeskGameFrameInfo& kInfo, int iPass, CVeskSgCamera* pkCamera) override;

    CVehicle* GetVehicle() const { return m_pkVehicle; }

private:
    CVehicle* m_pkVehicle;
};
