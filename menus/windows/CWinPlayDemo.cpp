/*
 * Runs the demo overlay as a small stage machine. OnOpening hides the logos, shows the press-start
 * label and starts the countdown at the demo time. A released action or the end of the countdown
 * calls StartFading, which fades the screen and the music to black over the fade time. Update
 * closes the window once that fade is over. Both times come from the title's INI section through
 * CWinSplash::ReadTime.
 */
#include "menus/windows/CWinPlayDemo.h"

#include "game/app/CApplication.h"
#include "menus/windows/CWinSplash.h"

CWinPlayDemo::CWinPlayDemo(CAppStateMenu* pkOwner)
    : CAppStateWindow(pkOwner, "WinPlayDemo", "ScrDemoMode.vrf"),
      m_fFadeTime(CWinSplash::ReadTime("FadeTime", CWinSplash::kDefaultFadeTime)),
      m_fDemoTime(CWinSplash::ReadTime("DemoTime", CWinSplash::kDefaultDemoTime)) {
    // The scene numbers the logo fields from 1, so index 0 is bound to "FrmLogoDemo1".
    for (int i = 0; i < LOGO_COUNT; ++i) m_akLogos[i].SetName(VeskString::Format("FrmLogoDemo%d", i + 1));
    m_kPressStart.SetName(VeskString("LblPressStart"));
}

CWinPlayDemo::~CWinPlayDemo() = default;

void CWinPlayDemo::BindFields() {
    for (CVeskMenuControlField& kField : m_akLogos) AddField(&kField);
    AddField(&m_kPressStart);
}

void CWinPlayDemo::OnOpening() {
    for (int i = 0; i < LOGO_COUNT; ++i)
        if (CVeskMenuControlForm* pkLogo = GetLogo(i)) pkLogo->SetVisible(false);
    if (CVeskMenuControlLabel* pkLabel = GetPressStartLabel()) pkLabel->SetVisible(true);
    m_iStage = STAGE_RUNNING;
    GetScreenFade().Stop();
    m_kCountdown.Reset(m_fDemoTime);
}

bool CWinPlayDemo::OnActionReleased(int) {
    // Only the running stage starts the fade, so later presses do not restart it.
    if (m_iStage == STAGE_RUNNING) StartFading();
    return false;
}

void CWinPlayDemo::StartFading() {
    m_iStage = STAGE_FADING;
    GetScreenFade().Start(CVeskGameObjectScreenFade::kFadeTo, SgColorA(0.0f, 0.0f, 0.0f, 0.0f), m_fFadeTime);
    if (CApplication* pkApplication = GetApplication()) pkApplication->GetSoundManager().GetMusic().FadeTo(0.0f, m_fFadeTime);
}

void CWinPlayDemo::Update() {
    // A window that cannot be shown still finishes at once, so that no owner waits on it.
    if (m_iStage == STAGE_NOT_STARTED && IsLoaded()) return;
    CAppStateWindow::Update();
    if (IsFinished()) return;
    switch (m_iStage) {
        case STAGE_RUNNING:
            // When the countdown runs out, the demo ends just as it does on a press.
            if (!m_kCountdown.Update(CWinSplash::CurrentTime())) StartFading();
            break;
        case STAGE_FADING:
            if (GetScreenFade().IsFading()) break;
            m_iStage = STAGE_DONE;
            Close();
            break;
        default: break;
    }
}
