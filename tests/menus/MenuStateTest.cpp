// The menu window state, the menu level and menu state and the menu input handlers, on the kit's
// scenes in the game over the demo data.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Libraries/SgSDK/render/SgAlphaAccumulator.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "menu/controls/CVeskMenuControlCarouselText.h"
#include "menus/CAppMenuActionHandler.h"
#include "menus/CAppMenuLevel.h"
#include "menus/MenuText.h"
#include "menus/windows/CWinBackground.h"
#include "menus/windows/CWinInfo.h"
#include "menus/windows/CWinNavigation.h"
#include "menus/windows/CWinYesNo.h"
#include "tests/menus/MenuStateFixture.h"

namespace MenuStateTestFile {

using MenuStateTest::MenuStateTest;

// The kit's main menu scene with every hook written down, the level's immediate mode with it.
class HookWindow : public CAppStateWindow {
public:
    // Type name passed to the base window; the missing-scene test counts how often this string
    // appears in Error.log to check that each failure writes exactly one line.
    static constexpr const char* kType = "WinHookTest";
    // Control names looked up in the kit's main menu scene. Index 2 is the one the tests reach
    // through Carousel(2) and step with the right key.
    static constexpr const char* kFields[5] = {"CrsSinglePlayer", "CrsMultiPlayer", "CrsOptions", "CrsExtras", "BtnExit"};

    // The scene defaults to the main menu; the failure test passes a missing scene and a scene
    // with a foreign root instead.
    explicit HookWindow(CAppStateMenu* pkOwner, const char* pcScene = "ScrMainMenu.vrf")
        : CAppStateWindow(pkOwner, kType, pcScene) {
        // Names are set before Load, so that BindFields can hand AddField fields that already
        // carry the names to look up. The bound 5 must match kFields and m_akFields.
        for (int i = 0; i < 5; ++i) m_akFields[i].SetName(VeskString(kFields[i]));
    }

    // Logs whether the window control exists when binding runs and how many fields already have a
    // control. The first test expects "window=1 bound=0": the fields are registered before the
    // controls below the window are built.
    void BindFields() override {
        int iBound = 0;
        for (CVeskMenuControlField& kField : m_akFields) {
            AddField(&kField);
            // A field counts only if AddField left it with a control at this moment.
            iBound += kField.GetControl() ? 1 : 0;
        }
        Write("BindFields window=" + std::to_string(GetWindowControl() ? 1 : 0) + " bound=" + std::to_string(iBound));
    }
    void RegisterEvents() override { Write("RegisterEvents"); }
    // Records whether the hook got a scene or null, so a test can tell the two apart.
    void OnSceneLoaded(CVeskSgScene* pkScene) override { Write(std::string("OnSceneLoaded ") + (pkScene ? "scene" : "none")); }
    void SetupNavigation() override { Write("SetupNavigation"); }
    void OnOpening() override {
        // Each hook writes its line first, so the log order is the order in which the state calls
        // the hooks.
        Write("OnOpening");
        // The kit's controls leave "Visible" out; a game window shows them before they take the focus.
        for (CVeskMenuControlField& kField : m_akFields)
            if (kField.GetControl()) kField.GetControl()->SetVisible(true);
    }
    void OnOpened() override {
        Write("OnOpened");
        // Optional callback that lets a test act at the moment the window opens; an empty
        // std::function is skipped.
        if (fnOnOpened) fnOnOpened();
    }
    void OnOpenedLate() override { Write("OnOpenedLate"); }
    void OnPopupResult(int iResult) override { Write("OnPopupResult " + std::to_string(iResult)); }
    // Records each press as "pressed N" and reports it taken only if N is in taken. Returning true
    // keeps the action from the focused control, which AnActionTheWindowTakesNeverReachesTheFocus
    // checks through the carousel's item.
    bool OnActionPressed(int iAction) override {
        actions.push_back("pressed " + std::to_string(iAction));
        return taken.count(iAction) > 0;
    }
    // Same rule for releases, so a taken action stays with the window on both edges.
    bool OnActionReleased(int iAction) override {
        actions.push_back("released " + std::to_string(iAction));
        return taken.count(iAction) > 0;
    }

    // Yields null when the control at i is missing or is not a text carousel, because the
    // dynamic_cast fails.
    CVeskMenuControlCarouselText* Carousel(int i) const {
        return dynamic_cast<CVeskMenuControlCarouselText*>(m_akFields[i].GetControl());
    }
    // Null until Load has bound the field at i.
    CVeskMenuControl* Control(int i) const { return m_akFields[i].GetControl(); }

