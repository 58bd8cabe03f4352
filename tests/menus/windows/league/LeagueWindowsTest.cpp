// The league windows: the choice of a league, the standings after each race, the judgement of a
// finished league and its unlock pages, on the kit's scenes over the demo data and the unlock
// fixture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/CAppMenuActionHandler.h"
#include "menus/CAppMenuRaceSetup.h"
#include "menus/CAppStateMenuFinalize.h"
#include "menus/cheats/CAppCheat.h"
#include "menus/MenuText.h"
#include "menus/windows/league/CWinLeague.h"
#include "menus/windows/league/CWinLeagueCompleted.h"
#include "menus/windows/league/CWinLeagueResults.h"
#include "menus/windows/league/CWinLeagueUnlock.h"
#include "tests/menus/windows/league/ChampionshipFixture.h"
#include "tools/menudata/PelvorMenuWindows.h"

namespace LeagueWindowsTestFile {

using ChampionshipFixture::ChampionshipTest;
using ChampionshipFixture::Lines;
using ChampionshipFixture::kCarId;
using ChampionshipFixture::kTrackId;

// ---- The choice of a league

class LeagueWindowTest : public ChampionshipTest {
protected:
    // The window under test is always a CWinLeague here, so the static cast holds.
    CWinLeague* Choice() const { return static_cast<CWinLeague*>(window.Get()); }
    CVeskMenuControlInteractive* Focus() const { return window->GetWindowControl()->GetFocus(); }
    // Writes the four league flags of one championship in order; kCompleted must hold at least
    // four entries.
    static void SetCompleted(int32_t iChampionship, const std::vector<bool>& kCompleted) {
        for (int l = 0; l < 4; ++l) Saved().SetLeagueCompleted(iChampionship, l, kCompleted[static_cast<size_t>(l)]);
    }
};

// Each case writes championship 1's flags and stored league, opens a fresh window and checks
// buttons, completed labels and focus: a league's button shows only when every earlier league is
// completed, and focus goes to the first league not completed, or to the stored league when all
// four are, as {true, true, true, true} with league 2 focuses button 2.
TEST_F(LeagueWindowTest, ButtonsLabelsTitleAndFocusFollowTheCompletionBytes) {
    ASSERT_NO_FATAL_FAILURE(LoadData(false));
    struct Case {
        std::vector<bool> kCompleted;
        int32_t iCurrentLeague;
        std::vector<bool> kButtons;
        int iFocused;
    };
    const std::vector<Case> kCases = {
        {{false, false, false, false}, 2, {true, false, false, false}, 0},
        {{true, false, false, false}, 0, {true, true, false, false}, 1},
        {{true, true, true, false}, 0, {true, true, true, true}, 3},
        {{true, true, true, true}, 2, {true, true, true, true}, 2},
        // A gap hides every later league, whatever comes after it.
        {{false, true, true, false}, 0, {true, false, false, false}, 0},
    };
    // The championship's own bytes count; another championship's do not.
    SetCompleted(0, {true, true, true, true});
    // The window reads championship 1, so championship 0's four completed flags must add no
    // button.
    MenuData().m_iChampionship = 1;
    for (size_t i = 0; i < kCases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& kCase = kCases[i];
        SetCompleted(1, kCase.kCompleted);
        MenuData().m_akChampionships[1].m_iLeague = kCase.iCurrentLeague;
        ASSERT_NO_FATAL_FAILURE(OpenNew<CWinLeague>());
        for (int l = 0; l < 4; ++l) {
            EXPECT_EQ(Shown(Choice()->GetButton(l)), kCase.kButtons[static_cast<size_t>(l)]) << l;
            EXPECT_EQ(Shown(Choice()->GetCompletedLabel(l)), kCase.kCompleted[static_cast<size_t>(l)]) << l;
        }
        EXPECT_EQ(Focus(), Choice()->GetButton(kCase.iFocused));
        // The title is the same in every case: the kTitleTextId text filled with text 2504,
        // whatever the flags say.
        EXPECT_EQ(Text(Choice()->GetLeagueTitleLabel()),
                  FillLanguageText(GetLanguageText(CWinLeague::kTitleTextId), {GetLanguageText(2504)}).GetText());
        // Releasing window and menu lets the next OpenNew build a window that reads the next
        // case's flags.
        window.Release();
        menu.Release();
    }
}

// Three leagues completed put the first focus on button 3; key up moves it to 2, and the league
// line and description both follow the focus.
TEST_F(LeagueWindowTest, AFocusChangeShowsTheLeaguesNumberLineAndDescription) {
    ASSERT_NO_FATAL_FAILURE(LoadData(false));
    MenuData().m_iChampionship = 2;
    SetCompleted(2, {true, true, true, false});
    ASSERT_NO_FATAL_FAILURE(OpenNew<CWinLeague>());
    const CAppMenuDataChampionship& kRecord = MenuData().m_akChampionships[2];
    ASSERT_EQ(Focus(), Choice()->GetButton(3));
    EXPECT_EQ(TextId(Choice()->GetLeagueInfoLabel()), 2638);
    EXPECT_EQ(TextId(Choice()->GetInfoLabel()), kRecord.m_akLeagues[3].m_iDescriptionId);
    // The log is cleared just before the tap, so every sound left is one the focus move played,
    // and each must be the focus one-shot.
    sound->m_kLog.clear();
    Tap(CAppMenuActionHandler::kKeyUp);
    ASSERT_EQ(Focus(), Choice()->GetButton(2));
    EXPECT_EQ(TextId(Choice()->GetLeagueInfoLabel()), 2637);
    EXPECT_EQ(TextId(Choice()->GetInfoLabel()), kRecord.m_akLeagues[2].m_iDescriptionId);
    // The two descriptions differ, so a description label that did not follow the focus would fail
    // here.
    EXPECT_NE(kRecord.m_akLeagues[2].m_iDescriptionId, kRecord.m_akLeagues[3].m_iDescriptionId);
    ASSERT_FALSE(Sounds().empty());
    for (const std::string& kLine : Sounds()) EXPECT_EQ(kLine, "PlayOneShot Focus");
}

// Return on the focused button 1 finishes with kResultChosen and stores 1 as championship 0's
// league; a fresh window then finishes on Escape with kResultBack.
TEST_F(LeagueWindowTest, PressingALeagueStoresItAndMenuBackGivesTwo) {
    ASSERT_NO_FATAL_FAILURE(LoadData(false));
    MenuData().m_iChampionship = 0;
    SetCompleted(0, {true, false, false, false});
    ASSERT_NO_FATAL_FAILURE(OpenNew<CWinLeague>());
    ASSERT_EQ(Focus(), Choice()->GetButton(1));
    sound->m_kLog.clear();
    Tap(CAppMenuActionHandler::kKeyReturn);
    EXPECT_EQ(Sounds(), (Lines{"PlayOneShot Confirm"}));
    // The finish is checked only after two frames have passed since the tap.
    Frames(2);
    EXPECT_TRUE(window->IsFinished());
    EXPECT_EQ(window->GetWindowResult(), CWinLeague::kResultChosen);
    EXPECT_EQ(MenuData().m_akChampionships[0].m_iLeague, 1);
    window.Release();
    menu.Release();

    ASSERT_NO_FATAL_FAILURE(OpenNew<CWinLeague>());
    sound->m_kLog.clear();
    Tap(CAppMenuActionHandler::kKeyEscape);
    EXPECT_EQ(Sounds(), (Lines{"PlayOneShot Cancel"}));
    Frames(2);
    EXPECT_TRUE(window->IsFinished());
    EXPECT_EQ(window->GetWindowResult(), CWinLeague::kResultBack);
}

// ---- The standings

struct RacerRow {
    // The racer's player id; 1 is the human player in these tests.
    int32_t iId;
    // The race's finishing place, written to m_iResultPlace.
    int32_t iPlace;
    // Result state code written to m_iResultState; in these cases any nonzero code wins nothing.
    int32_t iCode;
    // Points held before this race.
    int32_t iTotalBefore;
};
// One expected standings row: who it shows, the total before, the points won and the new total.
struct Shown4 {
    int32_t iId;
    int32_t iPrevious, iWon, iTotal;
};
struct StandingsCase {
    const char* pcName;
    int32_t iPlayMode;
    std::vector<RacerRow> kRacers;
    // The rows in order; in VersusCop row 1 only.
    std::vector<Shown4> kRows;
    // How many races the run holds, and the index of the race just finished.
    int32_t iRaceCount, iCurrentRace;
    // Expected window result, and the m_iCurrentRace value the window must leave.
    int32_t iResult, iNextRace;
};

class StandingsTest : public ChampionshipTest, public ::testing::WithParamInterface<StandingsCase> {
protected:
    CWinLeagueResults* Results() const { return static_cast<CWinLeagueResults*>(window.Get()); }
};

// The first four racers win 4, 3, 2 and 1 points by place; rows then sort by total, the human
// above a computer on equal totals and a later-added computer above an earlier one; after race 0
// of 2 the result is 1 and the current race becomes 1, while after the last race the result is 2
// and it stays.
TEST_P(StandingsTest, AwardsRanksAndAdvances) {
    const StandingsCase& k = GetParam();
    ASSERT_NO_FATAL_FAILURE(LoadData(false));
    CAppLeagueData& kRun = Run();
    kRun.m_iRunMode = 1;
    kRun.m_iPlayMode = k.iPlayMode;
    for (const RacerRow& kRow : k.kRacers) {
        auto* pkRacer = new CAppLeagueRacerData;
        pkRacer->SetPlayerId(kRow.iId);
        pkRacer->m_iResultPlace = kRow.iPlace;
        pkRacer->m_iResultState = kRow.iCode;
        pkRacer->SetTotalPoints(kRow.iTotalBefore);
        // Rank 9 is outside every expected rank, so a rank the window failed to write is caught.
        pkRacer->SetStandingRank(9);
        kRun.AddRacer(pkRacer);
    }
    for (int i = 0; i < k.iRaceCount; ++i) {
        auto* pkRace = new CAppLeagueTrackData;
        pkRace->m_iTrackId = 1;
        kRun.AddRace(pkRace);
    }
    kRun.m_iCurrentRace = k.iCurrentRace;
    MenuData().m_iChampionship = 1;
    MenuData().m_akChampionships[1].m_iLeague = 2;
    ASSERT_NO_FATAL_FAILURE(OpenNew<CWinLeagueResults>());

    for (size_t r = 0; r < k.kRows.size(); ++r) {
        SCOPED_TRACE(r);
        const Shown4& kRow = k.kRows[r];
        const int iRow = static_cast<int>(r);
        EXPECT_EQ(TextId(Results()->GetRacerLabel(iRow)), GetRaceResultTextID(0, kRow.iId));
        EXPECT_EQ(Text(Results()->GetPreviousLabel(iRow)), std::to_string(kRow.iPrevious));
        EXPECT_EQ(Text(Results()->GetWonLabel(iRow)), std::to_string(kRow.iWon));
        EXPECT_EQ(Text(Results()->GetTotalLabel(iRow)), std::to_string(kRow.iTotal));
        const CAppLeagueRacerData* pkRacer = kRun.FindRacer(kRow.iId);
        ASSERT_NE(pkRacer, nullptr);
        EXPECT_EQ(pkRacer->GetTotalPoints(), kRow.iTotal);
        // In play mode 3 standing ranks are not checked, only the one shown row.
        if (k.iPlayMode != 3) {
            EXPECT_EQ(pkRacer->GetStandingRank(), iRow + 1);
        }
    }
    // In play mode 3 only row 0 shows; every label of rows 1 onward must stay hidden.
    if (k.iPlayMode == 3) {
        for (int iRow = 1; iRow < CWinLeagueResults::kRowCount; ++iRow)
            for (CVeskMenuControlLabel* pkLabel : {Results()->GetRacerLabel(iRow), Results()->GetPreviousLabel(iRow),
                                                   Results()->GetWonLabel(iRow), Results()->GetTotalLabel(iRow)})
                EXPECT_FALSE(Shown(pkLabel)) << iRow;
    }
    // Only the first four racers count.
    if (k.kRacers.size() > 4) {
        // A fifth racer keeps its points: in FiveRacersTheFirstFourCount racer 6, placed first,
        // still totals 0.
        EXPECT_EQ(kRun.GetRacer(4)->GetTotalPoints(), k.kRacers[4].iTotalBefore);
    }
    EXPECT_EQ(window->GetWindowResult(), k.iResult);
    EXPECT_EQ(kRun.m_iCurrentRace, k.iNextRace);
    // The race just shown becomes the last finished race, whether or not the current race moved
    // on.
    EXPECT_EQ(kRun.m_iLastFinishedRace, k.iCurrentRace);
    EXPECT_EQ(Text(Results()->GetLabel(CWinLeagueResults::LBL_CHAMPIONSHIP)),
              FillLanguageText(GetLanguageText(3046), {GetLanguageText(990014), VeskString("3")}).GetText());
    // The race label counts from 1: current race 1 of 3 races is filled with "2" and "3".
    EXPECT_EQ(Text(Results()->GetLabel(CWinLeagueResults::LBL_RACE)),
              FillLanguageText(GetLanguageText(3047), {FormatNumber(k.iCurrentRace + 1), FormatNumber(k.iRaceCount)}).GetText());
    EXPECT_EQ(Text(Results()->GetLabel(CWinLeagueResults::LBL_TRACK)),
              FillLanguageText(GetLanguageText(3074), {GetTrackNameText(1)}).GetText());
}

INSTANTIATE_TEST_SUITE_P(
    LeagueResults, StandingsTest,
    ::testing::Values(
        StandingsCase{"RanksFromPositions", 0, {{3, 2, 0, 0}, {1, 1, 0, 0}, {4, 4, 0, 0}, {5, 3, 0, 0}},
                      {{1, 0, 4, 4}, {3, 0, 3, 3}, {5, 0, 2, 2}, {4, 0, 1, 1}}, 2, 0, 1, 1},
        StandingsCase{"CodesAndPlacesOutsideWinNothing", 1, {{1, 1, 1, 5}, {3, 2, 0, 0}, {4, 3, 0, 2}, {5, 9, 0, 1}},
                      {{1, 5, 0, 5}, {4, 2, 2, 4}, {3, 0, 3, 3}, {5, 1, 0, 1}}, 2, 1, 2, 1},
        StandingsCase{"HumanAboveComputerOnEqualTotals", 0, {{3, 1, 0, 0}, {1, 2, 0, 1}, {4, 3, 0, 0}, {5, 4, 0, 0}},
                      {{1, 1, 3, 4}, {3, 0, 4, 4}, {4, 0, 2, 2}, {5, 0, 1, 1}}, 3, 1, 1, 2},
        StandingsCase{"EqualComputersTheLaterFirst", 0, {{3, 3, 0, 0}, {4, 3, 0, 0}, {1, 1, 0, 0}, {5, 4, 0, 0}},
                      {{1, 0, 4, 4}, {4, 0, 2, 2}, {3, 0, 2, 2}, {5, 0, 1, 1}}, 1, 0, 2, 0},
        StandingsCase{"FiveRacersTheFirstFourCount", 0, {{3, 2, 0, 0}, {4, 3, 0, 0}, {5, 4, 0, 0}, {1, 5, 0, 6}, {6, 1, 0, 0}},
                      {{1, 6, 0, 6}, {3, 0, 3, 3}, {4, 0, 2, 2}, {5, 0, 1, 1}}, 2, 0, 1, 1},
        StandingsCase{"VersusCopRowOneEndsOnTheLastUncaught", 3, {{1, 1, 0, 0}, {3, 2, 1, 0}, {4, 3, 0, 1}},
                      {{4, 1, 2, 3}}, 2, 1, 2, 1}),
    [](const ::testing::TestParamInfo<StandingsCase>& kInfo) { return std::string(kInfo.param.pcName); });

// ---- The judgement of a finished league

struct JudgementCase {
    const char* pcName;
    // Which championship and league the finished league is, both as indexes.
    int32_t iChampionship, iLeague;
    std::vector<int> kCompletedBefore;  // leagues of the championship completed before
    // Run play mode: 0 judges rank, 1 the best lap, 2 is never completed and 3 the result code, as
    // the cases below show.
    int32_t iPlayMode;
    // True adds the racer as player 1, false as id 3, so no human racer is in the run.
    bool bPlayer;
    // Standing rank and result code of the one racer.
    int32_t iRank, iCode;
    // Best lap in seconds, compared in play mode 1 with iTarget: 60.0 against 60 completes, 60.5
    // does not.
    float fBestLap;
    // The league's target, stored in m_byTarget; in play mode 0 a rank at or above it completes,
    // so rank 2 passes target 2 and fails target 1.
    int32_t iTarget;
    bool bUnlocksLocked;  // the league unlocks car 5 and track 16, still locked
    // Whether the league must end up completed; the window's completed label and the saved flag
    // both follow it.
    bool bCompleted;
    // Expected window result: 1 when locked unlocks are pending, 3 when the win completes the
    // championship with none, 2 otherwise.
    int32_t iResult;
};

class JudgementTest : public ChampionshipTest, public ::testing::WithParamInterface<JudgementCase> {};

TEST_P(JudgementTest, JudgesRecordsAndUnlocks) {
    const JudgementCase& k = GetParam();
    ASSERT_NO_FATAL_FAILURE(LoadData(true));
    // Only championship 0 is open and no league is completed, so each case starts from the same
    // save.
    for (int c = 0; c < 4; ++c) {
        Saved().SetChampionshipLocked(c, c != 0);
        for (int l = 0; l < 4; ++l) Saved().SetLeagueCompleted(c, l, false);
    }
    for (const int l : k.kCompletedBefore) Saved().SetLeagueCompleted(k.iChampionship, l, true);
    Saved().GetChampionship().m_iLastChosen = k.iChampionship;
    MenuData().m_iChampionship = k.iChampionship;
    MenuData().m_akChampionships[k.iChampionship].m_iLeague = k.iLeague;
    CAppMenuDataLeague& kLeague = MenuData().m_akChampionships[k.iChampionship].m_akLeagues[k.iLeague];
    kLeague.m_byTarget = static_cast<uint8_t>(k.iTarget);
    kLeague.m_iUnlockCarId = kCarId;
    kLeague.m_iUnlockTrackId = kTrackId;
    Saved().SetCarLocked(kCarId, k.bUnlocksLocked);
    Saved().SetTrackLocked(kTrackId, k.bUnlocksLocked);
    Run().m_iPlayMode = k.iPlayMode;
    auto* pkRacer = new CAppLeagueRacerData;
    pkRacer->SetPlayerId(k.bPlayer ? 1 : 3);
    pkRacer->SetStandingRank(k.iRank);
    pkRacer->m_iResultState = k.iCode;
    pkRacer->m_fResultBestLap = k.fBestLap;
    Run().AddRacer(pkRacer);
    // 77 is a value the window never writes: a league not completed must leave the pending car at
    // 77.
    Run().m_iPendingCar = 77;
    Run().m_iPendingTrack = 77;

    ASSERT_NO_FATAL_FAILURE(OpenNew<CWinLeagueCompleted>());
    auto* pkWindow = static_cast<CWinLeagueCompleted*>(window.Get());
    EXPECT_EQ(TextId(pkWindow->GetCompletedLabel()), k.bCompleted ? 3024 : 3030);
    EXPECT_EQ(window->GetWindowResult(), k.iResult);
    EXPECT_EQ(Saved().IsLeagueCompleted(k.iChampionship, k.iLeague), k.bCompleted);
    // The championship is completed only by a completed league that makes its fourth, so three
    // leagues completed before are needed.
    const bool bChampionship = k.bCompleted && k.kCompletedBefore.size() == 3;
    EXPECT_EQ(Saved().IsChampionshipCompleted(k.iChampionship), bChampionship);
    // A championship win moves the last chosen championship on by one, e.g. championship 1 to 2.
    EXPECT_EQ(Saved().GetChampionship().m_iLastChosen, bChampionship ? k.iChampionship + 1 : k.iChampionship);
    // Championship 0 stays open; of 1 to 3 only the one after a completed championship is opened.
    for (int c = 1; c < 4; ++c) EXPECT_EQ(Saved().IsChampionshipLocked(c), !(bChampionship && c == k.iChampionship + 1)) << c;
    if (k.bCompleted) {
        // A completed league hands on its car and track when they were still locked and 0 when
        // they were open.
        EXPECT_EQ(Run().m_iPendingCar, k.bUnlocksLocked ? kCarId : 0);
        EXPECT_EQ(Run().m_iPendingTrack, k.bUnlocksLocked ? kTrackId : 0);
    } else {
        EXPECT_EQ(Run().m_iPendingCar, 77);
    }
    sound->m_kLog.clear();
    Tap(CAppMenuActionHandler::kKeyReturn);
    EXPECT_EQ(Sounds(), (Lines{"PlayOneShot Confirm"}));
    Frames(2);
    EXPECT_TRUE(window->IsFinished());
}

INSTANTIATE_TEST_SUITE_P(
    LeagueCompleted, JudgementTest,
    ::testing::Values(JudgementCase{"RaceRankAtTheTarget", 1, 0, {}, 0, true, 2, 0, 0.0f, 2, false, true, 2},
                      JudgementCase{"RaceRankBelowTheTarget", 1, 0, {}, 0, true, 3, 0, 0.0f, 2, true, false, 2},
                      JudgementCase{"RaceTargetOneNeedsTheLead", 1, 1, {}, 0, true, 2, 0, 0.0f, 1, true, false, 2},
                      JudgementCase{"TimeTrialLapEqualToTheTarget", 1, 1, {}, 1, true, 4, 0, 60.0f, 60, false, true, 2},
                      JudgementCase{"TimeTrialCodeOneFails", 1, 1, {}, 1, true, 1, 1, 50.0f, 60, false, false, 2},
                      JudgementCase{"TimeTrialLapAboveTheTarget", 1, 1, {}, 1, true, 1, 0, 60.5f, 60, false, false, 2},
                      JudgementCase{"VersusCopUncaught", 2, 3, {}, 3, true, 4, 0, 0.0f, 0, false, true, 2},
                      JudgementCase{"VersusCopCaught", 2, 3, {}, 3, true, 1, 2, 0.0f, 0, false, false, 2},
                      JudgementCase{"DuelIsNeverCompleted", 2, 0, {}, 2, true, 1, 0, 0.0f, 4, false, false, 2},
                      JudgementCase{"NoPlayerRacer", 1, 0, {}, 0, false, 1, 0, 0.0f, 4, false, false, 2},
                      JudgementCase{"FourthLeagueOfTheFirstChampionship", 0, 3, {0, 1, 2}, 0, true, 1, 0, 0.0f, 1, false, true, 3},
                      JudgementCase{"FourthLeagueOfTheLastChampionship", 3, 2, {0, 1, 3}, 0, true, 1, 0, 0.0f, 1, false, true, 3},
                      JudgementCase{"LockedUnlocksArePending", 1, 0, {}, 0, true, 1, 0, 0.0f, 1, true, true, 1},
                      JudgementCase{"LockedUnlocksOfAChampionshipWin", 1, 0, {1, 2, 3}, 0, true, 1, 0, 0.0f, 1, true, true, 1}),
    [](const ::testing::TestParamInfo<JudgementCase>& kInfo) { return std::string(kInfo.param.pcName); });

// The championship is completed by the league that makes its fourth, not by that league won again:
// the second win leaves the last chosen championship where the player put it and shows no
// championship pages.
TEST_F(ChampionshipTest, WinningTheLastLeagueAgainDoesNotCompleteTheChampionshipAgain) {
    // Leagues 0 to 2 of championship 1 are completed, so winning league 3 makes its fourth.
    ASSERT_NO_FATAL_FAILURE(LoadData(true));
    for (int c = 0; c < 4; ++c) {
        Saved().SetChampionshipLocked(c, c != 0);
        Saved().SetChampionshipCompleted(c, false);
        for (int l = 0; l < 4; ++l) Saved().SetLeagueCompleted(c, l, c == 1 && l < 3);
    }
    MenuData().m_iChampionship = 1;
    MenuData().m_akChampionships[1].m_iLeague = 3;
    CAppMenuDataLeague& kLeague = MenuData().m_akChampionships[1].m_akLeagues[3];
    // Target 1 with the player at rank 1 completes the league.
    kLeague.m_byTarget = 1;
    kLeague.m_iUnlockCarId = kCarId;
    kLeague.m_iUnlockTrackId = kTrackId;
    // The league's unlocks are already open, so no unlock pages are needed and both pending ids
    // stay 0.
    Saved().SetCarLocked(kCarId, false);
    Saved().SetTrackLocked(kTrackId, false);
    Run().m_iPlayMode = 0;
    auto* pkRacer = new CAppLeagueRacerData;
    pkRacer->SetPlayerId(1);
    pkRacer->SetStandingRank(1);
    Run().AddRacer(pkRacer);
    struct Win {
        int32_t iChosenBefore;
        int32_t iResult;
        int32_t iChosenAfter;
    };
    // The first win moves the choice on to championship 2; the player then picks 1 again.
    for (const Win& kWin : {Win{1, CWinLeagueCompleted::kResultChampionship, 2}, Win{1, CWinLeagueCompleted::kResultNothing, 1}}) {
        SCOPED_TRACE(kWin.iResult);
        Saved().GetChampionship().m_iLastChosen = kWin.iChosenBefore;
        ASSERT_NO_FATAL_FAILURE(OpenNew<CWinLeagueCompleted>());
        EXPECT_EQ(window->GetWindowResult(), kWin.iResult);
        EXPECT_TRUE(Saved().IsChampionshipCompleted(1));
        // The second win leaves the count at 4, not 5: a league already completed is not counted
        // again.
        EXPECT_EQ(Saved().GetChampionship().CountCompleted(1), 4);
        EXPECT_EQ(Saved().GetChampionship().m_iLastChosen, kWin.iChosenAfter);
        EXPECT_FALSE(Saved().IsChampionshipLocked(2));
        EXPECT_TRUE(Saved().IsChampionshipLocked(3));
        EXPECT_EQ(Run().m_iPendingCar, 0);
        EXPECT_EQ(Run().m_iPendingTrack, 0);
        window.Release();
        menu.Release();
    }
}

// A save whose championship flags disagree with its leagues won (damaged or edited) is read so that
// the championship is completed exactly when its four leagues are: on loading, with an "Error.log"
// line, or by the win that makes the fourth, once. Each save then wins leagues of championship 2 in
// turn; a win whose league unlocks are still locked goes through the unlock pages, which hand on to
// the championship's pages (result 3) only when the win completed it.
TEST_F(ChampionshipTest, ASaveWhoseChampionshipFlagsDisagreeCompletesItWhenItsLeaguesSay) {
    struct Win {
        // League won in this step, and whether its car and track are locked before the win.
        int32_t iLeague;
        bool bUnlocksLocked;
        int32_t iJudged;  // the judgement's result
        int32_t iPages;   // the unlock pages' last result; -1 without pages
        // Whether championship 1 must be completed after this step.
        bool bCompletedAfter;
    };
    struct SaveCase {
        const char* pcName;
        // Leagues of championship 1 saved as won, and whether the save marks the championship
        // completed.
        std::vector<int> kWon;
        bool bMarked;
        // Whether loading takes the championship as completed, which also opens championship 2.
        bool bCompletedOnLoad;
        std::vector<Win> kWins;
    };
    // In the first save loading unmarks the championship, the win of league 3 completes it with
    // result 3 and the second win gives 2; in the third, league 2 goes through the pages to 2,
    // league 3 to 3 as the fourth league, and league 3 again to 2.
    const SaveCase akCases[] = {
        {"marked completed with three leagues won", {0, 1, 2}, true, false, {{3, false, 3, -1, true}, {3, false, 2, -1, true}}},
        {"four leagues won and not marked", {0, 1, 2, 3}, false, true, {{3, false, 2, -1, true}, {0, true, 1, 2, true}}},
        {"marked completed with two won, the league's unlocks locked", {0, 1}, true, false,
         {{2, true, 1, 2, false}, {3, true, 1, 3, true}, {3, true, 1, 2, true}}},
    };
    ASSERT_NO_FATAL_FAILURE(LoadData(true));
    for (const SaveCase& k : akCases) {
        SCOPED_TRACE(k.pcName);
        // Every save starts from Reset with championship 1 open and only its listed leagues won.
        Saved().Reset();
        for (int l = 0; l < 4; ++l) Saved().SetLeagueCompleted(1, l, false);
        for (const int l : k.kWon) Saved().SetLeagueCompleted(1, l, true);
        Saved().SetChampionshipLocked(1, false);
        Saved().SetChampionshipCompleted(1, k.bMarked);
        // SaveAndLoad writes the save, loads it back and returns the logged text, searched below.
        const std::string kLogged = SaveAndLoad();
        // The log numbers championships from 1, so index 1 is "championship 2", followed by the
        // count of leagues won.
        EXPECT_NE(kLogged.find("SaveGame.dat: championship 2 has " + std::to_string(k.kWon.size()) + " of 4 leagues won"),
                  std::string::npos)
            << kLogged;
        // No line names "championship 1 ", the one at index 0, whose flags are not changed here.
        EXPECT_EQ(kLogged.find("championship 1 "), std::string::npos) << kLogged;
        EXPECT_EQ(Saved().IsChampionshipCompleted(1), k.bCompletedOnLoad);
        EXPECT_EQ(Saved().IsChampionshipLocked(2), !k.bCompletedOnLoad);
        EXPECT_TRUE(Saved().IsChampionshipLocked(3));

        MenuData().m_iChampionship = 1;
        int iCompletions = 0;
        for (size_t w = 0; w < k.kWins.size(); ++w) {
            const Win& kWin = k.kWins[w];
            SCOPED_TRACE(w);
            MenuData().m_akChampionships[1].m_iLeague = kWin.iLeague;
            CAppMenuDataLeague& kLeague = MenuData().m_akChampionships[1].m_akLeagues[kWin.iLeague];
            kLeague.m_byTarget = 1;
            kLeague.m_iUnlockCarId = kCarId;
            kLeague.m_iUnlockTrackId = kTrackId;
            Saved().SetCarLocked(kCarId, kWin.bUnlocksLocked);
            Saved().SetTrackLocked(kTrackId, kWin.bUnlocksLocked);
            // Unload and Reset empty the run, so each judgement sees only the new player racer at
            // rank 1.
            Run().Unload();
            Run().Reset();
            Run().m_iPlayMode = 0;
            auto* pkRacer = new CAppLeagueRacerData;
            pkRacer->SetPlayerId(1);
            pkRacer->SetStandingRank(1);
            Run().AddRacer(pkRacer);
            ASSERT_NO_FATAL_FAILURE(OpenNew<CWinLeagueCompleted>());
            EXPECT_EQ(window->GetWindowResult(), kWin.iJudged);
            int32_t iLast = window->GetWindowResult();
            window.Release();
            menu.Release();
            if (iLast == CWinLeagueCompleted::kResultUnlocks) {
                ASSERT_NO_FATAL_FAILURE(OpenNew<CWinLeagueUnlock>());
                // Return is tapped while the pages report kResultMore, at most four times, so the
                // loop ends even if the result never changes.
                for (int i = 0; i < 4 && window->GetWindowResult() == CWinLeagueUnlock::kResultMore; ++i)
                    Tap(CAppMenuActionHandler::kKeyReturn);
                iLast = window->GetWindowResult();
                EXPECT_EQ(iLast, kWin.iPages);
                window.Release();
                menu.Release();
            }
            // A step counts as a completion when its last result, from the judgement or from the
            // pages, equals kResultChampionship.
            iCompletions += iLast == CWinLeagueCompleted::kResultChampionship ? 1 : 0;
            EXPECT_EQ(Saved().IsChampionshipCompleted(1), kWin.bCompletedAfter);
            EXPECT_EQ(Saved().IsChampionshipLocked(2), !kWin.bCompletedAfter);
        }
        // Whatever the save said, the championship's pages show at most once, for the fourth league.
        EXPECT_EQ(iCompletions, k.bCompletedOnLoad ? 0 : 1);
    }
}

// ---- A league's races through the post-race menu

// The post-race menu with the kit's windows, but for the name entry and the memory card, which pass
// at once; it notes the windows it shows.
class LeagueFlowMenu : public CAppStateMenuFinalize {
public:
    LeagueFlowMenu() : CAppStateMenuFinalize(2) {}

protected:
    // A window that enters nothing and finishes on its first update, so the menu passes its slot
    // at once.
    class PassingWindow : public CAppStateWindow {
    public:
        explicit PassingWindow(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, "WinPassing", "NoScene.vrf") {}
        void Enter() override {}
        void Update() override { SetFinished(true); }
    };
    // Only the name entry and memory card slots are replaced; every other slot keeps the menu's
    // own window.
    CAppStateWindow* MakeWindow(int iSlot) override {
        if (iSlot == SLOT_INPUT_NAME || iSlot == SLOT_MEMORY_CARD) return new PassingWindow(this);
        return CAppStateMenuFinalize::MakeWindow(iSlot);
    }
};

// After the championships' cheat every league of the demo data's first championship is open; each,
// set up as the league window starts it, is raced through every race it holds before the post-race
// menu judges it, whatever its play mode: no race of a league is one the player never drives.
TEST_F(ChampionshipTest, AfterTheChampionshipsCheatEveryDemoLeagueIsJudgedAfterItsLastRace) {
    ASSERT_NO_FATAL_FAILURE(LoadData(false));
    Saved().Reset();
    // The cheat runs on a reset save.
    CAppCheatUnlockAllChampionships().Execute();
    MenuData().m_iChampionship = 0;
    for (int l = 0; l < CAppMenuDataChampionship::kLeagueCount; ++l) {
        SCOPED_TRACE(l);
        MenuData().m_akChampionships[0].m_iLeague = l;
        const CAppMenuDataLeague* pkLeague = MenuData().GetSelectedLeague();
        ASSERT_NE(pkLeague, nullptr);
        ASSERT_GT(pkLeague->m_kAvailableCarIds.GetCount(), 0);
        // The chosen car is stored one below the league's first available car id: id 5 would be
        // stored as 4.
        MenuData().m_iChampionshipCar = pkLeague->m_kAvailableCarIds[0] - 1;
        CAppMenuRaceSetup::SetupChampionshipLeague(CAppDataManager::Get());
        ASSERT_TRUE(CAppDataManager::Get().SetupRaceFromMenu());
        int iRaces = 0;
        bool bJudged = false;
        // At most four races are driven; the loop ends as soon as the league is judged.
        while (!bJudged && iRaces < 4) {
            ++iRaces;
            // The player wins the race: first, on the league's lap time.
            for (int i = 0; i < Run().GetRacerCount(); ++i) {
                CAppLeagueRacerData* pkRacer = Run().GetRacer(i);
                const bool bPlayer = pkRacer->GetPlayerId() == 1;
                pkRacer->m_iResultState = 0;
                // The player takes place 1 with time 100 and best lap 1.0; every other racer i
                // takes place i + 2 with time 110 + i and best lap 50.
                pkRacer->m_iResultPlace = bPlayer ? 1 : i + 2;
                pkRacer->m_fResultTime = bPlayer ? 100.0f : 110.0f + static_cast<float>(i);
                pkRacer->m_fResultBestLap = bPlayer ? 1.0f : 50.0f;
            }
            MenuData().m_iPostRaceChoice = 0;
            menu.Release();
            // Each race gets a fresh post-race menu, started anew while the run keeps its races.
            StartMenu(false, new LeagueFlowMenu);
            // Up to 2000 frames; each window that reaches Active is confirmed with Return, and
            // seeing the judgement window marks the league judged.
            for (int i = 0; i < 2000 && !menu->IsFinished(); ++i) {
                auto* pkWindow = dynamic_cast<CAppStateWindowBase*>(menu->GetChildState());
                if (pkWindow && pkWindow->GetSubState() == CAppStateWindowBase::Active) {
                    if (dynamic_cast<CWinLeagueCompleted*>(pkWindow)) bJudged = true;
                    Tap(CAppMenuActionHandler::kKeyReturn);
                }
                Frame();
            }
            ASSERT_TRUE(menu->IsFinished());
            // A race that is not judged must end with the choice of the next race.
            if (!bJudged) {
                EXPECT_EQ(MenuData().m_iPostRaceChoice, CAppStateMenuFinalize::CHOICE_NEXT_RACE);
            }
        }
        EXPECT_TRUE(bJudged);
        // The league is judged after exactly as many races as it holds: a league of 3 races is
        // judged on the third.
        EXPECT_EQ(iRaces, pkLeague->m_kRaces.GetCount());
        menu.Release();
    }
}

// A championship that a save's leagues complete on loading opens the next one, and its line says so;
// the last championship has no next one, and its line does not claim one.
TEST_F(ChampionshipTest, TheLineOfAChampionshipCompletedOnLoadingNamesANextOneOnlyWhereThereIsOne) {
    const struct {
        int iChampionship;
        const char* pcTaken;
    } akRows[] = {
        {0, "it is taken as completed and the next one opened\n"},
        {2, "it is taken as completed and the next one opened\n"},
        {3, "it is taken as completed\n"},
    };
    ASSERT_NO_FATAL_FAILURE(LoadData(true));
    for (const auto& kRow : akRows) {
        SCOPED_TRACE(kRow.iChampionship);
        Saved().Reset();
        // Every earlier championship has its four leagues won, is marked completed and opens the
        // next, so only the row's own championship disagrees.
        for (int c = 0; c < kRow.iChampionship; ++c) {
            for (int l = 0; l < 4; ++l) Saved().SetLeagueCompleted(c, l, true);
            Saved().SetChampionshipCompleted(c, true);
            Saved().SetChampionshipLocked(c + 1, false);
        }
        for (int l = 0; l < 4; ++l) Saved().SetLeagueCompleted(kRow.iChampionship, l, true);
        const std::string kLogged = SaveAndLoad();
        // The line numbers championships from 1: index 2 gives "championship 3".
        const std::string kLine = "SaveGame.dat: championship " + std::to_string(kRow.iChampionship + 1) +
                                  " has 4 of 4 leagues won but is marked not completed";
        const size_t uiLine = kLogged.find(kLine);
        ASSERT_NE(uiLine, std::string::npos) << kLogged;
        // The text that follows "; " after the line is what loading did with the championship.
        const size_t uiTaken = kLogged.find("; ", uiLine + kLine.size());
        ASSERT_NE(uiTaken, std::string::npos) << kLogged;
        EXPECT_EQ(kLogged.substr(uiTaken + 2, std::string(kRow.pcTaken).size()), kRow.pcTaken) << kLogged;
        EXPECT_TRUE(Saved().IsChampionshipCompleted(kRow.iChampionship));
        // After loading the championships up to one past the row's are open: row 0 opens 0 and 1,
        // while rows 2 and 3 open all four.
        for (int c = 0; c < 4; ++c) EXPECT_EQ(Saved().IsChampionshipLocked(c), c > kRow.iChampionship + 1) << c;
    }
}

// ---- The unlock pages

TEST_F(ChampionshipTest, TheLeagueUnlockShowsTheCarThenTheTrackAndKeepsAChampionshipWin) {
    ASSERT_NO_FATAL_FAILURE(LoadData(true));
    // Each pass leaves the car and tracks open, so the next pass locks them again.
    for (const bool bChampionship : {true, false}) {
        SCOPED_TRACE(bChampionship);
        MenuData().m_iChampionship = 2;
        Saved().SetChampionshipCompleted(2, bChampionship);
        Run().m_byPendingChampionship = bChampionship ? 1 : 0;
        Saved().SetCarLocked(kCarId, true);
        Saved().SetTrackLocked(kTrackId, true);
        // Track kTrackId + 20 is locked as well, and the track page must open it with kTrackId.
        Saved().SetTrackLocked(kTrackId + 20, true);
        Run().m_iPendingCar = kCarId;
        Run().m_iPendingTrack = kTrackId;
        ASSERT_NO_FATAL_FAILURE(OpenNew<CWinLeagueUnlock>());
        const CAppUnlockPresenter& kPages = static_cast<CWinLeagueUnlock*>(window.Get())->GetPages();
        EXPECT_EQ(TextId(kPages.GetLabel(CAppUnlockPresenter::LBL_INFO)), 3052);
        EXPECT_TRUE(Shown(kPages.GetForm(CAppUnlockPresenter::FRM_UNLOCKED_CAR)));
        EXPECT_FALSE(Shown(kPages.GetForm(CAppUnlockPresenter::FRM_UNLOCKED_TRACK)));
        // The first page shows the car and opens it at once while the track stays locked until the
        // second page.
        EXPECT_EQ(window->GetWindowResult(), 1);
        EXPECT_FALSE(Saved().IsCarLocked(kCarId));
        EXPECT_TRUE(Saved().IsTrackLocked(kTrackId));
        ASSERT_NE(MenuData().m_akVehicleColors[kCarId - 1].m_spModel, nullptr);
        // The unlocked car's model is attached under the pages' car node.
        EXPECT_EQ(MenuData().m_akVehicleColors[kCarId - 1].m_spModel->GetParent(), kPages.GetCarNode());
        sound->m_kLog.clear();
        Tap(CAppMenuActionHandler::kKeyReturn);
        EXPECT_EQ(Sounds(), (Lines{"PlayOneShot Confirm"}));
        // After the first Return the window is still active and on the track page.
        EXPECT_EQ(window->GetSubState(), CAppStateWindowBase::Active);
        EXPECT_EQ(TextId(kPages.GetLabel(CAppUnlockPresenter::LBL_INFO)), 3053);
        EXPECT_EQ(Text(kPages.GetLabel(CAppUnlockPresenter::LBL_NAME)), GetTrackNameText(kTrackId).GetText());
        EXPECT_TRUE(Shown(kPages.GetForm(CAppUnlockPresenter::FRM_UNLOCKED_TRACK)));
        EXPECT_FALSE(Shown(kPages.GetForm(CAppUnlockPresenter::FRM_UNLOCKED_CAR)));
        // The last page hands on 3 when the run holds a pending championship and 2 otherwise.
        EXPECT_EQ(window->GetWindowResult(), bChampionship ? 3 : 2);
        EXPECT_FALSE(Saved().IsTrackLocked(kTrackId));
        EXPECT_FALSE(Saved().IsTrackLocked(kTrackId + 20));
        EXPECT_EQ(Run().m_iPendingTrack, 0);
        Tap(CAppMenuActionHandler::kKeyReturn);
        Frames(2);
        EXPECT_TRUE(window->IsFinished());
        EXPECT_EQ(window->GetWindowResult(), bChampionship ? 3 : 2);
        window.Release();
        menu.Release();
    }
}

// Each of the four league windows' type name must appear in kMenuWindowTable, and each matching
// entry must name the same scene file.
TEST(LeagueWindowTable, EachWindowNamesTheTypeAndSceneOfTheKitsTable) {
    struct Row {
        const char* pcTypeName;
        const char* pcSceneFile;
    };
    for (const Row& kRow : {Row{CWinLeague::kTypeName, CWinLeague::kSceneFile}, Row{CWinLeagueResults::kTypeName, CWinLeagueResults::kSceneFile},
                            Row{CWinLeagueCompleted::kTypeName, CWinLeagueCompleted::kSceneFile},
                            Row{CWinLeagueUnlock::kTypeName, CWinLeagueUnlock::kSceneFile}}) {
        SCOPED_TRACE(kRow.pcTypeName);
        bool bFound = false;
        for (const PelvorMenuData::MenuWindowEntry& kEntry : PelvorMenuData::kMenuWindowTable)
            if (std::string(kEntry.m_pcTypeName) == kRow.pcTypeName) {
                bFound = true;
                EXPECT_STREQ(kEntry.m_pcSceneFile, kRow.pcSceneFile);
            }
        EXPECT_TRUE(bFound);
    }
}

}  // namespace LeagueWindowsTestFile
