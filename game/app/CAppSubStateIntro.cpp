/*
 * Plays the three start-up videos as child states numbered by their index, so Update knows which
 * one ended and starts the next. Enter switches a full-screen display to the video resolution,
 * keeping the current depth. Leave puts back the resolution and depth from the saved options.
 */
#include "game/app/CAppSubStateIntro.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/app/CApplication.h"
#include "game/app/CApplicationState.h"
#include "menus/video/CAppStateVideoPlayer.h"
#include "shell/CVeskSgRendererSettings.h"

namespace {

constexpr const char* kVideoFiles[CAppSubStateIntro::kVideoCount] = {"Data/Video/LEADER1.avi", "Data/Video/LEADER2.avi",
                                                                     "Data/Video/INTRO.avi"};

}  // namespace

CAppSubStateIntro::CAppSubStateIntro() : CAppState("AppSubStateIntro", 2) {}

CAppSubStateIntro::~CAppSubStateIntro() { Stop(); }

const char* CAppSubStateIntro::GetVideoFile(int iVideo) {
    // Out-of-range indices give null rather than reading past the table.
    return iVideo >= 0 && iVideo < kVideoCount ? kVideoFiles[iVideo] : nullptr;
}

void CAppSubStateIntro::SwitchDisplay(int iResolution, int iDepth) {
    CApplication* pkApp = GetApplication();
    // In a window the display is left alone.
    if (!pkApp || !pkApp->GetRendererSettings().m_bFullScreen) return;
    CVeskSgRendererSettings kSettings = pkApp->GetRendererSettings();
    kSettings.m_iResolution = iResolution;
    kSettings.m_iDepth = iDepth;
    CApplicationState::CheckAndChangeRenderer(*pkApp, kSettings);
}

void CAppSubStateIntro::PlayVideo(int iVideo) {
    SetChildState(new CAppStateVideoPlayer(kVideoFiles[iVideo], iVideo, 0.0f, false));
}

void CAppSubStateIntro::Enter() {
    CApplication* pkApp = GetApplication();
    CVeskIniFile* pkIni = pkApp ? pkApp->GetApplicationIni() : nullptr;
    if (pkIni && pkIni->GetBool("General", "DisableIntro", false)) {
        SetFinished(true);
    } else {
        if (pkApp) SwitchDisplay(kVideoResolutionIndex, pkApp->GetRendererSettings().m_iDepth);
        PlayVideo(0);
    }
    // The handler is cleared whether or not the videos play.
    SetActionHandler(nullptr);
}

void CAppSubStateIntro::Leave() {
    // The playing video is dropped before the display changes back.
    SetChildState(nullptr);
    CApplication* pkApp = GetApplication();
    if (!pkApp) return;
    const CAppGameDataOptions& kOptions = pkApp->GetDataManager().GetGameData().GetOptions();
    SwitchDisplay(kOptions.m_iResolutionIndex, kOptions.m_iColorDepth);
}

void CAppSubStateIntro::Update() {
    CAppState::Update();
    const CAppState* pkChild = GetChildState();
    // Start clears the flag that Enter sets when the videos are off: without a video the state
    // finishes here.
    if (!pkChild) {
        SetFinished(true);
        return;
    }
    if (!pkChild->IsFinished()) return;
    // The child's number is its video index. After video 1, video 2 plays; after video 2, 3 is not
    // below 3 and the state finishes.
    const int iNext = pkChild->GetNumber() + 1;
    if (iNext < kVideoCount) {
        PlayVideo(iNext);
    } else {
        SetFinished(true);
    }
}
