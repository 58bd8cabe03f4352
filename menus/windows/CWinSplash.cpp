/*
 * Runs the title screen. OnOpening drops any start sound, arms the countdown with the wait time
 * and sets the result to waiting. A select release plays the "Start" sound, sets the result to
 * start and re-arms the countdown. Update then closes the window once the sound stops; on timeout
 * it first starts a fade to black and closes only after the fade ends. The static ReadTime and
 * CurrentTime are shared with the demo overlay.
 */
#include "menus/windows/CWinSplash.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/app/CApplication.h"
#include "game/gamedata/CAppDataManager.h"
#include "menu/controls/CVeskMenuControlInteractive.h"
#include "sound/CSndEnginePC.h"

CWinSplash::CWinSplash(CAppStateMenu* pkOwner)
    : CAppStateWindow(pkOwner, kTypeName, kSceneFile),
      m_fWaitTime(ReadTime("WaitTime", kDefaultWaitTime)),
      m_fFadeTime(ReadTime("FadeTime", kDefaultFadeTime)) {
    m_kPressStart.SetName(VeskString("LblPressStart"));
    m_kLogoEN.SetName(VeskString("FrmLogoEN"));
    m_kLogoDE.SetName(VeskString("FrmLogoDE"));
}

CWinSplash::~CWinSplash() = default;

// Each link of the chain may be missing; for example, without an application the default is
// returned and nothing is written.
float CWinSplash::ReadTime(const char* pcKey, float fDefault) {
    CApplication* pkApplication = GetApplication();
    CVeskIniFile* pkIni = pkApplication ? pkApplication->GetApplicationIni() : nullptr;
    CVeskIniSection* pkSection = pkIni ? pkIni->GetOrAddSection(kSection) : nullptr;
    return pkSection ? pkSection->GetFloatOrAdd(pcKey, fDefault) : fDefault;
}

float CWinSplash::CurrentTime() {
    CApplication* pkApplication = GetApplication();
    return pkApplication ? pkApplication->GetGameTime(false)->m_fCurrentTime : 0.0f;
}

void CWinSplash::BindFields() {
    AddField(&m_kPressStart);
    AddField(&m_kLogoEN);
    AddField(&m_kLogoDE);
}

void CWinSplash::SetupNavigation() {
    // The title has no form of its own behind the logos: the shared background stands in for a
    // language without a logo.
    ShowBackgroundFrame(0, false);
    if (CVeskMenuControlForm* pkLogo = GetLogoEN()) pkLogo->SetVisible(false);
    if (CVeskMenuControlForm* pkLogo = GetLogoDE()) pkLogo->SetVisible(false);
    // Languages 0 to 2 get the English logo and 3 the German one; any other language shows
    // background frame 0 instead. For example, the Deutsch button's language 3 shows "FrmLogoDE".
    const int32_t iLanguage = CAppDataManager::Get().GetLanguage();
    if (iLanguage >= 0 && iLanguage <= 2) {
        if (CVeskMenuControlForm* pkLogo = GetLogoEN()) pkLogo->SetVisible(true);
    } else if (iLanguage == 3) {
        if (CVeskMenuControlForm* pkLogo = GetLogoDE()) pkLogo->SetVisible(true);
    } else {
        ShowBackgroundFrame(0, true);
    }
    ShowBackgroundFrame(1, true);
    // Frame 1 stays, frames 2 to 4 are hidden, and both hints are turned off.
    for (int i = 2; i <= 4; ++i) ShowBackgroundFrame(i, false);
    SetNavigationText(NAVIGATION_ACCEPT, false, VeskString(""));
    SetNavigationText(NAVIGATION_BACK, false, VeskString(""));
}

void CWinSplash::OnOpening() {
    m_spStart = nullptr;
    m_kCountdown.Reset(m_fWaitTime);
    GetScreenFade().Stop();
    SetResult(kResultWaiting);
}

bool CWinSplash::OnActionReleased(int iAction) {
    // Only select is consumed; any other release returns false.
    if (iAction != MENU_ACTION_SELECT) return false;
    // A second select while the start result holds is swallowed without playing the sound again.
    if (GetResult() == kResultStart) return true;
    CSndEnginePC* pkEngine = GetSndEngine();
    m_spStart = pkEngine ? pkEngine->CreateSource(VeskString("Start"), false) : nullptr;
    if (m_spStart.IsValid()) m_spStart->Play(false);
    SetResult(kResultStart);
    m_kCountdown.Reset(kStartTime);
    return true;
}

void CWinSplash::Update() {
    CAppStateWindow::Update();
    // Nothing below runs once the window has finished or is closing.
    if (IsFinished() || GetSubState() == Closing) return;
    switch (GetResult()) {
        case kResultWaiting:
            if (!m_kCountdown.Update(CurrentTime())) {
                SetResult(kResultTimedOut);
                GetScreenFade().Start(CVeskGameObjectScreenFade::kFadeTo, SgColorA(0.0f, 0.0f, 0.0f, 0.0f), m_fFadeTime);
            }
            break;
        case kResultStart:
            // A null source (no sound engine) and a dummy (sound off) never play.
            if (m_spStart.IsValid() && m_spStart->IsPlaying()) break;
            m_spStart = nullptr;
            Close();
            break;
        case kResultTimedOut:
            if (GetScreenFade().IsFading()) {
                // The flag reports, through IsFading, whether the timeout fade is still running.
                m_bFading = true;
                break;
            }
            m_bFading = false;
            Close();
            break;
        default: break;
    }
}