    // Each hook, with " immediate" while the level's immediate mode is on.
    std::vector<std::string> log;
    // Pressed and released entries in arrival order, kept apart from log so that tests can check
    // input without the lifecycle hooks.
    std::vector<std::string> actions;
    // Actions OnActionPressed and OnActionReleased take.
    std::set<int> taken;
    // Set by a test that needs to run code inside OnOpened.
    std::function<void()> fnOnOpened;

private:
    // Appends " immediate" only when the window has a level and that level is in immediate mode. A
    // window without a level, like the orphan below, logs bare lines.
    void Write(const std::string& kLine) {
        CAppMenuLevel* pkLevel = GetMenuLevel();
        // Example: SetupNavigation during the first frame of an open gives "SetupNavigation
        // immediate"; after a popup answers, it gives plain "SetupNavigation".
        log.push_back(kLine + (pkLevel && pkLevel->IsImmediateMode() ? " immediate" : ""));
    }

    // Storage for the five fields, in kFields order; Carousel and Control index into it.
    CVeskMenuControlField m_akFields[5];
};

// Moves the lines out by swapping them with an empty vector. The caller's vector is left empty, so
// the next expectation sees only later lines. Example: log {"a","b"} is returned, and log becomes
// {}.
std::vector<std::string> Take(std::vector<std::string>& kLines) {
    std::vector<std::string> kTaken;
    kTaken.swap(kLines);
    return kTaken;
}

using Lines = std::vector<std::string>;

// ---- The cycle

TEST_F(MenuStateTest, AWindowLoadsOnceOpensWithItsHooksInImmediateModeAndFinishesWhenClosed) {
    // false starts the menu without its popups; the popup test passes its bPopups flag here.
    StartMenu(false);
    CVeskRCPtr<HookWindow> spWindow = new HookWindow(menu.Get());
    // Loading by hand before SetChildState lets the test see the load hooks on their own: scene
    // loaded, fields bound, events registered.
    spWindow->Load();
    // The fields are registered the moment the window control exists, before any control below it.
    EXPECT_EQ(Take(spWindow->log), (Lines{"OnSceneLoaded scene", "BindFields window=1 bound=0", "RegisterEvents"}));
    CAppMenuWindow* pkControl = spWindow->GetWindowControl();
    ASSERT_NE(pkControl, nullptr);
    ASSERT_NE(spWindow->Carousel(2), nullptr);

    // Entering does not open the window at once: it stays Closed with no hook logged until the
    // next Frame, and a window that is already loaded is not loaded again.
    menu->SetChildState(spWindow.Get());
    EXPECT_EQ(spWindow->GetSubState(), CAppStateWindowBase::Closed);
    EXPECT_TRUE(spWindow->log.empty()) << "a loaded window does not load again";
    EXPECT_NE(dynamic_cast<CAppMenuActionHandler*>(spWindow->GetActionHandler()), nullptr);
    std::vector<int> kSubStates;
    // Active after the first of three frames: opening finishes within one frame because the level
    // runs the open in immediate mode, as the " immediate" suffixes show.
    for (int i = 0; i < 3; ++i) {
        Frame();
        kSubStates.push_back(spWindow->GetSubState());
    }
    EXPECT_EQ(kSubStates, (std::vector<int>{CAppStateWindowBase::Active, CAppStateWindowBase::Active, CAppStateWindowBase::Active}));
    EXPECT_EQ(Take(spWindow->log), (Lines{"SetupNavigation immediate", "OnOpening immediate", "OnOpened immediate",
                                         "OnOpenedLate immediate"}));
    // Immediate mode is off again once the open has finished.
    EXPECT_FALSE(menu->GetMenuLevel()->IsImmediateMode());
    EXPECT_FALSE(spWindow->IsFinished());

    // An item chosen in this showing stays for the next.
    spWindow->Carousel(2)->SetFocus(true);
    Tap(CAppMenuActionHandler::kKeyRight);
    Frames(2);
    EXPECT_EQ(spWindow->Carousel(2)->GetCurrentItemProperty()->Get(1), 1);

    // The result is set before Close, and it survives the close that follows.
    spWindow->SetWindowResult(5);
    // Close only asks; the substate stays Active until the next Frame runs the close, which then
    // gives Closed, finished and result 5.
    spWindow->Close();
    EXPECT_EQ(spWindow->GetSubState(), CAppStateWindowBase::Active);
    Frame();
    EXPECT_EQ(spWindow->GetSubState(), CAppStateWindowBase::Closed);
    EXPECT_TRUE(spWindow->IsFinished());
    EXPECT_EQ(spWindow->GetWindowResult(), 5);

    // Drops the lines that closing wrote, so the next check sees only the reopen.
    Take(spWindow->log);
    // Entering again reuses the same window control, with no reload, runs the same four open hooks
    // and keeps the carousel's item.
    menu->SetChildState(spWindow.Get());
    Frames(2);
    EXPECT_EQ(spWindow->GetSubState(), CAppStateWindowBase::Active);
    EXPECT_EQ(spWindow->GetWindowControl(), pkControl);
    EXPECT_EQ(Take(spWindow->log), (Lines{"SetupNavigation immediate", "OnOpening immediate", "OnOpened immediate",
                                         "OnOpenedLate immediate"}));
    EXPECT_EQ(spWindow->Carousel(2)->GetCurrentItemProperty()->Get(1), 1);
}

TEST_F(MenuStateTest, AWindowLeftWhileShownOpensAgainWhenShownNextTime) {
    StartMenu(false);
    CVeskRCPtr<HookWindow> spWindow = new HookWindow(menu.Get());
    ASSERT_NO_FATAL_FAILURE(Show(spWindow.Get()));
    // Leaving the window while it is shown, without Close, must still make the next Show run the
    // open hooks again.
    menu->SetChildState(nullptr);
    Take(spWindow->log);
    ASSERT_NO_FATAL_FAILURE(Show(spWindow.Get()));
    EXPECT_EQ(Take(spWindow->log), (Lines{"SetupNavigation immediate", "OnOpening immediate", "OnOpened immediate",
                                         "OnOpenedLate immediate"}));
}

TEST_F(MenuStateTest, AMissingSceneAndAForeignRootGiveBackAtOnceWithOneLogLine) {
    // One scene that does not exist and one that loads but whose root is foreign to this window;
    // both must fail the same way.
    for (const char* pcScene : {"NoSuchScene.vrf", "ScrLoadGame.vrf"}) {
        SCOPED_TRACE(pcScene);
        // Clears Error.log before each case, so that the count below sees only this case's lines.
        VeskLogResetForTests();
        StartMenu(false);
        CVeskRCPtr<HookWindow> spWindow = new HookWindow(menu.Get(), pcScene);
        menu->SetChildState(spWindow.Get());
        // On failure there is no window control, and the result is kResultBack straight away,
        // before any frame.
        EXPECT_EQ(spWindow->GetWindowControl(), nullptr);
        EXPECT_EQ(spWindow->GetWindowResult(), CAppStateWindow::kResultBack);
        Frame();
        EXPECT_TRUE(spWindow->IsFinished());
        const std::string kLog = ReadWholeFile("Error.log");
        int iLines = 0;
        // Counts each occurrence of kType by searching again from one past the last hit; exactly
        // one line is expected, and it must name the scene.
        for (size_t uiAt = kLog.find(HookWindow::kType); uiAt != std::string::npos; uiAt = kLog.find(HookWindow::kType, uiAt + 1))
            ++iLines;
        EXPECT_EQ(iLines, 1) << kLog;
        EXPECT_NE(kLog.find(pcScene), std::string::npos) << kLog;
        // Stops the menu so that the next case's StartMenu begins from scratch.
        menu->Stop();
    }
    VeskLogResetForTests();
}

// ---- Input

// Routes the action to the window, as its handler would, when the event fires.
struct Route {
    // Plain fields, because the event keeps only a void* to this object and calls Call with it.
    CAppStateWindowBase* pkWindow;
    CVeskBindedAction* pkAction;
    // Has the static shape of a CVeskMenuEvent callback; it casts the target back to a Route and
    // routes the stored action to the window.
    static void Call(void* pTarget, CVeskMenuNode*) {
        auto* pkRoute = static_cast<Route*>(pTarget);
        pkRoute->pkWindow->RouteAction(pkRoute->pkAction);
    }
};

TEST_F(MenuStateTest, ActionsAreIgnoredWhileTheWindowOpensOrCloses) {
    StartMenu(false);
    CVeskRCPtr<HookWindow> spWindow = new HookWindow(menu.Get());
    spWindow->Load();
    // The level's action 1, which the WasPressed check below shows fires on the right key.
    CVeskBindedAction* pkRight = menu->GetMenuLevel()->GetAction(1);
    ASSERT_NE(pkRight, nullptr);
    // After the window's own events: the window is Opening, then Closing, when these route.
    Route kRoute{spWindow.Get(), pkRight};
    CVeskMenuPropertyBool* pkVisible = spWindow->GetWindowControl()->GetVisibleProperty();
    pkVisible->GetChangingFromFalseEvents().Add(new CVeskMenuEvent(&kRoute, &Route::Call));
    pkVisible->GetChangingFromTrueEvents().Add(new CVeskMenuEvent(&kRoute, &Route::Call));

    // The key is held from before the open, so the routed action arrives while the window is still
    // opening.
    SetKey(CAppMenuActionHandler::kKeyRight, true);
    menu->SetChildState(spWindow.Get());
    Frame();
    ASSERT_EQ(spWindow->GetSubState(), CAppStateWindowBase::Active);
    EXPECT_TRUE(spWindow->actions.empty()) << "pressed while the window was closed, then opening";
    SetKey(CAppMenuActionHandler::kKeyRight, false);
    Frame();
    // Drops the release logged once the window was Active, so that the closing check starts empty.
    spWindow->actions.clear();

    SetKey(CAppMenuActionHandler::kKeyRight, true);
    spWindow->Close();
    // Advances input so that the held key registers as pressed before the menu updates; WasPressed
    // confirms it.
    game->GetInputManager()->Update(1000.0f);
    ASSERT_TRUE(pkRight->WasPressed(0.001f));
    // A single menu update finishes the close and fires the closing route, which must not reach
    // OnActionPressed.
    menu->UpdateUnlessFinished();
    EXPECT_EQ(spWindow->GetSubState(), CAppStateWindowBase::Closed);
    EXPECT_TRUE(spWindow->actions.empty()) << "pressed while the window was closing";
    SetKey(CAppMenuActionHandler::kKeyRight, false);
}

TEST_F(MenuStateTest, AnActionTheWindowTakesNeverReachesTheFocus) {
    struct Case {
        const char* pcWhy;
        std::set<int> kTaken;
        int iItemAfter;
    };
    // Without taking, the focused carousel steps from item 0 to 1; when the window takes the
    // press, it stays at 0.
    const Case kCases[] = {
        {"the window passes: the focused carousel steps", {}, 1},
        {"the window takes MenuRight on press", {MENU_ACTION_RIGHT}, 0},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhy);
        StartMenu(false);
        CVeskRCPtr<HookWindow> spWindow = new HookWindow(menu.Get());
        ASSERT_NO_FATAL_FAILURE(Show(spWindow.Get()));
        spWindow->taken = kCase.kTaken;
        // One frame after setting the focus, before the press, so that the focus has settled when
        // the key goes down.
        spWindow->Carousel(2)->SetFocus(true);
        Frame();
        SetKey(CAppMenuActionHandler::kKeyRight, true);
        Frame();
        // Pressed takes the pressed path only; the release comes with the next frame.
        EXPECT_EQ(spWindow->actions, (Lines{"pressed 1002"}));
        SetKey(CAppMenuActionHandler::kKeyRight, false);
        // Two frames for the release to be routed and for the carousel to settle.
        Frames(2);
        EXPECT_EQ(spWindow->actions, (Lines{"pressed 1002", "released 1002"}));
        EXPECT_EQ(spWindow->Carousel(2)->GetCurrentItemProperty()->Get(1), kCase.iItemAfter);
        menu->Stop();
    }
}

