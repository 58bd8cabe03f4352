#pragma once
// The program's application until the game application exists: a framework application titled
// "Pelvor" with "Pelvor.ini", 640 x 480. It loads the fonts of [Fonts] as the game will, loads
// "demo.vrf" from the vrf folder, turns its "Cube" node a little every frame, shows a line of text
// and the frame rate. It shows the demo track instead of the cube, through a camera driving round
// it (PelvorDemoRace), unless [Demo] "Track" names another track or is empty. Its renderer is made silently from the renderer settings on the default
// vendor, in a window when [Demo] "Windowed" is 1 (the game asks for full screen); [RenderOptionsPC]
// "ShowDialog" asks for the device dialog instead, as the game will. Where nobody can see the window
// (no display, or SDL's dummy or offscreen driver) and no unattended run is set up
// (SgAppRunHook), it ends by itself after kHeadlessFrames frames.
#include <memory>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Pelvor/PelvorDemoRace.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgScene.h"

class PelvorStandInApplication : public CVeskSgApplication {
public:
    static constexpr int kHeadlessFrames = 100;
    // Radians the cube turns about the world's z axis per frame.
    static constexpr float kTurnPerFrame = 0.04f;

    PelvorStandInApplication();
    ~PelvorStandInApplication() override;

    void OnIdle() override;
    bool CreateRenderer() override;
    void OnRendererSettingsDefault(CVeskSgRendererSettings& kSettings) override;
    bool AfterSettings() override;
    // The files of [Fonts] "0", "1", ... up to the first missing or empty key.
    void LoadFonts(CVeskSgFontMgr& kFonts) override;
    // The demo scene, its camera and the text; a scene that does not load leaves the text alone.
    bool InitializeGame() override;
    void Update() override;
    // With a track the track is drawn in place of the demo scene.
    void RenderLayer(int iPass) override;

    // The application factory the program installs.
    static SgApplication* Create();

    int GetFramesRun() const { return m_iFramesRun; }
    CVeskSgScene* GetDemoScene() const { return m_spDemoScene.Get(); }
    SgNode* GetCube() const { return m_spCube; }
    CVeskSgFontText* GetText() const { return m_spText.Get(); }
    // The track of [Demo] "Track", when one is named and loads.
    PelvorDemoRace* GetRace() const { return m_pkRace.get(); }

private:
    // The track [Demo] "Track" names, the demo track without the key (its scene and INI are the
    // name with ".vrf" and ".ini").
    void LoadTrack();

    // Kept for the texture-quality rule, which holds the name without copying it.
    VeskString m_kIniPath;
    CVeskRCPtr<CVeskSgScene> m_spDemoScene;
    SgPointer<SgNode> m_spCube;
    SgPointer<SgCamera> m_spSceneCamera;
    CVeskRCPtr<CVeskSgFontText> m_spText;
    std::unique_ptr<PelvorDemoRace> m_pkRace;
    int m_iFramesRun = 0;
};
