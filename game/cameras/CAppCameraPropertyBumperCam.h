#pragma once
// The view from the front of the player's car ("Bumber cam"): the camera rides inside the car at
// the offset of its settings, and the car is hidden while the view is drawn so that its own body
// does not fill the screen. The phase's render-vehicle property shows it again afterwards.
#include "game/cameras/properties/CVeskCameraPropertyDynamicFollowInside.h"

class CVeskIniFile;
class CVeskIniSection;

class CAppCameraPropertyBumperCam : public CVeskCameraPropertyDynamicFollowInside {
public:
    static constexpr const char* DEFAULT_SECTION = "BumperCam";

    explicit CAppCameraPropertyBumperCam(CVeskGameObject* pkVehicle);
    ~CAppCameraPropertyBumperCam() override;

    void OnRender(const CVeskGameFrameInfo& kInfo, int iPass, CVeskSgCamera* pkCamera) override;
    // Reads the default section; the race reads the section the car's settings name.
    void Initialize(CVeskIniFile* pkSettings) override;

    // "XOffset", "YOffset", "ZOffset" in the car's frame; missing keys are written with 0.
    virtual void ReadSettings(CVeskIniSection* pkSection);
};
