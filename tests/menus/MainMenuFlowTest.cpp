// The main menu's flow between its windows: scripted windows (the real classes, whose entry and
// update only record the settings they were given and close with the next result of a script) in
// all seventeen slots; the video of the media path on the recording renderer; and leaving the menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/app/CApplicationState.h"
#include "game/gamedata/CAppDataManager.h"
#include "menus/CAppMenuActionHandler.h"
#include "menus/CAppStateMenuInitialize.h"
#include "menus/CWinLoadMenu.h"
#include "menus/MainMenuData.h"
#include "menus/video/CAppStateVideoPlayer.h"
#include "menus/windows/CWinCredits.h"
#include "menus/windows/CWinMain.h"
#include "menus/windows/CWinMemoryCard.h"
#include "menus/windows/league/CWinChampionship.h"
#include "menus/windows/league/CWinLeague.h"
#include "menus/windows/media/CWinMediaView.h"
#include "menus/windows/media/CWinSelectMedia.h"
#include "menus/windows/options/CWinControllerPC.h"
#include "menus/windows/options/CWinDisplay.h"
#include "menus/windows/options/CWinProgress.h"
#include "menus/windows/options/CWinSound.h"
#include "menus/windows/race/CWinHighscore.h"
#include "menus/windows/race/CWinRacerSetup.h"
#include "menus/windows/race/CWinSelectCar.h"
#include "menus/windows/race/CWinSelectRole.h"
#include "menus/windows/race/CWinSelectTrack.h"
#include "platform/video/VideoClipWriter.h"
#include "platform/win32/Win32Time.h"
#include "tests/menus/MenuStateFixture.h"

namespace MainMenuFlowTestFile {

using Lines = std::vector<std::string>;
using Owner = CAppStateMenuInitialize;

// The results the scripted windows close with, in order, and what each showing recorded.
struct Script {
    std::deque<int32_t> kResults;
    Lines kShown;
};
Script g_kScript;

// The window as the flow shows it: entering records the window and the settings the flow gave it,
// the first update closes it with the next scripted result (or keeps it open once the script is
// done). The media selection takes its collection from its requested mode as it does on opening.
template <class T>
class Scripted : public T {
public:
    explicit Scripted(Owner* pkOwner) : T(pkOwner) {}

    void Enter() override {
        std::ostringstream kLine;
        kLine << this->GetName().GetText();
        if constexpr (std::is_same_v<T, CWinSelectCar>) {
            const CVeskMenuControlLabel* pkTitle = this->GetSelectCarTitleLabel();
            kLine << " player " << this->GetPlayerIndex() << " class " << this->GetVehicleClass() << " title "
                  << (pkTitle ? pkTitle->GetTextIDProperty()->Get(2) : -1);
        } else if constexpr (std::is_same_v<T, CWinSelectMedia>) {
            this->SetupNavigation();
            kLine << " mode " << this->GetCurrentMode();
        } else if constexpr (std::is_same_v<T, CWinControllerPC>) {
            kLine << " player " << this->GetControllerIndex();
        } else if constexpr (std::is_same_v<T, CWinMemoryCard>) {
            kLine << " mode " << this->GetMode();
        }
        g_kScript.kShown.push_back(kLine.str());
    }
    void Leave() override {}
    void ProcessInput() override {}
    void Render(int) override {}
    void Update() override {
        if (g_kScript.kResults.empty()) return;
        this->SetWindowResult(g_kScript.kResults.front());
        g_kScript.kResults.pop_front();
        this->SetFinished(true);
    }
};

// The clock the video decodes by, moved on by hand.
class VideoClock : public Win32ClockSource {
public:
    uint64_t NowNanoseconds() override { return m_ulNow; }
    void Advance(double dSeconds) { m_ulNow += uint64_t(dSeconds * 1e9 + 0.5); }

private:
    uint64_t m_ulNow = 5'000'000'000ull;
};

class MainMenuFlowTest : public MenuStateTest::MenuStateTest {
protected:
    void SetUp() override {
        MenuStateTest::SetUp();
        g_kScript = Script{};
        VeskLogResetForTests();
        // The log is emptied by its first line only: an earlier test's lines would count here.
        std::remove("Error.log");
        // The video's display switch is refused, so that no renderer is made for it.
        kSavedCheck = CApplicationState::Get().m_pfnCheckRenderer;
        CApplicationState::Get().m_pfnCheckRenderer = [](CVeskSgApplication&, CVeskSgRendererSettings&) {
            return static_cast<int>(RENDERER_BAD_RESOLUTION);
        };
    }
    void TearDown() override {
        g_kScript = Script{};
        CApplicationState::Get().m_pfnCheckRenderer = kSavedCheck;
        MenuStateTest::TearDown();
        Win32SetClockSource(nullptr);
    }

