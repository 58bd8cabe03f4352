/*
 * Runs a framework application that loads the fonts listed in the INI, a demo scene with a turning
 * node, and an on-screen frame counter. When the INI names a track that loads, it also runs a
 * PelvorDemoRace, which is drawn in place of that scene. AfterSettings gives the texture-quality
 * rule the INI path kept in m_kIniPath, and the destructor removes the rule before that member
 * goes. OnIdle counts frames after the base class has run. That count drives the cube's turn, the
 * text and the headless stop. Any loaded part may stay null, so each later step checks it first.
 */
#include "Pelvor/PelvorStandInApplication.h"

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/render/SgTextureQuality.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "platform/win32/Win32Display.h"
#include "shell/SgAppRunHook.h"
#include "shell/SgAppRunner.h"

#include <string>

namespace {

constexpr const char* kDemoScene = "demo.vrf";
constexpr const char* kCubeNode = "Cube";
// The demo data set's track, shown unless [Demo] "Track" names another or is empty (an INI written
// back by an older run may lack the key).
constexpr const char* kDefaultTrack = "data/tracks/demo/demotrack";
constexpr float kTextSize = 1.5f;

}  // namespace

PelvorStandInApplication::PelvorStandInApplication() : CVeskSgApplication(3, "Pelvor", "Pelvor.ini", 640, 480) {}

// The race is released first. The texture-quality rule is removed and its INI name cleared here in
// the body, before m_kIniPath, whose text the rule was given, is destroyed along with the other
// members.
PelvorStandInApplication::~PelvorStandInApplication() {
    m_pkRace.reset();
    SgTextureQuality::Install(nullptr);
    SgTextureQuality::SetApplicationIni(nullptr);
    m_spText.Release();
    m_spSceneCamera = nullptr;
    m_spCube = nullptr;
    m_spDemoScene.Release();
}

bool PelvorStandInApplication::AfterSettings() {
    m_kIniPath = GetApplicationIniPath();
    SgTextureQuality::SetApplicationIni(m_kIniPath.GetText());
    SgTextureQuality::Install(SgTextureQuality::ApplicationGetTextureReductionFactor);
    return true;
}

void PelvorStandInApplication::LoadFonts(CVeskSgFontMgr& kFonts) {
    CVeskIniFile* pkIni = GetApplicationIni();
    if (!pkIni) return;
    // Without an INI no fonts load. Otherwise a missing key reads as the "" default and ends the
    // loop, so [Fonts] 0=a, 1=b, 3=c loads a and b only. A font that fails to load is logged and
    // the next key is still read.
    for (int i = 0;; ++i) {
        VeskString kFile;
        pkIni->GetString(kFile, "Fonts", VeskString::Format("%d", i).GetText(), "");
        if (kFile.IsEmpty()) break;
        if (!kFonts.GetFont(kFile.GetText(), this)) {
            VeskDebugLog(VeskString::Format("Pelvor: font \"%s\" could not be loaded", kFile.GetText()).GetText());
        }
    }
}

bool PelvorStandInApplication::InitializeGame() {
    CreateReadoutCamera();

    m_spDemoScene = new CVeskSgScene;
    VeskString kError;
    // A scene that fails to load is logged and released, which leaves the cube and camera null so
    // Update and RenderLayer skip them; the track is still tried and true is still returned.
    if (m_spDemoScene->Load(GetDataPath("vrf", kDemoScene).GetText(), kError, false)) {
        m_spCube = FindNodeByName(m_spDemoScene->GetRoot(), kCubeNode);
        CVeskSgSceneCameraList& kCameras = m_spDemoScene->GetCameras();
        if (kCameras.GetCount() > 0) {
            // Only the scene's first camera is used, and it is given the application's renderer.
            m_spSceneCamera = kCameras.GetAt(0)->GetCamera();
            m_spSceneCamera->SetRenderer(GetRenderer());
        }
    } else {
        VeskDebugLog(kError.GetText());
        m_spDemoScene.Release();
    }

    LoadTrack();

    m_spText = new CVeskSgFontText(CVeskSgFontText::MODE_POLYGONS);
    m_spText->Setup("Pelvor", GetFont("deffont"), 0.05f, 0.05f, CVeskSgFontText::ALIGN_LEFT, kTextSize, 1.0f, 1.0f,
                    1.0f, 1.0f, 0.0f, {}, {}, CVeskSgFontText::WRAP_NONE);
    return true;
}

