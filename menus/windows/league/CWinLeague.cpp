/*
 * Runs the league choice window for the championship that the championship window stored in the
 * menu data. The constructor names the fields, BindFields adds them, and RegisterEvents fills the
 * per-league button and completed-label arrays and hooks pressing and focus changes to them.
 * OnOpening shows the buttons up to the first uncompleted league and fills the title. OnOpened
 * focuses the first uncompleted league. Every focus change reruns OnOpenedLate, which fills in the
 * number line and description of the focused league. A press reaches Choose, which writes the
 * league into the championship's record and closes with result 1.
 */
#include "menus/windows/league/CWinLeague.h"

#include "game/gamedata/CAppDataManager.h"
#include "menu/CVeskMenuEvent.h"
#include "menu/controls/CVeskMenuControlInteractive.h"
#include "menus/CAppMenuLevel.h"
#include "menus/MenuText.h"

namespace {

// The menu data's current championship; null outside the four.
CAppMenuDataChampionship* CurrentChampionship() {
    CAppMenuData& kMenu = CAppDataManager::Get().GetMenuData();
    // Every index into m_akChampionships goes through this check; callers fall back or do nothing
    // on null.
    if (kMenu.m_iChampionship < 0 || kMenu.m_iChampionship >= CAppMenuData::kChampionshipCount) return nullptr;
    return &kMenu.m_akChampionships[kMenu.m_iChampionship];
}

}  // namespace

CWinLeague::CWinLeague(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinLeague::~CWinLeague() = default;

void CWinLeague::BindFields() { AddFields(m_akFields); }

void CWinLeague::RegisterEvents() {
    for (int i = 0; i < kLeagueCount; ++i) {
        m_apkButtons[i] = FieldControl<CVeskMenuControlButton>(m_akFields[BTN_LEAGUE1 + i]);
        m_apkCompletedLabels[i] = FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_LEAGUE_COMPLETED1 + i]);
        if (CVeskMenuControlButton* pkButton = m_apkButtons[i]) {
            pkButton->AddPressedEvent(CVeskMenuEvent::Bind<CWinLeague, &CWinLeague::OnPressed>(this));
            // Unlike the championship window, a focus change here refreshes the info labels before
            // playing the sound.
            pkButton->GetFocussedProperty()->GetChangedEvents().Add(CVeskMenuEvent::Bind<CWinLeague, &CWinLeague::OnButtonFocussed>(this));
        }
    }
}

void CWinLeague::OnButtonFocussed(CVeskMenuNode*) {
    // Runs on any focus change, including a button losing focus; OnOpenedLate itself finds which
    // button holds focus.
    OnOpenedLate();
    PlayFocusSound();
}

void CWinLeague::OnPressed(CVeskMenuNode* pkSender) {
    for (int i = 0; i < kLeagueCount; ++i)
        if (m_apkButtons[i] && static_cast<CVeskMenuNode*>(m_apkButtons[i]) == pkSender) Choose(i);
}

void CWinLeague::Choose(int iLeague) {
    CAppMenuDataChampionship* pkChampionship = CurrentChampionship();
    // Without a known championship, the press is ignored and the window stays open.
    if (!pkChampionship || iLeague < 0 || iLeague >= kLeagueCount) return;
    pkChampionship->m_iLeague = iLeague;
    SetWindowResult(kResultChosen);
    PlayConfirmSound();
    Close();
}

void CWinLeague::SetupNavigation() {
    ShowOnlyBackgroundFrames({0, FRAME_WHITE_BORDER});
    SetNavigationTextID(NAVIGATION_ACCEPT, true, kAcceptTextId);
    SetNavigationTextID(NAVIGATION_BACK, true, kBackTextId);
}

void CWinLeague::OnOpening() {
    const CAppGameData& kGame = CAppDataManager::Get().GetGameData();
    const int32_t iChampionship = CAppDataManager::Get().GetMenuData().m_iChampionship;
    // Stays true while every league before i is completed, so buttons show up to and including the
    // first uncompleted one. With leagues 0 and 1 completed and 2 not, buttons 0 to 2 show and 3
    // hides.
    bool bBeforeCompleted = true;
    for (int i = 0; i < kLeagueCount; ++i) {
        const bool bCompleted = kGame.IsLeagueCompleted(iChampionship, i);
        if (m_apkCompletedLabels[i]) m_apkCompletedLabels[i]->SetVisible(bCompleted);
        if (m_apkButtons[i]) m_apkButtons[i]->SetVisible(bBeforeCompleted);
        bBeforeCompleted = bBeforeCompleted && bCompleted;
    }
    const bool bKnown = iChampionship >= 0 && iChampionship < CAppMenuData::kChampionshipCount;
    // Championship c puts text kFirstNameTextId + c into the title, so 2503 + 2 = 2505 for c = 2;
    // an unknown championship gives an empty name.
    SetLabelText(GetLeagueTitleLabel(), FillLanguageText(GetLanguageText(kTitleTextId),
                                                         {bKnown ? GetLanguageText(kFirstNameTextId + iChampionship) : VeskString("")}));
}

void CWinLeague::OnOpened() {
    const CAppGameData& kGame = CAppDataManager::Get().GetGameData();
    const int32_t iChampionship = CAppDataManager::Get().GetMenuData().m_iChampionship;
    int iFocus = -1;
    // Stops at the first uncompleted league, which is also the last visible button.
    for (int i = 0; i < kLeagueCount && iFocus < 0; ++i)
        if (!kGame.IsLeagueCompleted(iChampionship, i)) iFocus = i;
    // When all four are completed, focus goes to the league last chosen in this championship, or
    // to the first when no championship is known; a stored league outside 0 to 3 leaves no button
    // focused.
    if (iFocus < 0) {
        const CAppMenuDataChampionship* pkChampionship = CurrentChampionship();
        iFocus = pkChampionship ? pkChampionship->m_iLeague : 0;
    }
    if (CVeskMenuControlButton* pkButton = GetButton(iFocus)) pkButton->SetFocus(true);
}

void CWinLeague::OnOpenedLate() {
    int iFocused = -1;
    for (int i = 0; i < kLeagueCount; ++i)
        if (m_apkButtons[i] && m_apkButtons[i]->GetFocussedProperty()->Get(2)) iFocused = i;
    // With no focused button, both labels keep their text.
    if (iFocused < 0) return;
    // Index i shows text kLeagueInfoTextId + i + 1, so index 0 gives 2635.
    SetLabelTextID(GetLeagueInfoLabel(), kLeagueInfoTextId + iFocused + 1);
    if (const CAppMenuDataChampionship* pkChampionship = CurrentChampionship())
        SetLabelTextID(GetInfoLabel(), pkChampionship->m_akLeagues[iFocused].m_iDescriptionId);
}

bool CWinLeague::OnActionReleased(int iAction) {
    if (iAction != MENU_ACTION_BACK) return false;
    SetWindowResult(kResultBack);
    PlayCancelSound();
    Close();
    return true;
}