TEST_F(MenuStateTest, EachMenuKeyFiresItsActionOnItsOwn) {
    StartMenu(false);
    CVeskRCPtr<HookWindow> spWindow = new HookWindow(menu.Get());
    ASSERT_NO_FATAL_FAILURE(Show(spWindow.Get()));
    // The window takes every action, so that the focus stays where it is.
    spWindow->taken = {MENU_ACTION_LEFT, MENU_ACTION_RIGHT, MENU_ACTION_UP, MENU_ACTION_DOWN, MENU_ACTION_SELECT,
                       MENU_ACTION_BACK, MENU_ACTION_START};
    const struct {
        int iKey;
        int iAction;
    } kKeys[] = {
        {CAppMenuActionHandler::kKeyLeft, MENU_ACTION_LEFT},     {CAppMenuActionHandler::kKeyRight, MENU_ACTION_RIGHT},
        {CAppMenuActionHandler::kKeyUp, MENU_ACTION_UP},         {CAppMenuActionHandler::kKeyDown, MENU_ACTION_DOWN},
        {CAppMenuActionHandler::kKeySpace, MENU_ACTION_SELECT},  {CAppMenuActionHandler::kKeyReturn, MENU_ACTION_SELECT},
        {CAppMenuActionHandler::kKeyPadEnter, MENU_ACTION_SELECT}, {CAppMenuActionHandler::kKeyEscape, MENU_ACTION_BACK},
        {CAppMenuActionHandler::kKeyHome, MENU_ACTION_START},
    };
    for (const auto& kKey : kKeys) {
        SCOPED_TRACE(kKey.iKey);
        spWindow->actions.clear();
        // Tap presses and releases one key. Space, Return and pad Enter all map to select, and
        // each must fire it on its own.
        Tap(kKey.iKey);
        EXPECT_EQ(spWindow->actions,
                  (Lines{"pressed " + std::to_string(kKey.iAction), "released " + std::to_string(kKey.iAction)}));
    }
}

