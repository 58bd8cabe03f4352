// The window table, the main menu's loading window with its owner, and the main menu window, on the
// kit's scenes in the game over the demo data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/app/CAppStateGameInitialize.h"
#include "game/gamedata/CAppDataManager.h"
#include "menus/CAppMenuActionHandler.h"
#include "menus/CAppStateMenuInitialize.h"
#include "menus/CWinLoadMenu.h"
#include "menus/MainMenuData.h"
#include "menus/MenuText.h"
#include "menus/cheats/CAppMenuActionHandlerCheat.h"
#include "menus/windows/CWinBackground.h"
#include "menus/windows/CWinCredits.h"
#include "menus/windows/CWinInfo.h"
#include "menus/windows/CWinMain.h"
#include "menus/windows/CWinMemoryCard.h"
#include "menus/windows/CWinNavigation.h"
#include "menus/windows/CWinSelectLanguage.h"
#include "menus/windows/CWinSplash.h"
#include "menus/windows/CWinYesNo.h"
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
#include "tests/menus/MenuStateFixture.h"
#include "tools/menudata/PelvorMenuControls.h"
#include "tools/menudata/PelvorMenuWindows.h"

namespace MainMenuTestFile {

using Lines = std::vector<std::string>;

// ---- The window table

struct TableRow {
    // The class name as written in the test, compared against the table's type name with "C" in
    // front.
    const char* pcClass;
    const char* pcTypeName;
    const char* pcSceneFile;
    // Builds a window of the row's class on the given owner.
    CAppStateWindow* (*pfnMake)(CAppStateMenu*);
};

template <class T>
TableRow Row(const char* pcClass) {
    // A captureless lambda converts to the plain function pointer that pfnMake holds.
    return TableRow{pcClass, T::kTypeName, T::kSceneFile, [](CAppStateMenu* pkOwner) -> CAppStateWindow* { return new T(pkOwner); }};
}

TEST(MenuWindowTable, EveryWindowClassNamesTheTypeAndSceneOfTheKitsTable) {
    const TableRow kRows[] = {
        Row<CWinBackground>("CWinBackground"),     Row<CWinNavigation>("CWinNavigation"),
        Row<CWinInfo>("CWinInfo"),                 Row<CWinYesNo>("CWinYesNo"),
        Row<CWinMain>("CWinMain"),                 Row<CWinChampionship>("CWinChampionship"),
        Row<CWinLeague>("CWinLeague"),             Row<CWinSelectCar>("CWinSelectCar"),
        Row<CWinSelectTrack>("CWinSelectTrack"),   Row<CWinSelectRole>("CWinSelectRole"),
        Row<CWinRacerSetup>("CWinRacerSetup"),     Row<CWinSelectMedia>("CWinSelectMedia"),
        Row<CWinMediaView>("CWinMediaView"),       Row<CWinHighscore>("CWinHighscore"),
        Row<CWinCredits>("CWinCredits"),           Row<CWinSound>("CWinSound"),
        Row<CWinDisplay>("CWinDisplay"),           Row<CWinControllerPC>("CWinControllerPC"),
        Row<CWinProgress>("CWinProgress"),         Row<CWinMemoryCard>("CWinMemoryCard"),
        Row<CWinSplash>("CWinSplash"),             Row<CWinSelectLanguage>("CWinSelectLanguage"),
    };
    for (const TableRow& kRow : kRows) {
        SCOPED_TRACE(kRow.pcClass);
        const PelvorMenuData::MenuWindowEntry* pkEntry = nullptr;
        // Linear search by type name; if a name repeats, the last match is kept.
        for (const PelvorMenuData::MenuWindowEntry& kEntry : PelvorMenuData::kMenuWindowTable)
            if (std::string(kEntry.m_pcTypeName) == kRow.pcTypeName) pkEntry = &kEntry;
        ASSERT_NE(pkEntry, nullptr) << kRow.pcTypeName;
        // For example, "WinMain" in the table must belong to the class "CWinMain".
        EXPECT_EQ(std::string("C") + pkEntry->m_pcTypeName, kRow.pcClass);
        EXPECT_STREQ(pkEntry->m_pcSceneFile, kRow.pcSceneFile);
        // The constants are what the window passes to its state.
        CVeskRCPtr<CAppStateWindow> spWindow = kRow.pfnMake(nullptr);
        EXPECT_STREQ(spWindow->GetName().GetText(), kRow.pcTypeName);
        EXPECT_STREQ(spWindow->GetSceneFileName().GetText(), kRow.pcSceneFile);
        // A new window starts with result 0.
        EXPECT_EQ(spWindow->GetWindowResult(), 0);
    }
    // The loading window has no row here; its two constants are checked as literal strings.
    EXPECT_STREQ(CWinLoadMenu::kTypeName, "WinLoadMenu");
    EXPECT_STREQ(CWinLoadMenu::kSceneFile, "ScrLoadMenu.vrf");
}

// ---- The loading window

// The slot or popup each loading step fills, with the type of its window.
struct StepFill {
    // The step the loading window is on before the frame runs.
    int32_t iStep;
    // The slot the step fills, or one of the three negative codes defined below.
    int iSlot;  // -1 the info popup, -2 the yes/no popup, -3 nothing
    const char* pcType;
};
constexpr int kInfoPopup = -1;
constexpr int kYesNoPopup = -2;
constexpr int kNothing = -3;
// The rows follow the steps one frame each, 22 rows to match the 22 bar positions. There is no
// step 2, because step 1 stores 3 as its next step.
const StepFill kStepFills[] = {
    {0, kNothing, ""},
    {1, kInfoPopup, "WinInfo"},
    {3, kYesNoPopup, "WinYesNo"},
    {4, kNothing, ""},
    {5, kNothing, ""},
    {6, CAppStateMenuInitialize::SLOT_CHAMPIONSHIP, "WinChampionship"},
    {7, CAppStateMenuInitialize::SLOT_CONTROLLER, "WinControllerPC"},
    {8, CAppStateMenuInitialize::SLOT_CREDITS, "WinCredits"},
    {9, CAppStateMenuInitialize::SLOT_DISPLAY, "WinDisplay"},
    {10, CAppStateMenuInitialize::SLOT_HIGHSCORE, "WinHighscore"},
    {11, CAppStateMenuInitialize::SLOT_LEAGUE, "WinLeague"},
    {12, CAppStateMenuInitialize::SLOT_PROGRESS, "WinProgress"},
    {13, CAppStateMenuInitialize::SLOT_MAIN, "WinMain"},
    {14, CAppStateMenuInitialize::SLOT_MEMORY_CARD, "WinMemoryCard"},
    {15, CAppStateMenuInitialize::SLOT_RACER_SETUP, "WinRacerSetup"},
    {16, CAppStateMenuInitialize::SLOT_SELECT_CAR, "WinSelectCar"},
    {17, CAppStateMenuInitialize::SLOT_SELECT_MEDIA, "WinSelectMedia"},
    {18, CAppStateMenuInitialize::SLOT_MEDIA_VIEW, "WinMediaView"},
    {19, CAppStateMenuInitialize::SLOT_SELECT_ROLE, "WinSelectRole"},
    {20, CAppStateMenuInitialize::SLOT_SELECT_TRACK, "WinSelectTrack"},
    {21, CAppStateMenuInitialize::SLOT_SOUND, "WinSound"},
    {22, kNothing, ""},
};

// Every field of the window bound to a control of the scene.
void ExpectAllFieldsBound(CAppStateWindowBase* pkWindow) {
    // A fatal failure here ends only this helper; the callers do not wrap it.
    CAppMenuWindow* pkControl = pkWindow->GetWindowControl();
    ASSERT_NE(pkControl, nullptr) << pkWindow->GetName().GetText();
    // Every control field of the window must be bound to a control, and a failure names both the
    // window and the field.
    for (int i = 0; i < pkControl->GetControlFieldCount(); ++i) {
        EXPECT_NE(pkControl->GetControlField(i)->GetControl(), nullptr)
            << pkWindow->GetName().GetText() << " " << pkControl->GetControlField(i)->GetName().GetText();
    }
}

class LoadMenuTest : public MenuStateTest::MenuStateTest {
protected:
    // Valid only after StartOwner, since it casts the menu state to the owner type.
    CAppStateMenuInitialize* Owner() const { return static_cast<CAppStateMenuInitialize*>(menu.Get()); }
    // Null if the loading slot is empty or holds another type.
    CWinLoadMenu* Loading() const { return dynamic_cast<CWinLoadMenu*>(Owner()->GetWindow(CAppStateMenuInitialize::SLOT_LOAD_MENU)); }
    void StartOwner() { StartMenu(false, new CAppStateMenuInitialize(1)); }
    // Frames until the loading window has made way for the next window (at most forty).
    void RunLoading() {
        // Stops at 40 frames even if the owner is still loading, so callers assert the state
        // afterwards.
        for (int i = 0; i < 40 && Owner()->GetMenuState() == CAppStateMenuInitialize::kStateLoading; ++i) Frame();
    }

