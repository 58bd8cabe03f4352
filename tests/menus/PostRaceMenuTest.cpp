// The post-race menu: its state table over test windows and a current run made by each test, the
// highscore it enters, its depth clear on the recording renderer, and a whole post-race sequence on
// the kit's windows with the real memory card in the test's user folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskMemoryCardManager.h"
#include "game/gamedata/CAppDataManager.h"
#include "menus/CAppMenuActionHandler.h"
#include "menus/CAppStateMenuFinalize.h"
#include "menus/windows/CWinMemoryCard.h"
#include "menus/windows/race/CWinFinishRace.h"
#include "menus/windows/race/CWinInputName.h"
#include "menus/windows/race/CWinRaceResults.h"
#include "menus/windows/race/CWinRetry.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tests/menus/MenuStateFixture.h"

namespace PostRaceMenuTestFile {

using States = std::vector<int>;
using Menu = CAppStateMenuFinalize;

// What the test windows answer and what they were shown with.
struct Script {
    std::map<int, std::deque<int32_t>> kResults;
    std::deque<std::string> kNames;
    // Per showing of the name entry: its player, its title's text id and its preset name.
    std::vector<std::string> kNameEntries;
    std::vector<int32_t> kCardModes;
};

// A window that finishes on its first update with the next result of its slot.
class ScriptedWindow : public CAppStateWindow {
public:
    ScriptedWindow(CAppStateMenu* pkOwner, std::deque<int32_t>& kResults)
        : CAppStateWindow(pkOwner, "WinScripted", "NoScene.vrf"), m_kResults(kResults) {}
    void Enter() override {
        SetWindowResult(m_kResults.empty() ? 0 : m_kResults.front());
        if (!m_kResults.empty()) m_kResults.pop_front();
    }
    void Update() override { SetFinished(true); }

private:
    std::deque<int32_t>& m_kResults;
};

// The name entry on its scene, ended at once with the next scripted name.
class ScriptedNameEntry : public CWinInputName {
public:
    ScriptedNameEntry(CAppStateMenu* pkOwner, Script& kScript) : CWinInputName(pkOwner), m_kScript(kScript) {}
    void Enter() override {
        const CVeskMenuControlLabel* pkTitle = GetTitleLabel();
        m_kScript.kNameEntries.push_back(std::to_string(GetPlayerIndex()) + " " +
                                         std::to_string(pkTitle ? pkTitle->GetTextIDProperty()->Get(2) : -99) + " " +
                                         GetName().GetText());
        if (!m_kScript.kNames.empty()) {
            SetName(VeskString(m_kScript.kNames.front().c_str()));
            m_kScript.kNames.pop_front();
        }
    }
    void Update() override { SetFinished(true); }

private:
    Script& m_kScript;
};

class ScriptedCard : public CWinMemoryCard {
public:
    ScriptedCard(CAppStateMenu* pkOwner, Script& kScript) : CWinMemoryCard(pkOwner), m_kScript(kScript) {}
    void Enter() override { m_kScript.kCardModes.push_back(GetMode()); }
    void Update() override { SetFinished(true); }

private:
    Script& m_kScript;
};

// The post-race menu over the test's windows, noting every state it goes to.
class ScriptedMenu : public Menu {
public:
    explicit ScriptedMenu(Script& kScript) : Menu(2), m_kScript(kScript) {}
    void GoToState(int32_t iState) override {
        if (iState != GetMenuState()) states.push_back(iState);
        Menu::GoToState(iState);
    }
    States states;

protected:
    CAppStateWindow* MakeWindow(int iSlot) override {
        if (iSlot == SLOT_INPUT_NAME) return new ScriptedNameEntry(this, m_kScript);
        if (iSlot == SLOT_MEMORY_CARD) return new ScriptedCard(this, m_kScript);
        return new ScriptedWindow(this, m_kScript.kResults[iSlot]);
    }

private:
    Script& m_kScript;
};

struct Racer {
    int32_t iId;
    float fTime;
    int32_t iPlace = 1;
    int32_t iResult = 0;
};

class PostRaceMenuTest : public MenuStateTest::MenuStateTest {
protected:
    static constexpr int32_t kTrack = 1;
    static constexpr int32_t kNextTrack = 2;
    // The highscore tables of the demo data's Track records.
    static constexpr int kTables = 38;

