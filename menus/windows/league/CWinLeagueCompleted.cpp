/*
 * Runs the window shown after a league's last race. OnOpening judges the run with
 * IsLeagueCompleted and, only on success, records it through CompleteLeague, whose return becomes
 * the window result. CompleteLeague marks the league in the saved game. When that makes the
 * championship's fourth completed league, it also completes the championship, opens the next one
 * and makes it the last chosen. It then fills the run's pending championship, car and track
 * entries. Both judging and recording are static and work only on the data manager's shared state.
 */
#include "menus/windows/league/CWinLeagueCompleted.h"

#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CAppLeagueData.h"
#include "menu/controls/CVeskMenuControlInteractive.h"
#include "menus/MenuText.h"

namespace {
// Play modes missing from this list fail the judgement.
enum JudgedMode : int32_t { JUDGED_RACE = 0, JUDGED_TIME_TRIAL = 1, JUDGED_VERSUS_COP = 3 };
}  // namespace

CWinLeagueCompleted::CWinLeagueCompleted(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    m_kCompleted.SetName(VeskString("LblCompleted"));
}

CWinLeagueCompleted::~CWinLeagueCompleted() = default;

void CWinLeagueCompleted::BindFields() { AddField(&m_kCompleted); }

void CWinLeagueCompleted::SetupNavigation() {
    ShowDialogFrames();
    SetNavigationTextID(NAVIGATION_ACCEPT, true, kAcceptTextId);
    SetNavigationText(NAVIGATION_BACK, false, VeskString(""));
}

bool CWinLeagueCompleted::IsLeagueCompleted() {
    CAppDataManager& kData = CAppDataManager::Get();
    const CAppLeagueData& kRun = kData.GetLeagueData();
    const CAppMenuDataLeague* pkLeague = kData.GetMenuData().GetSelectedLeague();
    // Without player 1's racer there is nothing to judge.
    const CAppLeagueRacerData* pkPlayer = kRun.FindRacer(1);
    if (!pkLeague || !pkPlayer) return false;
    switch (kRun.m_iPlayMode) {
        // A rank at or below the target passes; with target 3, rank 2 or 3 completes and rank 4
        // does not.
        case JUDGED_RACE: return pkPlayer->GetStandingRank() <= pkLeague->m_byTarget;
        case JUDGED_TIME_TRIAL:
            // Here the target serves as the best-lap limit, compared as a float, so target 60
            // passes a best lap of 59.8; a result state of 1 fails even under the limit.
            return pkPlayer->m_fResultBestLap <= static_cast<float>(pkLeague->m_byTarget) && pkPlayer->m_iResultState != 1;
        // Only a result state of 0 passes.
        case JUDGED_VERSUS_COP: return pkPlayer->m_iResultState == 0;
        // A duel names no winner of a league.
        default: return false;
    }
}

int32_t CWinLeagueCompleted::CompleteLeague() {
    CAppDataManager& kData = CAppDataManager::Get();
    CAppGameData& kGame = kData.GetGameData();
    CAppLeagueData& kRun = kData.GetLeagueData();
    const CAppMenuData& kMenu = kData.GetMenuData();
    const CAppMenuDataLeague* pkLeague = kMenu.GetSelectedLeague();
    if (!pkLeague) return kResultNothing;
    const int32_t iChampionship = kMenu.m_iChampionship;
    // Counted before marking, so the championship completes only on the step to four: 3 before and
    // 4 after completes it, while 4 before and 4 after does not.
    const int iCompletedBefore = kGame.GetChampionship().CountCompleted(iChampionship);
    // The league index comes from the championship's record, which CWinLeague::Choose writes.
    kGame.SetLeagueCompleted(iChampionship, kMenu.m_akChampionships[iChampionship].m_iLeague, true);
    int32_t iResult = kResultNothing;
    // Only the league that completes the fourth does: winning one again changes nothing more.
    if (iCompletedBefore < CAppGameDataChampionship::kLeagueCount &&
        kGame.GetChampionship().CountCompleted(iChampionship) == CAppGameDataChampionship::kLeagueCount) {
        kGame.SetChampionshipCompleted(iChampionship, true);
        // For the last championship this stores 4, which the championship window treats as out of
        // range, so it focuses the first button.
        kGame.GetChampionship().m_iLastChosen = iChampionship + 1;
        // The last championship has no next one to open.
        kGame.SetChampionshipLocked(iChampionship + 1, false);
        iResult = kResultChampionship;
    }
    // Overwritten every time, so a flag left from an earlier league is cleared.
    kRun.m_byPendingChampionship = iResult == kResultChampionship ? 1 : 0;
    const bool bCar = pkLeague->m_iUnlockCarId != 0 && kGame.IsCarLocked(pkLeague->m_iUnlockCarId);
    kRun.m_iPendingCar = bCar ? pkLeague->m_iUnlockCarId : 0;
    const bool bTrack = pkLeague->m_iUnlockTrackId != 0 && kGame.IsTrackLocked(pkLeague->m_iUnlockTrackId);
    kRun.m_iPendingTrack = bTrack ? pkLeague->m_iUnlockTrackId : 0;
    // Unlocks take precedence in the result: a league that unlocks a car and also completes the
    // championship returns 1, while m_byPendingChampionship still records the completion.
    return bCar || bTrack ? kResultUnlocks : iResult;
}

void CWinLeagueCompleted::OnOpening() {
    if (!IsLeagueCompleted()) {
        SetLabelTextID(GetCompletedLabel(), kNotCompletedTextId);
        // A failed league records nothing and sets no pending entries.
        SetWindowResult(kResultNothing);
        return;
    }
    SetLabelTextID(GetCompletedLabel(), kCompletedTextId);
    SetWindowResult(CompleteLeague());
}

bool CWinLeagueCompleted::OnActionReleased(int iAction) {
    if (iAction != MENU_ACTION_SELECT) return false;
    Close();
    PlayConfirmSound();
    return true;
}
