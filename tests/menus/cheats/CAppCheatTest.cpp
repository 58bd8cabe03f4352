/*
 * Tests the button-sequence cheats and the handler that feeds them keys. Matching is checked on a
 * bare cheat through Offer, SetPosition and GetPosition, with CountingCheat standing in for the
 * cheat's effect. The handler's ten sequences are checked for length, button range and overlap.
 * The CheatTest fixture writes small track, car, movie and media tables, loads them and starts a
 * new game, so each cheat's effect can be read into a Progress row and compared. Each "PlayOneShot
 * CHEATER" line in the RecordingSndEngine log counts as one completed sequence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskMemoryCardPC.h"
#include "game/database/CAppFixedDatabase.h"
#include "game/gamedata/CAppDataManager.h"
#include "menus/cheats/CAppCheat.h"
#include "menus/cheats/CAppMenuActionHandlerCheat.h"
#include "tests/game/app/ActionHandlerTestSupport.h"
#include "tests/sound/RecordingSndEngine.h"

namespace CAppCheatTestFile {

namespace {

using Sequence = std::vector<int32_t>;
using Handler = CAppMenuActionHandlerCheat;

// Copies the cheat's button array into a std::vector so sequences compare with == and std::equal.
Sequence SequenceOf(const CAppCheat& kCheat) {
    const CVeskArray<int32_t>& kButtons = kCheat.GetSequence();
    return Sequence(kButtons.GetData(), kButtons.GetData() + kButtons.GetCount());
}

// The ten sequences of a handler's cheats, in table order.
std::vector<Sequence> AllSequences() {
    // This handler is only read, cheat by cheat in index order, and its reference drops when the
    // function returns.
    CVeskRCPtr<Handler> spHandler = new Handler;
    std::vector<Sequence> kAll;
    for (int i = 0; i < Handler::kCheatCount; ++i) kAll.push_back(SequenceOf(*spHandler->GetCheat(i)));
    return kAll;
}

int CountPlays(const RecordingSndEngine& kSound) {
    int iCount = 0;
    // The first test expects one play per completed match even with Execute overridden, so this
    // count stands for completed sequences, not for effects.
    for (const std::string& kLine : kSound.m_kLog) iCount += kLine == "PlayOneShot CHEATER" ? 1 : 0;
    return iCount;
}

// Swaps the cheat's effect for a run counter so matching can be tested without game data; the
// template accepts any fixed-size button array and passes it on to the base.
class CountingCheat : public CAppCheat {
public:
    template <int N>
    explicit CountingCheat(const int32_t (&aiButtons)[N]) : CAppCheat(aiButtons) {}
    void Execute() override { ++m_iRuns; }
    int m_iRuns = 0;
};

TEST(CAppCheat, OfferFollowsTheSequenceAndStartsOverOnAWrongButton) {
    RecordingSndEngine kSound;
    constexpr int32_t kSequence[] = {CHEAT_L1, CHEAT_R1, CHEAT_R2};
    struct Case {
        const char* pcWhat;
        int32_t iStart;
        Sequence kButtons;
        int iRuns;
        int32_t iEnd;
    };
    // Traced cases: "broken by its first button" reaches 2 with L1 R1, then L1 misses R2 but
    // matches the first button, so the position is 1 and R1 R2 complete it. "broken by another
    // button" drops to 0 on SQUARE, and R2 alone does not restart. A start outside 0..2 ends at 0
    // and drops the offered button, so "below, then whole" loses R2 and then completes on L1 R1
    // R2.
    const Case akCases[] = {
        {"whole", 0, {CHEAT_L1, CHEAT_R1, CHEAT_R2}, 1, 0},
        {"twice in a row", 0, {CHEAT_L1, CHEAT_R1, CHEAT_R2, CHEAT_L1, CHEAT_R1, CHEAT_R2}, 2, 0},
        {"part", 0, {CHEAT_L1, CHEAT_R1}, 0, 2},
        {"broken by its first button", 0, {CHEAT_L1, CHEAT_R1, CHEAT_L1, CHEAT_R1, CHEAT_R2}, 1, 0},
        {"first button twice", 0, {CHEAT_L1, CHEAT_L1, CHEAT_R1, CHEAT_R2}, 1, 0},
        {"broken by another button", 0, {CHEAT_L1, CHEAT_R1, CHEAT_SQUARE, CHEAT_R2}, 0, 0},
        {"another button restarts", 0, {CHEAT_L1, CHEAT_SQUARE, CHEAT_R1, CHEAT_R2}, 0, 0},
        {"no cheat button", 0, {CHEAT_L1, 17, CHEAT_R1}, 0, 0},
        {"resumed", 2, {CHEAT_R2}, 1, 0},
        {"above the sequence", 3, {CHEAT_L1}, 0, 0},
        {"far above", 1000, {CHEAT_R2}, 0, 0},
        {"below", -1, {CHEAT_L1}, 0, 0},
        {"below, then whole", -1, {CHEAT_R2, CHEAT_L1, CHEAT_R1, CHEAT_R2}, 1, 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // The sound log is shared by every case, so it is cleared to count only this case's plays.
        kSound.m_kLog.clear();
        // A fresh cheat per case keeps positions from carrying over between cases.
        CountingCheat kCheat(kSequence);
        kCheat.SetPosition(kCase.iStart);
        for (int32_t iButton : kCase.kButtons) kCheat.Offer(iButton);
        EXPECT_EQ(kCheat.m_iRuns, kCase.iRuns);
        EXPECT_EQ(kCheat.GetPosition(), kCase.iEnd);
        EXPECT_EQ(CountPlays(kSound), kCase.iRuns);
    }
    // A cheat without a sequence matches nothing and reads nothing outside it.
    CAppCheat kEmpty;
    kEmpty.Offer(CHEAT_L1);
    EXPECT_EQ(kEmpty.GetPosition(), 0);
}

TEST(CAppCheat, TheTenSequencesHaveTheirLengthsAndNoneRunsIntoAnother) {
    const std::vector<Sequence> kAll = AllSequences();
    ASSERT_EQ(kAll.size(), 10u);
    for (size_t i = 0; i < kAll.size(); ++i) {
        // The first four sequences have eight buttons and the other six have ten.
        EXPECT_EQ(kAll[i].size(), i < 4 ? 8u : 10u) << i;
        // Enter relies on this range when it indexes Handler::kButtons by iButton - CHEAT_L1.
        for (int32_t iButton : kAll[i]) EXPECT_TRUE(iButton >= CHEAT_L1 && iButton <= CHEAT_CIRCLE) << i;
    }
    // Every cheat is offered the same button stream. A sequence inside another would fire while
    // the longer one is entered. An end of one that starts another would leave the second partly
    // entered, which the two-in-a-row test depends on not happening.
    for (size_t a = 0; a < kAll.size(); ++a) {
        for (size_t b = 0; b < kAll.size(); ++b) {
            if (a == b) continue;
            const Sequence& kA = kAll[a];
            const Sequence& kB = kAll[b];
            SCOPED_TRACE(testing::Message() << "sequences " << a << " and " << b);
            // B nowhere inside A.
            for (size_t s = 0; s + kB.size() <= kA.size(); ++s)
                EXPECT_FALSE(std::equal(kB.begin(), kB.end(), kA.begin() + s)) << "at " << s;
            // No end of A is a start of B.
            for (size_t n = 1; n <= std::min(kA.size(), kB.size()); ++n)
                EXPECT_FALSE(std::equal(kA.end() - n, kA.end(), kB.begin())) << n << " buttons";
        }
    }
}

// Three tracks (the third locked), two cars (the second locked) and two movies (the first locked)
// in the data folder; the game's progress is a new game over them.
class CheatTest : public ActionHandlerTest {
protected:
    // The tables are written before database.Load, and NewGame comes last because it resets the
    // game data from the loaded database.
    void SetUp() override {
        ActionHandlerTest::SetUp();
        const std::string kCommon = data / "data/Common";
        std::filesystem::create_directories(kCommon);
        const std::pair<const char*, const char*> akTables[] = {
            {"Track.ini",
             "[Track]\nTrackCount=3\n[Track0]\nId=1\nLocked=0\n[Track1]\nId=2\nLocked=0\n[Track2]\nId=3\nLocked=1\n"},
            {"Cars.ini", "[Cars]\nCarsCount=2\n[Cars0]\nId=1\nLocked=0\n[Cars1]\nId=2\nLocked=1\n"},
            {"ThumbnailMovie.ini",
             "[ThumbnailMovie]\nThumbnailMovieCount=2\n[ThumbnailMovie0]\nId=1\nLocked=1\n[ThumbnailMovie1]\nId=2\nLocked=0\n"},
            {"Media.ini", "[Media]\nMediaCount=1\n[Media0]\nId=1\nMovieIds=1,2\n"},
        };
        for (const auto& [pcName, pcText] : akTables) ASSERT_TRUE(WriteWholeFile(kCommon + "/" + pcName, pcText));
        database.Load();
        NewGame();
    }
    void NewGame() {
        // Game data and league data are reset separately; the league reset is what clears the
        // pending result, as the end of the next test checks.
        GameData().Reset(database);
        LeagueData().Reset();
    }
    static CAppGameData& GameData() { return CAppDataManager::Get().GetGameData(); }
    static CAppLeagueData& LeagueData() { return CAppDataManager::Get().GetLeagueData(); }

    // Each button of the sequence pressed and released on its key, a frame each.
    void Enter(Handler& kHandler, const Sequence& kButtons) {
        for (int32_t iButton : kButtons) {
            // Looks up the button's key by its offset from CHEAT_L1 in the handler's button table.
            const int iKey = Handler::kButtons[iButton - CHEAT_L1].iKey;
            SetKey(iKey, true);
            // Both the press and the release get their own frame and ProcessInput, so each button
            // reaches the handler as its own press before the next.
            Frame();
            kHandler.ProcessInput();
            SetKey(iKey, false);
            Frame();
            kHandler.ProcessInput();
        }
    }

    // Filled from the tables written in SetUp; GameData().Reset reads it on every NewGame.
    CAppFixedDatabase database;
};

// What the cheats change, as a row to compare.
struct Progress {
    bool abTrackLocked[4];  // Ids 1-3, and 4 (no record)
    bool abCarLocked[2];
    bool abMovieLocked[2];
    bool bReverseLocked;
    bool abChampionshipLocked[4];
    int aiCompleted[4];
    bool bLastLeagueCompleted;
    int32_t iPendingResult;
    // The defaulted == compares every field, so a whole row is checked in one EXPECT_EQ, and the
    // operator<< below prints it when they differ.
    bool operator==(const Progress&) const = default;
};

Progress Read(const CAppGameData& kData, const CAppLeagueData& kLeague) {
    Progress k{};
    // Tracks are read by id 1 to 4; id 4 has no record in the tables.
    for (int i = 0; i < 4; ++i) k.abTrackLocked[i] = kData.IsTrackLocked(i + 1);
    for (int i = 0; i < 2; ++i) k.abCarLocked[i] = kData.IsCarLocked(i + 1);
    // Movies are read by index 0 and 1, not by id like tracks and cars.
    for (int i = 0; i < 2; ++i) k.abMovieLocked[i] = kData.IsMovieLocked(i);
    k.bReverseLocked = kData.IsReverseLocked();
    for (int c = 0; c < 4; ++c) {
        k.abChampionshipLocked[c] = kData.IsChampionshipLocked(c);
        k.aiCompleted[c] = kData.GetChampionship().CountCompleted(c);
    }
    // The championship rows that complete all four championships also set this flag, and the row
    // that leaves the last one at three does not.
    k.bLastLeagueCompleted = kData.IsLeagueCompleted(3, 3);
    k.iPendingResult = kLeague.m_iPendingResult;
    return k;
}

std::ostream& operator<<(std::ostream& kOut, const Progress& k) {
    kOut << "tracks";
    for (bool b : k.abTrackLocked) kOut << " " << b;
    kOut << " cars " << k.abCarLocked[0] << k.abCarLocked[1] << " movies " << k.abMovieLocked[0] << k.abMovieLocked[1]
         << " reverse " << k.bReverseLocked << " championships";
    for (int c = 0; c < 4; ++c) kOut << " " << k.abChampionshipLocked[c] << "/" << k.aiCompleted[c];
    return kOut << " last league " << k.bLastLeagueCompleted << " pending " << k.iPendingResult;
}

TEST_F(CheatTest, EachSequenceOnItsKeysRunsItsOwnCheatOnce) {
    StartInput();
    RecordingSndEngine kSound;
    // The new-game row mirrors the tables: track 3, car 2 and the first movie locked. Reverse and
    // championships 1 to 3 are locked, and nothing is completed.
    const Progress kNew = {{false, false, true, false}, {false, true}, {true, false}, true,
                           {false, true, true, true}, {0, 0, 0, 0}, false, 0};
    ASSERT_EQ(Read(GameData(), LeagueData()), kNew);
    const Progress kTracks = {{false, false, false, false}, {false, true}, {true, false}, false,
                              {false, true, true, true}, {0, 0, 0, 0}, false, 0};
    const Progress kCars = {{false, false, true, false}, {false, false}, {true, false}, true,
                            {false, true, true, true}, {0, 0, 0, 0}, false, 0};
    const Progress kChampionships = {{false, false, true, false}, {false, true}, {true, false}, true,
                                     {false, false, false, false}, {4, 4, 4, 4}, true, 0};
    // Like kChampionships, but the last championship stops at three completed and its last league
    // stays incomplete.
    const Progress kChampionshipsPlus = {{false, false, true, false}, {false, true}, {true, false}, true,
                                         {false, false, false, false}, {4, 4, 4, 3}, false, 0};
    const Progress kEverything = {{false, false, false, false}, {false, false}, {false, false}, false,
                                  {false, false, false, false}, {4, 4, 4, 4}, true, 0};
    // The five finishing cheats change only the pending result, setting it to 1 to 5 in turn.
    auto Finish = [&](int32_t iResult) {
        Progress k = kNew;
        k.iPendingResult = iResult;
        return k;
    };
    // The expected row for each cheat index, in the handler's table order.
    const Progress akExpected[Handler::kCheatCount] = {kEverything, kCars,     kTracks,   kChampionships,
                                                       kChampionshipsPlus, Finish(1), Finish(2), Finish(3),
                                                       Finish(4), Finish(5)};
    const std::vector<Sequence> kAll = AllSequences();
    for (int i = 0; i < Handler::kCheatCount; ++i) {
        SCOPED_TRACE(i);
        // Each cheat starts from a new game, so each row shows that cheat's effect alone.
        NewGame();
        kSound.m_kLog.clear();
        CVeskRCPtr<Handler> spHandler = new Handler;
        Enter(*spHandler, kAll[i]);
        EXPECT_EQ(Read(GameData(), LeagueData()), akExpected[i]);
        EXPECT_EQ(CountPlays(kSound), 1);
        // Entered again, the cheat runs again.
        Enter(*spHandler, kAll[i]);
        EXPECT_EQ(CountPlays(kSound), 2);
    }
    // A league-run reset forgets the outcome.
    ASSERT_EQ(LeagueData().m_iPendingResult, 5);
    LeagueData().Reset();
    EXPECT_EQ(LeagueData().m_iPendingResult, 0);
}

TEST_F(CheatTest, AnySequenceRightAfterAnotherRunsExactlyThoseTwo) {
    StartInput();
    RecordingSndEngine kSound;
    const std::vector<Sequence> kAll = AllSequences();
    for (int a = 0; a < Handler::kCheatCount; ++a) {
        for (int b = 0; b < Handler::kCheatCount; ++b) {
            SCOPED_TRACE(testing::Message() << a << " then " << b);
            kSound.m_kLog.clear();
            CVeskRCPtr<Handler> spHandler = new Handler;
            // Offered straight to the cheats: only which cheats run counts here.
            Sequence kBoth = kAll[a];
            kBoth.insert(kBoth.end(), kAll[b].begin(), kAll[b].end());
            std::vector<int> kRuns;
            for (size_t n = 0; n < kBoth.size(); ++n) {
                const int iBefore = CountPlays(kSound);
                // Offers the button to the cheats in index order and stops at the first one that
                // plays the sound; the cheats after it do not see that button in this step.
                for (int c = 0; c < Handler::kCheatCount; ++c) {
                    spHandler->GetCheat(c)->Offer(kBoth[n]);
                    if (CountPlays(kSound) > iBefore) {
                        kRuns.push_back(c);
                        break;
                    }
                }
            }
            // Exactly a then b must run, with no third cheat fired by the join of the two
            // sequences.
            EXPECT_EQ(kRuns, (std::vector<int>{a, b}));
            EXPECT_EQ(CountPlays(kSound), 2);
        }
    }
}

TEST_F(CheatTest, KeysReachTheCheatsAndTwoInOneFrameAreOfferedInTableOrder) {
    StartInput();
    RecordingSndEngine kSound;
    CVeskRCPtr<Handler> spHandler = new Handler;
    // Each action carries its button's name and is bound to a single key combination.
    for (int i = 0; i < Handler::kActionCount; ++i) {
        CVeskBindedAction* pkAction = spHandler->GetAction(i);
        ASSERT_NE(pkAction, nullptr);
        EXPECT_STREQ(pkAction->GetName().GetText(), Handler::kButtons[i].pcName);
        EXPECT_EQ(pkAction->GetCombinationCount(), 1);
    }
    // Key codes of the first and sixth buttons in the table.
    EXPECT_EQ(Handler::kButtons[0].iKey, 58);
    EXPECT_EQ(Handler::kButtons[5].iKey, 63);
    // The total-loss sequence begins R2, L2: both keys in one frame are offered L2 first, then R2,
    // which leaves the sequence at its first button; in two frames, R2 then L2, it is at two.
    CAppCheat* pkLoss = spHandler->GetCheat(9);
    ASSERT_EQ(SequenceOf(*pkLoss)[0], CHEAT_R2);
    ASSERT_EQ(SequenceOf(*pkLoss)[1], CHEAT_L2);
    SetKey(61, true);
    SetKey(59, true);
    Frame();
    spHandler->ProcessInput();
    // Offered first, L2 does not match R2 at position 0, so it stays at 0, and R2 then moves it to
    // 1.
    EXPECT_EQ(pkLoss->GetPosition(), 1);
    SetKey(61, false);
    SetKey(59, false);
    Frame();
    spHandler->ProcessInput();
    // Resets the position so the two-frame entry is measured from the start.
    pkLoss->SetPosition(0);
    Enter(*spHandler, {CHEAT_R2, CHEAT_L2});
    EXPECT_EQ(pkLoss->GetPosition(), 2);
    // Two buttons of a longer sequence complete nothing.
    EXPECT_EQ(CountPlays(kSound), 0);
}

TEST_F(CheatTest, WithoutAKeyboardNothingCanBeEntered) {
    // With no keyboards the handler's actions get no key combinations, so no key press reaches a
    // cheat.
    input.SetKeyboards(0);
    StartInput();
    RecordingSndEngine kSound;
    CVeskRCPtr<Handler> spHandler = new Handler;
    for (int i = 0; i < Handler::kActionCount; ++i) EXPECT_EQ(spHandler->GetAction(i)->GetCombinationCount(), 0);
    // Sequence 1 is the car unlock, so car 2 staying locked shows it never ran.
    Enter(*spHandler, AllSequences()[1]);
    EXPECT_EQ(CountPlays(kSound), 0);
    EXPECT_TRUE(GameData().IsCarLocked(2));
}

TEST_F(CheatTest, HandlersTakeTheirActionsWithThem) {
    StartInput();
    const int iBefore = Manager()->GetActionCount();
    {
        CVeskRCPtr<Handler> spFirst = new Handler;
        CVeskRCPtr<Handler> spSecond = new Handler;
        // Both live handlers add their actions to the manager, twelve in all.
        EXPECT_EQ(Manager()->GetActionCount(), iBefore + 12);
    }
    // Destroying the handlers at the end of the scope takes their actions out of the manager.
    EXPECT_EQ(Manager()->GetActionCount(), iBefore);
    // rfind with position 0 tests for the prefix: no remaining action name may start with "Cheat".
    for (int i = 0; i < Manager()->GetActionCount(); ++i)
        EXPECT_NE(std::string(Manager()->GetActions()[i]->GetName().GetText()).rfind("Cheat", 0), 0u);
}

TEST_F(CheatTest, ASaveAfterACheatKeepsTheUnlocks) {
    StartInput();
    RecordingSndEngine kSound;
    CVeskRCPtr<Handler> spHandler = new Handler;
    // Sequence 0 unlocks everything.
    Enter(*spHandler, AllSequences()[0]);
    const Progress kUnlocked = Read(GameData(), LeagueData());
    ASSERT_FALSE(kUnlocked.abTrackLocked[2]);
    CVeskMemoryCardPC::CSaveGamePC kSave(nullptr);
    ASSERT_TRUE(GameData().Save(kSave));
    CAppGameData kLoaded;
    // The loaded data is reset from the same database before Load, so it starts from the same
    // tables as the saved game.
    kLoaded.Reset(database);
    ASSERT_TRUE(kLoaded.Load(kSave));
    EXPECT_EQ(Read(kLoaded, LeagueData()), kUnlocked);
    // The cheat marks the championships completed as their leagues say, so loading finds nothing to
    // set right.
    for (int c = 0; c < 4; ++c) {
        EXPECT_TRUE(GameData().IsChampionshipCompleted(c)) << c;
        EXPECT_TRUE(kLoaded.IsChampionshipCompleted(c)) << c;
    }
}

}  // namespace

}  // namespace CAppCheatTestFile
