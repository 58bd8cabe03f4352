#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskMemoryCardPC.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/app/CAppStateFakeMenu.h"
#include "game/app/CAppStateGame.h"
#include "game/app/CAppStateGameBoot.h"
#include "game/app/CAppStateGameFinalize.h"
#include "game/app/CAppStateMenuBootDemo.h"
#include "game/app/CApplicationState.h"
#include "game/app/CGame.h"
#include "game/cameras/CVeskGameObjectCinematicDirector.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/race/CAppStateGameRun.h"
#include "input/CVeskKeyboardDevice.h"
#include "menus/CAppMenusState.h"
#include "menus/textmenu/CSimpleMenuBase.h"
#include "menus/textmenu/CSimpleMenuDefItem.h"
#include "menus/windows/CWinSplash.h"
#include "platform/dinput/DInputScriptedSource.h"
#include "tests/shell/VeskAppTestSupport.h"
#include "tests/sound/RecordingSndEngine.h"
#include "tests/support/TempDir.h"
#include "tools/demodata/PelvorDemoData.h"

namespace {

void SetText(CVeskIniSection* pkSection, const char* pcKey, const std::string& kValue) {
    if (VeskString* pkEntry = pkSection->FindEntry(pcKey)) {
        VeskIniEntrySetValue(*pkEntry, VeskString(kValue.c_str()));
    } else {
        pkSection->AddEntry(pcKey, VeskString(kValue.c_str()));
    }
}

// A game application without windows: its INI, data manager and sound manager are what the
// states use.
class GameStateTest : public CVeskSgApplicationTest {
protected:
    void SetUp() override {
        CVeskSgApplicationTest::SetUp();
        game = new CGame;
    }
    void TearDown() override {
        delete game;
        CVeskSgApplicationTest::TearDown();
    }
    CVeskIniFile& Ini() { return *game->GetApplicationIni(); }
    CAppDataManager& Data() { return game->GetDataManager(); }
    void SetInt(const char* pcSection, const char* pcKey, int iValue) {
        SetText(Ini().GetOrAddSection(pcSection), pcKey, std::to_string(iValue));
    }
    CGame* game = nullptr;
};

// A camera phase that writes its name into the list when it becomes current.
class RecordedPhase : public CVeskCameraController {
public:
    RecordedPhase(const char* pcName, std::vector<std::string>* pkPhases)
        : CVeskCameraController(VeskString(pcName)), m_pkPhases(pkPhases) {}
    void OnActivate(const CVeskGameFrameInfo&, CVeskSgCamera*) override {
        m_pkPhases->push_back(GetName().GetText());
        m_bShown = true;
    }
    // A phase ends once it has been shown, so the sub-states that wait for it go on.
    bool IsFinished() const override { return m_bShown || CVeskCameraController::IsFinished(); }

private:
    std::vector<std::string>* m_pkPhases;
    bool m_bShown = false;
};

// A run state whose controller has one director with the race's phases; the director updates
// after the run, so the phases that became current can be read.
class DirectedRun : public CAppStateGameRun {
public:
    DirectedRun() : CAppStateGameRun(2) {
        for (const char* pcPhase : {"Intro", "Line up", "Countdown", "Race"})
            GetDirector()->AddController(new RecordedPhase(pcPhase, &phases));
    }
    CVeskRCPtr<CGameControllerBase> CreateController() override {
        CVeskRCPtr<CGameControllerBase> spController = CAppStateGameRun::CreateController();
        spController->AddDirector(GetDirector());
        spController->SetPauseRequest(pauseAtStart);
        return spController;
    }
    void Update() override {
        // The race set-up makes the race's own directors (none without players) as it loads; this
        // one joins in the frame the load ends, before the run selects the first phase.
        const CAppState* pkLoad = GetChildState();
        const CAppState* pkStep = pkLoad && pkLoad->GetNumber() == SUB_LOAD ? pkLoad->GetChildState() : nullptr;
        if (pkStep && pkStep->GetNumber() == 10) {
            GetController()->AddDirector(GetDirector());
            m_bJoined = true;
        }
        CAppStateGameRun::Update();
        if (m_bJoined) GetDirector()->Update(CVeskGameFrameInfo());
    }
    CVeskGameObjectCinematicDirector* GetDirector() const {
        return static_cast<CVeskGameObjectCinematicDirector*>(m_kDirector.Get());
    }
    std::vector<std::string> phases;
    // The player asks for the pause menu as the race starts.
    bool pauseAtStart = false;

private:
    CVeskObjectRef m_kDirector{new CVeskGameObjectCinematicDirector(VeskString("Director"), nullptr)};
    bool m_bJoined = false;
};

// The numbers of the run's children, each as it comes, until the run finishes (at most 200 updates).
std::vector<int> RunChildren(CAppStateGameRun& kRun) {
    std::vector<int> kSeen{kRun.GetChildState() ? kRun.GetChildState()->GetNumber() : -1};
    for (int i = 0; i < 200 && !kRun.IsFinished(); ++i) {
        kRun.Update();
        if (!kRun.IsFinished() && kRun.GetChildState()->GetNumber() != kSeen.back())
            kSeen.push_back(kRun.GetChildState()->GetNumber());
    }
    return kSeen;
}

TEST_F(GameStateTest, PhaseFactoriesFollowTheModeTable) {
    struct Row {
        int iMode;
        const char* pcPhase1;  // null: no state
        int iResult1;
        const char* pcPhase2;
        const char* pcPhase3;
        int iResult3;
    };
    const Row akRows[] = {
        {0, "AppStateGameInitialize", 0, "AppStateGameRun", "AppStateGameFinalize", 0},
        {1, "AppStateFakeGameInitialize", 0, "AppStateFakeGameRun", "AppStateFakeGameFinalize", 0},
        {2, "NULL State", 1, "NULL State", "NULL State", 0},
        {3, nullptr, 0, "AppStateGameRun", nullptr, 0},
        {7, nullptr, 0, nullptr, nullptr, 0},
    };
    CAppStateGame kRoot;
    for (const Row& kRow : akRows) {
        Data().m_iMenuMode = kRow.iMode;
        Data().m_iGameMode = kRow.iMode;
        const CVeskRCPtr<CAppState> aspPhases[] = {kRoot.CreatePhase1(1), kRoot.CreatePhase2(2), kRoot.CreatePhase3(3)};
        const char* apcNames[] = {kRow.pcPhase1, kRow.pcPhase2, kRow.pcPhase3};
        for (int i = 0; i < 3; ++i) {
            if (!apcNames[i]) {
                EXPECT_FALSE(aspPhases[i].IsValid()) << "mode " << kRow.iMode << " phase " << i + 1;
                continue;
            }
            ASSERT_TRUE(aspPhases[i].IsValid()) << "mode " << kRow.iMode << " phase " << i + 1;
            EXPECT_STREQ(aspPhases[i]->GetName().GetText(), apcNames[i]) << "mode " << kRow.iMode;
            EXPECT_EQ(aspPhases[i]->GetNumber(), i + 1);
        }
        if (kRow.pcPhase1) {
            EXPECT_EQ(aspPhases[0]->GetResult(), kRow.iResult1) << "mode " << kRow.iMode;
        }
        if (kRow.pcPhase3) {
            EXPECT_EQ(aspPhases[2]->GetResult(), kRow.iResult3) << "mode " << kRow.iMode;
        }
    }
    EXPECT_STREQ(kRoot.CreatePhase0(0)->GetName().GetText(), "AppStateGameBoot");
}

TEST_F(GameStateTest, FinalizeTurnsThePostRaceChoiceIntoItsResult) {
    const int aiResults[] = {0, 1, 2, 1, 2, 2, 2, 0, 0};
    for (int iChoice = 0; iChoice < 9; ++iChoice) {
        Data().GetMenuData().m_iPostRaceChoice = iChoice;
        CAppStateGameFinalize kFinalize(3);
        kFinalize.Start();
        EXPECT_EQ(kFinalize.GetResult(), aiResults[iChoice]) << "choice " << iChoice;
    }
    Data().GetMenuData().m_iPostRaceChoice = -1;
    EXPECT_EQ(CAppStateGameFinalize::ResultOfChoice(-1), 0);
}

TEST_F(GameStateTest, BootAddsMissingModesAsOneAndStoresThem) {
    CAppStateGameBoot kBoot(0);
    kBoot.Start();
    const CVeskIniSection* pkBoot = Ini().FindSection("Boot");
    ASSERT_NE(pkBoot, nullptr);
    EXPECT_EQ(pkBoot->GetInt("Menu Mode", -5), 1);
    EXPECT_EQ(pkBoot->GetInt("Game Mode", -5), 1);
    EXPECT_EQ(Data().m_iMenuMode, 1);
    EXPECT_EQ(Data().m_iGameMode, 1);
    kBoot.Stop();
}

TEST_F(GameStateTest, TheLanguageKeySelectsTheLanguageAndOnlyOneSetsMilesPerHour) {
    struct Row {
        int iKey;
        int iLanguage;
        int iMilesPerHour;
    };
    for (const Row& kRow : {Row{7, 1, 0}, Row{1, 1, 1}, Row{3, 3, 0}, Row{-1, 1, 0}}) {
        SetInt("general", "Language", kRow.iKey);
        Data().SetMilesPerHour(0);
        CAppStateGameBoot kBoot(0);
        kBoot.Start();
        kBoot.Update();  // the intro sequence starts with the language step
        EXPECT_EQ(Data().GetLanguage(), kRow.iLanguage) << kRow.iKey;
        EXPECT_EQ(Data().GetMilesPerHour(), kRow.iMilesPerHour) << kRow.iKey;
        kBoot.Stop();
    }
}

int g_iChanges = 0;
CVeskSgRendererSettings g_kChanged;
int g_iCheckCode = 0;
int CheckFake(CVeskSgApplication&, CVeskSgRendererSettings&) { return g_iCheckCode; }
int ChangeFake(CVeskSgApplication&, const CVeskSgRendererSettings& kSettings) {
    ++g_iChanges;
    g_kChanged = kSettings;
    return 0;
}

// Steps the boot until it finishes, counting the intro videos shown.
int BootToEnd(CAppStateGameBoot& kBoot) {
    int iVideos = 0;
    for (int i = 0; i < 60 && !kBoot.IsFinished(); ++i) {
        // The title's countdown runs on the game clock.
        GetApplication()->GetGameTime(false)->m_fCurrentTime += 0.1f;
        kBoot.Update();
        const CAppState* pkDemo = kBoot.GetChildState();
        const CAppState* pkStep = pkDemo ? pkDemo->GetChildState() : nullptr;
        const CAppState* pkVideo = pkStep ? pkStep->GetChildState() : nullptr;
        if (pkVideo && pkVideo->GetName() == "AppStateVideoPlayer" && !pkVideo->IsFinished()) ++iVideos;
    }
    return iVideos;
}

TEST_F(GameStateTest, TheIntroPlaysItsVideosAgainWhenTheSplashTimesOut) {
    CApplicationState::Get().m_pfnCheckRenderer = CheckFake;
    CApplicationState::Get().m_pfnChangeRenderer = ChangeFake;
    g_iChanges = 0;
    g_iCheckCode = 0;
    CAppStateGameBoot kOnce(0);
    kOnce.Start();
    EXPECT_EQ(BootToEnd(kOnce), 3);
    EXPECT_TRUE(kOnce.IsFinished());
    EXPECT_EQ(kOnce.GetResult(), 0);
    // Full screen: the intro switches to setting 5 and back, so does each of its three videos (missing
    // here, each still switches on entering and back on leaving), and the display step applies the
    // saved one.
    EXPECT_EQ(g_iChanges, 9);
    EXPECT_EQ(g_kChanged.m_iResolution, Data().GetGameData().GetOptions().m_iResolutionIndex);

    // A title over the demo data that times out at once: the videos come round again and the boot
    // never ends.
    ASSERT_TRUE(PelvorDemoData::WriteAll(data.Path()));
    SetText(Ini().GetOrAddSection(CWinSplash::kSection), "WaitTime", "0.00");
    SetText(Ini().GetOrAddSection(CWinSplash::kSection), "FadeTime", "0.00");
    CAppStateGameBoot kAgain(0);
    kAgain.Start();
    EXPECT_GE(BootToEnd(kAgain), 6);
    EXPECT_FALSE(kAgain.IsFinished());
    kAgain.Stop();
}

// The memory card's message times come from the user's INI. On a first start with a saved game the
// card shows two messages, an operation for "ActionMessageTime" and a timed one for "MessageTime",
// before the title; neither waits for a key. A time that is no number, negative (read as "for ever")
// or huge keeps the shipped 3 seconds with an "Error.log" line, so that the boot still reaches the
// title.
TEST_F(GameStateTest, MemoryCardTimesOutOfRangeKeepTheShippedTimeAndTheBootReachesTheTitle) {
    CApplicationState::Get().m_pfnCheckRenderer = CheckFake;
    CApplicationState::Get().m_pfnChangeRenderer = ChangeFake;
    g_iCheckCode = 0;
    ASSERT_TRUE(PelvorDemoData::WriteAll(data.Path()));
    SetInt("General", "DisableIntro", 1);
    ASSERT_TRUE(Data().Initialize());
    CVeskMemoryCardPC kCard;
    ASSERT_TRUE(Data().GetGameData().SaveToCard(kCard));
    struct Row {
        const char* pcTime;
        const char* pcLogged;  // null: nothing logged
    };
    const Row akRows[] = {
        {"nan", "[MemoryCardPC] MessageTime=nan is not a number"},
        {"-1", "[MemoryCardPC] MessageTime=-1 is outside 0 to 60 seconds; 3 is used"},
        {"1e30", "[MemoryCardPC] MessageTime=1e30 is outside 0 to 60 seconds; 3 is used"},
        {"0.5", nullptr},
    };
    for (const Row& kRow : akRows) {
        SCOPED_TRACE(kRow.pcTime);
        CVeskIniSection* pkCard = Ini().GetOrAddSection("MemoryCardPC");
        SetText(pkCard, "MessageTime", kRow.pcTime);
        SetText(pkCard, "ActionMessageTime", kRow.pcTime);
        Data().GetMenuData().SetSavingFlag(1);
        TempDir kWork(true);
        VeskLogResetForTests();
        // Each row is a run of its own: its damaged times are told afresh.
        CAppMenusState::ResetForTests();
        CAppStateGameBoot kBoot(0);
        kBoot.Start();
        // Twenty seconds of the game clock, a tenth at a time: the card's two messages take six at
        // most.
        bool bTitle = false;
        for (int i = 0; i < 200 && !bTitle; ++i) {
            GetApplication()->GetGameTime(false)->m_fCurrentTime += 0.1f;
            kBoot.Update();
            const CAppState* pkDemo = kBoot.GetChildState();
            const CAppState* pkStep = pkDemo ? pkDemo->GetChildState() : nullptr;
            bTitle = pkStep && pkStep->GetName() == CWinSplash::kTypeName;
        }
        EXPECT_TRUE(bTitle);
        kBoot.Stop();
        VeskLogShutdown();
        const std::string kLog = ReadWholeFile("Error.log");
        VeskLogResetForTests();
        if (kRow.pcLogged) {
            EXPECT_NE(kLog.find(std::string("Pelvor.ini: ") + kRow.pcLogged), std::string::npos) << kLog;
            EXPECT_NE(kLog.find("[MemoryCardPC] ActionMessageTime="), std::string::npos) << kLog;
        } else {
            EXPECT_EQ(kLog.find("[MemoryCardPC]"), std::string::npos) << kLog;
        }
    }
}

TEST_F(GameStateTest, ARefusingCheckOrTheDeviceDialogLeavesTheRendererAlone) {
    CApplicationState::Get().m_pfnCheckRenderer = CheckFake;
    CApplicationState::Get().m_pfnChangeRenderer = ChangeFake;
    SetInt("General", "DisableIntro", 1);
    g_iChanges = 0;
    g_iCheckCode = RENDERER_BAD_RESOLUTION;
    CAppStateGameBoot kBoot(0);
    kBoot.Start();
    BootToEnd(kBoot);
    EXPECT_TRUE(kBoot.IsFinished());
    EXPECT_EQ(g_iChanges, 0);
}

TEST_F(GameStateTest, GameModeThreeGoesFromLoadingStraightToTheRace) {
    Data().m_iGameMode = 3;
    // The menus end the race at once.
    Data().GetLeagueData().m_iPendingResult = 1;
    DirectedRun kRun;
    kRun.Start();
    EXPECT_EQ(RunChildren(kRun), (std::vector<int>{1, 5, 6, 7}));
    EXPECT_EQ(kRun.phases, (std::vector<std::string>{"Race"}));
}

TEST_F(GameStateTest, TheRaceStepsThroughItsSubStatesByTheTable) {
    struct Row {
        const char* pcName;
        bool bIntroduction;
        bool bDemo;
        // The race is left from the pause menu rather than ended by the menus: its window has no
        // scene here and backs out with result 2 (restart).
        bool bPause;
        std::vector<int> kChildren;
        int iSelects;
        // The run phase ends a demo itself: its finished sub-state waits for ever.
        bool bFinished;
    };
    const Row akRows[] = {
        {"no introduction", false, false, false, {1, 3, 4, 5, 6, 7}, 3, true},
        {"introduction", true, false, false, {1, 2, 3, 4, 5, 6, 7}, 4, true},
        {"demo skips the line-up", false, true, false, {1, 4, 5, 6}, 2, false},
        {"left from the pause menu", false, false, true, {1, 3, 4, 5, 7}, 3, true},
    };
    for (const Row& kRow : akRows) {
        Data().m_iGameMode = 0;
        SetInt("General", "EnableLevelIntroduction", kRow.bIntroduction ? 1 : 0);
        Data().GetRunSettings()->m_byDemoRun = kRow.bDemo ? 1 : 0;
        Data().GetLeagueData().m_iPendingResult = kRow.bPause ? 0 : 1;
        RecordingSndEngine kSound;
        DirectedRun kRun;
        kRun.pauseAtStart = kRow.bPause;
        kRun.Start();
        EXPECT_EQ(RunChildren(kRun), kRow.kChildren) << kRow.pcName;
        EXPECT_EQ(kRun.IsFinished(), kRow.bFinished) << kRow.pcName;
        EXPECT_EQ(static_cast<int>(kRun.phases.size()), kRow.iSelects) << kRow.pcName;
        EXPECT_EQ(kRun.phases.back(), "Race") << kRow.pcName;
        // A demo leaves the music's volume alone: the music starts fading in from 0 as it starts,
        // and nothing moves the fade group after that.
        const bool bFaded = std::any_of(kSound.m_kLog.begin(), kSound.m_kLog.end(), [](const std::string& kLine) {
            return kLine.rfind("SetGroupVolume MUSIC_FADE", 0) == 0 && kLine != "SetGroupVolume MUSIC_FADE 0";
        });
        EXPECT_EQ(bFaded, !kRow.bDemo) << kRow.pcName;
        kRun.Stop();
    }
}

TEST_F(GameStateTest, ASecondRaceOfOneRunReusesItsRaceAndFinishedSubStates) {
    Data().m_iGameMode = 3;
    Data().GetLeagueData().m_iPendingResult = 1;
    DirectedRun kRun;
    kRun.Start();
    RunChildren(kRun);
    const CAppState* pkRace = kRun.GetRaceSubState();
    const CAppState* pkFinished = kRun.GetFinishedSubState();
    ASSERT_NE(pkRace, nullptr);
    kRun.GoToSubState(CAppStateGameRun::SUB_RACE);
    EXPECT_EQ(kRun.GetChildState(), pkRace);
    kRun.GoToSubState(CAppStateGameRun::SUB_FINISHED);
    EXPECT_EQ(kRun.GetChildState(), pkFinished);
    EXPECT_EQ(kRun.GetRaceSubState()->GetEnterCount(), 2);
}

// The text menu shown under the root, or null.
CSimpleMenuBase* ShownTextMenu(CAppStateGame& kRoot) {
    for (CAppState* pkState = &kRoot; pkState; pkState = pkState->GetChildState()) {
        auto* pkMenu = dynamic_cast<CSimpleMenuBase*>(pkState);
        if (pkMenu && !pkMenu->IsFinished() && pkMenu->GetMenuDef()) return pkMenu;
    }
    return nullptr;
}

// Runs the root for up to 80 updates and gives the phase numbers in the order they were entered;
// with bChoose, "Run Game" is chosen in every text menu shown.
std::vector<int> RootPhases(CAppStateGame& kRoot, bool bChoose = false) {
    std::vector<int> kPhases;
    for (int i = 0; i < 80 && !kRoot.IsFinished(); ++i) {
        const CAppState* pkChild = kRoot.GetChildState();
        if (pkChild && (kPhases.empty() || kPhases.back() != pkChild->GetNumber())) kPhases.push_back(pkChild->GetNumber());
        if (CSimpleMenuBase* pkMenu = bChoose ? ShownTextMenu(kRoot) : nullptr)
            pkMenu->Accept(pkMenu->GetMenuDef()->FindItem("Run Game"));
        kRoot.Update();
    }
    return kPhases;
}

TEST_F(GameStateTest, MenuModeTwoStartsTheRunAndEndsTheGameAfterIt) {
    SetInt("Boot", "Menu Mode", 2);
    SetInt("Boot", "Game Mode", 2);
    SetInt("General", "DisableIntro", 1);
    CAppStateGame kRoot;
    kRoot.Start();
    EXPECT_EQ(RootPhases(kRoot), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(kRoot.IsFinished());
}

TEST_F(GameStateTest, TheTextTestFlowGoesThroughItsMenusRunAndFinalizeToTheEnd) {
    CAppStateGame kRoot;
    kRoot.Start();
    // Nothing chosen, the first text menu waits.
    std::vector<int> kPhases = RootPhases(kRoot);
    EXPECT_FALSE(kRoot.IsFinished());
    ASSERT_NE(ShownTextMenu(kRoot), nullptr);
    EXPECT_TRUE(dynamic_cast<CAppStateFakeMenu*>(ShownTextMenu(kRoot)));
    for (int iPhase : RootPhases(kRoot, true))
        if (iPhase != kPhases.back()) kPhases.push_back(iPhase);
    EXPECT_EQ(kPhases, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(kRoot.IsFinished());
    EXPECT_NE(Ini().FindSection("Fake Menu"), nullptr);
    EXPECT_NE(Ini().FindSection("Fake Menu Options"), nullptr);
}

TEST_F(GameStateTest, AModeWithoutAStateEndsTheGameWithALogLine) {
    SetInt("Boot", "Menu Mode", 3);
    SetInt("General", "DisableIntro", 1);
    CAppStateGame kRoot;
    kRoot.Start();
    EXPECT_EQ(RootPhases(kRoot), (std::vector<int>{0}));
    EXPECT_TRUE(kRoot.IsFinished());
    std::ifstream kLog("Error.log");
    std::stringstream kText;
    kText << kLog.rdbuf();
    EXPECT_NE(kText.str().find("no state for menu mode 3 and game mode 1"), std::string::npos) << kText.str();
}

TEST_F(GameStateTest, TheFakeMenuFillsTheRunSettingsPerPlayMode) {
    struct Row {
        const char* pcMode;
        int iRacers;
        int iPlayMode;
        int iPlayerMode;
        std::vector<int> kIds;
        std::vector<int> kRoles;
        std::vector<int> kFlags;
        float fTargetTime;
    };
    const Row akRows[] = {
        {"Race", 1, 0, 0, {1}, {0}, {1}, 90.0f},
        {"Race", 2, 0, 0, {1, 3}, {0, 0}, {1, 1}, 90.0f},
        {"Duel", 1, 2, 1, {1, 2}, {0, 0}, {1, 4}, 0.0f},
        {"Duel", 2, 2, 1, {1, 2}, {0, 0}, {1, 4}, 0.0f},
        {"VersusCop", 1, 3, 0, {1, 9}, {4, 3}, {1, 4}, 90.0f},
        {"VersusCop", 2, 3, 1, {1, 2}, {4, 3}, {1, 4}, 90.0f},
    };
    for (const Row& kRow : akRows) {
        CVeskIniSection* pkSection = Ini().GetOrAddSection("Fake Menu");
        SetText(pkSection, "Play Mode", kRow.pcMode);
        SetText(pkSection, "Set Racer Count", std::to_string(kRow.iRacers));
        SetText(pkSection, "Set Lap Count", "4");
        SetText(pkSection, "TimeOfDay", "Night");
        Data().GetRunSettings()->m_fTargetTime = 0.0f;
        CVeskRCPtr<CAppStateFakeMenu> spMenu = new CAppStateFakeMenu(0);
        spMenu->Start();
        ASSERT_TRUE(spMenu->Accept(spMenu->FindItem("Run Game")));
        EXPECT_EQ(spMenu->GetResult(), 1);
        const CGameRunSettings& kSettings = *Data().GetRunSettings();
        const std::string kName = std::string(kRow.pcMode) + " " + std::to_string(kRow.iRacers);
        EXPECT_EQ(kSettings.m_iPlayMode, kRow.iPlayMode) << kName;
        EXPECT_EQ(kSettings.m_iPlayerMode, kRow.iPlayerMode) << kName;
        EXPECT_EQ(kSettings.m_iLapCount, 4) << kName;
        EXPECT_EQ(kSettings.m_iTimeOfDay, 3) << kName;
        EXPECT_FLOAT_EQ(kSettings.m_fTargetTime, kRow.fTargetTime) << kName;
        ASSERT_EQ(kSettings.GetPlayerCount(), static_cast<int>(kRow.kIds.size())) << kName;
        for (int i = 0; i < kSettings.GetPlayerCount(); ++i) {
            const CPlayerInfo& kPlayer = *kSettings.GetPlayers()[i];
            EXPECT_EQ(kPlayer.m_iPlayerId, kRow.kIds[i]) << kName << " car " << i;
            EXPECT_EQ(kPlayer.m_iRole, kRow.kRoles[i]) << kName << " car " << i;
            EXPECT_EQ(kPlayer.m_iPlayerFlag, kRow.kFlags[i]) << kName << " car " << i;
            EXPECT_EQ(kPlayer.m_iPlayerSlot, i) << kName;
            if (kRow.iPlayMode == 3 && i == 1) {
                EXPECT_EQ(kPlayer.m_iCarId, CAppStateFakeMenu::kPoliceCarId) << kName;
            }
        }
        spMenu->Stop();
    }
}

}  // namespace

namespace {

// The game's keyboard over a scripted DirectInput source, with the boot's two safe-display keys
// held when asked.
class SafeDisplayKeys {
public:
    SafeDisplayKeys(CGame& kGame, bool bHeld) : m_kGame(kGame) {
        DInputSetSource(&m_kSource);
        m_kGame.GetInputManager()->Initialize(nullptr, reinterpret_cast<HWND>(0x20));
        for (int iKey : {CAppStateMenuBootDemo::kSafeDisplayKey1, CAppStateMenuBootDemo::kSafeDisplayKey2}) {
            m_kSource.SetKey(CVeskKeyboardDevice::GetScanCode(iKey), bHeld);
        }
        m_kGame.GetInputManager()->Update(0.01f);
    }
    ~SafeDisplayKeys() {
        m_kGame.GetInputManager()->Reset();
        DInputSetSource(nullptr);
    }

private:
    CGame& m_kGame;
    DInputScriptedSource m_kSource;
};

}  // namespace

TEST_F(GameStateTest, BothSafeDisplayKeysHeldStoreTheSafeModeAndChangeTheRendererToIt) {
    CApplicationState::Get().m_pfnCheckRenderer = CheckFake;
    CApplicationState::Get().m_pfnChangeRenderer = ChangeFake;
    SetInt("General", "DisableIntro", 1);
    CAppGameDataOptions& kOptions = Data().GetGameData().GetOptions();
    kOptions.m_iResolutionIndex = 7;
    kOptions.m_iColorDepth = 1;
    g_iChanges = 0;
    g_iCheckCode = 0;
    {
        SafeDisplayKeys kKeys(*game, true);
        CAppStateGameBoot kBoot(0);
        kBoot.Start();
        BootToEnd(kBoot);
        EXPECT_TRUE(kBoot.IsFinished());
    }
    EXPECT_EQ(kOptions.m_iResolutionIndex, 5);
    EXPECT_EQ(kOptions.m_iColorDepth, 0);
    ASSERT_EQ(g_iChanges, 1);
    EXPECT_EQ(g_kChanged.m_iResolution, 5);
    EXPECT_EQ(g_kChanged.m_iDepth, 0);
    EXPECT_TRUE(g_kChanged.m_bFullScreen);
}

TEST_F(GameStateTest, WithTheDeviceDialogTheHeldKeysStoreTheSafeModeButTheRendererStaysAlone) {
    SetInt("RenderOptionsPC", "ShowDialog", 1);
    SetInt("General", "DisableIntro", 1);
    ASSERT_TRUE(game->GetApplicationIni()->Save());
    // The application reads the switch when it is made.
    delete game;
    game = new CGame;
    ASSERT_TRUE(game->IsShowDialog());
    CApplicationState::Get().m_pfnCheckRenderer = CheckFake;
    CApplicationState::Get().m_pfnChangeRenderer = ChangeFake;
    g_iChanges = 0;
    g_iCheckCode = 0;
    {
        SafeDisplayKeys kKeys(*game, true);
        CAppStateGameBoot kBoot(0);
        kBoot.Start();
        BootToEnd(kBoot);
        EXPECT_TRUE(kBoot.IsFinished());
    }
    EXPECT_EQ(Data().GetGameData().GetOptions().m_iResolutionIndex, 5);
    EXPECT_EQ(g_iChanges, 0);
}
