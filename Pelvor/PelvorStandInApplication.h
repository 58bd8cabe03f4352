#pragma once
// The program's application until the game application exists: an empty scene in the main
// window, run until the window is closed. Where nobody can see the window (no display, or SDL's
// dummy or offscreen driver) it ends by itself after kHeadlessFrames frames; otherwise each frame
// waits about as long as presenting a frame will (at most 26 frames a second).
#include "shell/SgApplication.h"

class PelvorStandInApplication : public SgApplication {
public:
    static constexpr int kHeadlessFrames = 100;
    static constexpr int kPresentIntervalMs = 1000 / 26;

    PelvorStandInApplication();

    void OnIdle() override;

    // The application factory the program installs.
    static SgApplication* Create();

    int GetFramesRun() const { return m_iFramesRun; }

private:
    int m_iFramesRun = 0;
};