TEST_F(MenuStateTest, EnteringTwiceLeavesEachActionWithExactlyItsKeys) {
    StartMenu(false);
    CVeskRCPtr<HookWindow> spWindow = new HookWindow(menu.Get());
    // Showing the same window twice and then a second window must not bind keys again: each action
    // keeps exactly its own combinations.
    ASSERT_NO_FATAL_FAILURE(Show(spWindow.Get()));
    ASSERT_NO_FATAL_FAILURE(Show(spWindow.Get()));
    CVeskRCPtr<HookWindow> spOther = new HookWindow(menu.Get());
    ASSERT_NO_FATAL_FAILURE(Show(spOther.Get()));
    auto* pkHandler = dynamic_cast<CAppMenuActionHandler*>(spOther->GetActionHandler());
    ASSERT_NE(pkHandler, nullptr);
    // The 3 at index 4 matches the three keys that fire select in the previous test; every other
    // action has one key.
    const int kCounts[CAppMenuActionHandler::ACTION_COUNT] = {1, 1, 1, 1, 3, 1, 1};
    for (int i = 0; i < CAppMenuActionHandler::ACTION_COUNT; ++i) {
        ASSERT_NE(pkHandler->GetAction(i), nullptr) << i;
        EXPECT_EQ(pkHandler->GetAction(i)->GetCombinationCount(), kCounts[i]) << i;
    }
    // The player handlers are of their own classes and bind the same.
    CVeskRCPtr<CAppMenuActionHandler> spCtrl1 = new CAppMenuActionHandlerCtrl1(spOther.Get());
    CVeskRCPtr<CAppMenuActionHandler> spCtrl2 = new CAppMenuActionHandlerCtrl2(spOther.Get());
    EXPECT_EQ(dynamic_cast<CAppMenuActionHandlerCtrl1*>(spCtrl2.Get()), nullptr);
    for (int i = 0; i < CAppMenuActionHandler::ACTION_COUNT; ++i) {
        EXPECT_EQ(spCtrl2->GetAction(i), pkHandler->GetAction(i));
        EXPECT_EQ(spCtrl2->GetAction(i)->GetCombinationCount(), kCounts[i]) << i;
    }
}

