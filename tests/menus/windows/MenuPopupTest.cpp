// The info and yes/no popups answering the window under them, on the kit's scenes in the game over
// the demo data.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "menus/CAppMenuActionHandler.h"
#include "menus/CAppMenuLevel.h"
#include "menus/MenuText.h"
#include "menus/windows/CWinInfo.h"
#include "menus/windows/CWinNavigation.h"
#include "menus/windows/CWinYesNo.h"
#include "tests/menus/MenuStateFixture.h"

namespace MenuPopupTestFile {

using MenuStateTest::MenuStateTest;

// A plain window under the popup that writes down the answers it receives.
class UnderWindow : public CAppStateWindow {
public:
    explicit UnderWindow(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, "WinUnderTest", "ScrCredits.vrf") {}
    void OnPopupResult(int iResult) override { answers.push_back(iResult); }
    bool OnActionReleased(int iAction) override {
        actions.push_back(iAction);
        return true;
    }
    std::vector<int> answers;
    std::vector<int> actions;
};

// Which popup: the info popup in a mode, or the yes/no popup.
enum class Popup { Info0, Info2, Info1, YesNo };

struct AnswerCase {
    const char* pcName;
    Popup ePopup;
    // Keys tapped in turn while the popup is open.
    std::vector<int> kKeys;
    // The popup's state result as the window receives it, or -1 when the popup stays open.
    int iStateResult;
    // The popup's own answer (CWinInfo) or result (CWinYesNo).
    int iWindowResult;
    // The sounds of the taps, beyond the focus sound the yes/no popup plays when it opens.
    std::vector<std::string> kSounds;
    // Whether the popup's own hook takes the last key's action (so nothing reaches the focus).
    bool bSwallowed;
};

constexpr int kSelect = CAppMenuActionHandler::kKeyReturn;
constexpr int kBack = CAppMenuActionHandler::kKeyEscape;
constexpr int kLeft = CAppMenuActionHandler::kKeyLeft;

int ActionOfKey(int iKey) {
    if (iKey == kSelect) return MENU_ACTION_SELECT;
    if (iKey == kBack) return MENU_ACTION_BACK;
    return MENU_ACTION_LEFT;
}

void PrintTo(const AnswerCase& rkCase, std::ostream* pkOut) { *pkOut << rkCase.pcName; }

class PopupAnswerTest : public MenuStateTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(PopupAnswerTest, AnswersTheWindowUnderIt) {
    const AnswerCase& rkCase = GetParam();
    StartMenu(true);
    ShowControls(menu->GetYesNoPopup());
    CVeskRCPtr<UnderWindow> spWindow = new UnderWindow(menu.Get());
    ASSERT_NO_FATAL_FAILURE(Show(spWindow.Get()));
    CWinInfo* pkInfo = menu->GetInfoPopup();
    CWinYesNo* pkYesNo = menu->GetYesNoPopup();
    switch (rkCase.ePopup) {
        case Popup::Info0: spWindow->ShowPopupText(CAppStateWindowBase::POPUP_INFO, 1001); break;
        case Popup::Info2: spWindow->ShowPopupText(CAppStateWindowBase::POPUP_QUESTION, 1001); break;
        case Popup::Info1:
            spWindow->ShowPopupText(CAppStateWindowBase::POPUP_INFO, 1001);
            pkInfo->SetMode(1);
            break;
        case Popup::YesNo: spWindow->ShowPopupText(CAppStateWindowBase::POPUP_YES_NO, 1001); break;
    }
    CAppStateWindow* pkPopup = rkCase.ePopup == Popup::YesNo ? static_cast<CAppStateWindow*>(pkYesNo) : pkInfo;
    ASSERT_EQ(spWindow->GetChildState(), pkPopup);
    Frames(2);
    ASSERT_EQ(pkPopup->GetSubState(), CAppStateWindowBase::Active);
    if (rkCase.ePopup == Popup::YesNo) {
        ASSERT_NE(pkYesNo->GetNoButton(), nullptr);
        EXPECT_TRUE(pkYesNo->GetNoButton()->GetFocussedProperty()->Get(2));
    }
    sound->m_kLog.clear();
    for (int iKey : rkCase.kKeys) Tap(iKey);
    Frames(4);
    EXPECT_EQ(sound->m_kLog, rkCase.kSounds);
    EXPECT_TRUE(spWindow->actions.empty());
    if (rkCase.iStateResult < 0) {
        EXPECT_TRUE(spWindow->answers.empty());
        EXPECT_EQ(spWindow->GetChildState(), pkPopup);
        EXPECT_EQ(pkPopup->GetSubState(), CAppStateWindowBase::Active);
        // Still open: the popup's own hook says whether it took the action.
        EXPECT_EQ(pkPopup->OnActionReleased(ActionOfKey(rkCase.kKeys.back())), rkCase.bSwallowed);
        EXPECT_EQ(pkPopup->GetSubState(), CAppStateWindowBase::Active);
    } else {
        EXPECT_EQ(spWindow->answers, std::vector<int>{rkCase.iStateResult});
        EXPECT_EQ(spWindow->GetChildState(), nullptr);
        EXPECT_EQ(spWindow->GetSubState(), CAppStateWindowBase::Active);
        EXPECT_TRUE(pkPopup->IsFinished());
    }
    EXPECT_EQ(rkCase.ePopup == Popup::YesNo ? pkYesNo->GetYesNoResult() : pkInfo->GetAnswer(), rkCase.iWindowResult);
    menu->Stop();
}

using Sounds = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(
    Popups, PopupAnswerTest,
    ::testing::Values(
        AnswerCase{"MessageSelect", Popup::Info0, {kSelect}, 1, 1, {}, true},
        AnswerCase{"MessageBack", Popup::Info0, {kBack}, -1, 0, {}, true},
        AnswerCase{"MessageLeft", Popup::Info0, {kLeft}, -1, 0, {}, false},
        AnswerCase{"QuestionSelect", Popup::Info2, {kSelect}, 2, 2, {}, true},
        AnswerCase{"QuestionBack", Popup::Info2, {kBack}, 3, 3, {}, true},
        AnswerCase{"OtherModeSelect", Popup::Info1, {kSelect}, -1, 0, {}, true},
        AnswerCase{"OtherModeBack", Popup::Info1, {kBack}, -1, 0, {}, true},
        AnswerCase{"YesNoSelectAnswersNo", Popup::YesNo, {kSelect}, 3, 2, Sounds{"PlayOneShot Denied"}, false},
        AnswerCase{"YesNoLeftThenSelectAnswersYes", Popup::YesNo, {kLeft, kSelect}, 2, 1,
                   Sounds{"PlayOneShot Focus", "PlayOneShot Confirm"}, false},
        AnswerCase{"YesNoBack", Popup::YesNo, {kBack}, -1, 0, {}, false}),
    [](const ::testing::TestParamInfo<AnswerCase>& rkInfo) { return std::string(rkInfo.param.pcName); });

TEST_F(MenuStateTest, ThePopupsSetTheNavigationBarByMode) {
    StartMenu(true);
    ShowControls(menu->GetYesNoPopup());
    CVeskRCPtr<UnderWindow> spWindow = new UnderWindow(menu.Get());
    ASSERT_NO_FATAL_FAILURE(Show(spWindow.Get()));
    CWinNavigation* pkNavigation = menu->GetNavigationWindow();
    ASSERT_NE(pkNavigation->GetAcceptLabel(), nullptr);
    struct Row {
        int iType;
        int32_t iAccept;
        bool bBack;
        int32_t iBack;
    };
    for (const Row& rkRow : {Row{CAppStateWindowBase::POPUP_INFO, 1035, false, -1},
                             Row{CAppStateWindowBase::POPUP_QUESTION, 1005, true, 1006},
                             Row{CAppStateWindowBase::POPUP_YES_NO, 1036, false, -1}}) {
        SCOPED_TRACE(rkRow.iType);
        spWindow->ShowPopupText(rkRow.iType, 1001);
        Frames(2);
        EXPECT_TRUE(pkNavigation->GetAcceptFrame()->GetVisibleProperty()->Get(2));
        EXPECT_STREQ(pkNavigation->GetAcceptLabel()->GetText().GetText(), GetLanguageText(rkRow.iAccept).GetText());
        EXPECT_EQ(pkNavigation->GetCancelFrameUK()->GetVisibleProperty()->Get(2), rkRow.bBack);
        EXPECT_STREQ(pkNavigation->GetCancelLabel()->GetText().GetText(),
                     rkRow.bBack ? GetLanguageText(rkRow.iBack).GetText() : "");
        Tap(rkRow.iType == CAppStateWindowBase::POPUP_YES_NO ? kSelect : kBack);
        Tap(kSelect);
        Frames(4);
        ASSERT_EQ(spWindow->GetChildState(), nullptr);
    }
    // Another mode leaves the bar as the window under it set it.
    spWindow->SetNavigationText(CAppStateWindow::NAVIGATION_ACCEPT, true, VeskString("UNDER"));
    spWindow->ShowPopupText(CAppStateWindowBase::POPUP_INFO, 1001);
    menu->GetInfoPopup()->SetMode(1);
    menu->GetInfoPopup()->SetupNavigation();
    EXPECT_STREQ(pkNavigation->GetAcceptLabel()->GetText().GetText(), "UNDER");
}

}  // namespace MenuPopupTestFile
