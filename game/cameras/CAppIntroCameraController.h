#pragma once
// The "Intro" phase: the camera flies along the track's animated intro cameras.
//
// For now no intro animation is collected, and a phase without one is finished at once.
#include "game/cameras/CVeskCameraController.h"

class CAppIntroCameraController : public CVeskCameraController {
public:
    static constexpr const char* PHASE_NAME = "Intro";

    CAppIntroCameraController() : CVeskCameraController(PHASE_NAME) {}
    ~CAppIntroCameraController() override;

    bool IsFinished() const override;
};
