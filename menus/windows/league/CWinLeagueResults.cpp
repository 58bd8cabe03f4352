/*
 * Builds the standings window shown after a league race from the league run held by the data
 * manager. OnOpening writes the header first. For race and time-trial play it then scores the
 * first four racers, ranks them with StandingKey and writes one row per rank. For versus-cop play
 * it scores every racer, writes those with result state 0 into row 0 and hides rows 1 to 3. It
 * then records the finished race and either advances m_iCurrentRace or marks the run as past its
 * last race. Score adds to each racer's total, so a second call for the same race would add the
 * points twice.
 */
#include "menus/windows/league/CWinLeagueResults.h"

#include <algorithm>

#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CAppLeagueData.h"
#include "menu/controls/CVeskMenuControlInteractive.h"
#include "menus/MenuText.h"

namespace {

constexpr int32_t kStandingsRace = 0;
constexpr int32_t kStandingsTimeTrial = 1;
constexpr int32_t kStandingsVersusCop = 3;

// Twice the total, and one more for the human players, so that they lead on equal totals.
int32_t StandingKey(const CAppLeagueRacerData& kRacer) {
    // Only player ids 1 and 2 get the tie-break bit; every other id ranks as a computer racer.
    const bool bHuman = kRacer.GetPlayerId() == 1 || kRacer.GetPlayerId() == 2;
    // Equal totals of 6 give 13 for a human and 12 for a computer, while totals 7 and 6 give at
    // least 14 against at most 13, so the bit only ever breaks ties.
    return 2 * kRacer.GetTotalPoints() + (bHuman ? 1 : 0);
}

}  // namespace