class MenuStateNoKeyboardTest : public MenuStateTest {
protected:
    void SetUp() override {
        // Zero keyboards is set before the base SetUp, so that the game starts without one.
        input.SetKeyboards(0);
        MenuStateTest::SetUp();
    }
};

TEST_F(MenuStateNoKeyboardTest, WithoutAKeyboardNoMenuActionFires) {
    StartMenu(false);
    CVeskRCPtr<HookWindow> spWindow = new HookWindow(menu.Get());
    ASSERT_NO_FATAL_FAILURE(Show(spWindow.Get()));
    auto* pkHandler = dynamic_cast<CAppMenuActionHandler*>(spWindow->GetActionHandler());
    ASSERT_NE(pkHandler, nullptr);
    // With no keyboard no combination is bound, so the taps below reach no action.
    for (int i = 0; i < CAppMenuActionHandler::ACTION_COUNT; ++i) EXPECT_EQ(pkHandler->GetAction(i)->GetCombinationCount(), 0);
    for (int iKey : {CAppMenuActionHandler::kKeySpace, CAppMenuActionHandler::kKeyEscape, CAppMenuActionHandler::kKeyLeft})
        Tap(iKey);
    EXPECT_TRUE(spWindow->actions.empty());
}

// ---- Popups

TEST_F(MenuStateTest, APopupsAnswerReachesTheWindowAndAMissingOrVanishedPopupGivesZero) {
    struct Case {
        bool bPopups;
        int iType;
        bool bOpens;
    };
    // With popups, types 0, 1 and 2 open a popup and 7 does not; without popups, no type opens
    // one.
    const Case kCases[] = {
        {true, 0, true}, {true, 1, true}, {true, 2, true}, {true, 7, false},
        {false, 0, false}, {false, 1, false}, {false, 2, false}, {false, 7, false},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(std::to_string(kCase.iType) + (kCase.bPopups ? " with popups" : " without popups"));
        StartMenu(kCase.bPopups);
        CVeskRCPtr<HookWindow> spWindow = new HookWindow(menu.Get());
        ASSERT_NO_FATAL_FAILURE(Show(spWindow.Get()));
        Take(spWindow->log);
        // The popup opens with its transitions even when the caller had immediate mode on.
        menu->GetMenuLevel()->SetImmediateMode(true);
        spWindow->ShowPopupText(kCase.iType, 1001);
        EXPECT_TRUE(menu->GetMenuLevel()->IsImmediateMode());
        menu->GetMenuLevel()->SetImmediateMode(false);
        // The window goes to PopupOpen even when no popup could be made.
        EXPECT_EQ(spWindow->GetSubState(), CAppStateWindowBase::PopupOpen);
        auto* pkPopup = dynamic_cast<CAppStateWindow*>(spWindow->GetChildState());
        ASSERT_EQ(pkPopup != nullptr, kCase.bOpens);
        if (!kCase.bOpens) {
            // With no popup, the next frame answers 0 and sets the navigation up again, leaving
            // the window Active.
            Frame();
            EXPECT_EQ(Take(spWindow->log), (Lines{"OnPopupResult 0", "SetupNavigation"}));
            EXPECT_EQ(spWindow->GetSubState(), CAppStateWindowBase::Active);
            menu->Stop();
            continue;
        }
        // Type 1 makes a yes/no popup; the others make an info popup whose mode equals the type.
        EXPECT_STREQ(pkPopup->GetName().GetText(), kCase.iType == 1 ? "WinYesNo" : "WinInfo");
        if (auto* pkInfo = dynamic_cast<CWinInfo*>(pkPopup)) {
            EXPECT_EQ(pkInfo->GetMode(), kCase.iType);
            ASSERT_NE(pkInfo->GetInfoLabel(), nullptr);
            EXPECT_STREQ(pkInfo->GetInfoLabel()->GetText().GetText(), GetLanguageText(1001).GetText());
        } else {
            auto* pkYesNo = dynamic_cast<CWinYesNo*>(pkPopup);
            ASSERT_NE(pkYesNo, nullptr);
            ASSERT_NE(pkYesNo->GetInfoLabel(), nullptr);
            EXPECT_STREQ(pkYesNo->GetInfoLabel()->GetText().GetText(), GetLanguageText(1001).GetText());
        }
        // Two frames take the popup from opening to Active.
        Frames(2);
        EXPECT_EQ(pkPopup->GetSubState(), CAppStateWindowBase::Active);
        // Input goes to the popup, not to the window under it.
        Tap(CAppMenuActionHandler::kKeyLeft);
        EXPECT_TRUE(spWindow->actions.empty());
        EXPECT_TRUE(spWindow->log.empty());
        // The popup's result 3 reaches the window's OnPopupResult, then the window's navigation is
        // set up again and the child is cleared.
        pkPopup->SetResult(3);
        pkPopup->Close();
        Frames(2);
        EXPECT_EQ(Take(spWindow->log), (Lines{"OnPopupResult 3", "SetupNavigation"}));
        EXPECT_EQ(spWindow->GetSubState(), CAppStateWindowBase::Active);
        EXPECT_EQ(spWindow->GetChildState(), nullptr);

        // A popup that vanishes before it finished answers 0.
        spWindow->ShowPopupString(kCase.iType, VeskString("QUESTION"));
        ASSERT_NE(spWindow->GetChildState(), nullptr);
        // Removing the popup before it finishes makes the window answer 0, as if no popup had
        // opened.
        spWindow->SetChildState(nullptr);
        Frame();
        EXPECT_EQ(Take(spWindow->log), (Lines{"OnPopupResult 0", "SetupNavigation"}));
        menu->Stop();
    }
}