    // The kit's loading scene with the bar's "Count" changed.
    void WriteLoadMenuWithCount(int iCount) {
        // The desc is copied by value, so the edits touch only this copy, and only the copy is
        // written out.
        for (PelvorMenuData::MenuSceneDesc kDesc : PelvorMenuData::WindowSceneDescs()) {
            if (kDesc.m_kFile != CWinLoadMenu::kSceneFile) continue;
            for (PelvorMenuData::MenuNodeDesc& kNode : kDesc.m_kNodes) {
                if (kNode.m_kName != "SldProgress") continue;
                // "Count=23" is 8 characters long, so it is replaced whole; for example, 10 gives
                // "Count=10". A fatal failure results if the text is absent.
                const size_t uiAt = kNode.m_kProperties.find("Count=23");
                ASSERT_NE(uiAt, std::string::npos) << kNode.m_kProperties;
                kNode.m_kProperties.replace(uiAt, 8, "Count=" + std::to_string(iCount));
            }
            // The scene is serialized and written over the file under data/menu. This runs before
            // StartOwner, so the loading window reads the changed scene.
            const std::string kBytes = PelvorMenuData::MenuSceneBytes(kDesc);
            ASSERT_FALSE(kBytes.empty());
            std::ofstream kOut(data / ("data/menu/" + kDesc.m_kFile), std::ios::binary | std::ios::trunc);
            kOut.write(kBytes.data(), static_cast<std::streamsize>(kBytes.size()));
        }
    }