    Owner* Flow() const { return static_cast<Owner*>(menu.Get()); }
    CAppGameDataQuickRace& QuickRace() { return CAppDataManager::Get().GetGameData().GetQuickRace(); }

    // The menu entered with scripted windows in every slot and the scripted loading window shown.
    // The car selection is loaded, so that its title label takes the title the flow gives it.
    void StartFlow(std::initializer_list<int32_t> kResults) {
        g_kScript = Script{};
        g_kScript.kResults = kResults;
        StartMenu(false, new Owner(1));
        Flow()->SetWindow(Owner::SLOT_CHAMPIONSHIP, new Scripted<CWinChampionship>(Flow()));
        Flow()->SetWindow(Owner::SLOT_CREDITS, new Scripted<CWinCredits>(Flow()));
        Flow()->SetWindow(Owner::SLOT_HIGHSCORE, new Scripted<CWinHighscore>(Flow()));
        Flow()->SetWindow(Owner::SLOT_LEAGUE, new Scripted<CWinLeague>(Flow()));
        Flow()->SetWindow(Owner::SLOT_LOAD_MENU, new Scripted<CWinLoadMenu>(Flow()));
        Flow()->SetWindow(Owner::SLOT_DISPLAY, new Scripted<CWinDisplay>(Flow()));
        Flow()->SetWindow(Owner::SLOT_CONTROLLER, new Scripted<CWinControllerPC>(Flow()));
        Flow()->SetWindow(Owner::SLOT_PROGRESS, new Scripted<CWinProgress>(Flow()));
        Flow()->SetWindow(Owner::SLOT_MAIN, new Scripted<CWinMain>(Flow()));
        Flow()->SetWindow(Owner::SLOT_MEMORY_CARD, new Scripted<CWinMemoryCard>(Flow()));
        Flow()->SetWindow(Owner::SLOT_RACER_SETUP, new Scripted<CWinRacerSetup>(Flow()));
        Flow()->SetWindow(Owner::SLOT_SELECT_CAR, new Scripted<CWinSelectCar>(Flow()));
        Flow()->SetWindow(Owner::SLOT_SELECT_MEDIA, new Scripted<CWinSelectMedia>(Flow()));
        Flow()->SetWindow(Owner::SLOT_SELECT_ROLE, new Scripted<CWinSelectRole>(Flow()));
        Flow()->SetWindow(Owner::SLOT_SELECT_TRACK, new Scripted<CWinSelectTrack>(Flow()));
        Flow()->SetWindow(Owner::SLOT_MEDIA_VIEW, new Scripted<CWinMediaView>(Flow()));
        Flow()->SetWindow(Owner::SLOT_SOUND, new Scripted<CWinSound>(Flow()));
        Flow()->GetWindow(Owner::SLOT_SELECT_CAR)->Load();
        Flow()->SetChildState(Flow()->GetWindow(Owner::SLOT_LOAD_MENU));
    }
    // Frames until the script is used up and two more, recording the video state when it shows.
    void RunScript() {
        for (int i = 0; i < 200 && !menu->IsFinished() && !g_kScript.kResults.empty(); ++i) {
            Frame();
            const auto* pkVideo = dynamic_cast<const CAppStateVideoPlayer*>(menu->GetChildState());
            const std::string kVideo = pkVideo ? "Video " + std::to_string(pkVideo->GetNumber()) : "";
            if (pkVideo && (g_kScript.kShown.empty() || g_kScript.kShown.back() != kVideo)) g_kScript.kShown.push_back(kVideo);
        }
        if (!menu->IsFinished()) Frames(2);
    }