// ---- Background, navigation and sounds

TEST_F(MenuStateTest, TheNavigationBarShowsTheBackFrameOfTheLanguage) {
    StartMenu(false);
    CVeskRCPtr<HookWindow> spWindow = new HookWindow(menu.Get());
    ASSERT_NO_FATAL_FAILURE(Show(spWindow.Get()));
    CWinNavigation* pkNavigation = menu->GetNavigationWindow();
    ASSERT_NE(pkNavigation, nullptr);
    ASSERT_NE(pkNavigation->GetCancelFrameUK(), nullptr);
    ASSERT_NE(pkNavigation->GetCancelFrameFR(), nullptr);
    // Languages 0 to 3; only French shows the FR back frame, and every other language shows the UK
    // one.
    for (int iLanguage = 0; iLanguage <= 3; ++iLanguage) {
        SCOPED_TRACE(iLanguage);
        SetLanguage(iLanguage);
        const bool bFrench = iLanguage == CAppDataManager::LANGUAGE_FRENCH;
        for (bool bVisible : {true, false}) {
            // Hiding the back item must hide both frames, whatever the language; the label text
            // still follows the ID.
            spWindow->SetNavigationTextID(CAppStateWindow::NAVIGATION_BACK, bVisible, 1004);
            EXPECT_EQ(pkNavigation->GetCancelFrameFR()->GetVisibleProperty()->Get(2), bVisible && bFrench);
            EXPECT_EQ(pkNavigation->GetCancelFrameUK()->GetVisibleProperty()->Get(2), bVisible && !bFrench);
            EXPECT_STREQ(pkNavigation->GetCancelLabel()->GetText().GetText(), GetLanguageText(1004).GetText());
            spWindow->SetNavigationTextID(CAppStateWindow::NAVIGATION_ACCEPT, bVisible, 1001);
            EXPECT_EQ(pkNavigation->GetAcceptFrame()->GetVisibleProperty()->Get(2), bVisible);
            EXPECT_STREQ(pkNavigation->GetAcceptLabel()->GetText().GetText(), GetLanguageText(1001).GetText());
        }
    }
    // Other items do nothing.
    spWindow->SetNavigationText(2, true, VeskString("X"));
    EXPECT_STREQ(pkNavigation->GetAcceptLabel()->GetText().GetText(), GetLanguageText(1001).GetText());

    CWinBackground* pkBackground = menu->GetBackgroundWindow();
    ASSERT_NE(pkBackground, nullptr);
    // Each background frame must follow ShowBackgroundFrame both ways.
    for (int i = 0; i < CWinBackground::FRAME_COUNT; ++i) {
        ASSERT_NE(pkBackground->GetFrame(i), nullptr) << i;
        spWindow->ShowBackgroundFrame(i, false);
        EXPECT_FALSE(pkBackground->GetFrame(i)->GetVisibleProperty()->Get(2)) << i;
        spWindow->ShowBackgroundFrame(i, true);
        EXPECT_TRUE(pkBackground->GetFrame(i)->GetVisibleProperty()->Get(2)) << i;
    }
    // Indices out of the frame range are called only to show that the call returns.
    spWindow->ShowBackgroundFrame(-1, false);
    spWindow->ShowBackgroundFrame(5, false);
}

