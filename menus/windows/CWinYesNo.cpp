/*
 * Binds the Yes and No buttons to OnYes and OnNo. Each handler plays its sound, sets both the
 * state result and the popup's own result, and closes the popup. Focus starts on No, and every
 * focus change plays the focus sound.
 */
#include "menus/windows/CWinYesNo.h"

#include "menu/CVeskMenuEvent.h"

CWinYesNo::CWinYesNo(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    m_kYes.SetName(VeskString("BtnYes"));
    m_kNo.SetName(VeskString("BtnNo"));
    m_kInfo.SetName(VeskString("LblInfo"));
}

CWinYesNo::~CWinYesNo() = default;

void CWinYesNo::BindFields() {
    AddField(&m_kYes);
    AddField(&m_kNo);
    AddField(&m_kInfo);
}

void CWinYesNo::RegisterEvents() {
    if (CVeskMenuControlButton* pkYes = GetYesButton())
        pkYes->AddPressedEvent(CVeskMenuEvent::Bind<CWinYesNo, &CWinYesNo::OnYes>(this));
    if (CVeskMenuControlButton* pkNo = GetNoButton())
        pkNo->AddPressedEvent(CVeskMenuEvent::Bind<CWinYesNo, &CWinYesNo::OnNo>(this));
    if (CAppMenuWindow* pkWindow = GetWindowControl())
        pkWindow->GetFocusChangedEvents().Add(CVeskMenuEvent::Bind<CAppStateWindow, &CAppStateWindow::PlayFocusSound>(this));
}

void CWinYesNo::SetupNavigation() {
    SetNavigationTextID(NAVIGATION_ACCEPT, true, kTextChoose);
    SetNavigationText(NAVIGATION_BACK, false, VeskString(""));
}

void CWinYesNo::OnOpened() {
    if (CVeskMenuControlButton* pkNo = GetNoButton()) pkNo->SetFocus(true);
}

void CWinYesNo::OnYes(CVeskMenuNode*) {
    PlayConfirmSound();
    // The two results are numbered differently: yes gives 2 as the state result and 1 as the
    // popup's own result.
    SetResult(kAnswerYes);
    m_iResult = kResultYes;
    Close();
}

void CWinYesNo::OnNo(CVeskMenuNode*) {
    PlayDeniedSound();
    // No gives 3 to the window below and 2 as the popup's own result.
    SetResult(kAnswerNo);
    m_iResult = kResultNo;
    Close();
}
