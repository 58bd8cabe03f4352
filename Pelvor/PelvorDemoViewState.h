#pragma once
// The program's demo view, run as the root state in place of the game's when [Demo] "View" of the
// application INI names it: "Cube" loads "demo.vrf" from the vrf folder, whose "Cube" node turns
// by its own keys, and shows a line of text with the frame number. Where nobody can see the
// window (no display, or SDL's dummy or offscreen driver) and no unattended run is set up
// (SgAppRunHook), the view finishes by itself after kHeadlessFrames frames, which ends the program.
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/app/CAppState.h"
#include "shell/CVeskSgFontText.h"
#include "shell/CVeskSgScene.h"

class PelvorDemoViewState : public CAppState {
public:
    enum View { VIEW_CUBE };

    static constexpr int kHeadlessFrames = 100;
    // The cube view's scene time goes on by this much every frame, not by the clock, so that what
    // a frame shows does not depend on how fast the machine draws.
    static constexpr float kSecondsPerFrame = 0.04f;

    explicit PelvorDemoViewState(View eView);
    ~PelvorDemoViewState() override;

    // "Cube" in any letter case; false for anything else, an empty name included.
    static bool ParseView(const char* pcName, View& eView);

    // The view's scene, camera and text; a scene that does not load leaves the text alone.
    void Enter() override;
    void Leave() override;
    void Update() override;
    void Render(int iPass) override;

    View GetView() const { return m_eView; }
    int GetFramesRun() const { return m_iFramesRun; }

private:
    void LoadCube();

    View m_eView;
    CVeskRCPtr<CVeskSgScene> m_spDemoScene;
    SgPointer<SgCamera> m_spSceneCamera;
    CVeskRCPtr<CVeskSgFontText> m_spText;
    int m_iFramesRun = 0;
};