TEST_F(MenuStateTest, AMissingBarOrLabelDoesNothing) {
    // A navigation scene without its controls, and a menu never entered: no windows at all.
    std::filesystem::remove(data / "data/menu/ScrNavigation.vrf");
    StartMenu(false);
    CVeskRCPtr<HookWindow> spWindow = new HookWindow(menu.Get());
    ASSERT_NO_FATAL_FAILURE(Show(spWindow.Get()));
    ASSERT_NE(menu->GetNavigationWindow(), nullptr);
    EXPECT_EQ(menu->GetNavigationWindow()->GetAcceptLabel(), nullptr);
    // With no labels to write, both setters must return without effect.
    spWindow->SetNavigationTextID(CAppStateWindow::NAVIGATION_ACCEPT, true, 1001);
    spWindow->SetNavigationText(CAppStateWindow::NAVIGATION_BACK, true, VeskString("BACK"));

    // A menu never started has no windows, so a window on it must leave the bar and the background
    // alone.
    CVeskRCPtr<CAppStateMenu> spBare = new CAppStateMenu("AppStateMenuBare", 0);
    CVeskRCPtr<HookWindow> spOrphan = new HookWindow(spBare.Get());
    spOrphan->SetNavigationTextID(CAppStateWindow::NAVIGATION_ACCEPT, true, 1001);
    spOrphan->ShowBackgroundFrame(0, false);
    EXPECT_EQ(spBare->GetBackgroundWindow(), nullptr);
}

TEST_F(MenuStateTest, TheFiveMenuSoundsReachTheEngineByName) {
    StartMenu(false);
    CVeskRCPtr<HookWindow> spWindow = new HookWindow(menu.Get());
    // Clears the sound log, so that only the five calls below are compared, in call order.
    sound->m_kLog.clear();
    spWindow->PlayConfirmSound();
    spWindow->PlayCancelSound();
    spWindow->PlayDeniedSound();
    // The selection sound takes a control; the window control is passed only to give it one.
    spWindow->PlaySelectionSound(spWindow->GetWindowControl());
    spWindow->PlayFocusSound();
    EXPECT_EQ(sound->m_kLog, (Lines{"PlayOneShot Confirm", "PlayOneShot Cancel", "PlayOneShot Denied",
                                    "PlayOneShot Selection", "PlayOneShot Focus"}));
}

// ---- Level, accumulators, leaving

TEST_F(MenuStateTest, BackAndStartKeepTheirNumbersAcrossLevels) {
    // Two levels share the same back and start actions, with fixed identifiers 3000 and 3004 and
    // fixed names, and share action 4 as well.
    CVeskRCPtr<CAppMenuLevel> spFirst = new CAppMenuLevel;
    CVeskRCPtr<CAppMenuLevel> spSecond = new CAppMenuLevel;
    ASSERT_NE(spFirst->GetBackAction(), nullptr);
    EXPECT_EQ(spFirst->GetBackAction()->GetIdentifier(), 3000);
    EXPECT_EQ(spFirst->GetStartAction()->GetIdentifier(), 3004);
    EXPECT_STREQ(spFirst->GetBackAction()->GetName().GetText(), "MenuBack");
    EXPECT_STREQ(spFirst->GetStartAction()->GetName().GetText(), "MenuStart");
    EXPECT_EQ(spSecond->GetBackAction(), spFirst->GetBackAction());
    EXPECT_EQ(spSecond->GetStartAction(), spFirst->GetStartAction());
    EXPECT_EQ(spSecond->GetAction(4), spFirst->GetAction(4));
}

