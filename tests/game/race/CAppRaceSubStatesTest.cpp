// The race's sub-states over a spy controller: the load steps and the progress bar, the loading
// screen and its labels (and, over the demo data, what it draws from the first frame of loading),
// waiting for skip, the pause menu's outcomes and the recorded results.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskLanguage.h"
#include "game/app/CAppSkipActionHandler.h"
#include "game/app/CGame.h"
#include "game/app/PelvorGameStartup.h"
#include "game/cameras/CVeskGameObjectCinematicDirector.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/race/CAppGameCtrl1PlayerRace.h"
#include "game/race/CAppRaceResultsState.h"
#include "game/race/CAppStateWaitForSkip.h"
#include "game/race/CAppSubStateGameFinished.h"
#include "game/race/CAppSubStateGameLoad.h"
#include "game/race/CAppSubStateGamePlay.h"
#include "menu/controls/CVeskMenuControlSlider.h"
#include "menus/CAppStateMenuPause.h"
#include "menus/windows/options/CWinPause.h"
#include "shell/CVeskSgApplication.h"
#include "shell/SgAppRunHook.h"
#include "tests/shell/VeskAppTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/tools/DemoRaceFixture.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoDatabase.h"
#include "tools/demodata/PelvorDemoTracks.h"
#include "tools/menudata/PelvorMenuScene.h"
#include "tools/menudata/PelvorMenuTexts.h"
#include "tools/menudata/PelvorMenuWindows.h"

namespace {

// Records the loading calls in order; makes no level.
class SpyController : public CGameControllerBase {
public:
    void LoadSound() override { calls.push_back("LoadSound"); }
    void LoadTrackSettings() override { calls.push_back("LoadTrackSettings"); }
    void Preload() override { calls.push_back("Preload"); }
    void CreatePlayers() override { calls.push_back("CreatePlayers"); }
    void CreateVisibility() override { calls.push_back("CreateVisibility"); }
    void FinishLoading() override { calls.push_back("FinishLoading"); }
    void UpdateRaceRules() override { ++rules; }
    void Update() override { ++updates; }
    std::vector<std::string> calls;
    int rules = 0;
    int updates = 0;
};

// Object creation that takes a given number of frames.
class SlowCreation : public CAppState {
public:
    explicit SlowCreation(int iFrames) : CAppState("SlowCreation", 5), m_iFrames(iFrames) {}
    void Update() override {
        if (--m_iFrames <= 0) SetFinished(true);
    }

private:
    int m_iFrames;
};

class TimedLoad : public CAppSubStateGameLoad {
public:
    TimedLoad(CGameControllerBase* pkController, int iFrames) : CAppSubStateGameLoad(pkController), m_iFrames(iFrames) {}

protected:
    CAppState* CreateObjectsState() override { return new SlowCreation(m_iFrames); }

private:
    int m_iFrames;
};

class RaceSubStatesTest : public CVeskSgApplicationTest {
protected:
    void SetUp() override {
        CVeskSgApplicationTest::SetUp();
        game = new CGame;
    }
    void TearDown() override {
        spController = nullptr;
        CVeskLanguage::DestroyInstance();
        delete game;
        CVeskSgApplicationTest::TearDown();
    }
    CAppDataManager& Data() { return game->GetDataManager(); }
    void WriteLoadingScene() {
        // The data path is relative to the data folder.
        const std::string kPath = data / CVeskSgApplication::DataPath("Menu", CLoadingScreen::kSceneFile).GetText();
        std::filesystem::create_directories(std::filesystem::path(kPath).parent_path());
        const std::string kBytes = PelvorMenuData::MenuSceneBytes(PelvorMenuData::LoadScreenSceneDesc());
        ASSERT_FALSE(kBytes.empty());
        ASSERT_TRUE(WriteWholeFile(kPath, kBytes));
    }
    static void LoadTexts(const char* pcText) {
        const CVeskRCPtr<CVeskIniFile> spTexts = new CVeskIniFakeFile("Langstrings.INI", pcText);
        CVeskLanguage::GetInstance()->Load(spTexts.Get());
    }
    // The loading scene and the demo set's English texts, as the game shows them.
    void LoadKitsEnglishLoadingScreen() {
        WriteLoadingScene();
        const std::string kEnglish = PelvorMenuData::LanguageFileText(
            PelvorMenuData::LanguageTextTables(), PelvorMenuData::MenuTextFile::LANGSTRINGS, PelvorMenuData::kMenuLanguages[1]);
        LoadTexts(kEnglish.c_str());
    }

