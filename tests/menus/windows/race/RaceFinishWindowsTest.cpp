// The windows after a race: the retry question, the results table and the race's outcome, on the
// kit's scenes in the game over the demo data with a current run made by each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CAppLeagueData.h"
#include "menus/CAppMenuActionHandler.h"
#include "menus/MenuText.h"
#include "menus/windows/CWinBackground.h"
#include "menus/windows/CWinNavigation.h"
#include "menus/windows/race/CWinFinishRace.h"
#include "menus/windows/race/CWinRaceResults.h"
#include "menus/windows/race/CWinRetry.h"
#include "tests/menus/MenuStateFixture.h"
#include "tools/menudata/PelvorMenuWindows.h"

namespace RaceFinishWindowsTestFile {

using Lines = std::vector<std::string>;

// One racer for MakeRun: id, place, result state, role, total time and best lap. The defaults give
// result 0, role 4 (the value the outcome tables name kFugitive) and zero times, so `{1, 1}` is
// racer 1 in first place with no times.
struct RacerSpec {
    int32_t iId;
    int32_t iPlace;
    int32_t iResult = 0;
    int32_t iRole = 4;
    float fTime = 0.0f;
    float fBestLap = 0.0f;
};

// Fixture shared by the retry, results and outcome tests. It builds the current run in the league
// data the windows read, and reads back what the menu shows around a window: background frames and
// the accept and back hints of the navigation bar.
class PostRaceWindowTest : public MenuStateTest::WindowTest {
protected:
    // The league data outlives each test, so its racers, state and target time are cleared before
    // the base teardown. Otherwise the next test's window would see this test's run.
    void TearDown() override {
        Run().Unload();
        Run().Reset();
        Run().m_fTargetTime = 0.0f;
        WindowTest::TearDown();
    }
    // The league data held by the data manager. Every test's run lives in this one object, which
    // is why MakeRun unloads it first and TearDown clears it.
    static CAppLeagueData& Run() { return CAppDataManager::Get().GetLeagueData(); }
    // Replaces the current run. The racers of any earlier run are unloaded first, which matters in
    // tests that call MakeRun once per loop pass. Then the modes and target time are set and one
    // racer per spec is added, in the order given.
    static void MakeRun(int32_t iRunMode, int32_t iPlayMode, int32_t iPlayerMode, const std::vector<RacerSpec>& kRacers,
                        float fTarget = 0.0f) {
        CAppLeagueData& kRun = Run();
        kRun.Unload();
        kRun.m_iRunMode = iRunMode;
        kRun.m_iPlayMode = iPlayMode;
        kRun.m_iPlayerMode = iPlayerMode;
        kRun.m_fTargetTime = fTarget;
        for (const RacerSpec& kSpec : kRacers) {
            // Each racer is created on the heap and handed to AddRacer; nothing here deletes it.
            auto* pkRacer = new CAppLeagueRacerData;
            pkRacer->SetPlayerId(kSpec.iId);
            pkRacer->SetRole(kSpec.iRole);
            pkRacer->m_iResultState = kSpec.iResult;
            pkRacer->m_iResultPlace = kSpec.iPlace;
            pkRacer->m_fResultTime = kSpec.fTime;
            pkRacer->m_fResultBestLap = kSpec.fBestLap;
            kRun.AddRacer(pkRacer);
        }
    }
    // Visibility of each background frame in index order, in the same shape as kDialogFrames and
    // kNoFrames so a whole layout compares in one EXPECT_EQ.
    std::vector<bool> BackgroundFrames() const {
        std::vector<bool> kShown;
        for (int i = 0; i < CWinBackground::FRAME_COUNT; ++i) kShown.push_back(menu->GetBackgroundWindow()->GetFrame(i)->GetVisibleProperty()->Get(2));
        return kShown;
    }
    // Whether the accept hint's frame is visible in the navigation bar.
    bool AcceptShown() const { return menu->GetNavigationWindow()->GetAcceptFrame()->GetVisibleProperty()->Get(2); }
    // True when either of the two cancel frames is visible, so a back hint counts whichever of the
    // two frames carries it.
    bool BackShown() const {
        CWinNavigation* pkNavigation = menu->GetNavigationWindow();
        return pkNavigation->GetCancelFrameUK()->GetVisibleProperty()->Get(2) || pkNavigation->GetCancelFrameFR()->GetVisibleProperty()->Get(2);
    }
    // The navigation labels' texts as std::string, compared with Language of the id a window is
    // expected to set.
    std::string AcceptText() const { return menu->GetNavigationWindow()->GetAcceptLabel()->GetText().GetText(); }
    std::string BackText() const { return menu->GetNavigationWindow()->GetCancelLabel()->GetText().GetText(); }
    // The text of a language id as std::string, so texts compare with == and print readably on
    // failure.
    static std::string Language(int32_t iTextId) { return GetLanguageText(iTextId).GetText(); }
};

// Frames 1 and 4 shown: the layout of the retry question, the results table and the outcome's
// second page. kNoFrames is the layout of the outcome's first page and of its end.
const std::vector<bool> kDialogFrames = {false, true, false, false, true};
const std::vector<bool> kNoFrames = {false, false, false, false, false};

// ---- The retry question

TEST_F(PostRaceWindowTest, RetryAsksAndAnswersWithItsSound) {
    // One way to answer the question: the key tapped, the window result it must give, and the
    // single sound line it must log.
    struct Answer {
        int iKey;
        int32_t iResult;
        const char* pcSound;
    };
    // Return answers with kResultRetry and the Confirm sound; Escape answers with kResultNoRetry
    // and the Cancel sound. Each pass starts a fresh menu and window and releases both at its end.
    for (const Answer& kAnswer : {Answer{CAppMenuActionHandler::kKeyReturn, CWinRetry::kResultRetry, "PlayOneShot Confirm"},
                                  Answer{CAppMenuActionHandler::kKeyEscape, CWinRetry::kResultNoRetry, "PlayOneShot Cancel"}}) {
        SCOPED_TRACE(kAnswer.iKey);
        StartMenu(false);
        ASSERT_NO_FATAL_FAILURE(Open(new CWinRetry(menu.Get())));
        auto* pkWindow = static_cast<CWinRetry*>(window.Get());
        // The question is identified by its text id on the info label, not by its words.
        EXPECT_EQ(TextId(pkWindow->GetInfoLabel()), CWinRetry::kQuestionTextId);
        EXPECT_EQ(BackgroundFrames(), kDialogFrames);
        EXPECT_TRUE(AcceptShown());
        EXPECT_TRUE(BackShown());
        EXPECT_EQ(AcceptText(), Language(CWinRetry::kAcceptTextId));
        EXPECT_EQ(BackText(), Language(CWinRetry::kBackTextId));
        // Other actions neither answer nor sound.
        sound->m_kLog.clear();
        // Left is not an answer: the window must stay Active with result 0, and because the log
        // was just cleared, the later check also proves Left played no sound.
        Tap(CAppMenuActionHandler::kKeyLeft);
        EXPECT_EQ(pkWindow->GetSubState(), CAppStateWindowBase::Active);
        EXPECT_EQ(pkWindow->GetWindowResult(), 0);
        // With the log cleared before Left, exactly one line must follow this tap: the answer's
        // own sound.
        Tap(kAnswer.iKey);
        EXPECT_EQ(Sounds(), (Lines{kAnswer.pcSound}));
        // The answer is given on the tap, but the window only reports finished after it has run
        // two more frames.
        Frames(2);
        EXPECT_TRUE(pkWindow->IsFinished());
        EXPECT_EQ(pkWindow->GetWindowResult(), kAnswer.iResult);
        // The window is released before the menu it was built on.
        window.Release();
        menu.Release();
    }
}

}  // namespace RaceFinishWindowsTestFile