CWinLeagueResults::CWinLeagueResults(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinLeagueResults::~CWinLeagueResults() = default;

void CWinLeagueResults::BindFields() { AddFields(m_akFields); }

CVeskMenuControlLabel* CWinLeagueResults::RowLabel(int iFirst, int iRow) const {
    // Without this check a row index past the group would reach the next group's slots: LBL_RACER1
    // (3) plus row 4 is LBL_RACER1_PREVIOUS (7).
    if (iRow < 0 || iRow >= kRowCount) return nullptr;
    return FieldControl<CVeskMenuControlLabel>(m_akFields[iFirst + iRow]);
}

void CWinLeagueResults::SetupNavigation() {
    ShowDialogFrames();
    SetNavigationTextID(NAVIGATION_ACCEPT, true, kAcceptTextId);
    SetNavigationText(NAVIGATION_BACK, false, VeskString(""));
}

int32_t CWinLeagueResults::PointsForPosition(int32_t iPosition) {
    // A position outside the table wins nothing rather than a value read past it.
    return iPosition >= 1 && iPosition <= 4 ? 5 - iPosition : 0;
}

void CWinLeagueResults::Score(CAppLeagueRacerData& kRacer) {
    const int32_t iPrevious = kRacer.GetTotalPoints();
    // Any non-zero result state wins nothing, whatever the place; state 0 with place 2 wins 3.
    const int32_t iWon = kRacer.m_iResultState != 0 ? 0 : PointsForPosition(kRacer.m_iResultPlace);
    // The previous points come from the total read before it changes: a total of 5 with 3 won
    // shows previous 5, won 3 and total 8.
    kRacer.SetPreviousPoints(iPrevious);
    kRacer.SetPointsWon(iWon);
    kRacer.SetTotalPoints(iPrevious + iWon);
}

std::vector<CAppLeagueRacerData*> CWinLeagueResults::RankStandings(const CAppLeagueData& kRun) {
    std::vector<CAppLeagueRacerData*> kOrder;
    // Only as many racers as there are rows are scored and ranked; racers past the fourth keep
    // their points unchanged.
    const int iCount = std::min(kRun.GetRacerCount(), kRowCount);
    for (int i = 0; i < iCount; ++i) {
        CAppLeagueRacerData* pkRacer = kRun.GetRacer(i);
        // Scoring comes before the key is taken, so the ranking uses totals that include this
        // race.
        Score(*pkRacer);
        // Before the first racer whose key is not higher: a later racer goes above an equal one.
        const int32_t iKey = StandingKey(*pkRacer);
        auto itAt = kOrder.begin();
        while (itAt != kOrder.end() && StandingKey(**itAt) > iKey) ++itAt;
        // Keys 12, 13 and 12 for racers A, B and C, inserted in turn, give the order B, C, A.
        kOrder.insert(itAt, pkRacer);
    }
    // Ranks run from 1 in the order just built and are stored on each racer.
    for (size_t r = 0; r < kOrder.size(); ++r) kOrder[r]->SetStandingRank(static_cast<int32_t>(r) + 1);
    return kOrder;
}

void CWinLeagueResults::WriteHeader(const CAppLeagueData& kRun) {
    const CAppMenuData& kMenu = CAppDataManager::Get().GetMenuData();
    const int32_t iChampionship = kMenu.m_iChampionship;
    // An index outside the championship array shows an empty name and league 1 rather than reading
    // past the array.
    const bool bKnown = iChampionship >= 0 && iChampionship < CAppMenuData::kChampionshipCount;
    const int32_t iLeague = bKnown ? kMenu.m_akChampionships[iChampionship].m_iLeague : 0;
    SetLabelText(GetLabel(LBL_CHAMPIONSHIP),
                 FillLanguageText(GetLanguageText(kChampionshipTextId),
                                  {bKnown ? GetLanguageText(GetChampionshipNameTextID(iChampionship)) : VeskString(""),
                                   FormatNumber(iLeague + 1)}));
    const bool bHasRace = kRun.m_iCurrentRace >= 0 && kRun.m_iCurrentRace < kRun.GetRaceCount();
    SetLabelText(GetLabel(LBL_TRACK),
                 FillLanguageText(GetLanguageText(kTrackTextId),
                                  {bHasRace ? GetTrackNameText(kRun.GetRace(kRun.m_iCurrentRace)->m_iTrackId) : VeskString("")}));
    // This line is written from the index alone: race index 2 of 5 races shows 3 and 5.
    SetLabelText(GetLabel(LBL_RACE), FillLanguageText(GetLanguageText(kRaceTextId),
                                                      {FormatNumber(kRun.m_iCurrentRace + 1), FormatNumber(kRun.GetRaceCount())}));
}

void CWinLeagueResults::WriteRow(int iRow, const CAppLeagueData& kRun, const CAppLeagueRacerData& kRacer) {
    // The name text is chosen from the run's player mode together with the racer's player id.
    SetLabelTextID(GetRacerLabel(iRow), GetRaceResultTextID(kRun.m_iPlayerMode, kRacer.GetPlayerId()));
    SetLabelText(GetPreviousLabel(iRow), FormatNumber(kRacer.GetPreviousPoints()));
    SetLabelText(GetWonLabel(iRow), FormatNumber(kRacer.GetPointsWon()));
    SetLabelText(GetTotalLabel(iRow), FormatNumber(kRacer.GetTotalPoints()));
}

void CWinLeagueResults::OnOpening() {
    CAppLeagueData& kRun = CAppDataManager::Get().GetLeagueData();
    WriteHeader(kRun);
    // Any other play mode writes only the header and leaves the rows as they are, but still
    // advances the race below.
    if (kRun.m_iPlayMode == kStandingsRace || kRun.m_iPlayMode == kStandingsTimeTrial) {
        const std::vector<CAppLeagueRacerData*> kOrder = RankStandings(kRun);
        for (size_t r = 0; r < kOrder.size(); ++r) WriteRow(static_cast<int>(r), kRun, *kOrder[r]);
    } else if (kRun.m_iPlayMode == kStandingsVersusCop) {
        // Every racer is scored here, not just four, because these rows are not ranked.
        for (int i = 0; i < kRun.GetRacerCount(); ++i) {
            CAppLeagueRacerData& kRacer = *kRun.GetRacer(i);
            Score(kRacer);
            // Each racer with result state 0 writes into row 0, so when several qualify the last
            // one in run order is shown.
            if (kRacer.m_iResultState == 0) WriteRow(0, kRun, kRacer);
        }
        // Rows 1 to 3 are hidden; labels the scene lacks come back null and are skipped.
        for (int iRow = 1; iRow < kRowCount; ++iRow)
            for (CVeskMenuControlLabel* pkLabel : {GetRacerLabel(iRow), GetPreviousLabel(iRow), GetWonLabel(iRow), GetTotalLabel(iRow)})
                if (pkLabel) pkLabel->SetVisible(false);
    }
    // Recorded before any increment, so it holds the race just finished.
    kRun.m_iLastFinishedRace = kRun.m_iCurrentRace;
    // With 5 races, index 4 or beyond gives the last-race result and the index stays; index 2
    // gives the next-race result and becomes 3.
    if (kRun.m_iCurrentRace >= kRun.GetRaceCount() - 1) {
        SetWindowResult(kResultLastRace);
    } else {
        SetWindowResult(kResultNextRace);
        ++kRun.m_iCurrentRace;
    }
}

bool CWinLeagueResults::OnActionReleased(int iAction) {
    // Only select is handled; every other action returns false.
    if (iAction != MENU_ACTION_SELECT) return false;
    Close();
    PlayConfirmSound();
    return true;
}