void PelvorStandInApplication::LoadTrack() {
    CVeskIniFile* pkIni = GetApplicationIni();
    VeskString kTrack;
    if (pkIni) pkIni->GetString(kTrack, "Demo", "Track", kDefaultTrack);
    // Without an INI the name stays empty and no track loads. With an INI, a missing key gives
    // kDefaultTrack and an empty value turns the track off.
    if (kTrack.IsEmpty()) return;
    m_pkRace = std::make_unique<PelvorDemoRace>();
    VeskString kError;
    // The default name, for example, gives data/tracks/demo/demotrack.vrf and
    // data/tracks/demo/demotrack.ini.
    const VeskString kScene = VeskString::Format("%s.vrf", kTrack.GetText());
    const VeskString kTrackIni = VeskString::Format("%s.ini", kTrack.GetText());
    if (!m_pkRace->Load(this, kScene.GetText(), kTrackIni.GetText(), GetRenderer(), kError)) {
        VeskDebugLog(VeskString::Format("Pelvor: track \"%s\" could not be loaded: %s", kTrack.GetText(), kError.GetText()).GetText());
        // A failed load is dropped, so GetRace stays null and RenderLayer falls back to the scene
        // camera.
        m_pkRace.reset();
    }
}

void PelvorStandInApplication::Update() {
    if (m_pkRace) m_pkRace->Update();
    if (m_spCube) {
        SgMatrix3 kTurn;
        // The angle is computed afresh from the frame count rather than added to each frame, so it
        // cannot drift: at frame 50 it is 0.04 x 50 = 2 radians.
        kTurn.MakeZRotation(kTurnPerFrame * static_cast<float>(m_iFramesRun));
        m_spCube->SetRotate(kTurn);
    }
    if (m_spDemoScene.Get() && m_spDemoScene->GetRoot()) m_spDemoScene->GetRoot()->Update(GetCurrentTime());
    if (m_spText.Get()) {
        m_spText->Layout(VeskString::Format("Pelvor demo - frame %d", m_iFramesRun + 1).GetText());
        GetFontTextMgr().AddText(m_spText.Get());
    }
}

void PelvorStandInApplication::RenderLayer(int iPass) {
    // Only pass 0 draws. With a track, the demo scene is still updated in Update but is not drawn.
    if (iPass != 0) return;
    if (m_pkRace) {
        m_pkRace->Render();
        // Unattended runs are checked by what the track's passes did in each frame.
        if (SgAppRunHook::IsActive()) VeskDebugLog(("Pelvor: " + std::string(m_pkRace->DescribeFrame().GetText())).c_str());
    } else if (m_spSceneCamera) {
        m_spSceneCamera->Render();
    }
}

void PelvorStandInApplication::OnIdle() {
    // Presenting the frame keeps the pace (at most 26 frames a second).
    CVeskSgApplication::OnIdle();
    ++m_iFramesRun;
    // The test is == rather than >=, so the quit is posted once, on the 100th frame.
    if (Win32IsHeadless() && !SgAppRunHook::IsActive() && m_iFramesRun == kHeadlessFrames) {
        VeskDebugLog("Pelvor: no one can see the window; the stand-in application ends by itself");
        PostQuitToMainWindow();
    }
}

bool PelvorStandInApplication::CreateRenderer() {
    CVeskIniFile* pkIni = GetApplicationIni();
    // A nonzero ShowDialog goes to SgApplication's renderer creation, skipping
    // CVeskSgApplication's, and logs nothing if it fails. The silent path logs the renderer's
    // error text.
    if (pkIni && pkIni->GetInt("RenderOptionsPC", "ShowDialog", 0) != 0) return SgApplication::CreateRenderer();
    if (CVeskSgApplication::CreateRenderer()) return true;
    VeskDebugLog(GetRendererErrorText().GetText());
    return false;
}

void PelvorStandInApplication::OnRendererSettingsDefault(CVeskSgRendererSettings& kSettings) {
    CVeskIniFile* pkIni = GetApplicationIni();
    // Full screen unless the INI holds Windowed=1 exactly; with no INI, or any other value such as
    // 2, it stays full screen.
    kSettings.m_bFullScreen = !(pkIni && pkIni->GetInt("Demo", "Windowed", 0) == 1);
}

SgApplication* PelvorStandInApplication::Create() { return new PelvorStandInApplication; }