    CGame* game = nullptr;
    CVeskRCPtr<SpyController> spController = new SpyController;
};

TEST_F(RaceSubStatesTest, LoadingTakesOneStepAFrameAndHoldsTheBarBelow95WhileObjectsAreMade) {
    TimedLoad kLoad(spController.Get(), 150);
    kLoad.Start();
    std::vector<int> kSteps;
    int iMostDuringCreation = 0;
    int iFrames = 0;
    for (; iFrames < 400 && !kLoad.IsFinished(); ++iFrames) {
        const int iStep = kLoad.GetChildState()->GetNumber();
        if (kSteps.empty() || kSteps.back() != iStep) kSteps.push_back(iStep);
        kLoad.Update();
        if (kLoad.GetChildState() && kLoad.GetChildState()->GetNumber() == 5)
            iMostDuringCreation = std::max(iMostDuringCreation, kLoad.GetLoadingScreen().GetCurrent());
    }
    EXPECT_TRUE(kLoad.IsFinished());
    EXPECT_EQ(kSteps, (std::vector<int>{1, 2, 3, 4, 5, 6, 8, 9, 10}));
    EXPECT_EQ(spController->calls, (std::vector<std::string>{"LoadSound", "LoadTrackSettings", "Preload", "CreatePlayers",
                                                             "CreateVisibility", "FinishLoading"}));
    EXPECT_EQ(iMostDuringCreation, 95);
    // After creation: 95, then one per step up to 98; nothing ever passes the total.
    EXPECT_EQ(kLoad.GetLoadingScreen().GetCurrent(), 98);
    // No scene in the data folder: the race loads without a screen.
    EXPECT_FALSE(kLoad.GetLoadingScreen().HasLevel());
    kLoad.Stop();
}

TEST_F(RaceSubStatesTest, TheLoadingWindowBindsItsFieldsAndItsSliderRoundsTheProgress) {
    WriteLoadingScene();
    CLoadingScreen kScreen;
    kScreen.Start(3);
    ASSERT_TRUE(kScreen.HasLevel());
    CLoadingScreenWindow* pkWindow = kScreen.GetWindow();
    ASSERT_NE(pkWindow, nullptr);
    ASSERT_EQ(pkWindow->GetFieldCount(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_NE(pkWindow->GetField(i), nullptr) << CLoadingScreenWindow::kFieldNames[i];
    ASSERT_NE(pkWindow->GetSlider(), nullptr);
    EXPECT_EQ(pkWindow->GetSlider()->GetMaximum(), 100);
    // 1/3 of 100 rounds to 33, 2/3 to 67; Advance never passes the total.
    const int aiExpected[] = {33, 67, 100, 100};
    for (int iExpected : aiExpected) {
        kScreen.Advance();
        kScreen.Update();
        EXPECT_EQ(pkWindow->GetSlider()->GetValue(), iExpected);
    }
    kScreen.Release();
    EXPECT_FALSE(kScreen.HasLevel());
}

TEST_F(RaceSubStatesTest, TheLoadingWindowsLabelsFollowTheRunAndTheLeague) {
    WriteLoadingScene();
    LoadTexts("[TEXT]\r\n2025=Race\r\n2026=Time trial\r\n2027=Knockout\r\n2037=Pursuit\r\n2028=Laps\r\n2032=Chase\r\n"
              "3046=%s cup %d\r\n3047=Race %d of %d\r\n3074=At %s\r\n3060=Skill\r\n3015=Easy\r\n3018=Hard\r\n"
              "3061=Goal\r\n3063=Win\r\n3065=Third\r\n3062=Target\r\n3075=Limit\r\n2802=Ring\r\n");
    // The track names come from the database through the game's own hook; the league's tracks lie
    // past the demo table, and an Id the table lacks names its first track.
    ASSERT_TRUE(PelvorDemoData::WriteDatabaseTables(data.Path()));
    Data().GetDatabase().Load();
    CAppRaceResultsState::Get().m_pfnChampionshipName = [] { return VeskString("Gold"); };
    CAppRaceResultsState::Get().m_pfnChampionshipNumber = [] { return 2; };
    struct Row {
        const char* pcName;
        bool bDemo;
        int iRunMode;
        int iPlayMode;
        int iDifficulty;
        int iTarget;
        const char* pcChampionship;
        const char* pcRace;
        const char* pcTrack;
        const char* pcInfo;
    };
    const Row akRows[] = {
        {"single race", false, 0, 0, 0, 1, "Race", "Laps 3", "Ring", ""},
        {"single time trial", false, 0, 1, 0, 1, "Time trial", "Laps 3", "Ring", "Target 01:30:00"},
        {"single knockout", false, 0, 2, 0, 1, "Knockout", "Laps 3", "Ring", ""},
        {"single pursuit", false, 0, 3, 0, 1, "Pursuit", "Chase", "Ring", "Limit 01:30:00"},
        // The target rank is the selected league's, whatever race was finished last.
        {"championship, easy", false, 1, 0, 1, 1, "Gold cup 2", "Race 2 of 2", "At Ring", "Skill EasyGoal Win"},
        {"championship, third", false, 1, 0, 1, 3, "Gold cup 2", "Race 2 of 2", "At Ring", "Skill EasyGoal Third"},
        {"championship, no difficulty", false, 1, 0, 5, 1, "Gold cup 2", "Race 2 of 2", "At Ring", "Skill  --Goal Win"},
        {"championship, no target", false, 1, 0, 1, 0, "Gold cup 2", "Race 2 of 2", "At Ring", "Skill EasyGoal "},
    };
    for (const Row& kRow : akRows) {
        CGameRunSettings& kRun = *Data().GetRunSettings();
        kRun.m_byDemoRun = kRow.bDemo ? 1 : 0;
        kRun.SetTrack(1);
        kRun.m_iLapCount = 3;
        CAppLeagueData& kLeague = Data().GetLeagueData();
        kLeague.Unload();
        kLeague.m_iRunMode = kRow.iRunMode;
        kLeague.m_iPlayMode = kRow.iPlayMode;
        kLeague.m_fTargetTime = 90.0f;
        kLeague.m_iLastFinishedRace = 3;
        CAppMenuData& kMenu = Data().GetMenuData();
        kMenu.m_iChampionship = 1;
        kMenu.m_akChampionships[1].m_iLeague = 2;
        kMenu.m_akChampionships[1].m_akLeagues[2].m_byTarget = static_cast<uint8_t>(kRow.iTarget);
        kLeague.m_iCurrentRace = 1;
        for (int i = 0; i < 2; ++i) {
            auto* pkRace = new CAppLeagueTrackData;
            pkRace->m_iTrackId = PelvorDemoData::kTrackRecordCount + 1 + i;
            kLeague.AddRace(pkRace);
        }
        auto* pkRacer = new CAppLeagueRacerData;
        pkRacer->SetSkill(kRow.iDifficulty);
        kLeague.AddRacer(pkRacer);
        CLoadingScreen kScreen;
        kScreen.Start(100);
        CLoadingScreenWindow* pkWindow = kScreen.GetWindow();
        ASSERT_NE(pkWindow, nullptr) << kRow.pcName;
        auto Text = [&](CLoadingScreenWindow::Field eField) {
            return std::string(pkWindow->GetLabel(eField)->GetText().GetText());
        };
        EXPECT_EQ(Text(CLoadingScreenWindow::LBL_CHAMPIONSHIP), kRow.pcChampionship) << kRow.pcName;
        EXPECT_EQ(Text(CLoadingScreenWindow::LBL_RACE), kRow.pcRace) << kRow.pcName;
        EXPECT_EQ(Text(CLoadingScreenWindow::LBL_TRACK), kRow.pcTrack) << kRow.pcName;
        EXPECT_EQ(Text(CLoadingScreenWindow::LBL_INFO), kRow.pcInfo) << kRow.pcName;
        kScreen.Release();
        kLeague.Unload();
    }
    // A demo run hides every label but "LOADING".
    Data().GetRunSettings()->m_byDemoRun = 1;
    CLoadingScreen kDemo;
    kDemo.Start(100);
    ASSERT_NE(kDemo.GetWindow(), nullptr);
    for (int i = 0; i < CLoadingScreenWindow::SLD_PROGRESS; ++i) {
        EXPECT_EQ(kDemo.GetWindow()->GetField(i)->IsVisible(), i == CLoadingScreenWindow::LBL_LOADING)
            << CLoadingScreenWindow::kFieldNames[i];
    }
}

// In the demo set's own words the opponents of a league race are named by their difficulty: the
// finish window's places have texts of their own and do not reword it.
TEST_F(RaceSubStatesTest, ALeagueRacesLoadingScreenNamesItsOpponentsDifficultyInTheKitsWords) {
    LoadKitsEnglishLoadingScreen();
    CAppLeagueData& kLeague = Data().GetLeagueData();
    const char* const apcDifficulties[] = {"EASY", "MEDIUM", "HARD", "EXPERT"};
    for (int iSkill = 1; iSkill <= 4; ++iSkill) {
        SCOPED_TRACE(iSkill);
        kLeague.Unload();
        kLeague.m_iRunMode = 1;
        kLeague.m_iPlayMode = 0;
        auto* pkRacer = new CAppLeagueRacerData;
        pkRacer->SetSkill(iSkill);
        kLeague.AddRacer(pkRacer);
        CLoadingScreen kScreen;
        kScreen.Start(100);
        ASSERT_NE(kScreen.GetWindow(), nullptr);
        const std::string kInfo = kScreen.GetWindow()->GetLabel(CLoadingScreenWindow::LBL_INFO)->GetText().GetText();
        EXPECT_EQ(kInfo.rfind(std::string("VS ") + apcDifficulties[iSkill - 1] + ", GOAL", 0), 0u) << kInfo;
        kScreen.Release();
    }
    kLeague.Unload();
    kLeague.m_iRunMode = 0;
}

// A chase's loading screen, quick or in a league, names the chase and the player's time limit in
// words true for a cop and a fugitive alike.
TEST_F(RaceSubStatesTest, AChasesLoadingScreenNamesTheChaseAndItsTimeLimitInTheKitsWords) {
    LoadKitsEnglishLoadingScreen();
    CAppLeagueData& kLeague = Data().GetLeagueData();
    for (int iRunMode : {0, 1}) {
        SCOPED_TRACE(iRunMode);
        kLeague.Unload();
        kLeague.m_iRunMode = iRunMode;
        kLeague.m_iPlayMode = 3;
        kLeague.m_fTargetTime = 120.0f;
        CLoadingScreen kScreen;
        kScreen.Start(100);
        ASSERT_NE(kScreen.GetWindow(), nullptr);
        EXPECT_STREQ(kScreen.GetWindow()->GetLabel(CLoadingScreenWindow::LBL_RACE)->GetText().GetText(), "COP CHASE");
        EXPECT_STREQ(kScreen.GetWindow()->GetLabel(CLoadingScreenWindow::LBL_INFO)->GetText().GetText(),
                     "TIME LIMIT: 02:00:00");
        kScreen.Release();
    }
    kLeague.Unload();
    kLeague.m_iRunMode = 0;
    kLeague.m_iPlayMode = 0;
}

// Nothing but the game's start-up names the championship: the one and the league chosen in the menus.
TEST_F(RaceSubStatesTest, ALeagueRunsLoadingWindowNamesTheMenusChampionshipAndLeague) {
    WriteLoadingScene();
    LoadTexts("[TEXT]\r\n3046=%s cup %d\r\n990015=Silver\r\n990016=Bronze\r\n");
    CAppRaceResultsState::ResetForTests();
    PelvorGameStartup();
    CAppLeagueData& kLeague = Data().GetLeagueData();
    kLeague.Unload();
    kLeague.m_iRunMode = 1;
    CAppMenuData& kMenu = Data().GetMenuData();
    struct Row {
        int32_t iChampionship;
        int32_t iLeague;
        const char* pcLine;
    };
    for (const Row& kRow : {Row{2, 0, "Silver cup 1"}, Row{3, 3, "Bronze cup 4"}, Row{5, 1, " cup 1"}}) {
        kMenu.m_iChampionship = kRow.iChampionship;
        if (kRow.iChampionship < CAppMenuData::kChampionshipCount) kMenu.m_akChampionships[kRow.iChampionship].m_iLeague = kRow.iLeague;
        CLoadingScreen kScreen;
        kScreen.Start(100);
        ASSERT_NE(kScreen.GetWindow(), nullptr);
        EXPECT_STREQ(kScreen.GetWindow()->GetLabel(CLoadingScreenWindow::LBL_CHAMPIONSHIP)->GetText().GetText(), kRow.pcLine);
        kScreen.Release();
    }
    kMenu.m_iChampionship = 0;
    kLeague.m_iRunMode = 0;
}

// Built by the window builder, the loading window lays its labels out in the fonts of [Fonts].
TEST_F(RaceSubStatesTest, TheLoadingWindowShowsItsLabelsGlyphs) {
    WriteLoadingScene();
    ASSERT_TRUE(PelvorDemoData::WriteFontIni(data.Path()));
    ASSERT_TRUE(PelvorDemoData::WriteFontImage(data.Path()));
    game->GetApplicationIni()->GetOrAddSection("Fonts")->AddEntry("0", "deffont.ini");
    LoadTexts("[TEXT]\r\n2023=LOADING\r\n");
    CLoadingScreen kScreen;
    kScreen.Start(3);
    ASSERT_NE(kScreen.GetWindow(), nullptr);
    CVeskMenuControlLabel* pkLoading = kScreen.GetWindow()->GetLabel(CLoadingScreenWindow::LBL_LOADING);
    ASSERT_NE(pkLoading, nullptr);
    const CVeskMenuTextGenerator& kGenerator = pkLoading->GetGenerator();
    EXPECT_STREQ(kGenerator.GetShownText().GetText(), "LOADING");
    ASSERT_NE(kGenerator.GetGeometry(), nullptr);
    EXPECT_EQ(kGenerator.GetGeometry()->GetModelData()->GetVertexCount(), 4 * 7);
    EXPECT_TRUE(pkLoading->IsVisible());
    kScreen.Release();
}

// The race loading of the demo data drawn offscreen as the program draws its frames: the run phase
// enters the load sub-state in its update and the frame is drawn before the load's first update;
// every later frame updates it and draws it.
class RaceLoadingShotTest : public DemoRaceDataTest {
protected:
    // The program's fixed step of 0.05 s a frame; the clock stands still within a frame.
    static constexpr uint64_t kStepNanoseconds = 50000000;
    // The demo race's loading, started as the run phase starts it, on the fixed-step clock.
    std::unique_ptr<CAppSubStateGameLoad> StartLoading() {
        StartShots();
        Win32SetClockSource(&m_kClock);
        StartDemoRace();
        m_spRace = new CAppGameCtrl1PlayerRace;
        auto pkLoad = std::make_unique<CAppSubStateGameLoad>(m_spRace.Get());
        pkLoad->Start();
        return pkLoad;
    }
    // The next frame of the load; false once it has finished.
    bool NextLoadingFrame(CAppSubStateGameLoad& kLoad) {
        m_kClock.Advance(kStepNanoseconds);
        game->GetGameTime(true);
        kLoad.Update();
        return !kLoad.IsFinished();
    }
    // The screen cleared to black, then the state's two passes.
    void DrawFrame(CAppState& kState) {
        m_spShotRenderer->SetBackgroundColor(SgColor(0.0f, 0.0f, 0.0f));
        ASSERT_TRUE(m_spShotRenderer->ClearBuffer(nullptr, SgRenderer::CLEAR_BACKBUFFER | SgRenderer::CLEAR_ZBUFFER));
        kState.Render(0);
        kState.Render(1);
    }
    // Pixels that are not black in the rows from iTop to iBottom (excluded).
    int LitPixels(int iTop, int iBottom) {
        std::vector<uint32_t> kPixels;
        if (!ReadBackBuffer(m_spShotRenderer, kShotWidth, kShotHeight, kPixels)) return -1;
        int iLit = 0;
        for (int y = iTop; y < iBottom; ++y) {
            for (int x = 0; x < kShotWidth; ++x) iLit += kPixels[static_cast<size_t>(y * kShotWidth + x)] != 0 ? 1 : 0;
        }
        return iLit;
    }
    // The mean column of the pixels in the rows from iTop to iBottom (excluded) that have the
    // thumb's yellow, not the bar's blue; -1 when there are none.
    float YellowColumn(int iTop, int iBottom) {
        std::vector<uint32_t> kPixels;
        if (!ReadBackBuffer(m_spShotRenderer, kShotWidth, kShotHeight, kPixels)) return -1.0f;
        int iCount = 0;
        int iSum = 0;
        for (int y = iTop; y < iBottom; ++y) {
            for (int x = 0; x < kShotWidth; ++x) {
                const uint32_t uiPixel = kPixels[static_cast<size_t>(y * kShotWidth + x)];
                if ((uiPixel >> 16) > 0xA0 && (uiPixel & 0xFF) < 0x80) {
                    ++iCount;
                    iSum += x;
                }
            }
        }
        return iCount > 0 ? static_cast<float>(iSum) / static_cast<float>(iCount) : -1.0f;
    }

    // Until the offscreen device puts its own back.
    SgAppRunHook::FixedStepClock m_kClock;
};

TEST_F(RaceLoadingShotTest, TheLoadingScreenShowsItsTextAndBarFromTheFirstFrameToTheLast) {
    const std::unique_ptr<CAppSubStateGameLoad> pkLoad = StartLoading();
    CAppSubStateGameLoad& kLoad = *pkLoad;
    ASSERT_TRUE(kLoad.GetLoadingScreen().HasLevel());
    CLoadingScreenWindow* pkWindow = kLoad.GetLoadingScreen().GetWindow();
    ASSERT_NE(pkWindow, nullptr);
    EXPECT_TRUE(pkWindow->IsVisible());
    // The menu plane is 80 x 60 units on the 160 x 120 shot, two pixels a unit, its middle on row
    // 60: the rows of the texts 4 units high and of the bar 3 units high.
    const struct {
        const char* pcWhat;
        int iTop;
        int iBottom;
    } kBands[] = {{"LblChampionship", 24, 32}, {"LblTrack", 44, 52}, {"LblLoading", 68, 76}, {"SldProgress", 85, 91}};
    int iFrames = 0;
    for (; iFrames < 200 && !kLoad.IsFinished(); ++iFrames) {
        if (iFrames > 0 && !NextLoadingFrame(kLoad)) break;
        DrawFrame(kLoad);
        for (const auto& kBand : kBands)
            EXPECT_GT(LitPixels(kBand.iTop, kBand.iBottom), 40) << kBand.pcWhat << ", frame " << iFrames;
    }
    EXPECT_TRUE(kLoad.IsFinished());
    EXPECT_GT(iFrames, 5);
    kLoad.Stop();
}

// The bar runs over columns 20 to 140 of the shot. As the load advances, the slider's position
// follows it and its thumb stands at position / (Count - 1) of the bar; after each step the
// slider's thumb scroll is played until it rests.
TEST_F(RaceLoadingShotTest, TheLoadingBarsThumbMovesRightAsTheLoadAdvances) {
    const std::unique_ptr<CAppSubStateGameLoad> pkLoad = StartLoading();
    CAppSubStateGameLoad& kLoad = *pkLoad;
    CLoadingScreenWindow* pkWindow = kLoad.GetLoadingScreen().GetWindow();
    ASSERT_NE(pkWindow, nullptr);
    CVeskMenuControlSlider* pkSlider = pkWindow->GetSlider();
    ASSERT_NE(pkSlider, nullptr);
    const int iLast = pkSlider->GetMaximum() - 1;
    ASSERT_GT(iLast, 0);
    CVeskGameFrameInfo kInfo;
    kInfo.m_fFrameStep = 0.05f;
    float fColumn = -1.0f;
    int iPosition = 0;
    int iFrames = 0;
    for (; iFrames < 200; ++iFrames) {
        if (iFrames > 0 && !NextLoadingFrame(kLoad)) break;
        const int iPrevious = iPosition;
        iPosition = std::min(pkSlider->GetValue(), iLast);
        for (int i = 0; i < 100; ++i) pkSlider->UpdateScroll(kInfo);
        DrawFrame(kLoad);
        const float fPrevious = fColumn;
        fColumn = YellowColumn(85, 91);
        EXPECT_NEAR(fColumn, 20.0f + 120.0f * static_cast<float>(iPosition) / static_cast<float>(iLast), 1.5f)
            << "position " << iPosition << ", frame " << iFrames;
        if (iPosition > iPrevious) {
            EXPECT_GT(fColumn, fPrevious) << "position " << iPosition << ", frame " << iFrames;
        }
    }
    EXPECT_GT(iFrames, 5);
    EXPECT_GT(iPosition, iLast / 2);
    kLoad.Stop();
}

// Left to the loading screen's own updates, the knob follows the progress (each move takes its
// scroll time, so it trails behind): by the last frame it stands past the bar's middle.
TEST_F(RaceLoadingShotTest, TheLoadingScreensOwnUpdatesSlideTheKnob) {
    const std::unique_ptr<CAppSubStateGameLoad> pkLoad = StartLoading();
    CAppSubStateGameLoad& kLoad = *pkLoad;
    ASSERT_NE(kLoad.GetLoadingScreen().GetWindow(), nullptr);
    float fLastColumn = -1.0f;
    for (int iFrames = 1; iFrames < 200; ++iFrames) {
        if (!NextLoadingFrame(kLoad)) break;
        DrawFrame(kLoad);
        fLastColumn = YellowColumn(85, 91);
    }
    EXPECT_GT(fLastColumn, 20.0f + 120.0f * 0.5f) << "the knob stood still";
    kLoad.Stop();
}

TEST_F(RaceSubStatesTest, TheCountdownCannotBeSkippedAndEveryWaitEndsWithTheDirectorsPhase) {
    for (int iNumber : {2, 3, 4}) {
        CAppStateWaitForSkip kWait(iNumber, spController.Get());
        kWait.Start();
        EXPECT_EQ(dynamic_cast<CAppSkipActionHandler*>(kWait.GetActionHandler()) != nullptr, iNumber != 4) << iNumber;
        // No director: nothing ends the wait but the skip key.
        kWait.Update();
        EXPECT_FALSE(kWait.IsFinished()) << iNumber;
        kWait.Stop();
        EXPECT_EQ(kWait.GetActionHandler(), nullptr) << iNumber;
    }
    // A director without a camera phase reports state 2: the wait ends.
    CVeskObjectRef kDirector(new CVeskGameObjectCinematicDirector(VeskString("Director"), nullptr));
    spController->AddDirector(static_cast<CVeskGameObjectCinematicDirector*>(kDirector.Get()));
    CAppStateWaitForSkip kCountdown(4, spController.Get());
    kCountdown.Start();
    kCountdown.Update();
    EXPECT_TRUE(kCountdown.IsFinished());
    EXPECT_EQ(spController->updates, 4);
    kCountdown.Stop();
    spController->Shutdown();
    delete static_cast<CVeskGameObjectCinematicDirector*>(kDirector.Get());
}

TEST_F(RaceSubStatesTest, ThePauseMenusResultEndsTheRaceOrResumesIt) {
    struct Row {
        int iMenuResult;
        bool bEnds;
        int iChoice;
        // A result the pause menu does not take keeps the race paused.
        bool bResumes;
    };
    const Row akRows[] = {{2, true, 1, false}, {3, true, 2, false}, {1, false, 0, true}, {0, false, 0, false}};
    for (const Row& kRow : akRows) {
        Data().GetMenuData().m_iPostRaceChoice = 0;
        spController->SetPaused(false);
        CAppSubStateGamePlay kRace(spController.Get());
        kRace.Start();
        EXPECT_FALSE(spController->IsClockStopped());
        spController->SetPauseRequest(true);
        kRace.Update();
        EXPECT_FALSE(spController->IsPauseRequested());
        EXPECT_TRUE(spController->IsClockStopped()) << kRow.iMenuResult;
        ASSERT_EQ(kRace.GetChildState()->GetNumber(), CAppSubStateGamePlay::CHILD_PAUSE_MENU);
        // The real pause menu; its window has no scene here and closes on its first update with
        // the result the player would have chosen.
        auto* pkMenu = dynamic_cast<CAppStateMenuPause*>(kRace.GetChildState());
        ASSERT_NE(pkMenu, nullptr);
        ASSERT_NE(pkMenu->GetPauseWindow(), nullptr);
        pkMenu->GetPauseWindow()->SetWindowResult(kRow.iMenuResult);
        kRace.Update();
        kRace.Update();
        EXPECT_EQ(kRace.IsFinished(), kRow.bEnds) << kRow.iMenuResult;
        EXPECT_EQ(Data().GetMenuData().m_iPostRaceChoice, kRow.iChoice) << kRow.iMenuResult;
        if (kRow.bEnds) {
            EXPECT_EQ(kRace.GetResult(), 0);
            EXPECT_TRUE(spController->IsPaused());
        } else {
            EXPECT_EQ(kRace.GetChildState()->GetNumber(),
                      kRow.bResumes ? CAppSubStateGamePlay::CHILD_RACING : CAppSubStateGamePlay::CHILD_PAUSE_MENU);
            EXPECT_EQ(spController->IsClockStopped(), !kRow.bResumes);
        }
        kRace.Stop();
    }
}

TEST_F(RaceSubStatesTest, TheRaceEndsWithResultOneOnRaceOverAPendingResultOrInADemo) {
    struct Row {
        const char* pcName;
        bool bRaceOver;
        int iPending;
        bool bDemo;
        bool bEnds;
    };
    const Row akRows[] = {
        {"racing", false, 0, false, false},
        {"race over", true, 0, false, true},
        {"pending result", false, 4, false, true},
        {"demo", false, 0, true, true},
    };
    for (const Row& kRow : akRows) {
        spController->SetRaceOver(kRow.bRaceOver);
        Data().GetLeagueData().m_iPendingResult = kRow.iPending;
        Data().GetRunSettings()->m_byDemoRun = kRow.bDemo ? 1 : 0;
        CAppSubStateGamePlay kRace(spController.Get());
        kRace.Start();
        kRace.Update();
        EXPECT_EQ(kRace.IsFinished(), kRow.bEnds) << kRow.pcName;
        if (kRow.bEnds) {
            EXPECT_EQ(kRace.GetResult(), 1) << kRow.pcName;
        }
        kRace.Stop();
    }
    EXPECT_EQ(spController->rules, 4);
}

TEST_F(RaceSubStatesTest, APendingCodePlacesTheHumansAndTheOthersByThePlayMode) {
    CAppRaceResultsState::Get().m_pfnReferenceTime = [](int32_t) { return 100.0f; };
    struct Row {
        int iPlayMode;
        int iCode;
        // Entries: human (id 1, role 0), computer (id 5, role 3), computer (id 6, role 0).
        int aiPlace[3];
        int aiState[3];
        float fHumanTime;
    };
    const Row akRows[] = {
        {0, 1, {1, 3, 2}, {0, 0, 0}, 0.0f},
        {0, 2, {1, 3, 2}, {0, 0, 0}, 270.0f},
        {0, 3, {3, 1, 2}, {0, 0, 0}, 0.0f},
        {0, 4, {3, 1, 2}, {0, 0, 0}, 270.0f},
        {0, 5, {3, 1, 2}, {1, 0, 0}, 0.0f},
        {3, 1, {0, 0, 0}, {2, 0, 2}, 0.0f},
        {3, 5, {0, 0, 0}, {0, 2, 0}, 0.0f},
    };
    for (const Row& kRow : akRows) {
        CAppLeagueData& kLeague = Data().GetLeagueData();
        kLeague.Unload();
        kLeague.m_iPlayMode = kRow.iPlayMode;
        kLeague.m_iCurrentRace = 0;
        auto* pkRace = new CAppLeagueTrackData;
        pkRace->m_iLaps = 3;
        kLeague.AddRace(pkRace);
        const int aiIds[3] = {1, 5, 6};
        const int aiRoles[3] = {0, 3, 0};
        for (int i = 0; i < 3; ++i) {
            auto* pkRacer = new CAppLeagueRacerData;
            pkRacer->m_aiValues[0] = aiIds[i];
            pkRacer->m_aiValues[6] = aiRoles[i];
            kLeague.AddRacer(pkRacer);
        }
        kLeague.m_iPendingResult = kRow.iCode;
        CAppSubStateGameFinished kFinished(spController.Get());
        kFinished.RecordResults();
        EXPECT_EQ(kLeague.m_iPendingResult, 0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(kLeague.GetRacer(i)->m_iResultPlace, kRow.aiPlace[i]) << kRow.iPlayMode << "/" << kRow.iCode << " " << i;
            EXPECT_EQ(kLeague.GetRacer(i)->m_iResultState, kRow.aiState[i]) << kRow.iPlayMode << "/" << kRow.iCode << " " << i;
        }
        // Par time 0.9 x 100: three laps of it, and it as the best lap.
        EXPECT_FLOAT_EQ(kLeague.GetRacer(0)->m_fResultTime, kRow.fHumanTime) << kRow.iCode;
        kLeague.Unload();
    }
}

TEST_F(RaceSubStatesTest, ADemosFinishSelectsTheFinishCamerasAfterFiveSecondsAndNeverShowsTheMenu) {
    Data().GetRunSettings()->m_byDemoRun = 1;
    CAppSubStateGameFinished kFinished(spController.Get());
    kFinished.Prepare();
    EXPECT_EQ(kFinished.GetMenu(), nullptr);
    kFinished.Start();
    EXPECT_NE(dynamic_cast<CAppSkipActionHandler*>(kFinished.GetActionHandler()), nullptr);
    kFinished.Update();
    EXPECT_EQ(kFinished.GetPhase(), CAppSubStateGameFinished::CHILD_MENU);
    EXPECT_EQ(kFinished.GetMenu(), nullptr);
    EXPECT_FLOAT_EQ(kFinished.GetCountdown().GetDuration(), 5.0f);
    // The game time stands still here: the countdown starts and runs; it ends once time passes.
    for (int i = 0; i < 5; ++i) kFinished.Update();
    EXPECT_EQ(kFinished.GetPhase(), CAppSubStateGameFinished::CHILD_MENU);
    EXPECT_FALSE(kFinished.IsFinished());
    kFinished.Stop();
    EXPECT_FALSE(kFinished.IsPrepared());
    EXPECT_TRUE(spController->IsPaused());
}

}  // namespace
