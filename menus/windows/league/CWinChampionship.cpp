/*
 * Runs the championship choice window. The constructor names the twelve fields and BindFields adds
 * them to the window. RegisterEvents then resolves each championship's button and two labels into
 * the kept arrays and hooks pressing and focus changes to the buttons. OnOpening refreshes every
 * label from the saved game, and OnOpened focuses the last chosen championship. A press reaches
 * Choose through OnPressed, which checks the lock again before writing the menu data and closing.
 * The kept arrays stay null until RegisterEvents fills them, and every later loop skips null
 * entries.
 */
#include "menus/windows/league/CWinChampionship.h"

#include "game/gamedata/CAppDataManager.h"
#include "menu/CVeskMenuEvent.h"
#include "menu/controls/CVeskMenuControlInteractive.h"
#include "menus/CAppMenuLevel.h"
#include "menus/MenuText.h"
#include "menus/windows/CWinBackground.h"

CWinChampionship::CWinChampionship(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinChampionship::~CWinChampionship() = default;

void CWinChampionship::BindFields() { AddFields(m_akFields); }

void CWinChampionship::RegisterEvents() {
    for (int i = 0; i < kChampionshipCount; ++i) {
        // Field indices form three blocks of four, so adding i to the first member of each block
        // picks championship i's button, count label and lock label; for i = 2 these are fields 2,
        // 6 and 10.
        m_apkButtons[i] = FieldControl<CVeskMenuControlButton>(m_akFields[BTN_CHAMPIONSHIP1 + i]);
        m_apkValueLabels[i] = FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_CHAMPIONSHIP1_VALUE + i]);
        m_apkLockedLabels[i] = FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_CHAMPIONSHIP1_LOCKED + i]);
        // A null button gets no handlers, and the later loops skip it as well.
        if (CVeskMenuControlButton* pkButton = m_apkButtons[i]) {
            pkButton->AddPressedEvent(CVeskMenuEvent::Bind<CWinChampionship, &CWinChampionship::OnPressed>(this));
            pkButton->GetFocussedProperty()->GetChangedEvents().Add(
                CVeskMenuEvent::Bind<CAppStateWindow, &CAppStateWindow::PlayFocusSound>(this));
        }
    }
}

void CWinChampionship::OnPressed(CVeskMenuNode* pkSender) {
    // All four buttons share this handler, so the sender is matched against each kept button to
    // recover its index; a sender matching none does nothing.
    for (int i = 0; i < kChampionshipCount; ++i)
        if (m_apkButtons[i] && static_cast<CVeskMenuNode*>(m_apkButtons[i]) == pkSender) Choose(i);
}

void CWinChampionship::Choose(int iChampionship) {
    if (iChampionship < 0 || iChampionship >= kChampionshipCount) return;
    CAppDataManager& kData = CAppDataManager::Get();
    // The lock must be checked here because OnOpening enables every button, so a locked
    // championship can still be focused and pressed.
    if (kData.GetGameData().IsChampionshipLocked(iChampionship)) {
        PlayDeniedSound();
        return;
    }
    // Only the index is stored; the league window reads it back as the menu data's current
    // championship.
    kData.GetMenuData().m_iChampionship = iChampionship;
    PlayConfirmSound();
    SetWindowResult(kResultChosen);
    Close();
}

void CWinChampionship::SetupNavigation() {
    ShowOnlyBackgroundFrames({0, FRAME_WHITE_BORDER});
    SetNavigationTextID(NAVIGATION_ACCEPT, true, kAcceptTextId);
    SetNavigationTextID(NAVIGATION_BACK, true, kBackTextId);
}

void CWinChampionship::OnOpening() {
    const CAppGameData& kGame = CAppDataManager::Get().GetGameData();
    for (int i = 0; i < kChampionshipCount; ++i) {
        // Locked or not, each button is enabled; the lock only shows in the label and is enforced
        // by Choose.
        if (m_apkButtons[i]) m_apkButtons[i]->SetControlEnabled(true);
        if (kGame.IsChampionshipLocked(i))
            SetLabelTextID(m_apkLockedLabels[i], kLockedTextId);
        else
            SetLabelText(m_apkLockedLabels[i], VeskString(""));
        // Refreshed on every opening, so progress made since the last showing appears; three
        // completed leagues show 3/4.
        SetLabelText(m_apkValueLabels[i], VeskString::Format("%d/4", kGame.GetChampionship().CountCompleted(i)));
    }
}

void CWinChampionship::OnOpened() {
    const int32_t iLast = CAppDataManager::Get().GetGameData().GetChampionship().m_iLastChosen;
    // An m_iLastChosen outside 0 to 3, such as -1 or the 4 stored when the last championship is
    // completed, falls back to the first button.
    CVeskMenuControlButton* pkButton = GetButton(iLast >= 0 && iLast < kChampionshipCount ? iLast : 0);
    if (pkButton) pkButton->SetFocus(true);
}

bool CWinChampionship::OnActionReleased(int iAction) {
    // Returning false leaves every other action unhandled by this window.
    if (iAction != MENU_ACTION_BACK) return false;
    SetWindowResult(kResultBack);
    PlayCancelSound();
    Close();
    return true;
}
