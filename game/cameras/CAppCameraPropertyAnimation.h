#pragma once
// Moves the camera along the track's animated intro camera ("Intro").
//
// For now it moves nothing; binding the track's animation comes with the intro camera.
#include "game/cameras/CVeskCameraPropertyDynamicFollow.h"

class CAppCameraPropertyAnimation : public CVeskCameraPropertyDynamicFollow {
public:
    static constexpr const char* PROPERTY_NAME = "Animation";

    CAppCameraPropertyAnimation() : CVeskCameraPropertyDynamicFollow(PROPERTY_NAME) {}
    ~CAppCameraPropertyAnimation() override;
};
