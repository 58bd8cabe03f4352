#pragma once
// The "Line up" phase: the camera circles the player's car along the track's line-up animation.
//
// For now no line-up animation is held, and without one the phase never reports finished: the
// race's state ends it on a skip.
#include "game/cameras/CVeskCameraController.h"

class CAppLineUpCameraController : public CVeskCameraController {
public:
    static constexpr const char* PHASE_NAME = "Line up";

    CAppLineUpCameraController() : CVeskCameraController(PHASE_NAME) {}
    ~CAppLineUpCameraController() override;

    bool IsFinished() const override;
};