namespace RaceFinishWindowsTestFile {

// ---- The results table

class RaceResultsTest : public PostRaceWindowTest {
protected:
    // The fixture's window as the results window; valid only after OpenResults.
    CWinRaceResults* Results() const { return static_cast<CWinRaceResults*>(window.Get()); }
    // The window over the run, loaded; each row's labels carry a marker until the window writes them.
    void OpenResults() {
        StartMenu(false);
        window = new CWinRaceResults(menu.Get());
        window->Load();
        ASSERT_TRUE(window->IsLoaded());
        // The markers are written after Load and before Show. Whatever the window writes for the
        // run when shown replaces them, and a label it leaves alone still reads "marker".
        for (int iRow = 0; iRow < CWinRaceResults::kRowCount; ++iRow)
            for (CVeskMenuControlLabel* pkLabel :
                 {Results()->GetRacerLabel(iRow), Results()->GetRacerTotalTimeLabel(iRow), Results()->GetRacerLapTimeLabel(iRow)}) {
                // A fatal assertion here only leaves this helper, so callers wrap OpenResults in
                // ASSERT_NO_FATAL_FAILURE to stop the test too.
                ASSERT_NE(pkLabel, nullptr) << iRow;
                SetLabelText(pkLabel, VeskString("marker"));
            }
        // The controls are made visible and then the window is shown through the fixture, the
        // point at which its rows must hold the run.
        ShowControls(window.Get());
        ASSERT_NO_FATAL_FAILURE(Show(window.Get()));
    }
    // Name text id, total and lap column of the row.
    std::tuple<int32_t, std::string, std::string> Row(int iRow) const {
        // A row as the name label's text id and the total and lap columns' texts. Names are
        // compared by id; times are compared as the formatted strings.
        return {TextId(Results()->GetRacerLabel(iRow)), Text(Results()->GetRacerTotalTimeLabel(iRow)),
                Text(Results()->GetRacerLapTimeLabel(iRow))};
    }
    // The string a time column is expected to hold for the given seconds, built by the same
    // FormatLapTime the tests take as the window's format.
    static std::string Time(float fSeconds) { return FormatLapTime(fSeconds).GetText(); }
    using RowTexts = std::tuple<int32_t, std::string, std::string>;
    // What a row with no racer must show: text id -1 and two empty times, replacing the markers.
    static RowTexts Empty() { return {-1, "", ""}; }
};

// Rows are filled by place, not by entry order: place p goes to row p-1. Racer 4 in place 1 lands
// in row 0 with 60.0 and 19.0, and racer 3 in place 3 lands in row 2 with 70.5 and 20.25. The
// fifth racer, id 6, also claims place 1; its times 10.0 and 5.0 must not appear.
TEST_F(RaceResultsTest, TheFirstFourOfFiveRacersFillTheRowsByTheirPlaces) {
    // The fifth entry claims the first place: only the first four entries count.
    MakeRun(0, 0, 0,
            {{3, 3, 0, 4, 70.5f, 20.25f}, {4, 1, 0, 4, 60.0f, 19.0f}, {5, 4, 0, 4, 80.0f, 22.0f}, {1, 2, 0, 4, 65.0f, 19.5f},
             {6, 1, 0, 4, 10.0f, 5.0f}});
    ASSERT_NO_FATAL_FAILURE(OpenResults());
    // The name's expected id comes from GetRaceResultTextID with the run's player mode first and
    // the racer id second.
    EXPECT_EQ(Row(0), (RowTexts{GetRaceResultTextID(0, 4), Time(60.0f), Time(19.0f)}));
    EXPECT_EQ(Row(1), (RowTexts{GetRaceResultTextID(0, 1), Time(65.0f), Time(19.5f)}));
    EXPECT_EQ(Row(2), (RowTexts{GetRaceResultTextID(0, 3), Time(70.5f), Time(20.25f)}));
    EXPECT_EQ(Row(3), (RowTexts{GetRaceResultTextID(0, 5), Time(80.0f), Time(22.0f)}));
    EXPECT_EQ(TextId(Results()->GetLabel(CWinRaceResults::LBL_TOTAL_TIME)), CWinRaceResults::kTotalTimeTextId);
    EXPECT_EQ(TextId(Results()->GetLabel(CWinRaceResults::LBL_LAP_TIME)), CWinRaceResults::kLapTimeTextId);
    // A quick race names no championship and no race number.
    EXPECT_EQ(Text(Results()->GetLabel(CWinRaceResults::LBL_CHAMPIONSHIP)), "");
    EXPECT_EQ(Text(Results()->GetLabel(CWinRaceResults::LBL_RACE)), "");
    // The table shows the dialog frames and only the accept hint; there is no back hint to press.
    EXPECT_EQ(BackgroundFrames(), kDialogFrames);
    EXPECT_TRUE(AcceptShown());
    EXPECT_FALSE(BackShown());
    EXPECT_EQ(AcceptText(), Language(CWinRaceResults::kAcceptTextId));
}

// A duel (play mode 2) with two players (player mode 1), so the name ids are asked for with player
// mode 1. Racer 2 in place 1 fills row 0. Racer 1 in place 7 matches no row.
TEST_F(RaceResultsTest, TwoRacersLeaveTheLastRowsEmptyAndAPlaceOutsideTheTableWritesNoRow) {
    // Two players name the first two racers apart.
    MakeRun(0, 2, 1, {{2, 1, 0, 4, 61.0f, 30.0f}, {1, 7, 0, 4, 99.0f, 40.0f}});
    ASSERT_NO_FATAL_FAILURE(OpenResults());
    EXPECT_EQ(Row(0), (RowTexts{GetRaceResultTextID(1, 2), Time(61.0f), Time(30.0f)}));
    // Place 7 has no row: the second row keeps what it had.
    EXPECT_EQ(Text(Results()->GetRacerLabel(1)), "marker");
    EXPECT_EQ(Text(Results()->GetRacerTotalTimeLabel(1)), "marker");
    EXPECT_EQ(Text(Results()->GetRacerLapTimeLabel(1)), "marker");
    // Rows from the racer count on are cleared to Empty even though they held markers.
    EXPECT_EQ(Row(2), Empty());
    EXPECT_EQ(Row(3), Empty());
}

// Play mode 1 changes the columns: the total column shows the best lap and the lap column shows
// the run's target. With best lap 31.5 and target 33.0, row 0 reads Time(31.5) then Time(33.0).
// Only the lap column's heading depends on the run mode: 1 gives kTargetTimeTextId, 0 gives
// kQuickTargetTextId.
TEST_F(RaceResultsTest, ATimeTrialShowsTheBestLapAgainstTheTarget) {
    for (int32_t iRunMode : {0, 1}) {
        SCOPED_TRACE(iRunMode);
        MakeRun(iRunMode, 1, 0, {{1, 1, 0, 4, 95.0f, 31.5f}}, 33.0f);
        ASSERT_NO_FATAL_FAILURE(OpenResults());
        EXPECT_EQ(TextId(Results()->GetLabel(CWinRaceResults::LBL_TOTAL_TIME)), CWinRaceResults::kBestLapTextId);
        EXPECT_EQ(TextId(Results()->GetLabel(CWinRaceResults::LBL_LAP_TIME)),
                  iRunMode == 1 ? CWinRaceResults::kTargetTimeTextId : CWinRaceResults::kQuickTargetTextId);
        EXPECT_EQ(Row(0), (RowTexts{GetRaceResultTextID(0, 1), Time(31.5f), Time(33.0f)}));
        // With one racer, row 1 is cleared like any row past the racer count.
        EXPECT_EQ(Row(1), Empty());
        // Each pass starts a fresh menu and window so the second run mode is read from the start.
        window.Release();
        menu.Release();
    }
}

// A league run with three races of track ids 1, 2 and 3, current race index 1, and championship 2
// in league 3. Each label is expected as a filled language text, worked as follows. Championship:
// the name id of index 2, which is 990015 by the next test, and "4" for league 3. Race: "2" of "3"
// for index 1 of three races. Track: the name of track id 2, the id of race index 1.
TEST_F(RaceResultsTest, ALeagueRunNamesTheChampionshipLeagueRaceAndTrack) {
    MakeRun(1, 0, 0, {{1, 1}});
    for (int i = 0; i < 3; ++i) {
        auto* pkRace = new CAppLeagueTrackData;
        pkRace->m_iTrackId = i + 1;
        Run().AddRace(pkRace);
    }
    // The race index is zero-based here: index 1 is shown as race "2".
    Run().m_iCurrentRace = 1;
    CAppMenuData& kMenu = CAppDataManager::Get().GetMenuData();
    kMenu.m_iChampionship = 2;
    kMenu.m_akChampionships[2].m_iLeague = 3;
    ASSERT_NO_FATAL_FAILURE(OpenResults());
    EXPECT_EQ(Text(Results()->GetLabel(CWinRaceResults::LBL_CHAMPIONSHIP)),
              FillLanguageText(GetLanguageText(3046), {GetLanguageText(990015), VeskString("4")}).GetText());
    EXPECT_EQ(Text(Results()->GetLabel(CWinRaceResults::LBL_RACE)),
              FillLanguageText(GetLanguageText(3047), {VeskString("2"), VeskString("3")}).GetText());
    EXPECT_EQ(Text(Results()->GetLabel(CWinRaceResults::LBL_TRACK)),
              FillLanguageText(GetLanguageText(3074), {GetTrackNameText(2)}).GetText());
    // The menu data is shared and not cleared by TearDown, so the test sets the championship and
    // its league back to zero itself.
    kMenu.m_iChampionship = 0;
    kMenu.m_akChampionships[2].m_iLeague = 0;
}

// Indices 0 to 3 each have a championship name id; 4 and -1 fall outside and give -1.
TEST(ChampionshipNames, ByIndexAndNoneOutside) {
    EXPECT_EQ(GetChampionshipNameTextID(0), 990018);
    EXPECT_EQ(GetChampionshipNameTextID(1), 990014);
    EXPECT_EQ(GetChampionshipNameTextID(2), 990015);
    EXPECT_EQ(GetChampionshipNameTextID(3), 990016);
    EXPECT_EQ(GetChampionshipNameTextID(4), -1);
    EXPECT_EQ(GetChampionshipNameTextID(-1), -1);
}

TEST_F(RaceResultsTest, TheResultTellsWhatWasRunAndSelectClosesWithTheConfirmSound) {
    // One run to close: its run and play modes and the window result the results window must
    // report.
    struct Case {
        int32_t iRunMode;
        int32_t iPlayMode;
        int32_t iResult;
    };
    // As the table pairs them: a quick run (mode 0) gives 1 for play modes 0 and 3. A league run
    // (mode 1) gives 2 for play mode 0, 3 for play mode 1, and 0 for play modes 2 and 3.
    for (const Case& kCase : {Case{0, 0, 1}, Case{0, 3, 1}, Case{1, 0, 2}, Case{1, 1, 3}, Case{1, 2, 0}, Case{1, 3, 0}}) {
        // The trace joins the two modes into one number, e.g. 13 for a league run in play mode 3.
        SCOPED_TRACE(kCase.iRunMode * 10 + kCase.iPlayMode);
        MakeRun(kCase.iRunMode, kCase.iPlayMode, 0, {{1, 1}});
        ASSERT_NO_FATAL_FAILURE(OpenResults());
        EXPECT_EQ(window->GetWindowResult(), kCase.iResult);
        sound->m_kLog.clear();
        // Escape does not close the table, unlike on the retry question; only Return does, with
        // the Confirm sound.
        Tap(CAppMenuActionHandler::kKeyEscape);
        EXPECT_EQ(window->GetSubState(), CAppStateWindowBase::Active);
        Tap(CAppMenuActionHandler::kKeyReturn);
        EXPECT_EQ(Sounds(), (Lines{"PlayOneShot Confirm"}));
        Frames(2);
        EXPECT_TRUE(window->IsFinished());
        window.Release();
        menu.Release();
    }
}

}  // namespace RaceFinishWindowsTestFile

