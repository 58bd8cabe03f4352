#pragma once
// The view from the front of the player's car ("Bumber cam").
//
// For now it only names its car as its target; riding in the car at the offset of its settings
// comes with the race's other cameras.
#include "game/cameras/CVeskCameraPropertyDynamicFollow.h"

class CVeskIniSection;

class CAppCameraPropertyBumperCam : public CVeskCameraPropertyDynamicFollow {
public:
    explicit CAppCameraPropertyBumperCam(CVeskGameObject* pkVehicle);
    ~CAppCameraPropertyBumperCam() override;

    // The offset in the car from the section of the camera settings file.
    virtual void ReadSettings(CVeskIniSection* pkSection);
};