// Draws nothing; writes down the renderer's accumulator when the window above draws it.
class AccumulatorProbe : public CAppState {
public:
    // Keeps the renderer it was given, so that Render can read the accumulator that is set at draw
    // time.
    explicit AccumulatorProbe(SgRenderer* pkRenderer) : CAppState("Probe", 0), m_pkRenderer(pkRenderer) {}
    void Render(int) override { seen.push_back(m_pkRenderer->GetAccumulator()); }
    std::vector<SgAccumulator*> seen;

private:
    SgRenderer* m_pkRenderer;
};

TEST_F(MenuStateTest, TheMenuAccumulatorIsInPlaceWhileAWindowDraws) {
    ASSERT_NO_FATAL_FAILURE(StartShots());
    SgPointer<SgAccumulator> spGame = new SgAlphaAccumulator;
    // The game's accumulator is set before the menu starts, so that StartMenu saves it.
    spRenderer->SetAccumulator(spGame);
    StartMenu(false);
    EXPECT_EQ(menu->GetSavedAccumulator(), spGame.Get());
    auto* pkMenuAccumulator = dynamic_cast<SgAlphaAccumulator*>(menu->GetMenuAccumulator());
    ASSERT_NE(pkMenuAccumulator, nullptr);
    // The menu's own accumulator sorts.
    EXPECT_TRUE(pkMenuAccumulator->GetSorting());
    CVeskRCPtr<HookWindow> spWindow = new HookWindow(menu.Get());
    ASSERT_NO_FATAL_FAILURE(Show(spWindow.Get()));
    CVeskRCPtr<AccumulatorProbe> spProbe = new AccumulatorProbe(spRenderer);
    // The probe goes in as the window's popup, so that it draws inside the menu's render.
    spWindow->OpenPopup(spProbe.Get());
    menu->Render(0);
    menu->Render(1);
    // Both render passes see the menu's accumulator, and afterwards the renderer has the game's
    // one back.
    EXPECT_EQ(spProbe->seen, (std::vector<SgAccumulator*>{pkMenuAccumulator, pkMenuAccumulator}));
    EXPECT_EQ(spRenderer->GetAccumulator(), spGame.Get());
    // Takes the probe off the window before the test's references go.
    spWindow->SetChildState(nullptr);
}

TEST_F(MenuStateTest, LeavingPurgesUnusedIniFilesAndTakesTheWindowsOut) {
    StartMenu(true);
    CVeskRCPtr<HookWindow> spWindow = new HookWindow(menu.Get());
    ASSERT_NO_FATAL_FAILURE(Show(spWindow.Get()));
    // Each CVeskObjectRef reads null once the control it points to is gone, which the checks after
    // Stop rely on.
    CVeskObjectRef kBackground(menu->GetBackgroundWindow()->GetWindowControl());
    CVeskObjectRef kInfo(menu->GetInfoPopup()->GetWindowControl());
    ASSERT_NE(kBackground.Get(), nullptr);
    ASSERT_NE(kInfo.Get(), nullptr);
    CVeskIniFileSystem* pkCache = CVeskIniFileSystem::GetDefault();
    // A file the cache has loaded but no shown window uses; Stop must purge it from the cache.
    const VeskString kUnused("data/menu/ScrSelectRole.ini");
    ASSERT_NE(pkCache->GetFile(kUnused), nullptr);
    bool bFound = false;
    pkCache->FindLoaded(kUnused, &bFound);
    ASSERT_TRUE(bFound);

    // Stop purges the unused file and removes the background and the info popup, together with
    // their controls.
    menu->Stop();
    pkCache->FindLoaded(kUnused, &bFound);
    EXPECT_FALSE(bFound);
    EXPECT_EQ(menu->GetBackgroundWindow(), nullptr);
    EXPECT_EQ(menu->GetInfoPopup(), nullptr);
    EXPECT_EQ(kBackground.Get(), nullptr);
    EXPECT_EQ(kInfo.Get(), nullptr);
    // A window the test still holds leaves the level when it goes.
    CVeskObjectRef kWindow(spWindow->GetWindowControl());
    // Releasing the last reference to the window takes its control out of the level too.
    spWindow.Release();
    EXPECT_EQ(kWindow.Get(), nullptr);
}

}  // namespace MenuStateTestFile
