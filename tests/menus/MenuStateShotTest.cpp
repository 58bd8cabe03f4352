// The menu state's own Render on the OpenGL device, offscreen on Mesa: the background, the
// navigation bar, the current window and its popup, one over the other.
#include <gtest/gtest.h>

#include <string>

#include "menu/controls/CVeskMenuControlForm.h"
#include "menus/MenuText.h"
#include "menus/windows/CWinBackground.h"
#include "menus/windows/CWinInfo.h"
#include "menus/windows/CWinNavigation.h"
#include "tests/menus/MenuStateFixture.h"
#include "tools/menudata/PelvorMenuControls.h"

namespace MenuStateShotTestFile {

using MenuShot::Picture;
using MenuShot::Rect;

// The main menu's scene as a window that sets up the bar and the background as game windows do.
class MainMenuWindow : public CAppStateWindow {
public:
    explicit MainMenuWindow(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, "WinShotTest", "ScrMainMenu.vrf") {}
    void SetupNavigation() override {
        for (int i = 0; i < CWinBackground::FRAME_COUNT; ++i) ShowBackgroundFrame(i, i < 2);
        SetNavigationTextID(NAVIGATION_ACCEPT, true, 1001);
        SetNavigationTextID(NAVIGATION_BACK, true, 1004);
    }
};

class MenuStateShotTest : public MenuStateTest::MenuStateTest {
protected:
    void SetUp() override {
        MenuStateTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartShots());
    }
    // The menu with its popups and the window shown over the background and the bar.
    void Open() {
        StartMenu(true);
        ShowControls(menu->GetBackgroundWindow());
        ShowControls(menu->GetNavigationWindow());
        ShowControls(menu->GetInfoPopup());
        window = new MainMenuWindow(menu.Get());
        ASSERT_NO_FATAL_FAILURE(Show(window.Get()));
        Frames(2);
    }
    void TearDown() override {
        window.Release();
        MenuStateTest::TearDown();
    }

    CVeskRCPtr<MainMenuWindow> window;
};

TEST_F(MenuStateShotTest, TheBackgroundTheBarTheWindowAndThePopupDrawInTheirPlaces) {
    ASSERT_NO_FATAL_FAILURE(Open());
    CWinBackground* pkBackground = menu->GetBackgroundWindow();
    CWinNavigation* pkNavigation = menu->GetNavigationWindow();
    Picture kShot;
    ASSERT_NO_FATAL_FAILURE(Shot(kShot));

    // The background's centre is under the window's third entry; in its centre column, between the
    // second and third entries (4 units apart from 2.5 above the centre up), its own colour shows.
    const Rect kBackground = Box(pkBackground->GetFrame(0), pkBackground);
    ASSERT_FALSE(kBackground.IsEmpty());
    const int iCentreX = (kBackground.left + kBackground.right) / 2;
    const int iGapY = (kBackground.top + kBackground.bottom) / 2 - 14;
    EXPECT_TRUE(IsColor(At(kShot, iCentreX, iGapY), PelvorMenuData::kBackgroundColor)) << std::hex << At(kShot, iCentreX, iGapY);

    // The accept label's text lies in its box, and no text pixel lies outside it.
    CVeskMenuControlLabel* pkAccept = pkNavigation->GetAcceptLabel();
    ASSERT_NE(pkAccept, nullptr);
    EXPECT_STREQ(pkAccept->GetText().GetText(), GetLanguageText(1001).GetText());
    const Rect kAcceptBox = Box(pkAccept, pkNavigation);
    ASSERT_FALSE(kAcceptBox.IsEmpty());
    const std::vector<bool> kAcceptText = TextPixels(pkAccept);
    EXPECT_GT(Count(kAcceptText, kAcceptBox, true), 20);
    EXPECT_EQ(Count(kAcceptText, kAcceptBox, false), 0);

    // The back frame of the language shows between its edge and the back label.
    const Rect kCancelFrame = Box(pkNavigation->GetCancelFrameUK(), pkNavigation);
    const Rect kCancelLabel = Box(pkNavigation->GetCancelLabel(), pkNavigation);
    ASSERT_FALSE(kCancelFrame.IsEmpty());
    ASSERT_LT(kCancelFrame.left + 2, kCancelLabel.left);
    const int iX = (kCancelFrame.left + kCancelLabel.left) / 2 + 1;
    const int iY = (kCancelFrame.top + kCancelFrame.bottom) / 2;
    struct Case {
        int iLanguage;
        uint32_t uiColor;
    };
    for (const Case& kCase : {Case{CAppDataManager::LANGUAGE_ENGLISH, PelvorMenuData::kControlColor},
                              Case{CAppDataManager::LANGUAGE_FRENCH, PelvorMenuData::kFrameColor},
                              Case{CAppDataManager::LANGUAGE_ENGLISH, PelvorMenuData::kControlColor}}) {
        SCOPED_TRACE(kCase.iLanguage);
        SetLanguage(kCase.iLanguage);
        window->SetupNavigation();
        Frames(2);
        ASSERT_NO_FATAL_FAILURE(Shot(kShot));
        EXPECT_TRUE(IsColor(At(kShot, iX, iY), kCase.uiColor)) << std::hex << At(kShot, iX, iY);
    }

    // The info popup: its text in its label's box, over the window's controls.
    window->ShowPopupString(CAppStateWindowBase::POPUP_INFO, VeskString("SAVED"));
    auto* pkPopup = dynamic_cast<CWinInfo*>(window->GetChildState());
    ASSERT_NE(pkPopup, nullptr);
    Frames(2);
    ASSERT_EQ(pkPopup->GetSubState(), CAppStateWindowBase::Active);
    CVeskMenuControlLabel* pkInfo = pkPopup->GetInfoLabel();
    ASSERT_NE(pkInfo, nullptr);
    const Rect kInfoBox = Box(pkInfo, pkPopup);
    ASSERT_FALSE(kInfoBox.IsEmpty());
    const std::vector<bool> kInfoText = TextPixels(pkInfo);
    EXPECT_GT(Count(kInfoText, kInfoBox, true), 20);
    EXPECT_EQ(Count(kInfoText, kInfoBox, false), 0);
    // Where the popup's label lies, the window's entries are hidden: what changes with the popup's
    // text is the popup's, drawn last.
    Picture kWithPopup;
    ASSERT_NO_FATAL_FAILURE(Shot(kWithPopup));
    const int iRowBelowText = kInfoBox.bottom + 8;
    ASSERT_LT(iRowBelowText, kHeight);
    EXPECT_TRUE(IsColor(At(kWithPopup, kWidth / 2, iRowBelowText), PelvorMenuData::kFrameColor))
        << std::hex << At(kWithPopup, kWidth / 2, iRowBelowText) << " where the window shows " << At(kShot, kWidth / 2, iRowBelowText);
    EXPECT_FALSE(IsColor(At(kShot, kWidth / 2, iRowBelowText), PelvorMenuData::kFrameColor))
        << "the window alone shows something else there";
}

}  // namespace MenuStateShotTestFile
