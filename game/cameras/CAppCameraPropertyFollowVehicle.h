#pragma once
// The race's chase camera: it keeps the camera behind and above the player's car.
//
// For now it holds only its car, which it follows; the chase camera's settings and its motion
// come with the chase camera itself.
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/cameras/CVeskCameraPropertyDynamicFollow.h"

class CVeskIniSection;

class CAppCameraPropertyFollowVehicle : public CVeskCameraPropertyDynamicFollow {
public:
    explicit CAppCameraPropertyFollowVehicle(CVeskGameObject* pkVehicle, const VeskString& kName = VeskString());
    ~CAppCameraPropertyFollowVehicle() override;

    // The camera's settings from the section of the camera settings file.
    virtual void ReadSettings(CVeskIniSection* pkSection);

    CVeskGameObject* GetVehicle() const;

private:
    CVeskObjectRef m_kVehicle;
};
