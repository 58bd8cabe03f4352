#pragma once
// The program's application until the game application exists: a framework application titled
// "Pelvor" with "Pelvor.ini", 640 x 480, showing an empty scene in the main window until it is
// closed. Its renderer is made silently from the renderer settings on the default vendor, in a
// window; [RenderOptionsPC] "ShowDialog" in the INI asks for the device dialog instead, as the
// game will. Where nobody can see the window (no display, or SDL's dummy or offscreen driver) it
// ends by itself after kHeadlessFrames frames.
#include "shell/CVeskSgApplication.h"

class PelvorStandInApplication : public CVeskSgApplication {
public:
    static constexpr int kHeadlessFrames = 100;

    // Texture quality follows the application INI's overrides and the loaders' pushed levels, as
    // in the game application; the engine's own rule comes back when the application goes.
    PelvorStandInApplication();
    ~PelvorStandInApplication() override;

    void OnIdle() override;
    bool CreateRenderer() override;
    void OnRendererSettingsDefault(CVeskSgRendererSettings& kSettings) override;

    // The application factory the program installs.
    static SgApplication* Create();

    int GetFramesRun() const { return m_iFramesRun; }

private:
    int m_iFramesRun = 0;
};
