/*
 * Runs the demo view: Enter loads the cube scene with its first camera and builds the text line.
 * Each Update sets the scene time from the frame count, lays out and queues the text, and counts
 * the frame. Render draws through the scene camera, and Leave drops the scene, camera and text.
 */
#include "Pelvor/PelvorDemoViewState.h"

#include <strings.h>

#include "Libraries/vesksupport2/VeskLog.h"
#include "game/app/CApplication.h"
#include "platform/win32/Win32Display.h"
#include "shell/SgAppRunHook.h"

namespace {

constexpr const char* kDemoScene = "demo.vrf";
constexpr float kTextSize = 1.5f;

}  // namespace

PelvorDemoViewState::PelvorDemoViewState(View eView) : CAppState("PelvorDemoView", 0), m_eView(eView) {}

PelvorDemoViewState::~PelvorDemoViewState() = default;

// On false, eView is left unchanged.
bool PelvorDemoViewState::ParseView(const char* pcName, View& eView) {
    if (!pcName) return false;
    if (strcasecmp(pcName, "Cube") == 0) {
        eView = VIEW_CUBE;
        return true;
    }
    return false;
}

void PelvorDemoViewState::Enter() {
    CApplication* pkApplication = GetApplication();
    // Without an application nothing is loaded, and Update returns early for the same reason.
    if (!pkApplication) return;
    LoadCube();
    m_spText = new CVeskSgFontText(CVeskSgFontText::MODE_POLYGONS);
    m_spText->Setup("Pelvor", pkApplication->GetFont("deffont"), 0.05f, 0.05f, CVeskSgFontText::ALIGN_LEFT, kTextSize,
                    1.0f, 1.0f, 1.0f, 1.0f, 0.0f, {}, {}, CVeskSgFontText::WRAP_NONE);
}

void PelvorDemoViewState::LoadCube() {
    CApplication* pkApplication = GetApplication();
    m_spDemoScene = new CVeskSgScene;
    VeskString kError;
    // A scene that fails to load logs the error and is released. The camera then stays null, and
    // Render draws nothing. Only the scene's first camera is used.
    if (m_spDemoScene->Load(pkApplication->GetDataPath("vrf", kDemoScene).GetText(), kError, false)) {
        CVeskSgSceneCameraList& kCameras = m_spDemoScene->GetCameras();
        if (kCameras.GetCount() > 0) {
            m_spSceneCamera = kCameras.GetAt(0)->GetCamera();
            m_spSceneCamera->SetRenderer(pkApplication->GetRenderer());
        }
    } else {
        VeskDebugLog(kError.GetText());
        m_spDemoScene.Release();
    }
}

void PelvorDemoViewState::Leave() {
    m_spText.Release();
    m_spSceneCamera = nullptr;
    m_spDemoScene.Release();
}

void PelvorDemoViewState::Update() {
    CApplication* pkApplication = GetApplication();
    if (!pkApplication) return;
    // Reading the game time is what lets the application draw the states from this frame on.
    pkApplication->GetGameTime(false);
    if (m_spDemoScene.IsValid() && m_spDemoScene->GetRoot()) {
        // The scene time is 0.04 times the frames already run, so the first frame is at 0 and
        // frame 26 is at 1 second.
        m_spDemoScene->GetRoot()->Update(kSecondsPerFrame * static_cast<float>(m_iFramesRun));
    }
    if (m_spText.IsValid()) {
        // The frame number shown counts from 1, and the text is laid out again and queued every
        // frame.
        m_spText->Layout(VeskString::Format("Pelvor demo - frame %d", m_iFramesRun + 1).GetText());
        pkApplication->GetFontTextMgr().AddText(m_spText.Get());
    }
    ++m_iFramesRun;
    // Equality makes this fire on the hundredth Update only.
    if (Win32IsHeadless() && !SgAppRunHook::IsActive() && m_iFramesRun == kHeadlessFrames) {
        VeskDebugLog("Pelvor: no one can see the window; the demo view ends by itself");
        SetFinished(true);
    }
}

void PelvorDemoViewState::Render(int iPass) {
    // Only pass 0 draws.
    if (iPass != 0) return;
    if (m_spSceneCamera) m_spSceneCamera->Render();
}