    // rfind(kStart, 0) == 0 holds only when the line starts with kStart, so this counts prefix
    // matches.
    static int CountLines(const Lines& kLog, const std::string& kStart) {
        int iCount = 0;
        for (const std::string& kLine : kLog) iCount += kLine.rfind(kStart, 0) == 0 ? 1 : 0;
        return iCount;
    }
};

struct TimelineCase {
    // The bar's count written into the loading scene.
    int iCount;
    // Whether keys are pressed and released while the menu loads.
    bool bKeys;
    // The slider's value after each frame, one entry per row of kStepFills.
    std::vector<int> kPositions;  // after frames 1 to 22
};

class LoadMenuTimelineTest : public LoadMenuTest, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(LoadMenuTimelineTest, EachFrameRunsOneStepFillsItsSlotAndMovesTheBar) {
    const TimelineCase& kCase = GetParam();
    // 23 is already the kit's own count, so its scene is not rewritten.
    if (kCase.iCount != 23) {
        ASSERT_NO_FATAL_FAILURE(WriteLoadMenuWithCount(kCase.iCount));
    }
    StartOwner();
    EXPECT_EQ(CAppDataManager::Get().GetMenuData().GetMenuContext(), 1);
    EXPECT_NE(dynamic_cast<CAppMenuActionHandlerCheat*>(Owner()->GetActionHandler()), nullptr);
    CWinLoadMenu* pkLoading = Loading();
    ASSERT_NE(pkLoading, nullptr);
    ASSERT_TRUE(pkLoading->IsLoaded());
    EXPECT_EQ(Owner()->GetChildState(), pkLoading);
    EXPECT_EQ(Owner()->GetMenuState(), CAppStateMenuInitialize::kStateLoading);
    ASSERT_NE(pkLoading->GetProgressSlider(), nullptr);
    EXPECT_EQ(pkLoading->GetProgressSlider()->GetMaximum(), kCase.iCount);
    EXPECT_EQ(pkLoading->GetStep(), 0);
    // At the start only the loading slot is filled.
    for (int iSlot = 0; iSlot < CAppStateMenuInitialize::SLOT_COUNT; ++iSlot) {
        if (iSlot != CAppStateMenuInitialize::SLOT_LOAD_MENU) {
            EXPECT_EQ(Owner()->GetWindow(iSlot), nullptr) << iSlot;
        }
    }
    EXPECT_FALSE(Owner()->HasPopups());
    // The log is cleared here, so every later count covers the loading frames only.
    sound->m_kLog.clear();

    const int kKeys[] = {CAppMenuActionHandler::kKeyLeft,  CAppMenuActionHandler::kKeyRight,    CAppMenuActionHandler::kKeyUp,
                         CAppMenuActionHandler::kKeyDown,  CAppMenuActionHandler::kKeySpace,    CAppMenuActionHandler::kKeyReturn,
                         CAppMenuActionHandler::kKeyPadEnter, CAppMenuActionHandler::kKeyEscape, CAppMenuActionHandler::kKeyHome};
    int iFrame = 0;
    for (const StepFill& kFill : kStepFills) {
        SCOPED_TRACE("step " + std::to_string(kFill.iStep));
        ASSERT_EQ(pkLoading->GetStep(), kFill.iStep);
        // Key (iFrame / 2) % 9 is pressed on even frames and released on odd ones. For example,
        // frame 0 presses Left and frame 1 releases it, and after nine keys the pattern starts
        // again at Left.
        if (kCase.bKeys) SetKey(kKeys[(iFrame / 2) % std::size(kKeys)], iFrame % 2 == 0);
        Frame();
        ++iFrame;
        // The step stored after the frame: step 0 gives 1, step 1 gives 3, and any other step
        // gives step + 1, for example 13 gives 14.
        const int32_t iStored = kFill.iStep == 0 ? 1 : kFill.iStep == 1 ? 3 : kFill.iStep + 1;
        EXPECT_EQ(pkLoading->GetStep(), iStored);
        // iFrame has already been incremented, so iFrame - 1 indexes the frame just run.
        EXPECT_EQ(pkLoading->GetProgressSlider()->GetValue(), kCase.kPositions[static_cast<size_t>(iFrame - 1)]);
        CAppStateWindow* pkFilled = nullptr;
        if (kFill.iSlot >= 0) pkFilled = Owner()->GetWindow(kFill.iSlot);
        if (kFill.iSlot == kInfoPopup) pkFilled = Owner()->GetInfoPopup();
        if (kFill.iSlot == kYesNoPopup) pkFilled = Owner()->GetYesNoPopup();
        if (kFill.iSlot != kNothing) {
            ASSERT_NE(pkFilled, nullptr);
            EXPECT_STREQ(pkFilled->GetName().GetText(), kFill.pcType);
            EXPECT_EQ(pkFilled->GetOwner(), Owner());
            ExpectAllFieldsBound(pkFilled);
        }
        // The next step's window is not made yet.
        const size_t uiNext = static_cast<size_t>(&kFill - kStepFills) + 1;
        if (uiNext < std::size(kStepFills) && kStepFills[uiNext].iSlot >= 0) {
            EXPECT_EQ(Owner()->GetWindow(kStepFills[uiNext].iSlot), nullptr);
        }
        // The menu sounds load in step 22 only.
        const int iSoundLoads = CountLines(sound->m_kLog, "SetGroupVolume MUSIC");
        EXPECT_EQ(iSoundLoads, kFill.iStep == 22 ? 1 : 0);
        // Nothing takes the focus and no menu sound plays while the menu loads.
        EXPECT_EQ(pkLoading->GetWindowControl()->GetFocus(), nullptr);
        // No one-shot sound may play and nothing may take the focus during loading.
        EXPECT_EQ(CountLines(sound->m_kLog, "PlayOneShot"), 0) << sound->m_kLog.back();
    }
    // After all steps there is one SFX volume line and two lines naming the two ini files.
    EXPECT_EQ(CountLines(sound->m_kLog, "SetGroupVolume SFX"), 1);
    int iLists = 0;
    for (const std::string& kLine : sound->m_kLog)
        iLists += (kLine.find("SoundMenu.ini") != std::string::npos || kLine.find("SoundMusic.ini") != std::string::npos) ? 1 : 0;
    EXPECT_EQ(iLists, 2) << ::testing::PrintToString(sound->m_kLog);

