#pragma once
// Circles the player's car along the track's animated line-up offset ("Line up").
//
// For now it moves nothing and its animation never ends; binding the line-up animation comes with
// the line-up camera.
#include "game/cameras/CVeskCameraPropertyDynamicFollow.h"

class CAppCameraPropertyLineUpAnimation : public CVeskCameraPropertyDynamicFollow {
public:
    static constexpr const char* PROPERTY_NAME = "Animation";

    CAppCameraPropertyLineUpAnimation() : CVeskCameraPropertyDynamicFollow(PROPERTY_NAME) {}
    ~CAppCameraPropertyLineUpAnimation() override;

    bool HasAnimationEnded() const { return m_bAnimationEnded; }

private:
    bool m_bAnimationEnded = false;
};