    CApplicationState::CheckRendererFunction kSavedCheck = nullptr;
    VideoClock clock;
    // The recording device's draw calls for one render of the menu (both passes).
    int DrawCalls() {
        offscreen.Recorder().ClearLog();
        menu->Render(0);
        menu->Render(1);
        int iDraws = 0;
        for (const std::string& kLine : offscreen.Recorder().GetLog()) iDraws += kLine.find("Draw") != std::string::npos ? 1 : 0;
        return iDraws;
    }
    Lines SoundLines(std::initializer_list<std::string> kStarts) const {
        Lines kLines;
        for (const std::string& kLine : sound->m_kLog)
            for (const std::string& kStart : kStarts)
                if (kLine.rfind(kStart, 0) == 0) kLines.push_back(kLine);
        return kLines;
    }
    // The two groups the menu sets, not the music player's own fade group.
    Lines GroupVolumes() const { return SoundLines({"SetGroupVolume MUSIC ", "SetGroupVolume SFX "}); }
    static int ErrorLines(const std::string& kPart) {
        std::istringstream kLines(ReadWholeFile("Error.log"));
        int iCount = 0;
        for (std::string kLine; std::getline(kLines, kLine);) iCount += kLine.find(kPart) != std::string::npos ? 1 : 0;
        return iCount;
    }
};

// ---- Each path forwards and back to the main window

struct PathCase {
    const char* pcName;
    int32_t iPlayMode;  // the quick race's, as the main window stores it
    int32_t iRole;      // the quick race's role before the path
    std::vector<int32_t> kResults;
    Lines kShown;
    int32_t iRoleAfter;
};

const char* const kLoad = "WinLoadMenu";
const char* const kMain = "WinMain";

class MainMenuPathTest : public MainMenuFlowTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(MainMenuPathTest, EachWindowGetsItsSettingsAndBackLeadsToTheMainWindow) {
    const PathCase& kCase = GetParam();
    MainMenuData::PlayMode(QuickRace()) = kCase.iPlayMode;
    MainMenuData::Role(QuickRace()) = kCase.iRole;
    StartFlow({});
    g_kScript.kResults.assign(kCase.kResults.begin(), kCase.kResults.end());
    RunScript();
    EXPECT_EQ(g_kScript.kShown, kCase.kShown);
    EXPECT_FALSE(menu->IsFinished());
    EXPECT_EQ(Flow()->GetMenuState(), Owner::STATE_MAIN);
    EXPECT_EQ(menu->GetChildState(), Flow()->GetWindow(Owner::SLOT_MAIN));
    EXPECT_EQ(MainMenuData::Role(QuickRace()), kCase.iRoleAfter);
    EXPECT_EQ(ErrorLines("Main menu:"), 0);
}

const std::string kCar = "WinSelectCar player ";
INSTANTIATE_TEST_SUITE_P(
    Paths, MainMenuPathTest,
    ::testing::Values(
        // Single race 10-11-12: the role is cleared, the car window lists the racing cars.
        PathCase{"SingleRace", 0, 4, {0, 1, 1, 1, 2, 2, 2}, {kLoad, kMain, "WinSelectTrack", kCar + "0 class 0 title 2701", "WinRacerSetup", kCar + "0 class 0 title 2701", "WinSelectTrack", kMain}, 0},
        // Time trial: the same path.
        PathCase{"TimeTrial", 1, 0, {0, 3, 1, 2, 2}, {kLoad, kMain, "WinSelectTrack", kCar + "0 class 0 title 2701", "WinSelectTrack", kMain}, 0},
        // Against the police: the track's accept makes the player the cop; backing out of the car
        // selection clears the role again.
        PathCase{"AgainstThePolice", 3, 0, {0, 4, 1, 2, 2}, {kLoad, kMain, "WinSelectTrack", kCar + "0 class 3 title 2701", "WinSelectTrack", kMain}, 0},
        PathCase{"AgainstThePoliceKeepsTheRoleForward", 3, 0, {0, 4, 1, 1, 2, 2, 2}, {kLoad, kMain, "WinSelectTrack", kCar + "0 class 3 title 2701", "WinRacerSetup", kCar + "0 class 3 title 2701", "WinSelectTrack", kMain}, 0},
        // Duel 14-17.
        PathCase{"Duel", 0, 0, {0, 5, 1, 1, 1, 2, 2, 2, 2},
                 {kLoad, kMain, "WinSelectTrack", kCar + "0 class 0 title 2706", kCar + "1 class 0 title 2707", "WinRacerSetup",
                  kCar + "1 class 0 title 2707", kCar + "0 class 0 title 2706", "WinSelectTrack", kMain}, 0},
        // Championship 18-20: the league's car window keeps the class it had.
        PathCase{"Championship", 0, 3, {0, 2, 1, 1, 2, 2, 2}, {kLoad, kMain, "WinChampionship", "WinLeague", kCar + "0 class 0 title 2701", "WinLeague", "WinChampionship", kMain}, 0},
        // Two-player chase 21-25: the second player drives the other side.
        PathCase{"ChaseAsCop", 3, 3, {0, 6, 1, 1, 1, 1, 2, 2, 2, 2, 2},
                 {kLoad, kMain, "WinSelectRole", "WinSelectTrack", kCar + "0 class 3 title 2706", kCar + "1 class 4 title 2707", "WinRacerSetup",
                  kCar + "1 class 4 title 2707", kCar + "0 class 3 title 2706", "WinSelectTrack", "WinSelectRole", kMain}, 3},
        PathCase{"ChaseAsFugitive", 3, 4, {0, 6, 1, 1, 1, 1, 2, 2, 2, 2, 2},
                 {kLoad, kMain, "WinSelectRole", "WinSelectTrack", kCar + "0 class 4 title 2706", kCar + "1 class 3 title 2707", "WinRacerSetup",
                  kCar + "1 class 3 title 2707", kCar + "0 class 4 title 2706", "WinSelectTrack", "WinSelectRole", kMain}, 4},
        // No role: the second car window keeps the class of the first.
        PathCase{"ChaseWithoutRole", 3, 0, {0, 6, 1, 1, 1, 2, 2, 2, 2},
                 {kLoad, kMain, "WinSelectRole", "WinSelectTrack", kCar + "0 class 0 title 2706", kCar + "1 class 0 title 2707",
                  kCar + "0 class 0 title 2706", "WinSelectTrack", "WinSelectRole", kMain}, 0},
        // Media 26-31: the view follows the collection the window browsed; the movie plays as the
        // video state (its missing file ends it at once).
        PathCase{"Media", 0, 0, {0, 7, 1, 5, 2, 8, 1, 1, 2, 9, 1, 2},
                 {kLoad, kMain, "WinSelectMedia mode 1", "WinMediaView", "WinSelectMedia mode 1", kMain, "WinSelectMedia mode 2", "WinMediaView",
                  "WinSelectMedia mode 2", kMain, "WinSelectMedia mode 3", "Video 31", "WinSelectMedia mode 3", kMain}, 0},
        // The option windows through the memory card, which saves (mode 3); the side trips.
        PathCase{"Options", 0, 0, {0, 13, 2, 1, 10, 1, 1, 11, 2, 1, 14, 1, 1, 12, 2, 15, 1},
                 {kLoad, kMain, "WinSound", "WinMemoryCard mode 3", kMain, "WinControllerPC player 0", "WinMemoryCard mode 3", kMain,
                  "WinControllerPC player 1", "WinMemoryCard mode 3", kMain, "WinDisplay", "WinMemoryCard mode 3", kMain, "WinProgress", kMain,
                  "WinHighscore", kMain}, 0}),
    [](const ::testing::TestParamInfo<PathCase>& kInfo) { return std::string(kInfo.param.pcName); });

TEST_F(MainMenuFlowTest, QuitEndsTheMenuWithResultTwoAndNoWindow) {
    StartFlow({0, CWinMain::kResultQuit});
    RunScript();
    EXPECT_TRUE(menu->IsFinished());
    EXPECT_EQ(menu->GetResult(), Owner::kResultQuit);
    EXPECT_EQ(Flow()->GetMenuState(), Owner::STATE_END);
    EXPECT_EQ(menu->GetChildState(), nullptr);
}

TEST_F(MainMenuFlowTest, AcceptingTheLastWindowSetsTheRaceUpAndEndsWithResultOne) {
    QuickRace().Reset();
    MainMenuData::PlayMode(QuickRace()) = 1;  // time trial: no opponent lists needed
    QuickRace().m_iTrack = 0;
    CAppDataManager::Get().GetLeagueData().Reset();
    StartFlow({0, 3, 1, 1, 1});
    RunScript();
    EXPECT_TRUE(menu->IsFinished());
    EXPECT_EQ(menu->GetResult(), Owner::kResultRace);
    EXPECT_EQ(Flow()->GetMenuState(), Owner::STATE_END);
    EXPECT_EQ(menu->GetChildState(), nullptr);
    const CAppLeagueData& kLeague = CAppDataManager::Get().GetLeagueData();
    ASSERT_EQ(kLeague.GetRaceCount(), 1);
    EXPECT_EQ(kLeague.GetRace(0)->m_iTrackId, 1);
    ASSERT_EQ(kLeague.GetRacerCount(), 1);
    // The run settings were filled from the league run.
    const CGameRunSettings* pkSettings = CAppDataManager::Get().GetRunSettings();
    EXPECT_EQ(pkSettings->m_iPlayMode, 1);
    // Laps choice 1.
    EXPECT_EQ(pkSettings->m_iLapCount, 4);
}

TEST_F(MainMenuFlowTest, ChoicesThatGiveNoRaceKeepTheMenuOnItsWindowWithAnError) {
    // A championship whose selected league does not exist: the set-up adds no race.
    CAppMenuData& kMenu = CAppDataManager::Get().GetMenuData();
    kMenu.m_iChampionship = 0;
    kMenu.m_akChampionships[0].m_iLeague = -1;
    StartFlow({0, 2, 1, 1, 1});
    RunScript();
    EXPECT_FALSE(menu->IsFinished());
    EXPECT_EQ(Flow()->GetMenuState(), Owner::STATE_LEAGUE_CAR);
    EXPECT_EQ(menu->GetChildState(), Flow()->GetWindow(Owner::SLOT_SELECT_CAR));
    EXPECT_EQ(CAppDataManager::Get().GetLeagueData().GetRaceCount(), 0);
    EXPECT_EQ(ErrorLines("the choices give no race to start"), 1);
}

TEST_F(MainMenuFlowTest, AfterALeagueOrChampionshipRaceTheMenuReturnsToItsWindowWithTheMusicPlaying) {
    const struct {
        int32_t iChoice;
        const char* pcFirst;
        int32_t iState;
    } akRows[] = {{0, kMain, Owner::STATE_MAIN}, {4, "WinLeague", Owner::STATE_LEAGUE}, {5, "WinChampionship", Owner::STATE_CHAMPIONSHIP}, {3, kMain, Owner::STATE_MAIN}};
    for (const auto& kRow : akRows) {
        SCOPED_TRACE(kRow.iChoice);
        CAppDataManager::Get().GetMenuData().m_iPostRaceChoice = kRow.iChoice;
        sound->m_kLog.clear();
        StartFlow({0});
        RunScript();
        EXPECT_EQ(g_kScript.kShown, (Lines{kLoad, kRow.pcFirst}));
        EXPECT_EQ(Flow()->GetMenuState(), kRow.iState);
        int iMusic = 0;
        for (const std::string& kLine : sound->m_kLog) iMusic += kLine.rfind("menutrack play loop", 0) == 0 ? 1 : 0;
        EXPECT_EQ(iMusic, 1) << ::testing::PrintToString(sound->m_kLog);
        menu->Stop();
        menu.Release();
    }
    CAppDataManager::Get().GetMenuData().m_iPostRaceChoice = 0;
}

TEST_F(MainMenuFlowTest, AResultWithoutATransitionShowsTheWindowAgainWithOneLogLine) {
    // Main choice 16, then the track window closing with 7, then back.
    StartFlow({0, 16, 5, 7, 2});
    RunScript();
    EXPECT_EQ(g_kScript.kShown, (Lines{kLoad, kMain, kMain, "WinSelectTrack", "WinSelectTrack", kMain}));
    EXPECT_EQ(Flow()->GetMenuState(), Owner::STATE_MAIN);
    EXPECT_EQ(ErrorLines("Main menu: state 2 has no way on for result 16 of WinMain"), 1);
    EXPECT_EQ(ErrorLines("Main menu: state 14 has no way on for result 7 of WinSelectTrack"), 1);
    EXPECT_EQ(ErrorLines("Main menu:"), 2);
    // Going to the state that is current does not show its window again.
    Flow()->GoToState(Owner::STATE_MAIN);
    Frames(2);
    EXPECT_EQ(g_kScript.kShown.size(), 6u);
    EXPECT_FALSE(menu->GetChildState()->IsFinished());
}

// ---- The video

TEST_F(MainMenuFlowTest, TheMovieAloneIsDrawnWithTheSoundsSilencedUntilItEndsAndTheOptionsReturn) {
    spRenderer = offscreen.StartRecording();
    ASSERT_NE(spRenderer, nullptr) << SgDX7Renderer::GetLastErrorText();
    game->UseRenderer(spRenderer);
    Win32SetClockSource(&clock);
    const std::filesystem::path kClip = std::filesystem::path(data.Path()) / "data/Video/MenuMovie.avi";
    std::filesystem::create_directories(kClip.parent_path());
    ASSERT_TRUE(VideoWriteClip(kClip.string(), VideoClip{}));
    CAppDataManager::Get().GetMenuData().m_kVideoPath = VeskString("Data/Video/MenuMovie.avi");
    CAppGameDataOptions& kOptions = CAppDataManager::Get().GetGameData().GetOptions();
    kOptions.m_fMusicVolume = 0.5f;
    kOptions.m_fEffectsVolume = 0.25f;

    // The movie collection is open; the background and the navigation bar are drawn behind it.
    StartFlow({0, 9});
    RunScript();
    ASSERT_EQ(Flow()->GetMenuState(), Owner::STATE_MEDIA_MOVIES);
    EXPECT_GT(DrawCalls(), 0);

    sound->m_kLog.clear();
    g_kScript.kResults = {1};
    Frame();
    ASSERT_EQ(Flow()->GetMenuState(), Owner::STATE_VIDEO);
    auto* pkVideo = dynamic_cast<CAppStateVideoPlayer*>(menu->GetChildState());
    ASSERT_NE(pkVideo, nullptr);
    EXPECT_EQ(pkVideo->GetNumber(), Owner::STATE_VIDEO);
    EXPECT_STREQ(pkVideo->GetFileName().GetText(), "Data/Video/MenuMovie.avi");
    EXPECT_EQ(pkVideo->GetHoldTime(), 0.0f);
    EXPECT_FALSE(pkVideo->IsKeepDisplay());
    ASSERT_NE(pkVideo->GetPlayer(), nullptr);
    EXPECT_EQ(GroupVolumes(), (Lines{"SetGroupVolume MUSIC 0", "SetGroupVolume SFX 0"}));
    EXPECT_EQ(SoundLines({"menutrack"}), (Lines{"menutrack stop"}));

    // While it plays only its frames reach the screen.
    clock.Advance(0.15);
    Frame();
    ASSERT_EQ(Flow()->GetMenuState(), Owner::STATE_VIDEO);
    EXPECT_EQ(DrawCalls(), 0);
    EXPECT_EQ(offscreen.Recorder().Find(".Blt(").size(), 1u);

    sound->m_kLog.clear();
    for (int i = 0; i < 60 && Flow()->GetMenuState() == Owner::STATE_VIDEO; ++i) {
        clock.Advance(0.05);
        Frame();
    }
    EXPECT_EQ(Flow()->GetMenuState(), Owner::STATE_MEDIA_MOVIES);
    EXPECT_EQ(g_kScript.kShown.back(), "WinSelectMedia mode 3");
    EXPECT_EQ(GroupVolumes(), (Lines{"SetGroupVolume MUSIC 0.5", "SetGroupVolume SFX 0.25"}));
    const Lines kMusic = SoundLines({"menutrack"});
    EXPECT_NE(std::find(kMusic.begin(), kMusic.end(), "menutrack play loop"), kMusic.end()) << ::testing::PrintToString(kMusic);
    EXPECT_GT(DrawCalls(), 0);
}

// ---- Leaving

TEST_F(MainMenuFlowTest, LeavingLetsGoOfTheWindowsTheMusicTheSoundTypesAndTheMenuImages) {
    // The database, whose cars and tracks the loading window loads the menu images of.
    ASSERT_TRUE(game->GetDataManager().Initialize());
    StartMenu(false, new Owner(1));
    for (int i = 0; i < 40 && Flow()->GetMenuState() != Owner::STATE_MAIN; ++i) Frame();
    ASSERT_EQ(Flow()->GetMenuState(), Owner::STATE_MAIN);
    CAppMenuData& kMenuData = CAppDataManager::Get().GetMenuData();
    const auto CountLoaded = [&kMenuData]() {
        int iLoaded = 0;
        for (const CAppMenuDataVehicleColor& kCar : kMenuData.m_akVehicleColors) iLoaded += kCar.m_bLoaded ? 1 : 0;
        for (const CAppMenuDataTrack& kTrack : kMenuData.m_akTracks) iLoaded += kTrack.m_spImage ? 1 : 0;
        return iLoaded;
    };
    EXPECT_GT(CountLoaded(), 0);
    // Held here only to see that the menu lets go of them.
    std::vector<CVeskRCPtr<CAppStateWindow>> kWindows;
    for (int iSlot = 0; iSlot < Owner::SLOT_COUNT; ++iSlot) {
        ASSERT_NE(Flow()->GetWindow(iSlot), nullptr) << iSlot;
        kWindows.emplace_back(Flow()->GetWindow(iSlot));
    }
    sound->m_kLog.clear();
    menu->Stop();
    for (int iSlot = 0; iSlot < Owner::SLOT_COUNT; ++iSlot) {
        EXPECT_EQ(Flow()->GetWindow(iSlot), nullptr) << iSlot;
        EXPECT_EQ(kWindows[size_t(iSlot)]->GetRefCount(), 1) << iSlot;
    }
    EXPECT_EQ(menu->GetChildState(), nullptr);
    EXPECT_EQ(menu->GetActionHandler(), nullptr);
    EXPECT_EQ(CountLoaded(), 0);
    EXPECT_FALSE(SoundLines({"menutrack stop"}).empty()) << ::testing::PrintToString(sound->m_kLog);
    EXPECT_EQ(SoundLines({"UnloadTypes"}).size(), 1u);
    EXPECT_EQ(game->GetSoundManager().GetMusic().GetSource(), nullptr);
}

// ---- On the kit's scenes with the keyboard

class MainMenuKitTest : public MenuStateTest::MenuStateTest {
protected:
    void SetUp() override {
        MenuStateTest::SetUp();
        ASSERT_TRUE(game->GetDataManager().Initialize());
        SetLanguage(CAppDataManager::LANGUAGE_ENGLISH);
        VeskLogResetForTests();
    }
    Owner* Flow() const { return static_cast<Owner*>(menu.Get()); }
    // Frames until the state's window takes input (at most sixty); null when it does not.
    template <class T>
    T* WaitFor(int32_t iState) {
        for (int i = 0; i < 60; ++i) {
            auto* pkWindow = dynamic_cast<T*>(menu->GetChildState());
            if (Flow()->GetMenuState() == iState && pkWindow && pkWindow->GetSubState() == CAppStateWindowBase::Active) return pkWindow;
            Frame();
        }
        return nullptr;
    }
};

TEST_F(MainMenuKitTest, KeysLeadFromTheLoadingWindowThroughASingleRaceSetUpToTheRace) {
    CAppDataManager& kData = CAppDataManager::Get();
    CAppGameDataQuickRace& kQuick = kData.GetGameData().GetQuickRace();
    MainMenuData::PlayMode(kQuick) = 0;
    MainMenuData::PlayerMode(kQuick) = CAppGameDataQuickRace::kOnePlayer;
    kQuick.m_iTrack = 0;
    CAppMenuData& kMenuData = kData.GetMenuData();
    kMenuData.m_iPostRaceChoice = 0;
    MainMenuData::MainMenuGroup(kMenuData) = MainMenuData::GROUP_SINGLE;
    for (int i = 0; i < MainMenuData::GROUP_COUNT; ++i) MainMenuData::MainMenuItem(kMenuData, i) = 0;

    StartMenu(false, new Owner(1));
    // Keys while the menu loads do nothing.
    Tap(CAppMenuActionHandler::kKeyReturn);
    Tap(CAppMenuActionHandler::kKeyEscape);
    ASSERT_NE(WaitFor<CWinMain>(Owner::STATE_MAIN), nullptr);
    Tap(CAppMenuActionHandler::kKeyReturn);
    ASSERT_NE(WaitFor<CWinSelectTrack>(Owner::STATE_SINGLE_TRACK), nullptr);
    Tap(CAppMenuActionHandler::kKeyReturn);
    auto* pkCar = WaitFor<CWinSelectCar>(Owner::STATE_SINGLE_CAR);
    ASSERT_NE(pkCar, nullptr);
    EXPECT_EQ(pkCar->GetPlayerIndex(), 0);
    EXPECT_EQ(pkCar->GetSelectCarTitleLabel()->GetTextIDProperty()->Get(2), Owner::kTitleCar);
    const int32_t iCar = pkCar->GetShownCar();
    ASSERT_NE(iCar, CWinSelectCar::kNoCar);
    // The player's car shares its group with one other car: one opponent starts.
    const int32_t iOther = iCar == 1 ? 2 : 1;
    CVeskIniSection* pkGroups = game->GetApplicationIni()->GetOrAddSection("QuickRaceGroup");
    VeskIniEntrySetValue(*pkGroups->GetOrAddStringEntry("group0", ""), VeskString::Format("%d,%d", iOther, iCar));
    Tap(CAppMenuActionHandler::kKeyReturn);
    ASSERT_NE(WaitFor<CWinRacerSetup>(Owner::STATE_SINGLE_SETUP), nullptr);
    Tap(CAppMenuActionHandler::kKeyReturn);
    for (int i = 0; i < 20 && !menu->IsFinished(); ++i) Frame();

    ASSERT_TRUE(menu->IsFinished());
    EXPECT_EQ(menu->GetResult(), Owner::kResultRace);
    EXPECT_EQ(Flow()->GetMenuState(), Owner::STATE_END);
    const CAppLeagueData& kLeague = kData.GetLeagueData();
    ASSERT_EQ(kLeague.GetRaceCount(), 1);
    EXPECT_EQ(kLeague.GetRace(0)->m_iTrackId, kQuick.m_iTrack + 1);
    ASSERT_EQ(kLeague.GetRacerCount(), 2);
    EXPECT_EQ(kLeague.GetRacer(0)->GetPlayerId(), 3);
    EXPECT_EQ(kLeague.GetRacer(0)->GetCarId(), iOther);
    EXPECT_EQ(kLeague.GetRacer(0)->GetGridPosition(), 0);
    EXPECT_EQ(kLeague.GetRacer(1)->GetPlayerId(), 1);
    EXPECT_EQ(kLeague.GetRacer(1)->GetCarId(), iCar);
    EXPECT_EQ(kLeague.GetRacer(1)->GetGridPosition(), 3);
    EXPECT_EQ(kData.GetRunSettings()->GetPlayerCount(), 2);
    EXPECT_EQ(kData.GetRunSettings()->m_iTrackId, kQuick.m_iTrack + 1);
    menu->Stop();
}

}  // namespace MainMenuFlowTestFile