    // The window closed itself in step 22; the owner then goes on to the main window.
    for (int i = 0; i < 4 && Owner()->GetMenuState() == CAppStateMenuInitialize::kStateLoading; ++i) Frame();
    EXPECT_EQ(pkLoading->GetStep(), CWinLoadMenu::kStepCount);
    EXPECT_EQ(pkLoading->GetProgressSlider()->GetValue(), kCase.iCount);
    EXPECT_TRUE(pkLoading->IsFinished());
    EXPECT_FALSE(menu->IsFinished());
    EXPECT_EQ(Owner()->GetMenuState(), CAppStateMenuInitialize::STATE_MAIN);
    EXPECT_EQ(menu->GetChildState(), Owner()->GetWindow(CAppStateMenuInitialize::SLOT_MAIN));
    // Every key is set up again so none stays held after the test.
    for (int iKey : kKeys) SetKey(iKey, false);
}

// In the Count10 case each position is the stored step × 10 / 23, rounded down. For example, step
// 7 gives 70 / 23 = 3, and step 23 gives 10. With count 23 the position equals the stored step.
INSTANTIATE_TEST_SUITE_P(Counts, LoadMenuTimelineTest,
                         ::testing::Values(TimelineCase{23, false, {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}},
                                           TimelineCase{10, false, {0, 1, 1, 2, 2, 3, 3, 3, 4, 4, 5, 5, 6, 6, 6, 7, 7, 8, 8, 9, 9, 10}},
                                           TimelineCase{23, true, {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}}),
                         [](const ::testing::TestParamInfo<TimelineCase>& kInfo) {
                             // Gives the names Count23, Count10 and Count23WithKeys.
                             return "Count" + std::to_string(kInfo.param.iCount) + (kInfo.param.bKeys ? "WithKeys" : "");
                         });


TEST_F(LoadMenuTest, AMissingSceneDoesNotStopTheStepsAndItsWindowBacksOutWhenShown) {
    // Resets the log so Error.log holds only this test's lines.
    VeskLogResetForTests();
    // The highscore scene is deleted before the owner starts loading.
    std::filesystem::remove(data / "data/menu/ScrHighscore.vrf");
    StartOwner();
    RunLoading();
    EXPECT_EQ(Owner()->GetMenuState(), CAppStateMenuInitialize::STATE_MAIN);
    EXPECT_EQ(Loading()->GetStep(), CWinLoadMenu::kStepCount);
    // Every other window was made and loaded.
    for (const StepFill& kFill : kStepFills) {
        if (kFill.iSlot < 0) continue;
        CAppStateWindow* pkWindow = Owner()->GetWindow(kFill.iSlot);
        ASSERT_NE(pkWindow, nullptr) << kFill.pcType;
        // Every slot gets a window, but only the highscore window fails to load.
        EXPECT_EQ(pkWindow->IsLoaded(), kFill.iSlot != CAppStateMenuInitialize::SLOT_HIGHSCORE) << kFill.pcType;
    }
    auto* pkHighscore = dynamic_cast<CWinHighscore*>(Owner()->GetWindow(CAppStateMenuInitialize::SLOT_HIGHSCORE));
    ASSERT_NE(pkHighscore, nullptr);
    // No scene was loaded, so no track carousel was bound.
    EXPECT_EQ(pkHighscore->GetTrackCarousel(), nullptr);
    Owner()->SetChildState(pkHighscore);
    // A single update as the shown child makes the unloaded window finish with kResultBack.
    pkHighscore->UpdateUnlessFinished();
    EXPECT_TRUE(pkHighscore->IsFinished());
    EXPECT_EQ(pkHighscore->GetWindowResult(), CAppStateWindow::kResultBack);
    // One line says so, when the window is shown.
    const std::string kLog = ReadWholeFile("Error.log");
    int iLines = 0;
    std::istringstream kLines(kLog);
    // Exactly one line of the error log may name the missing scene.
    for (std::string kLine; std::getline(kLines, kLine);) iLines += kLine.find("ScrHighscore.vrf") != std::string::npos ? 1 : 0;
    EXPECT_EQ(iLines, 1) << kLog;
    VeskLogResetForTests();
}

TEST_F(LoadMenuTest, ASecondOwnerMakesItsOwnWindowsAndLoadsThemAgain) {
    StartOwner();
    RunLoading();
    ASSERT_EQ(Owner()->GetMenuState(), CAppStateMenuInitialize::STATE_MAIN);
    CVeskRCPtr<CAppStateWindow> spFirstMain = Owner()->GetWindow(CAppStateMenuInitialize::SLOT_MAIN);
    ASSERT_NE(spFirstMain.Get(), nullptr);
    // Stopping the owner empties every slot, while the test still holds its own reference to the
    // first main window.
    menu->Stop();
    // Leaving drops every slot.
    for (int iSlot = 0; iSlot < CAppStateMenuInitialize::SLOT_COUNT; ++iSlot) EXPECT_EQ(Owner()->GetWindow(iSlot), nullptr) << iSlot;
    spFirstMain.Release();

    StartOwner();
    // The new owner's loading window starts again from step 0.
    EXPECT_EQ(Loading()->GetStep(), 0);
    RunLoading();
    ASSERT_EQ(Owner()->GetMenuState(), CAppStateMenuInitialize::STATE_MAIN);
    for (const StepFill& kFill : kStepFills) {
        if (kFill.iSlot < 0) continue;
        CAppStateWindow* pkWindow = Owner()->GetWindow(kFill.iSlot);
        ASSERT_NE(pkWindow, nullptr) << kFill.pcType;
        EXPECT_EQ(pkWindow->GetOwner(), Owner());
        ExpectAllFieldsBound(pkWindow);
    }
}

TEST_F(LoadMenuTest, TheGamesMenuPhaseShowsTheLoadingWindowThenTheMainMenuAndEndsOnItsQuitChoice) {
    CVeskRCPtr<CAppState> spPhase = new CAppStateGameInitialize(1);
    spPhase->Start();
    bool bSawLoading = false;
    bool bQuitChosen = false;
    int32_t iMenuResult = -1;
    // At most 80 frames. Each frame advances the game time by kFrameStep and updates the input at
    // the new time, then runs the phase's input, update and post update in that order.
    for (int i = 0; i < 80 && !spPhase->IsFinished(); ++i) {
        CAppGameTime* pkTime = game->GetGameTime(false);
        pkTime->m_fFrameTime = kFrameStep;
        pkTime->m_fCurrentTime += kFrameStep;
        game->GetInputManager()->Update(pkTime->m_fCurrentTime);
        spPhase->ProcessInputUnlessFinished();
        spPhase->UpdateUnlessFinished();
        spPhase->PostUpdateUnlessFinished();
        if (auto* pkMenu = dynamic_cast<CAppStateMenuInitialize*>(spPhase->GetChildState())) {
            // Latches once the loading window has been seen as the menu's child.
            bSawLoading = bSawLoading || dynamic_cast<CWinLoadMenu*>(pkMenu->GetChildState()) != nullptr;
            // The main window's quit choice, as the window closes with it.
            auto* pkMain = dynamic_cast<CWinMain*>(pkMenu->GetChildState());
            // The quit choice is made once, and only after the main window is Active.
            if (pkMain && !bQuitChosen && pkMain->GetSubState() == CAppStateWindowBase::Active) {
                pkMain->SetWindowResult(CWinMain::kResultQuit);
                pkMain->Close();
                bQuitChosen = true;
            }
            // The menu's result is read when the menu finishes.
            if (pkMenu->IsFinished()) iMenuResult = pkMenu->GetResult();
        }
    }
    EXPECT_TRUE(bSawLoading);
    EXPECT_TRUE(bQuitChosen);
    EXPECT_EQ(iMenuResult, 2);
    EXPECT_TRUE(spPhase->IsFinished());
    spPhase->Stop();
}

// ---- The main menu

class MainMenuWindowTest : public MenuStateTest::MenuStateTest {
protected:
    void TearDown() override {
        window.Release();
        MenuStateTest::TearDown();
    }
    static CAppMenuData& MenuData() { return CAppDataManager::Get().GetMenuData(); }
    static CAppGameDataQuickRace& QuickRace() { return CAppDataManager::Get().GetGameData().GetQuickRace(); }
    // The stored main menu, then the window shown on a menu with its popups.
    void Open(int32_t iGroup, std::vector<int32_t> kItems = {0, 0, 0, 0}) {
        MainMenuData::MainMenuGroup(MenuData()) = iGroup;
        for (int i = 0; i < MainMenuData::GROUP_COUNT; ++i) MainMenuData::MainMenuItem(MenuData(), i) = kItems[static_cast<size_t>(i)];
        // The menu starts with popups so the exit question can open.
        StartMenu(true);
        window = new CWinMain(menu.Get());
        window->Load();
        ShowControls(window.Get());
        ASSERT_NO_FATAL_FAILURE(Show(window.Get()));
    }
    CVeskMenuControlInteractive* Focus() const { return window->GetWindowControl()->GetFocus(); }
    std::vector<int32_t> Items() const {
        std::vector<int32_t> kItems;
        for (int i = 0; i < MainMenuData::GROUP_COUNT; ++i)
            kItems.push_back(window->GetGroupCarousel(i)->GetCurrentItemProperty()->Get(2));
        return kItems;
    }
    Lines MenuSounds() const {
        Lines kSounds;
        for (const std::string& kLine : sound->m_kLog)
            if (kLine == "PlayOneShot Focus" || kLine == "PlayOneShot Selection" || kLine == "PlayOneShot Confirm") kSounds.push_back(kLine);
        return kSounds;
    }

