/*
 * Plays one video file as an application state, in three phases. Enter switches to the video
 * display mode, opens a CVeskVideoPlayerPC on the application's renderer and installs a skip
 * handler. Update advances the player, moves to holding when it finishes and counts down the hold.
 * When the video is done, Update logs one line, finishes the state and releases the player. Render
 * draws frames only while playing and only in pass 0, and Leave restores the display mode from the
 * game options.
 */
#include "menus/video/CAppStateVideoPlayer.h"

#include "Libraries/vesksupport2/VeskLog.h"
#include "game/app/CAppSkipActionHandler.h"
#include "game/app/CApplication.h"
#include "game/app/CApplicationState.h"
#include "menus/video/CVeskVideoPlayerPC.h"
#include "shell/CVeskSgRendererSettings.h"

CAppStateVideoPlayer::CAppStateVideoPlayer(const char* pcFileName, int iNumber, float fHoldTime, bool bKeepDisplay)
    : CAppState("AppStateVideoPlayer", iNumber),
      m_kFileName(pcFileName ? pcFileName : ""),
      m_fHoldTime(fHoldTime),
      m_bKeepDisplay(bKeepDisplay) {}

CAppStateVideoPlayer::~CAppStateVideoPlayer() { Stop(); }

void CAppStateVideoPlayer::ChangeDisplay(int iResolution, int iDepth) const {
    CApplication* pkApp = GetApplication();
    // A showing dialog or bKeepDisplay leaves the current mode as it is, on both entering and
    // leaving.
    if (!pkApp || pkApp->IsShowDialog() || m_bKeepDisplay) return;
    CVeskSgRendererSettings kSettings = pkApp->GetRendererSettings();
    kSettings.m_kVendor = VeskString("");
    kSettings.m_iResolution = iResolution;
    kSettings.m_iDepth = iDepth;
    kSettings.m_bHardware = true;
    kSettings.m_bFullScreen = true;
    CApplicationState::CheckAndChangeRenderer(*pkApp, kSettings);
}

void CAppStateVideoPlayer::Enter() {
    ChangeDisplay(kVideoResolutionIndex, kVideoDepthIndex);
    m_kHoldTimer.Reset(-1.0f);
    m_bSkipped = false;
    // The phase and skip flag are reset, so a state entered again plays afresh.
    m_iVideoPhase = PHASE_PLAYING;
    m_spPlayer = new CVeskVideoPlayerPC;
    CApplication* pkApp = GetApplication();
    // A failed Open goes straight to done, which logs "not opened", finishes and releases the
    // player.
    if (!m_spPlayer->Open(m_kFileName.GetText(), pkApp ? pkApp->GetRenderer() : nullptr)) SetVideoPhase(PHASE_DONE);
    SetActionHandler(new CAppSkipActionHandler);
}

void CAppStateVideoPlayer::Leave() {
    SetActionHandler(nullptr);
    // The done phase may already have released the player, hence the check.
    if (m_spPlayer.IsValid()) m_spPlayer->Close();
    m_spPlayer.Release();
    CApplication* pkApp = GetApplication();
    if (!pkApp) return;
    const CAppGameDataOptions& kOptions = pkApp->GetDataManager().GetGameData().GetOptions();
    // The restore uses the option's colour depth as the depth index.
    ChangeDisplay(kOptions.m_iResolutionIndex, kOptions.m_iColorDepth);
}

void CAppStateVideoPlayer::WriteLogLine(const char* pcEnd) const {
    const CVeskVideoPlayerPC* pkPlayer = m_spPlayer.Get();
    // Once the player is closed, the size and frame count are logged as 0.
    const bool bOpen = pkPlayer && pkPlayer->IsOpen();
    VeskDebugLog(VeskString::Format("Video \"%s\": %dx%d, %u frames shown, %s", m_kFileName.GetText(),
                                    bOpen ? pkPlayer->GetWidth() : 0, bOpen ? pkPlayer->GetHeight() : 0,
                                    bOpen ? pkPlayer->GetFramesShown() : 0u, pcEnd)
                     .GetText());
}

void CAppStateVideoPlayer::SetVideoPhase(int32_t iPhase) {
    m_iVideoPhase = iPhase;
    if (iPhase == PHASE_HOLDING) {
        // With a hold of 2.0, the timer is set to 2 seconds and updated at the current game time,
        // so the hold starts now. A hold of 0 or less goes straight to done.
        if (m_fHoldTime > 0.0f) {
            m_kHoldTimer.Reset(m_fHoldTime);
            CApplication* pkApp = GetApplication();
            m_kHoldTimer.Update(pkApp ? pkApp->GetGameTime(false)->m_fCurrentTime : 0.0f);
        } else {
            SetVideoPhase(PHASE_DONE);
        }
        return;
    }
    if (iPhase != PHASE_DONE) return;
    CVeskVideoPlayerPC* pkPlayer = m_spPlayer.Get();
    const char* pcEnd = "ended";
    // "not opened" takes precedence, then "skipped", then "failed". A skip therefore hides a
    // stream failure.
    if (!pkPlayer || !pkPlayer->IsOpen())
        pcEnd = "not opened";
    else if (m_bSkipped)
        pcEnd = "skipped";
    else if (pkPlayer->HasFailed())
        pcEnd = "failed";
    // The line is written before Close, because the size and frame count read 0 once the player is
    // closed.
    WriteLogLine(pcEnd);
    SetFinished(true);
    if (pkPlayer) pkPlayer->Close();
    m_spPlayer.Release();
}

void CAppStateVideoPlayer::Update() {
    CAppState::Update();
    if (m_iVideoPhase == PHASE_PLAYING) {
        auto* pkSkip = dynamic_cast<CAppSkipActionHandler*>(GetActionHandler());
        // The skip is checked before the player updates, so a skip takes no further frame.
        if (pkSkip && pkSkip->IsSkipped()) {
            m_bSkipped = true;
            SetVideoPhase(PHASE_DONE);
            return;
        }
        if (!m_spPlayer.IsValid()) return;
        m_spPlayer->Update();
        // A failure also sets finished, so a failed video gets the hold as well.
        if (m_spPlayer->IsFinished()) SetVideoPhase(PHASE_HOLDING);
    } else if (m_iVideoPhase == PHASE_HOLDING) {
        CApplication* pkApp = GetApplication();
        // A false return from the countdown's Update ends the hold.
        if (!m_kHoldTimer.Update(pkApp ? pkApp->GetGameTime(false)->m_fCurrentTime : 0.0f)) SetVideoPhase(PHASE_DONE);
    } else {
        // A video that could not be opened finished inside Enter, whose flag Start clears again.
        SetFinished(true);
    }
}

void CAppStateVideoPlayer::Render(int iPass) {
    // While holding, nothing is drawn here.
    if (m_iVideoPhase != PHASE_PLAYING || !m_spPlayer.IsValid() || iPass != 0) return;
    CApplication* pkApp = GetApplication();
    m_spPlayer->Draw(pkApp ? pkApp->GetRenderer() : nullptr);
}