    void SetUp() override {
        MenuStateTest::SetUp();
        Game().Reset();
        Game().GetHighscores().Create(kTables);
        Game().m_kText1 = VeskString("first");
        Game().m_kText2 = VeskString("second");
        for (int32_t iTrack : {kTrack, kNextTrack}) FillTable(iTrack);
        Data().GetMenuData().m_iPostRaceChoice = 0;
        Data().GetMenuData().m_iChampionship = 0;
    }
    void TearDown() override {
        menu.Release();
        Run().Unload();
        Run().Reset();
        Game().Reset();
        MenuStateTest::TearDown();
        CVeskMemoryCardManager::Shutdown();
    }
    static CAppDataManager& Data() { return CAppDataManager::Get(); }
    static CAppLeagueData& Run() { return Data().GetLeagueData(); }
    static CAppGameData& Game() { return Data().GetGameData(); }
    static CAppGameDataTrackHighscores* Table(int32_t iTrack) { return Game().GetHighscores().GetTrackHighscores(iTrack); }
    // Five times from 60 to 100 seconds.
    static void FillTable(int32_t iTrack) {
        CAppGameDataTrackHighscores* pkTable = Table(iTrack);
        ASSERT_NE(pkTable, nullptr);
        pkTable->Clear();
        for (int i = 0; i < CAppGameDataTrackHighscores::kMaxEntries; ++i) pkTable->Insert(60.0f + 10.0f * i, "cpu");
    }
    // "time name" of every entry, best first.
    static std::vector<std::string> Entries(int32_t iTrack) {
        std::vector<std::string> kEntries;
        const CAppGameDataTrackHighscores* pkTable = Table(iTrack);
        float fTime = 0.0f;
        VeskString kName;
        for (int i = 1; pkTable && pkTable->GetEntry(i, fTime, kName); ++i)
            kEntries.push_back(std::to_string(static_cast<int>(fTime)) + " " + kName.GetText());
        return kEntries;
    }
    // A quick race on the first track, or a league whose first race was just driven and whose
    // second is next.
    static void MakeRun(int32_t iRunMode, int32_t iPlayMode, int32_t iPlayerMode, const std::vector<Racer>& kRacers,
                        std::vector<int32_t> kTracks = {}) {
        Run().Unload();
        Run().Reset();
        Run().m_iRunMode = iRunMode;
        Run().m_iPlayMode = iPlayMode;
        Run().m_iPlayerMode = iPlayerMode;
        if (kTracks.empty()) kTracks = iRunMode == 0 ? std::vector<int32_t>{kTrack} : std::vector<int32_t>{kTrack, kNextTrack};
        for (int32_t iTrack : kTracks) {
            auto* pkRace = new CAppLeagueTrackData;
            pkRace->m_iTrackId = iTrack;
            pkRace->m_iLaps = 2;
            Run().AddRace(pkRace);
        }
        // As the league's results window leaves it: the race just driven, and the next one.
        Run().m_iLastFinishedRace = 0;
        Run().m_iCurrentRace = iRunMode == 0 ? 0 : 1;
        for (const Racer& kSpec : kRacers) {
            auto* pkRacer = new CAppLeagueRacerData;
            pkRacer->SetPlayerId(kSpec.iId);
            pkRacer->m_fResultTime = kSpec.fTime;
            pkRacer->m_fResultBestLap = kSpec.fTime / 2.0f;
            pkRacer->m_iResultPlace = kSpec.iPlace;
            pkRacer->m_iResultState = kSpec.iResult;
            Run().AddRacer(pkRacer);
        }
    }
    // The menu started (its windows made on entering) and run until it finishes.
    void RunMenu(Menu* pkMenu, int iFrames = 40) {
        StartMenu(false, pkMenu);
        for (int i = 0; i < iFrames && !menu->IsFinished(); ++i) Frame();
    }
};

TEST_F(PostRaceMenuTest, TheStatesFollowTheTableToTheChoice) {
    using M = Menu;
    struct Row {
        const char* pcWhat;
        int32_t iRunMode;
        int32_t iPlayMode;
        int32_t iPlayerMode;
        std::vector<Racer> kRacers;
        std::map<int, std::deque<int32_t>> kResults;
        std::deque<std::string> kNames;
        States kStates;
        int32_t iChoice;
        int32_t iChampionship = 0;
    };
    const Row akRows[] = {
        {"quick race, time enters, retry", 0, 0, 0, {{1, 50.0f}, {5, 55.0f}}, {{M::SLOT_RACE_RESULTS, {1}}, {M::SLOT_RETRY, {1}}},
         {"ace"}, {1, 2, 9, 11, 10, 13, 3, 14}, M::CHOICE_RETRY},
        {"quick race, time enters, back", 0, 0, 0, {{1, 50.0f}}, {{M::SLOT_RACE_RESULTS, {1}}, {M::SLOT_RETRY, {2}}},
         {"ace"}, {1, 2, 9, 11, 10, 13, 3, 14}, M::CHOICE_MENUS},
        {"quick race, time too slow", 0, 0, 0, {{1, 200.0f}, {5, 50.0f}}, {{M::SLOT_RACE_RESULTS, {1}}, {M::SLOT_RETRY, {2}}},
         {}, {1, 2, 9, 10, 13, 3, 14}, M::CHOICE_MENUS},
        {"two players, both enter", 0, 0, 1, {{1, 45.0f}, {2, 55.0f}}, {{M::SLOT_RACE_RESULTS, {1}}, {M::SLOT_RETRY, {1}}},
         {"one", "two"}, {1, 2, 9, 11, 10, 12, 13, 3, 14}, M::CHOICE_RETRY},
        {"league race, next race", 1, 0, 0, {{1, 200.0f}}, {{M::SLOT_RACE_RESULTS, {2}}, {M::SLOT_LEAGUE_RESULTS, {1}}},
         {}, {1, 2, 4, 9, 10, 13, 14}, M::CHOICE_NEXT_RACE},
        {"league ended, not completed", 1, 0, 0, {{1, 200.0f}},
         {{M::SLOT_RACE_RESULTS, {2}}, {M::SLOT_LEAGUE_RESULTS, {2}}, {M::SLOT_LEAGUE_COMPLETED, {2}}},
         {}, {1, 2, 4, 5, 9, 10, 13, 14}, M::CHOICE_LEAGUE},
        {"league time trial completed with unlocks", 1, 1, 0, {{1, 200.0f}},
         {{M::SLOT_RACE_RESULTS, {3}}, {M::SLOT_LEAGUE_COMPLETED, {1}}, {M::SLOT_LEAGUE_UNLOCK, {2}}},
         {}, {1, 2, 5, 6, 9, 10, 13, 14}, M::CHOICE_LEAGUE},
        {"championship completed with unlocks", 1, 0, 0, {{1, 200.0f}},
         {{M::SLOT_RACE_RESULTS, {2}}, {M::SLOT_LEAGUE_RESULTS, {2}}, {M::SLOT_LEAGUE_COMPLETED, {3}},
          {M::SLOT_CHAMPIONSHIP_COMPLETED, {1}}, {M::SLOT_CHAMPIONSHIP_UNLOCK, {2}}},
         {}, {1, 2, 4, 5, 7, 8, 9, 10, 13, 14}, M::CHOICE_CHAMPIONSHIP},
        {"league unlocks, then the championship without unlocks", 1, 0, 0, {{1, 200.0f}},
         {{M::SLOT_RACE_RESULTS, {2}}, {M::SLOT_LEAGUE_RESULTS, {2}}, {M::SLOT_LEAGUE_COMPLETED, {1}},
          {M::SLOT_LEAGUE_UNLOCK, {3}}, {M::SLOT_CHAMPIONSHIP_COMPLETED, {2}}},
         {}, {1, 2, 4, 5, 6, 7, 9, 10, 13, 14}, M::CHOICE_CHAMPIONSHIP},
        {"championship 4 completed", 1, 0, 0, {{1, 200.0f}},
         {{M::SLOT_RACE_RESULTS, {2}}, {M::SLOT_LEAGUE_RESULTS, {2}}, {M::SLOT_LEAGUE_COMPLETED, {3}},
          {M::SLOT_CHAMPIONSHIP_COMPLETED, {1}}, {M::SLOT_CHAMPIONSHIP_UNLOCK, {2}}},
         {}, {1, 2, 4, 5, 7, 8, 9, 10, 13, 14}, M::CHOICE_CHAMPIONSHIP_ENDED, M::kLastChampionship},
        // A chase has no results and enters no highscore, however fast.
        {"quick chase", 0, 3, 0, {{1, 50.0f}}, {{M::SLOT_RETRY, {1}}}, {}, {1, 2, 3, 14}, M::CHOICE_RETRY},
        {"league chase", 1, 3, 0, {{1, 50.0f}}, {{M::SLOT_LEAGUE_COMPLETED, {2}}}, {}, {1, 2, 5, 9, 10, 13, 14},
         M::CHOICE_LEAGUE},
    };
    for (const Row& kRow : akRows) {
        SCOPED_TRACE(kRow.pcWhat);
        MakeRun(kRow.iRunMode, kRow.iPlayMode, kRow.iPlayerMode, kRow.kRacers);
        Data().GetMenuData().m_iChampionship = kRow.iChampionship;
        Data().GetMenuData().m_iPostRaceChoice = 0;
        Game().m_kText1 = VeskString("first");
        Game().m_kText2 = VeskString("second");
        Script kScript;
        kScript.kResults = kRow.kResults;
        kScript.kNames = kRow.kNames;
        auto* pkMenu = new ScriptedMenu(kScript);
        RunMenu(pkMenu);
        EXPECT_EQ(Data().GetMenuData().GetMenuContext(), CAppMenuData::MENU_CONTEXT_POST_RACE);
        EXPECT_TRUE(menu->IsFinished());
        EXPECT_EQ(pkMenu->states, kRow.kStates);
        EXPECT_EQ(Data().GetMenuData().m_iPostRaceChoice, kRow.iChoice);
        // The name entries: the player's mark, the title and the stored name to start from.
        std::vector<std::string> kEntries;
        if (kRow.kNames.size() == 1) kEntries = {"-1 3054 first"};
        if (kRow.kNames.size() == 2) kEntries = {"0 3055 first", "1 3056 second"};
        EXPECT_EQ(kScript.kNameEntries, kEntries);
        EXPECT_EQ(Game().m_kText1.GetText(), std::string(kRow.kNames.empty() ? "first" : kRow.kNames[0]));
        EXPECT_EQ(Game().m_kText2.GetText(), std::string(kRow.kNames.size() < 2 ? "second" : kRow.kNames[1]));
        // Every sequence but the quick chase's saves.
        EXPECT_EQ(kScript.kCardModes, kRow.iPlayMode == 3 && kRow.iRunMode == 0 ? std::vector<int32_t>{}
                                                                                 : std::vector<int32_t>{CWinMemoryCard::kModeSave});
        menu->Stop();
        EXPECT_FALSE(pkMenu->AreWindowsCreated());
        menu.Release();
        FillTable(kTrack);
    }
}

TEST_F(PostRaceMenuTest, ANextLeagueRaceRebuildsTheRunSettingsFromTheNextRace) {
    MakeRun(1, 0, 0, {{1, 200.0f}});
    Data().GetRunSettings()->SetTrack(-1);
    Script kScript;
    kScript.kResults = {{Menu::SLOT_RACE_RESULTS, {2}}, {Menu::SLOT_LEAGUE_RESULTS, {1}}};
    RunMenu(new ScriptedMenu(kScript));
    ASSERT_TRUE(menu->IsFinished());
    EXPECT_EQ(Data().GetRunSettings()->m_iTrackId, kNextTrack);
    EXPECT_EQ(Data().GetRunSettings()->m_iLapCount, 2);
}

TEST_F(PostRaceMenuTest, TheHighscoreGoesIntoTheTableOfTheRaceJustDrivenWithTheEnteredName) {
    const std::vector<std::string> kUntouched = Entries(kTrack);
    struct Row {
        const char* pcWhat;
        int32_t iRunMode;
        std::vector<Racer> kRacers;
        std::vector<int32_t> kTracks;
        // The entries of both tables afterwards; empty for untouched.
        std::vector<std::string> kFirst;
        std::vector<std::string> kSecond;
        bool bNamed;
    };
    const Row akRows[] = {
        {"a quick race", 0, {{1, 65.0f}}, {}, {"60 cpu", "65 ace", "70 cpu", "80 cpu", "90 cpu"}, {}, true},
        // The league has moved on to the second race: the first one was driven.
        {"a league race", 1, {{1, 65.0f}}, {}, {"60 cpu", "65 ace", "70 cpu", "80 cpu", "90 cpu"}, {}, true},
        {"a track without a table", 0, {{1, 65.0f}}, {99}, {}, {}, false},
        {"no time", 0, {{1, 0.0f}}, {}, {}, {}, false},
        {"no player", 0, {{5, 10.0f}}, {}, {}, {}, false},
    };
    for (const Row& kRow : akRows) {
        SCOPED_TRACE(kRow.pcWhat);
        FillTable(kTrack);
        FillTable(kNextTrack);
        MakeRun(kRow.iRunMode, 0, 0, kRow.kRacers, kRow.kTracks);
        Game().m_kText1 = VeskString("first");
        Script kScript;
        // A quick race's results, or a league's next race.
        kScript.kResults = {{Menu::SLOT_RACE_RESULTS, {kRow.iRunMode == 0 ? 1 : 2}}, {Menu::SLOT_LEAGUE_RESULTS, {1}},
                            {Menu::SLOT_RETRY, {2}}};
        kScript.kNames = {"ace"};
        RunMenu(new ScriptedMenu(kScript));
        ASSERT_TRUE(menu->IsFinished());
        EXPECT_EQ(Entries(kTrack), kRow.kFirst.empty() ? kUntouched : kRow.kFirst);
        EXPECT_EQ(Entries(kNextTrack), kRow.kSecond.empty() ? kUntouched : kRow.kSecond);
        EXPECT_EQ(kScript.kNameEntries.size(), kRow.bNamed ? 1u : 0u);
        EXPECT_EQ(Game().m_kText1.GetText(), std::string(kRow.bNamed ? "ace" : "first"));
        menu.Release();
    }
}

TEST_F(PostRaceMenuTest, ANameWindowForAPlayerNotInTheRunEntersNothing) {
    MakeRun(0, 0, 0, {{5, 10.0f}});
    const std::vector<std::string> kBefore = Entries(kTrack);
    Script kScript;
    kScript.kNames = {"ace"};
    kScript.kResults = {{Menu::SLOT_RETRY, {2}}};
    auto* pkMenu = new ScriptedMenu(kScript);
    StartMenu(false, pkMenu);
    pkMenu->GoToState(Menu::STATE_NAME_PLAYER1);
    for (int i = 0; i < 20 && !menu->IsFinished(); ++i) Frame();
    EXPECT_EQ(pkMenu->states, (States{1, 11, 10, 13, 3, 14}));
    EXPECT_EQ(Entries(kTrack), kBefore);
    // The name is kept for the next entry all the same.
    EXPECT_STREQ(Game().m_kText1.GetText(), "ace");
}

TEST_F(PostRaceMenuTest, TheDepthBufferIsClearedBeforeTheMenuDraws) {
    SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    game->UseRenderer(spRenderer);
    MakeRun(0, 0, 0, {{1, 200.0f}});
    StartMenu(false, new Menu(2));
    Frames(3);
    ASSERT_NE(menu->GetChildState(), nullptr);
    // The windows draw once a frame, in the first pass; the clear comes first in both.
    for (int iPass : {0, 1}) {
        SCOPED_TRACE(iPass);
        spRenderer->ClearLog();
        menu->Render(iPass);
        const std::vector<std::string> kLog = spRenderer->TakeLog();
        ASSERT_FALSE(kLog.empty());
        EXPECT_EQ(kLog.front(), "ClearBuffer(null, 4)");
        EXPECT_EQ(std::count(kLog.begin(), kLog.end(), "ClearBuffer(null, 4)"), 1);
        const bool bDrew = std::any_of(kLog.begin() + 1, kLog.end(), [](const std::string& kLine) {
            return kLine.rfind("Render", 0) == 0 || kLine.rfind("Batch", 0) == 0;
        });
        EXPECT_EQ(bDrew, iPass == 0) << ::testing::PrintToString(kLog);
    }
    menu.Release();
    game->UseRenderer(nullptr);
}

// Without any window scene every window backs out at once with result 2, and the table goes on
// from there to its end.
TEST(PostRaceMenuWithoutScenes, EveryWindowBacksOutAndTheMenuStillEnds) {
    CAppDataManager& kData = CAppDataManager::Get();
    kData.GetLeagueData().Unload();
    kData.GetLeagueData().Reset();
    kData.GetMenuData().m_iPostRaceChoice = 0;
    CVeskRCPtr<Menu> spMenu = new Menu(2);
    spMenu->Start();
    for (int i = 0; i < 20 && !spMenu->IsFinished(); ++i) spMenu->Update();
    EXPECT_TRUE(spMenu->IsFinished());
    EXPECT_EQ(spMenu->GetMenuState(), Menu::STATE_END);
    // Results 2 lead through the league's windows (choice 4) to the retry's "no" (choice 2).
    EXPECT_EQ(kData.GetMenuData().m_iPostRaceChoice, Menu::CHOICE_MENUS);
    spMenu->Stop();
}

// ---- A whole post-race sequence on the kit's windows

TEST_F(PostRaceMenuTest, AFinishedRaceGoesThroughItsWindowsAndTheSaveHoldsTheNewHighscore) {
    CVeskIniSection* pkCard = game->GetApplicationIni()->GetOrAddSection("MemoryCardPC");
    pkCard->GetOrAddFloatEntry("MessageTime", 0.1f, 2);
    pkCard->GetOrAddFloatEntry("ActionMessageTime", 0.1f, 2);
    Data().GetMenuData().SetSavingFlag(1);
    Game().m_kText1 = VeskString("");
    // Won (no second page), with a time for the table's second place.
    MakeRun(0, 0, 0, {{1, 65.0f, 1, 1}, {5, 70.0f, 2, 0}});
    auto* pkMenu = new Menu(2);
    StartMenu(false, pkMenu);
    for (int iSlot = 0; iSlot < Menu::SLOT_COUNT; ++iSlot) {
        ASSERT_TRUE(pkMenu->GetWindow(iSlot)->IsLoaded()) << iSlot;
        ShowControls(pkMenu->GetWindow(iSlot));
    }
    std::vector<std::string> kShown;
    for (int i = 0; i < 600 && !menu->IsFinished(); ++i) {
        auto* pkWindow = dynamic_cast<CAppStateWindowBase*>(menu->GetChildState());
        if (!pkWindow) {
            Frame();
            continue;
        }
        if (kShown.empty() || kShown.back() != pkWindow->GetName().GetText()) kShown.push_back(pkWindow->GetName().GetText());
        if (pkWindow->GetSubState() != CAppStateWindowBase::Active) {
            Frame();
            continue;
        }
        if (dynamic_cast<CWinRaceResults*>(pkWindow)) {
            Tap(CAppMenuActionHandler::kKeyReturn);
        } else if (auto* pkName = dynamic_cast<CWinInputName*>(pkWindow)) {
            // "a", then two steps back past the rub-out to the end mark, which ends the name.
            Tap(CAppMenuActionHandler::kKeyReturn);
            Tap(CAppMenuActionHandler::kKeyLeft);
            Tap(CAppMenuActionHandler::kKeyLeft);
            Tap(CAppMenuActionHandler::kKeyReturn);
            ASSERT_TRUE(pkName->IsDone());
        } else if (auto* pkMemoryCard = dynamic_cast<CWinMemoryCard*>(pkWindow)) {
            // Any question is answered yes.
            const int32_t iWait = pkMemoryCard->GetWait();
            if (iWait == CWinMemoryCard::WAIT_QUESTION || iWait == CWinMemoryCard::WAIT_ACKNOWLEDGE) Tap(CAppMenuActionHandler::kKeyReturn);
            else Frame();
        } else if (dynamic_cast<CWinRetry*>(pkWindow)) {
            Tap(CAppMenuActionHandler::kKeyReturn);
        } else {
            Frame();
        }
    }
    ASSERT_TRUE(menu->IsFinished());
    EXPECT_EQ(kShown, (std::vector<std::string>{"WinFinishRace", "WinRaceResults", "WinInputName", "WinMemoryCard", "WinRetry"}));
    EXPECT_EQ(Data().GetMenuData().m_iPostRaceChoice, Menu::CHOICE_RETRY);
    EXPECT_STREQ(Game().m_kText1.GetText(), "a");
    const std::vector<std::string> kEntered = {"60 cpu", "65 a", "70 cpu", "80 cpu", "90 cpu"};
    EXPECT_EQ(Entries(kTrack), kEntered);

    // The save read back over fresh tables holds the entry and the name.
    Game().GetHighscores().Create(kTables);
    Game().m_kText1 = VeskString("");
    CVeskMemoryCard* pkSaveCard = CVeskMemoryCardManager::GetCard(0);
    ASSERT_NE(pkSaveCard, nullptr);
    ASSERT_TRUE(Game().LoadFromCard(*pkSaveCard)) << "no SaveGame.dat in the user folder";
    EXPECT_EQ(Entries(kTrack), kEntered);
    EXPECT_STREQ(Game().m_kText1.GetText(), "a");
}

}  // namespace PostRaceMenuTestFile