    CVeskRCPtr<CWinMain> window;
};

// A row of the accept table: the focused group (-1 none) and its item, and what accepting gives;
// kKept: the value set before stays.
constexpr int32_t kKept = 77;
struct AcceptCase {
    int32_t iGroup;
    int32_t iItem;
    int32_t iResult;
    int32_t iPlayerMode;
    int32_t iPlayMode;
    int32_t iChampionshipFlag;
};

class MainMenuAcceptTest : public MainMenuWindowTest, public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(MainMenuAcceptTest, SelectStoresTheChoiceAndClosesWithItsResult) {
    const AcceptCase& kCase = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(MainMenuData::GROUP_SINGLE));
    // Every output is set to kKept first, so each row can tell written fields from untouched ones.
    MainMenuData::PlayerMode(QuickRace()) = kKept;
    MainMenuData::PlayMode(QuickRace()) = kKept;
    MainMenuData::ChampionshipFlag(MenuData()) = kKept;
    MainMenuData::MainMenuGroup(MenuData()) = kKept;
    window->SetWindowResult(kKept);
    // A negative group runs the case with no carousel focused.
    if (kCase.iGroup >= 0) {
        window->GetGroupCarousel(kCase.iGroup)->SetFocus(true);
        window->GetGroupCarousel(kCase.iGroup)->GetCurrentItemProperty()->Set(kCase.iItem);
    } else {
        window->ClearFocus();
    }
    Frame();
    Tap(CAppMenuActionHandler::kKeyReturn);
    Frames(2);
    EXPECT_TRUE(window->IsFinished());
    EXPECT_EQ(window->GetWindowResult(), kCase.iResult);
    EXPECT_EQ(MainMenuData::PlayerMode(QuickRace()), kCase.iPlayerMode);
    EXPECT_EQ(MainMenuData::PlayMode(QuickRace()), kCase.iPlayMode);
    EXPECT_EQ(MainMenuData::ChampionshipFlag(MenuData()), kCase.iChampionshipFlag);
    // The group and its item are stored only when a carousel had the focus.
    EXPECT_EQ(MainMenuData::MainMenuGroup(MenuData()), kCase.iGroup >= 0 ? kCase.iGroup : kKept);
    if (kCase.iGroup >= 0) {
        EXPECT_EQ(MainMenuData::MainMenuItem(MenuData(), kCase.iGroup), kCase.iItem);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MainMenuAcceptTest,
    ::testing::Values(AcceptCase{0, 0, 1, 0, 0, 0}, AcceptCase{0, 1, 2, 0, kKept, 1}, AcceptCase{0, 2, 3, 0, 1, 0},
                      AcceptCase{0, 3, 4, 0, 3, 0}, AcceptCase{1, 0, 5, 1, 2, 0}, AcceptCase{1, 1, 6, 1, 3, 0},
                      AcceptCase{3, 0, 7, kKept, kKept, kKept}, AcceptCase{3, 1, 8, kKept, kKept, kKept},
                      AcceptCase{3, 2, 9, kKept, kKept, kKept}, AcceptCase{2, 0, 10, kKept, kKept, kKept},
                      AcceptCase{2, 1, 11, kKept, kKept, kKept}, AcceptCase{2, 2, 12, kKept, kKept, kKept},
                      AcceptCase{2, 3, 13, kKept, kKept, kKept}, AcceptCase{2, 4, 14, kKept, kKept, kKept},
                      AcceptCase{2, 5, 15, kKept, kKept, kKept},
                      // An item outside the table, and no carousel focused.
                      AcceptCase{1, 5, kKept, kKept, kKept, kKept}, AcceptCase{-1, 0, kKept, kKept, kKept, kKept}),
    [](const ::testing::TestParamInfo<AcceptCase>& kInfo) {
        // Gives names such as Group0Item1 and NoFocusItem0.
        return (kInfo.param.iGroup < 0 ? std::string("NoFocus") : "Group" + std::to_string(kInfo.param.iGroup)) + "Item" +
               std::to_string(kInfo.param.iItem);
    });

TEST_F(MainMenuWindowTest, ReopeningRestoresTheFocusAndTheItemsWithinRange) {
    ASSERT_NO_FATAL_FAILURE(Open(MainMenuData::GROUP_OPTIONS, {3, 1, 5, 2}));
    // The stored items come back, and the stored options group takes the focus.
    EXPECT_EQ(Items(), (std::vector<int32_t>{3, 1, 5, 2}));
    EXPECT_EQ(Focus(), window->GetOptionsCarousel());
    // The extras carousel is focused before closing, to check that a second Show keeps it.
    window->GetExtrasCarousel()->SetFocus(true);
    window->Close();
    Frames(2);
    ASSERT_TRUE(window->IsFinished());

    // Item 9 of four and group 7 change nothing: the scene names no first control, so the focus
    // stays where it was.
    MainMenuData::MainMenuItem(MenuData(), MainMenuData::GROUP_SINGLE) = 9;
    MainMenuData::MainMenuItem(MenuData(), MainMenuData::GROUP_EXTRAS) = 0;
    MainMenuData::MainMenuGroup(MenuData()) = 7;
    ASSERT_NO_FATAL_FAILURE(Show(window.Get()));
    // The single group stays 3 and ignores the stored 9; the extras group takes the stored 0.
    EXPECT_EQ(Items(), (std::vector<int32_t>{3, 1, 5, 0}));
    EXPECT_EQ(Focus(), window->GetExtrasCarousel());
    // The texts on screen are the restored items'.
    for (int i = 0; i < MainMenuData::GROUP_COUNT; ++i)
        EXPECT_EQ(::MenuStateTest::ShownItem(window->GetGroupCarousel(i)), Items()[static_cast<size_t>(i)]) << "group " << i;
}

// The colour a control's frame shows: its material's own light, which the unlit frame shows.
uint32_t FrameColor(CVeskMenuControl* pkControl) {
    // Returns 0 if the control has no quad or the quad has no material.
    SgTriShape* pkFrame = MenuShot::FindQuad(pkControl->GetSceneNode());
    auto* pkMaterial = pkFrame ? static_cast<SgMaterialProperty*>(pkFrame->GetProperty(SgProperty::MATERIAL)) : nullptr;
    if (!pkMaterial) return 0;
    const SgColor& kColor = pkMaterial->GetEmittance();
    auto Byte = [](float f) { return static_cast<uint32_t>(std::lround(f * 255.0f)); };
    // Each channel, 0 to 1, is scaled to a byte and packed red high, with alpha 0xFF. For example,
    // (1, 0.5, 0) gives 0xFF8000FF.
    return Byte(kColor.r) << 24 | Byte(kColor.g) << 16 | Byte(kColor.b) << 8 | 0xFFu;
}

TEST_F(MainMenuWindowTest, OnlyTheFocusedEntrysFrameShowsTheFocusColour) {
    ASSERT_NO_FATAL_FAILURE(Open(MainMenuData::GROUP_SINGLE));
    std::vector<CVeskMenuControl*> kEntries;
    // The four carousels, followed by the exit button.
    for (int i = 0; i < MainMenuData::GROUP_COUNT; ++i) kEntries.push_back(window->GetGroupCarousel(i));
    kEntries.push_back(window->GetExitButton());
    auto ExpectFocusOn = [&](size_t uiFocused) {
        for (size_t i = 0; i < kEntries.size(); ++i)
            EXPECT_EQ(FrameColor(kEntries[i]), i == uiFocused ? PelvorMenuData::kFocusColor : PelvorMenuData::kControlColor)
                << "entry " << i << " with entry " << uiFocused << " focused";
    };
    ASSERT_EQ(Focus(), kEntries[0]);
    ExpectFocusOn(0);
    // Down moves the focus and the colour with it, through the exit button and round to the top.
    for (size_t uiStep = 1; uiStep <= kEntries.size(); ++uiStep) {
        Tap(CAppMenuActionHandler::kKeyDown);
        Frames(2);
        // With N entries, the Nth Down brings the focus back to entry 0.
        const size_t uiFocused = uiStep % kEntries.size();
        ASSERT_EQ(Focus(), kEntries[uiFocused]);
        ExpectFocusOn(uiFocused);
    }
}

TEST_F(MainMenuWindowTest, OnlyYesToTheExitQuestionQuits) {
    ASSERT_NO_FATAL_FAILURE(Open(MainMenuData::GROUP_EXTRAS, {1, 1, 1, 1}));
    window->SetWindowResult(kKept);
    window->GetExitButton()->SetFocus(true);
    Frame();
    // The first answer, 3, keeps the menu; the second, 2, quits it.
    for (int iAnswer : {3, 2}) {
        SCOPED_TRACE(iAnswer);
        sound->m_kLog.clear();
        Tap(CAppMenuActionHandler::kKeyReturn);
        // The button's confirm, then the popup's focus moving to "No" the first time it opens (it
        // keeps the focus there when it closes).
        EXPECT_EQ(MenuSounds(), iAnswer == 3 ? (Lines{"PlayOneShot Confirm", "PlayOneShot Focus"}) : (Lines{"PlayOneShot Confirm"}));
        ASSERT_EQ(window->GetSubState(), CAppStateWindowBase::PopupOpen);
        auto* pkPopup = dynamic_cast<CWinYesNo*>(window->GetChildState());
        ASSERT_NE(pkPopup, nullptr);
        EXPECT_STREQ(pkPopup->GetInfoLabel()->GetText().GetText(), GetLanguageText(CWinMain::kExitQuestionTextId).GetText());
        Frames(2);
        // The answer is set on the popup directly rather than chosen by keys.
        pkPopup->SetResult(iAnswer);
        pkPopup->Close();
        Frames(2);
        EXPECT_EQ(window->GetWindowResult(), iAnswer == 2 ? CWinMain::kResultQuit : kKept);
        // The stored group stays extras whatever the answer.
        EXPECT_EQ(MainMenuData::MainMenuGroup(MenuData()), MainMenuData::GROUP_EXTRAS);
        if (iAnswer == 3) {
            EXPECT_EQ(window->GetSubState(), CAppStateWindowBase::Active);
            EXPECT_EQ(Items(), (std::vector<int32_t>{1, 1, 1, 1}));
            EXPECT_EQ(Focus(), window->GetExitButton());
        }
    }
    // After the quitting answer, two more frames let the window finish.
    Frames(2);
    EXPECT_TRUE(window->IsFinished());
}

// The exit question answered by keys on the real popup, as a player answers it: the focus opens
// on "No", so Select twice keeps the menu; Left to "Yes" first quits.
TEST_F(MainMenuWindowTest, TheExitQuestionAnsweredByKeysQuitsOnlyOnYes) {
    ASSERT_NO_FATAL_FAILURE(Open(MainMenuData::GROUP_EXTRAS, {1, 1, 1, 1}));
    ShowControls(menu->GetYesNoPopup());
    window->SetWindowResult(kKept);
    window->GetExitButton()->SetFocus(true);
    Frame();
    // Return on the focused exit button opens the question; then up to 20 frames pass until the
    // popup is Active. Returns null if the child is not a yes/no popup.
    const auto AskQuestion = [&]() -> CWinYesNo* {
        Tap(CAppMenuActionHandler::kKeyReturn);
        auto* pkPopup = dynamic_cast<CWinYesNo*>(window->GetChildState());
        for (int i = 0; pkPopup && i < 20 && pkPopup->GetSubState() != CAppStateWindowBase::Active; ++i) Frame();
        return pkPopup;
    };
    CWinYesNo* pkPopup = AskQuestion();
    ASSERT_NE(pkPopup, nullptr);
    ASSERT_EQ(pkPopup->GetSubState(), CAppStateWindowBase::Active);
    EXPECT_EQ(pkPopup->GetWindowControl()->GetFocus(), pkPopup->GetNoButton());
    // Return on "No" closes the popup, and after four frames the menu is Active again with its
    // result still kKept.
    Tap(CAppMenuActionHandler::kKeyReturn);
    Frames(4);
    EXPECT_EQ(window->GetSubState(), CAppStateWindowBase::Active);
    EXPECT_EQ(window->GetWindowResult(), kKept);
    EXPECT_FALSE(window->IsFinished());

    pkPopup = AskQuestion();
    ASSERT_NE(pkPopup, nullptr);
    ASSERT_EQ(pkPopup->GetSubState(), CAppStateWindowBase::Active);
    Tap(CAppMenuActionHandler::kKeyLeft);
    // Left moves the focus to "Yes" at once, with no frame run in between.
    EXPECT_EQ(pkPopup->GetWindowControl()->GetFocus(), pkPopup->GetYesButton());
    Tap(CAppMenuActionHandler::kKeyReturn);
    Frames(4);
    EXPECT_EQ(window->GetWindowResult(), CWinMain::kResultQuit);
    EXPECT_TRUE(window->IsFinished());
}

TEST_F(MainMenuWindowTest, FocusSelectionAndConfirmSoundsPlay) {
    ASSERT_NO_FATAL_FAILURE(Open(MainMenuData::GROUP_SINGLE));
    sound->m_kLog.clear();
    Tap(CAppMenuActionHandler::kKeyDown);
    Frames(2);
    EXPECT_EQ(Focus(), window->GetMultiPlayerCarousel());
    const Lines kFocus = MenuSounds();
    EXPECT_FALSE(kFocus.empty());
    for (const std::string& kLine : kFocus) EXPECT_EQ(kLine, "PlayOneShot Focus");
    sound->m_kLog.clear();
    Tap(CAppMenuActionHandler::kKeyRight);
    Frames(2);
    EXPECT_EQ(window->GetMultiPlayerCarousel()->GetCurrentItemProperty()->Get(2), 1);
    EXPECT_EQ(MenuSounds(), (Lines{"PlayOneShot Selection"}));
    sound->m_kLog.clear();
    Tap(CAppMenuActionHandler::kKeyReturn);
    EXPECT_EQ(MenuSounds(), (Lines{"PlayOneShot Confirm"}));
    // Group 1 item 1 gives result 6, as in the accept table.
    EXPECT_EQ(window->GetWindowResult(), 6);
}

}  // namespace MainMenuTestFile
