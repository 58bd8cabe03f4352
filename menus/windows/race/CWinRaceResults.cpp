/*
 * Fills the race results from the current run's league data when the window opens, then sets the
 * window result from the run and play modes. The heading labels depend on whether the run is a
 * league run and whether it is a time trial. Racer rows are placed by each racer's finishing
 * place, and rows past the racer count are cleared.
 */
#include "menus/windows/race/CWinRaceResults.h"

#include <algorithm>

#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CAppLeagueData.h"
#include "menu/controls/CVeskMenuControlInteractive.h"
#include "menus/MenuText.h"

namespace {
constexpr int32_t kPlayModeRace = 0;
constexpr int32_t kPlayModeTimeTrial = 1;

// The language text of the id, filled from the arguments in order.
VeskString FilledText(int32_t iTextId, const std::vector<VeskString>& kArguments) {
    return FillLanguageText(GetLanguageText(iTextId), kArguments);
}
}  // namespace

CWinRaceResults::CWinRaceResults(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinRaceResults::~CWinRaceResults() = default;

void CWinRaceResults::BindFields() { AddFields(m_akFields); }

// A row counts from the first field of a column: row 2 of the total times is field 9 + 2 = 11,
// LblRacer3TotalTime.
CVeskMenuControlLabel* CWinRaceResults::RowLabel(int iFirst, int iRow) const {
    if (iRow < 0 || iRow >= kRowCount) return nullptr;
    return FieldControl<CVeskMenuControlLabel>(m_akFields[iFirst + iRow]);
}

void CWinRaceResults::SetupNavigation() {
    ShowDialogFrames();
    SetNavigationTextID(NAVIGATION_ACCEPT, true, kAcceptTextId);
    SetNavigationText(NAVIGATION_BACK, false, VeskString(""));
}

void CWinRaceResults::OnOpening() {
    FillLabels();
    const CAppLeagueData& kRun = CAppDataManager::Get().GetLeagueData();
    int32_t iResult = RESULT_QUICK_RACE;
    // A run mode of 0 is a quick race whatever the play mode; in a league run, play mode 1 gives 3
    // and any mode but 0 or 1 gives 0.
    if (kRun.m_iRunMode != 0) {
        iResult = kRun.m_iPlayMode == kPlayModeRace        ? RESULT_LEAGUE_RACE
                  : kRun.m_iPlayMode == kPlayModeTimeTrial ? RESULT_LEAGUE_TIME_TRIAL
                                                           : RESULT_OTHER;
    }
    SetWindowResult(iResult);
}

void CWinRaceResults::FillLabels() {
    const CAppLeagueData& kRun = CAppDataManager::Get().GetLeagueData();
    const bool bLeague = kRun.m_iRunMode != 0;
    const bool bTimeTrial = kRun.m_iPlayMode == kPlayModeTimeTrial;

    SetLabelText(GetLabel(LBL_CHAMPIONSHIP),
                 bLeague ? FilledText(kChampionshipTextId, {GetSelectedChampionshipName(), FormatNumber(GetSelectedLeagueNumber())})
                         : VeskString(""));
    // Guards GetRace: with no current race the track text is filled with an empty name.
    const bool bHasRace = kRun.m_iCurrentRace >= 0 && kRun.m_iCurrentRace < kRun.GetRaceCount();
    SetLabelText(GetLabel(LBL_TRACK),
                 FilledText(kTrackTextId, {bHasRace ? GetTrackNameText(kRun.GetRace(kRun.m_iCurrentRace)->m_iTrackId) : VeskString("")}));
    // Races count from 1: current race 2 of 6 reads as 3 and 6.
    SetLabelText(GetLabel(LBL_RACE), bLeague ? FilledText(kRaceTextId, {FormatNumber(kRun.m_iCurrentRace + 1), FormatNumber(kRun.GetRaceCount())})
                                             : VeskString(""));
    SetLabelTextID(GetLabel(LBL_TOTAL_TIME), bTimeTrial ? kBestLapTextId : kTotalTimeTextId);
    // In a time trial the lap column holds the target time, with a heading of its own for league
    // and quick runs.
    SetLabelTextID(GetLabel(LBL_LAP_TIME), !bTimeTrial ? kLapTimeTextId : bLeague ? kTargetTimeTextId : kQuickTargetTextId);

    // Only the first four racers are read, and each goes into the row of its finishing place, not
    // of its index.
    const int iWritten = std::min(kRun.GetRacerCount(), kRowCount);
    for (int i = 0; i < iWritten; ++i) {
        const CAppLeagueRacerData* pkRacer = kRun.GetRacer(i);
        // A place outside the table has no row to go into.
        const int iRow = pkRacer->m_iResultPlace - 1;
        if (iRow < 0 || iRow >= kRowCount) continue;
        SetLabelTextID(GetRacerLabel(iRow), GetRaceResultTextID(kRun.m_iPlayerMode, pkRacer->GetPlayerId()));
        SetLabelText(GetRacerTotalTimeLabel(iRow), FormatLapTime(bTimeTrial ? pkRacer->m_fResultBestLap : pkRacer->m_fResultTime));
        // In a time trial every row's lap column shows the same target time of the run.
        SetLabelText(GetRacerLapTimeLabel(iRow), FormatLapTime(bTimeTrial ? kRun.m_fTargetTime : pkRacer->m_fResultBestLap));
    }
    // With two racers, rows 2 and 3 are cleared.
    for (int iRow = iWritten; iRow < kRowCount; ++iRow) {
        SetLabelText(GetRacerLabel(iRow), VeskString(""));
        SetLabelText(GetRacerTotalTimeLabel(iRow), VeskString(""));
        SetLabelText(GetRacerLapTimeLabel(iRow), VeskString(""));
    }
}

bool CWinRaceResults::OnActionReleased(int iAction) {
    if (iAction != MENU_ACTION_SELECT) return false;
    PlayConfirmSound();
    Close();
    return true;
}