namespace RaceFinishWindowsTestFile {

// ---- The race's outcome

// A label the window leaves keeps this text id.
constexpr int32_t kKept = 4242;
constexpr int32_t kEmpty = -1;
// The id a RacerSpec carries when the case has no such racer; specs with this id are never added
// to the run.
constexpr int32_t kNoRacer = 0;

// Fixture for the outcome window. Its text checks are by text id, and kKept marks a label the
// window did not set.
class FinishRaceTest : public PostRaceWindowTest {
protected:
    CWinFinishRace* Finish() const { return static_cast<CWinFinishRace*>(window.Get()); }
    // Opens the outcome window like OpenResults, but gives every label of FIELD_COUNT the id kKept
    // before it is shown. It then requires the window to start on the outcome page.
    void OpenFinish() {
        StartMenu(false);
        window = new CWinFinishRace(menu.Get());
        window->Load();
        ASSERT_TRUE(window->IsLoaded());
        for (int i = 0; i < CWinFinishRace::FIELD_COUNT; ++i) {
            ASSERT_NE(Finish()->GetLabel(static_cast<CWinFinishRace::Field>(i)), nullptr) << i;
            SetLabelTextID(Finish()->GetLabel(static_cast<CWinFinishRace::Field>(i)), kKept);
        }
        ShowControls(window.Get());
        ASSERT_NO_FATAL_FAILURE(Show(window.Get()));
        ASSERT_EQ(Finish()->GetPage(), CWinFinishRace::PAGE_OUTCOME);
    }
    // Text ids of the single label and the two multiplayer labels.
    std::vector<int32_t> Texts() const {
        // Always three ids in this order: the single label, then player one's and player two's
        // labels, as the tables' kOutcome and kSecond list them.
        return {TextId(Finish()->GetLabel(CWinFinishRace::LBL_SINGLE_PLAYER)), TextId(Finish()->GetLabel(CWinFinishRace::LBL_MULTI_PLAYER1)),
                TextId(Finish()->GetLabel(CWinFinishRace::LBL_MULTI_PLAYER2))};
    }
    // The game clock's current time, against which the countdown's end time is checked.
    float Now() const { return game->GetGameTime(false)->m_fCurrentTime; }
    // Whether the window's label for the field is visible.
    bool Shown(CWinFinishRace::Field eField) const { return Finish()->GetLabel(eField)->GetVisibleProperty()->Get(2); }
    // The outcome's five seconds on the stepped clock, and a little more.
    void RunOutcome() { Frames(static_cast<int>(CWinFinishRace::kOutcomeSeconds / kFrameStep) + 2); }
};

// One outcome case: a name that becomes the test's name; the player, play and run modes; and the
// two players' specs. It also gives the ids on the outcome page, whether the window skips its
// second page, and the ids on the second page when it does not.
struct OutcomeCase {
    const char* pcName;
    int32_t iPlayerMode;
    int32_t iPlayMode;
    int32_t iRunMode;
    RacerSpec kP1;  // id 0: the run lacks the racer
    RacerSpec kP2;
    std::vector<int32_t> kOutcome;  // single, player 1, player 2
    bool bSkip;
    std::vector<int32_t> kSecond;   // when not skipped
};

// Parameterised by OutcomeCase rows, with the outcome window's helpers.
class FinishOutcomeTest : public FinishRaceTest, public ::testing::WithParamInterface<OutcomeCase> {};

// Opens the outcome for the case, checks page one's ids and the skip flag, then lets the outcome's
// time run out. A skipped window must then be finished. Otherwise it must be on the second page
// with the second ids.
TEST_P(FinishOutcomeTest, TheOutcomeThenTheSecondTexts) {
    const OutcomeCase& kCase = GetParam();
    std::vector<RacerSpec> kRacers;
    // A computer racer first: the players are found by their ids, wherever they stand.
    kRacers.push_back({5, 3, 1, 3, 0.0f, 1.0f});
    if (kCase.kP1.iId != kNoRacer) kRacers.push_back(kCase.kP1);
    if (kCase.kP2.iId != kNoRacer) kRacers.push_back(kCase.kP2);
    // Target 60.0 is what the league time-trial cases measure the best lap against. In the table,
    // 59.5 and 60.0 both give 3019 and 60.5 gives 3020, so a lap equal to the target counts with
    // the faster ones.
    MakeRun(kCase.iRunMode, kCase.iPlayMode, kCase.iPlayerMode, kRacers, 60.0f);
    ASSERT_NO_FATAL_FAILURE(OpenFinish());
    EXPECT_EQ(Texts(), kCase.kOutcome);
    EXPECT_EQ(Finish()->IsSkipped(), kCase.bSkip);
    RunOutcome();
    if (kCase.bSkip) {
        EXPECT_TRUE(window->IsFinished());
        return;
    }
    ASSERT_EQ(Finish()->GetPage(), CWinFinishRace::PAGE_SECOND);
    EXPECT_EQ(Texts(), kCase.kSecond);
}

// Player one: id 1, total time 100, with result, role, place and best lap chosen per case. Role
// defaults to 4, place to 1 and best lap to 30.
RacerSpec P1(int32_t iResult, int32_t iRole = 4, int32_t iPlace = 1, float fBestLap = 30.0f) {
    return {1, iPlace, iResult, iRole, 100.0f, fBestLap};
}
// Player two: id 2, total time 100 and best lap 30, with only result, role and place chosen per
// case.
RacerSpec P2(int32_t iResult, int32_t iRole = 4, int32_t iPlace = 2) { return {2, iPlace, iResult, iRole, 100.0f, 30.0f}; }
// A spec for an absent racer; place 0 is never read because it is not added.
const RacerSpec kNone{kNoRacer, 0};
constexpr int32_t kCop = 3;
constexpr int32_t kFugitive = 4;
// The id the second page is expected to show for second place, taken from the window's own
// PlaceTextID, so the table doesn't repeat its value.
constexpr int32_t kSecondPlace = CWinFinishRace::PlaceTextID(2);

// Each row runs as its own test, named by pcName through the lambda. Rows whose ids all stay kKept
// are runs the window writes nothing for. DuelAlone is a duel with one player mode, NoRacerOne has
// no racer with id 1, TwoPlayerRace is a race with two players, and the Other rows use a result or
// role outside the handled ones.
INSTANTIATE_TEST_SUITE_P(
    Table, FinishOutcomeTest,
    ::testing::Values(
        // One player.
        OutcomeCase{"RaceTotalLoss", 0, 0, 0, P1(1), kNone, {3045, kKept, kKept}, true, {}},
        OutcomeCase{"RacePlacedSecond", 0, 0, 1, P1(0, 4, 2), kNone, {3014, kKept, kKept}, false, {kSecondPlace, kKept, kKept}},
        OutcomeCase{"RacePlacedSixth", 0, 0, 0, P1(2, 4, 6), kNone, {3014, kKept, kKept}, false, {999, kKept, kKept}},
        OutcomeCase{"TimeTrialTotalLoss", 0, 1, 1, P1(1, 4, 1, 70.0f), kNone, {3045, kKept, kKept}, true, {}},
        OutcomeCase{"QuickTimeTrial", 0, 1, 0, P1(0, 4, 1, 50.0f), kNone, {3014, kKept, kKept}, true, {}},
        OutcomeCase{"LeagueTimeTrialBelowTarget", 0, 1, 1, P1(0, 4, 1, 59.5f), kNone, {3019, kKept, kKept}, true, {}},
        OutcomeCase{"LeagueTimeTrialOnTarget", 0, 1, 1, P1(0, 4, 1, 60.0f), kNone, {3019, kKept, kKept}, true, {}},
        OutcomeCase{"LeagueTimeTrialAboveTarget", 0, 1, 1, P1(0, 4, 1, 60.5f), kNone, {3020, kKept, kKept}, true, {}},
        OutcomeCase{"CopOutOfTime", 0, 3, 0, P1(2, kCop), kNone, {3069, kKept, kKept}, false, {1040, kKept, kKept}},
        OutcomeCase{"CopInTime", 0, 3, 0, P1(0, kCop), kNone, {1009, kKept, kKept}, false, {30017, kKept, kKept}},
        OutcomeCase{"FugitiveAtTheFinish", 0, 3, 0, P1(0, kFugitive), kNone, {3014, kKept, kKept}, false, {30017, kKept, kKept}},
        OutcomeCase{"FugitiveTotalLoss", 0, 3, 0, P1(1, kFugitive), kNone, {3045, kKept, kKept}, true, {}},
        OutcomeCase{"FugitiveOutOfTime", 0, 3, 0, P1(2, kFugitive), kNone, {1040, kKept, kKept}, false, {1040, kKept, kKept}},
        OutcomeCase{"FugitiveOtherResult", 0, 3, 0, P1(4, kFugitive), kNone, {kKept, kKept, kKept}, false, {kKept, kKept, kKept}},
        OutcomeCase{"DuelAlone", 0, 2, 0, P1(1), kNone, {kKept, kKept, kKept}, false, {kKept, kKept, kKept}},
        OutcomeCase{"NoRacerOne", 0, 0, 0, kNone, P2(1), {kKept, kKept, kKept}, false, {kKept, kKept, kKept}},
        // Two players.
        OutcomeCase{"DuelBothTotalLoss", 1, 2, 0, P1(1), P2(1), {kKept, 3037, 3037}, false, {kKept, 3045, 3045}},
        OutcomeCase{"DuelPlayerOneAhead", 1, 2, 0, P1(0, 4, 1), P2(0, 4, 2), {kKept, 3014, 3014}, false, {kKept, 3035, kSecondPlace}},
        OutcomeCase{"DuelPlayerTwoAhead", 1, 2, 0, P1(0, 4, 2), P2(0, 4, 1), {kKept, 3014, 3014}, false, {kKept, kSecondPlace, 3036}},
        OutcomeCase{"DuelOneTotalLoss", 1, 2, 0, P1(1, 4, 1), P2(0, 4, 2), {kKept, 3014, 3014}, false, {kKept, 3045, kSecondPlace}},
        OutcomeCase{"DuelWithoutRacerTwo", 1, 2, 0, P1(0), kNone, {kKept, 3014, kKept}, false, {kKept, 3014, kKept}},
        OutcomeCase{"VersusBothOutOfTime", 1, 3, 0, P1(2, kCop), P2(2, kFugitive), {kKept, 3037, 3037}, false, {kKept, 1040, 1040}},
        OutcomeCase{"VersusCopInTimeFugitiveAtTheFinish", 1, 3, 0, P1(0, kCop), P2(0, kFugitive), {kKept, 1009, 3014}, false,
                    {kKept, 3035, 3036}},
        OutcomeCase{"VersusFugitiveWreckedCopOutOfTime", 1, 3, 0, P1(1, kFugitive), P2(2, kCop), {kKept, 1040, 3069}, false,
                    {kKept, 3045, 1040}},
        OutcomeCase{"VersusOtherResultAndRole", 1, 3, 0, P1(5, kFugitive), P2(1, 7), {kKept, kKept, kKept}, false,
                    {kKept, kKept, kKept}},
        OutcomeCase{"TwoPlayerRace", 1, 0, 0, P1(1), P2(1), {kKept, kKept, kKept}, false, {kKept, kKept, kKept}}),
    [](const ::testing::TestParamInfo<OutcomeCase>& kInfo) { return std::string(kInfo.param.pcName); });

// A wrecked single player (result 1) gets a skipped second page. The outcome stays for
// kOutcomeSeconds, then the window passes to PAGE_DONE and finishes, with no sound at any point.
TEST_F(FinishRaceTest, AWreckedRaceShowsItsOutcomeForFiveSecondsAndClosesWithoutASecondPage) {
    MakeRun(0, 0, 0, {P1(1)});
    ASSERT_NO_FATAL_FAILURE(OpenFinish());
    EXPECT_EQ(Texts()[0], 3045);
    // The countdown's length is the window's kOutcomeSeconds, not a value of the test.
    EXPECT_FLOAT_EQ(Finish()->GetCountdown().GetDuration(), CWinFinishRace::kOutcomeSeconds);
    // Page 1: no frames, no hints, the single label only.
    EXPECT_EQ(BackgroundFrames(), kNoFrames);
    // Page one shows no hints, and the hint labels are blank, not just hidden.
    EXPECT_FALSE(AcceptShown());
    EXPECT_FALSE(BackShown());
    EXPECT_EQ(AcceptText(), "");
    EXPECT_EQ(BackText(), "");
    EXPECT_TRUE(Shown(CWinFinishRace::LBL_SINGLE_PLAYER));
    for (CWinFinishRace::Field eField : {CWinFinishRace::LBL_RESULT, CWinFinishRace::LBL_INFO, CWinFinishRace::LBL_MULTI_PLAYER1,
                                         CWinFinishRace::LBL_MULTI_PLAYER2})
        EXPECT_FALSE(Shown(eField)) << eField;
    // An action on page 1 changes nothing.
    sound->m_kLog.clear();
    // Return is ignored on page one: no page change and, with the log cleared, no sound.
    Tap(CAppMenuActionHandler::kKeyReturn);
    EXPECT_EQ(Finish()->GetPage(), CWinFinishRace::PAGE_OUTCOME);
    EXPECT_TRUE(Sounds().empty());
    // The five seconds count from the opening, on the application's clock.
    const float fEnd = Finish()->GetCountdown().GetEndTime();
    // The countdown started when the window opened, so its end can be no later than now plus its
    // length. Allowing up to 30 steps earlier covers the frames spent opening and showing.
    EXPECT_GT(fEnd, Now() + CWinFinishRace::kOutcomeSeconds - 30 * kFrameStep);
    EXPECT_LE(fEnd, Now() + CWinFinishRace::kOutcomeSeconds);
    while (Now() + kFrameStep < fEnd - 0.001f) Frame();
    // The loop stops while the next frame would still fall before the end (with a 0.001 margin for
    // float steps), so the outcome must still be up.
    EXPECT_EQ(Finish()->GetPage(), CWinFinishRace::PAGE_OUTCOME);
    // Two frames carry the clock past the end; with the second page skipped the window goes to
    // PAGE_DONE.
    Frames(2);
    EXPECT_EQ(Finish()->GetPage(), CWinFinishRace::PAGE_DONE);
    // Two more frames and the window reports finished.
    Frames(2);
    EXPECT_TRUE(window->IsFinished());
    EXPECT_TRUE(Sounds().empty());
    // Done: every label and frame hidden.
    for (int i = 0; i < CWinFinishRace::FIELD_COUNT; ++i) EXPECT_FALSE(Shown(static_cast<CWinFinishRace::Field>(i))) << i;
    EXPECT_EQ(BackgroundFrames(), kNoFrames);
}

// Third place with result 0: page one shows 3014, page two shows the place. The second page has no
// time limit and closes on any action.
TEST_F(FinishRaceTest, ALostRaceShowsThePositionUntilAnyAction) {
    MakeRun(0, 0, 0, {P1(0, 4, 3)});
    ASSERT_NO_FATAL_FAILURE(OpenFinish());
    EXPECT_EQ(Texts()[0], 3014);
    RunOutcome();
    ASSERT_EQ(Finish()->GetPage(), CWinFinishRace::PAGE_SECOND);
    // Place 3 gives PlaceTextID(3) on the single label.
    EXPECT_EQ(Texts()[0], CWinFinishRace::PlaceTextID(3));
    EXPECT_EQ(BackgroundFrames(), kDialogFrames);
    EXPECT_TRUE(AcceptShown());
    EXPECT_FALSE(BackShown());
    EXPECT_EQ(AcceptText(), Language(CWinFinishRace::kAcceptTextId));
    EXPECT_TRUE(Shown(CWinFinishRace::LBL_SINGLE_PLAYER));
    EXPECT_FALSE(Shown(CWinFinishRace::LBL_MULTI_PLAYER1));
    // It waits for as long as it takes.
    Frames(400);
    // 400 frames far exceed the outcome's seconds, yet the second page is still up.
    EXPECT_EQ(Finish()->GetPage(), CWinFinishRace::PAGE_SECOND);
    sound->m_kLog.clear();
    // Left closes the second page with the Confirm sound, unlike Left on the retry question or
    // Escape on the table.
    Tap(CAppMenuActionHandler::kKeyLeft);
    EXPECT_EQ(Sounds(), (Lines{"PlayOneShot Confirm"}));
    Frames(2);
    EXPECT_TRUE(window->IsFinished());
    // The window result stays 0 for a single-player race.
    EXPECT_EQ(window->GetWindowResult(), 0);
}

// The second page names the place in the demo set's words, not the difficulty the loading screen
// names by the race-type texts; a duel's second racer reads the same second place.
TEST_F(FinishRaceTest, TheSecondPageNamesTheFinishingPlaceInWords) {
    // The demo set's English words for places 1 to 4, indexed by place minus one.
    const char* const apcPlaces[] = {"1ST", "2ND", "3RD", "4TH"};
    for (int32_t iPlace = 1; iPlace <= 4; ++iPlace) {
        SCOPED_TRACE(iPlace);
        MakeRun(0, 0, 0, {P1(0, 4, iPlace)});
        ASSERT_NO_FATAL_FAILURE(OpenFinish());
        RunOutcome();
        ASSERT_EQ(Finish()->GetPage(), CWinFinishRace::PAGE_SECOND);
        EXPECT_EQ(Language(Texts()[0]), apcPlaces[iPlace - 1]);
        window.Release();
        menu.Release();
    }
    // A two-player duel: player two in second place reads "2ND" on its own label, the third id
    // Texts returns.
    MakeRun(0, 2, 1, {P1(0, 4, 1), P2(0, 4, 2)});
    ASSERT_NO_FATAL_FAILURE(OpenFinish());
    RunOutcome();
    ASSERT_EQ(Finish()->GetPage(), CWinFinishRace::PAGE_SECOND);
    EXPECT_EQ(Language(Texts()[2]), "2ND");
}

// A two-player chase (play mode 3): the multiplayer labels are shown on both pages and the single,
// result and info labels on neither. The accept hint and dialog frames appear only on the second
// page.
TEST_F(FinishRaceTest, TwoPlayersSeeTheirOwnLabelsOnBothPages) {
    MakeRun(0, 3, 1, {P1(0, kCop), P2(0, kFugitive)});
    ASSERT_NO_FATAL_FAILURE(OpenFinish());
    for (int32_t iPage : {CWinFinishRace::PAGE_OUTCOME, CWinFinishRace::PAGE_SECOND}) {
        SCOPED_TRACE(iPage);
        // The same window is checked twice: first on page one, then after its outcome has run out.
        if (iPage == CWinFinishRace::PAGE_SECOND) RunOutcome();
        ASSERT_EQ(Finish()->GetPage(), iPage);
        EXPECT_FALSE(Shown(CWinFinishRace::LBL_SINGLE_PLAYER));
        EXPECT_TRUE(Shown(CWinFinishRace::LBL_MULTI_PLAYER1));
        EXPECT_TRUE(Shown(CWinFinishRace::LBL_MULTI_PLAYER2));
        EXPECT_FALSE(Shown(CWinFinishRace::LBL_RESULT));
        EXPECT_FALSE(Shown(CWinFinishRace::LBL_INFO));
        EXPECT_EQ(AcceptShown(), iPage == CWinFinishRace::PAGE_SECOND);
        EXPECT_EQ(BackgroundFrames(), iPage == CWinFinishRace::PAGE_SECOND ? kDialogFrames : kNoFrames);
    }
}

// A duel in two-player mode with only player one: player two's label keeps kKept throughout, yet
// the window reaches its second page and Return finishes it.
TEST_F(FinishRaceTest, ADuelWithoutRacerTwoRunsToTheEnd) {
    MakeRun(0, 2, 1, {P1(0)});
    ASSERT_NO_FATAL_FAILURE(OpenFinish());
    EXPECT_EQ(Texts(), (std::vector<int32_t>{kKept, 3014, kKept}));
    RunOutcome();
    ASSERT_EQ(Finish()->GetPage(), CWinFinishRace::PAGE_SECOND);
    Tap(CAppMenuActionHandler::kKeyReturn);
    Frames(2);
    EXPECT_TRUE(window->IsFinished());
}

// ---- The outcome's words

// What an outcome meant for the player who reads it: a wrecked car, a failure (a countdown run out,
// a target missed, a chase lost), a success (a target met, the chase over before the player's
// countdown ran out, a duel won), or a race whose place tells the rest.
enum class Meant { WRECK, FAILURE, SUCCESS, RACED };

// One words case: modes, two players' specs, what each player's outcome meant, and the English
// words each reads on page one and page two. Page two is empty when the window finishes instead.
struct WordCase {
    const char* pcName;
    int32_t iPlayerMode;
    int32_t iPlayMode;
    int32_t iRunMode;
    RacerSpec kP1;
    RacerSpec kP2;
    std::vector<Meant> kMeant;          // per player
    std::vector<std::string> kPage1;    // the English words, per player
    std::vector<std::string> kPage2;    // empty when no second page follows
};

// The words that claim a success and those that tell a loss; the rest are neutral.
const std::set<std::string> kSuccessWords = {"P1 WINS", "P2 WINS", "TARGET MET", "IN TIME", "CHASE WON", "1ST"};
// Words that tell a loss. "1ST" counts among the success words above, while "RACE OVER" and the
// other places are in neither set.
const std::set<std::string> kLossWords = {"WRECKED", "CHASE LOST", "TOO LATE", "TARGET MISSED", "NO WINNER"};

// Reads the outcome labels back as English words to check what each player is told, not only which
// ids are set.
class FinishWordsTest : public FinishRaceTest, public ::testing::WithParamInterface<WordCase> {
protected:
    // The words on the labels of the players there are, in the game's language (English).
    std::vector<std::string> Words(int32_t iPlayerMode) const {
        // Maps a label's text id to its English text through Language.
        const auto Word = [this](CWinFinishRace::Field eField) { return Language(TextId(Finish()->GetLabel(eField))); };
        if (iPlayerMode == 0) return {Word(CWinFinishRace::LBL_SINGLE_PLAYER)};
        return {Word(CWinFinishRace::LBL_MULTI_PLAYER1), Word(CWinFinishRace::LBL_MULTI_PLAYER2)};
    }
};

// Opens the case's outcome, checks page one's words, and lets the outcome run out. It then expects
// either a finished window (no page two listed) or page two's words. Finally it checks each
// player's meaning against both pages' words together.
TEST_P(FinishWordsTest, EachPlayerReadsWhatHappenedToHim) {
    const WordCase& kCase = GetParam();
    // A computer racer with id 5 in place 3 and result 0 leads the run. Its role is 4 in a chase
    // (play mode 3) and 0 otherwise, so it plays no player's role.
    std::vector<RacerSpec> kRacers = {{5, 3, 0, kCase.iPlayMode == 3 ? 4 : 0, 90.0f, 30.0f}, kCase.kP1};
    if (kCase.kP2.iId != kNoRacer) kRacers.push_back(kCase.kP2);
    MakeRun(kCase.iRunMode, kCase.iPlayMode, kCase.iPlayerMode, kRacers, 60.0f);
    ASSERT_NO_FATAL_FAILURE(OpenFinish());
    const std::vector<std::string> kPage1 = Words(kCase.iPlayerMode);
    EXPECT_EQ(kPage1, kCase.kPage1);
    RunOutcome();
    std::vector<std::string> kPage2;
    if (kCase.kPage2.empty()) {
        EXPECT_TRUE(window->IsFinished());
    } else {
        ASSERT_EQ(Finish()->GetPage(), CWinFinishRace::PAGE_SECOND);
        kPage2 = Words(kCase.iPlayerMode);
        EXPECT_EQ(kPage2, kCase.kPage2);
    }
    // Bounded by both sizes: CopTotalLoss lists no meaning, so only its words are checked.
    for (size_t i = 0; i < kCase.kMeant.size() && i < kPage1.size(); ++i) {
        SCOPED_TRACE("player " + std::to_string(i + 1));
        std::vector<std::string> kRead = {kPage1[i]};
        if (i < kPage2.size()) kRead.push_back(kPage2[i]);
        // True when either page's word for this player is in the set. For example, "CHASE WON"
        // then "IN TIME" satisfies SUCCESS, and "CHASE LOST" on both pages satisfies FAILURE.
        const auto Any = [&](const std::set<std::string>& kWords) {
            return std::any_of(kRead.begin(), kRead.end(), [&](const std::string& kWord) { return kWords.count(kWord) > 0; });
        };
        switch (kCase.kMeant[i]) {
            // A wreck must be named as such somewhere and never claimed as a success.
            case Meant::WRECK:
                EXPECT_FALSE(Any(kSuccessWords));
                EXPECT_TRUE(Any({"WRECKED"}));
                break;
            case Meant::FAILURE:
                EXPECT_FALSE(Any(kSuccessWords));
                EXPECT_TRUE(Any(kLossWords));
                break;
            case Meant::SUCCESS:
                EXPECT_FALSE(Any(kLossWords));
                EXPECT_TRUE(Any(kSuccessWords));
                break;
            // A plain race is only required not to read as a loss; a place such as "3RD" is
            // neutral.
            case Meant::RACED: EXPECT_FALSE(Any(kLossWords)); break;
        }
    }
}

using W = std::vector<std::string>;
using M = std::vector<Meant>;

// Results: 0 as the race judged it, 1 a total loss, 2 the player's chase countdown ran out. The
// league's chase makes the player a cop; a quick chase lets him choose.
INSTANTIATE_TEST_SUITE_P(
    Table, FinishWordsTest,
    ::testing::Values(
        WordCase{"RaceWrecked", 0, 0, 0, P1(1, 0, 4), kNone, M{Meant::WRECK}, W{"WRECKED"}, W{}},
        WordCase{"LeagueRaceWon", 0, 0, 1, P1(0, 0, 1), kNone, M{Meant::RACED}, W{"RACE OVER"}, W{"1ST"}},
        WordCase{"RacePlacedThird", 0, 0, 0, P1(0, 0, 3), kNone, M{Meant::RACED}, W{"RACE OVER"}, W{"3RD"}},
        WordCase{"QuickTimeTrialWrecked", 0, 1, 0, P1(1, 0), kNone, M{Meant::WRECK}, W{"WRECKED"}, W{}},
        WordCase{"QuickTimeTrialDone", 0, 1, 0, P1(0, 0), kNone, M{Meant::RACED}, W{"RACE OVER"}, W{}},
        WordCase{"LeagueTimeTrialOnTarget", 0, 1, 1, P1(0, 0, 1, 60.0f), kNone, M{Meant::SUCCESS}, W{"TARGET MET"}, W{}},
        WordCase{"LeagueTimeTrialSlower", 0, 1, 1, P1(0, 0, 1, 60.5f), kNone, M{Meant::FAILURE}, W{"TARGET MISSED"}, W{}},
        // A lap under the target does not make a wreck a success.
        WordCase{"LeagueTimeTrialWreckedUnderTarget", 0, 1, 1, P1(1, 0, 1, 50.0f), kNone, M{Meant::WRECK}, W{"WRECKED"}, W{}},
        WordCase{"LeagueCopInTime", 0, 3, 1, P1(0, kCop), kNone, M{Meant::SUCCESS}, W{"CHASE WON"}, W{"IN TIME"}},
        WordCase{"LeagueCopOutOfTime", 0, 3, 1, P1(2, kCop), kNone, M{Meant::FAILURE}, W{"TOO LATE"}, W{"CHASE LOST"}},
        WordCase{"FugitiveAtTheFinish", 0, 3, 0, P1(0, kFugitive), kNone, M{Meant::SUCCESS}, W{"RACE OVER"}, W{"IN TIME"}},
        WordCase{"FugitiveWrecked", 0, 3, 0, P1(1, kFugitive), kNone, M{Meant::WRECK}, W{"WRECKED"}, W{}},
        WordCase{"FugitiveOutOfTime", 0, 3, 0, P1(2, kFugitive), kNone, M{Meant::FAILURE}, W{"CHASE LOST"}, W{"CHASE LOST"}},
        // A player's cop takes no damage, so no race wrecks it; the window shows its every result
        // but 2 as a chase won, and so do the words.
        WordCase{"CopTotalLoss", 0, 3, 0, P1(1, kCop), kNone, M{}, W{"CHASE WON"}, W{"IN TIME"}},
        WordCase{"DuelPlayerOneAhead", 1, 2, 0, P1(0, 0, 1), P2(0, 0, 2), M{Meant::SUCCESS, Meant::RACED}, W{"RACE OVER", "RACE OVER"},
                 W{"P1 WINS", "2ND"}},
        WordCase{"DuelPlayerTwoAhead", 1, 2, 0, P1(0, 0, 2), P2(0, 0, 1), M{Meant::RACED, Meant::SUCCESS}, W{"RACE OVER", "RACE OVER"},
                 W{"2ND", "P2 WINS"}},
        WordCase{"DuelPlayerOneWrecked", 1, 2, 0, P1(1, 0, 2), P2(0, 0, 1), M{Meant::WRECK, Meant::SUCCESS},
                 W{"RACE OVER", "RACE OVER"}, W{"WRECKED", "P2 WINS"}},
        WordCase{"DuelBothWrecked", 1, 2, 0, P1(1, 0, 1), P2(1, 0, 2), M{Meant::WRECK, Meant::WRECK}, W{"NO WINNER", "NO WINNER"},
                 W{"WRECKED", "WRECKED"}},
        WordCase{"CopWrecksFugitive", 1, 3, 0, P1(0, kCop), P2(1, kFugitive), M{Meant::SUCCESS, Meant::WRECK},
                 W{"CHASE WON", "CHASE LOST"}, W{"P1 WINS", "WRECKED"}},
        // The fugitive got away: the race gives the cop result 2, as when its time runs out.
        WordCase{"FugitiveReachesTheFinish", 1, 3, 0, P1(0, kFugitive), P2(2, kCop), M{Meant::SUCCESS, Meant::FAILURE},
                 W{"RACE OVER", "TOO LATE"}, W{"P1 WINS", "CHASE LOST"}},
        WordCase{"BothOutOfTime", 1, 3, 0, P1(2, kCop), P2(2, kFugitive), M{Meant::FAILURE, Meant::FAILURE},
                 W{"NO WINNER", "NO WINNER"}, W{"CHASE LOST", "CHASE LOST"}}),
    [](const ::testing::TestParamInfo<WordCase>& kInfo) { return std::string(kInfo.param.pcName); });

}  // namespace RaceFinishWindowsTestFile

namespace RaceFinishWindowsTestFile {

// For each of the three windows, every entry of kMenuWindowTable with its type name must name its
// scene file, and at least one such entry must exist. A duplicate entry with another scene would
// fail the check.
TEST(PostRaceWindowTable, EachWindowNamesTheTypeAndSceneOfTheKitsTable) {
    struct Row {
        const char* pcTypeName;
        const char* pcSceneFile;
    };
    // The names on both sides come from the window classes' own constants, so the test checks the
    // table against them rather than against literal strings.
    for (const Row& kRow : {Row{CWinFinishRace::kTypeName, CWinFinishRace::kSceneFile}, Row{CWinRaceResults::kTypeName, CWinRaceResults::kSceneFile},
                            Row{CWinRetry::kTypeName, CWinRetry::kSceneFile}}) {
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

}  // namespace RaceFinishWindowsTestFile
