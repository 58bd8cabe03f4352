// The loading window and the main menu drawn by their menu state on the OpenGL device, offscreen on
// Mesa, over the background and the navigation bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/controls/CVeskMenuControlForm.h"
#include "menus/CAppMenuActionHandler.h"
#include "menus/CAppStateMenuInitialize.h"
#include "menus/CWinLoadMenu.h"
#include "menus/MainMenuData.h"
#include "menus/MenuText.h"
#include "menus/windows/CWinBackground.h"
#include "menus/windows/CWinMain.h"
#include "menus/windows/CWinNavigation.h"
#include "shell/CVeskSgScene.h"
#include "tests/menus/MenuStateFixture.h"
#include "tools/menudata/PelvorMenuControls.h"

namespace MainMenuShotTestFile {

using MenuShot::Picture;
using MenuShot::Rect;

// The white border's colour in the kit's background scene.
constexpr uint32_t kWhiteBorderColor = 0xF0F0F0FFu;

// Same fixture pattern as the intro shots: SetUp starts the shots and TearDown drops the window
// before the base class.
class MainMenuShotTest : public MenuStateTest::MenuStateTest {
protected:
    void SetUp() override {
        MenuStateTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartShots());
    }
    void TearDown() override {
        window.Release();
        MenuStateTest::TearDown();
    }
    // The main menu shown over the background and the bar, the single player group focused.
    void OpenMainMenu() {
        CAppMenuData& kMenuData = CAppDataManager::Get().GetMenuData();
        // The stored group and every item are reset before StartMenu, so each carousel opens on
        // its first item with the single player group focused.
        MainMenuData::MainMenuGroup(kMenuData) = MainMenuData::GROUP_SINGLE;
        for (int i = 0; i < MainMenuData::GROUP_COUNT; ++i) MainMenuData::MainMenuItem(kMenuData, i) = 0;
        // The menu starts with popups, and the background and the navigation bar are shown under
        // the window.
        StartMenu(true);
        ShowControls(menu->GetBackgroundWindow());
        ShowControls(menu->GetNavigationWindow());
        window = new CWinMain(menu.Get());
        window->Load();
        ShowControls(window.Get());
        ASSERT_NO_FATAL_FAILURE(Show(window.Get()));
        Frames(2);
    }
    CVeskRCPtr<CWinMain> window;
};

TEST_F(MainMenuShotTest, TheLoadingWindowShowsItsTextInItsBoxOverNoBackground) {
    // The second argument replaces the menu state; here it is the owner of the loading window.
    StartMenu(false, new CAppStateMenuInitialize(1));
    auto* pkOwner = static_cast<CAppStateMenuInitialize*>(menu.Get());
    // The loading window is taken from its own slot; dynamic_cast yields null if the slot holds
    // another type.
    auto* pkLoading = dynamic_cast<CWinLoadMenu*>(pkOwner->GetWindow(CAppStateMenuInitialize::SLOT_LOAD_MENU));
    ASSERT_NE(pkLoading, nullptr);
    // Everything shown first: the loading window hides the background as it opens.
    ShowControls(menu->GetBackgroundWindow());
    ShowControls(menu->GetNavigationWindow());
    ShowControls(pkLoading);
    // After two frames the loading window must already be Active.
    Frames(2);
    ASSERT_EQ(pkLoading->GetSubState(), CAppStateWindowBase::Active);
    CWinBackground* pkBackground = menu->GetBackgroundWindow();
    // Every frame of the background must be hidden by the time the loading window is active.
    for (int i = 0; i < CWinBackground::FRAME_COUNT; ++i) {
        ASSERT_NE(pkBackground->GetFrame(i), nullptr) << i;
        EXPECT_FALSE(pkBackground->GetFrame(i)->GetVisibleProperty()->Get(2)) << i;
    }
    // The navigation bar's accept frame is hidden as well.
    EXPECT_FALSE(menu->GetNavigationWindow()->GetAcceptFrame()->GetVisibleProperty()->Get(2));

    Picture kShot;
    ASSERT_NO_FATAL_FAILURE(Shot(kShot));
    const Rect kBackground = Box(pkBackground->GetFrame(0), pkBackground);
    ASSERT_FALSE(kBackground.IsEmpty());
    const int iX = (kBackground.left + kBackground.right) / 2;
    // The point is 4 pixels below the top of frame 0's box, at its horizontal centre. It must not
    // show the background's own colour.
    const int iY = kBackground.top + 4;
    EXPECT_FALSE(IsColor(At(kShot, iX, iY), PelvorMenuData::kBackgroundColor)) << std::hex << At(kShot, iX, iY);

    CVeskMenuControlLabel* pkText = pkLoading->GetLoadingLabel();
    ASSERT_NE(pkText, nullptr);
    // The label shows the text by its id.
    EXPECT_EQ(pkText->GetTextIDProperty()->Get(2), CWinLoadMenu::kLoadingTextId);
    const Rect kTextBox = Box(pkText, pkLoading);
    ASSERT_FALSE(kTextBox.IsEmpty());
    // TextPixels gives a mask of the label's text pixels. Count with true counts the mask inside
    // the box and false counts it outside: more than 20 inside, none outside.
    const std::vector<bool> kTextPixels = TextPixels(pkText);
    EXPECT_GT(Count(kTextPixels, kTextBox, true), 20);
    EXPECT_EQ(Count(kTextPixels, kTextBox, false), 0);
}

TEST_F(MainMenuShotTest, TheMainMenuDrawsItsEntriesTheAcceptHintAndItsBackground) {
    ASSERT_NO_FATAL_FAILURE(OpenMainMenu());
    Picture kShot;
    ASSERT_NO_FATAL_FAILURE(Shot(kShot));

    // Each carousel's text: what changes with its item lies in its box.
    for (int iGroup = 0; iGroup < MainMenuData::GROUP_COUNT; ++iGroup) {
        SCOPED_TRACE(iGroup);
        CVeskMenuControlCarouselText* pkCarousel = window->GetGroupCarousel(iGroup);
        ASSERT_NE(pkCarousel, nullptr);
        const Rect kBox = Box(pkCarousel, window.Get());
        ASSERT_FALSE(kBox.IsEmpty());
        // Focus is set before the first shot, so both shots carry the same focus colour and only
        // the item's text differs between them.
        pkCarousel->SetFocus(true);
        Frames(2);
        Picture kFirst;
        ASSERT_NO_FATAL_FAILURE(Shot(kFirst));
        Tap(CAppMenuActionHandler::kKeyRight);
        Frames(2);
        // Right moves the item from 0 (set in OpenMainMenu) to 1.
        ASSERT_EQ(pkCarousel->GetCurrentItemProperty()->Get(1), 1);
        Picture kSecond;
        ASSERT_NO_FATAL_FAILURE(Shot(kSecond));
        EXPECT_GT(Changed(kFirst, kSecond, kBox, true), 20);
        EXPECT_EQ(Changed(kFirst, kSecond, kBox, false), 0);
        // Left puts the item back to 0, so the later checks see the first items again.
        Tap(CAppMenuActionHandler::kKeyLeft);
        Frames(2);
    }
    // The exit button's caption and frame lie in its box.
    CVeskMenuControlButton* pkExit = window->GetExitButton();
    ASSERT_NE(pkExit, nullptr);
    const Rect kExitBox = Box(pkExit, window.Get());
    ASSERT_FALSE(kExitBox.IsEmpty());
    // The shot is retaken because the loop changed the focus; the last carousel still has it.
    ASSERT_NO_FATAL_FAILURE(Shot(kShot));
    // Immediate mode is on only for this one SetVisible call and is switched off before the next
    // shot.
    menu->GetMenuLevel()->SetImmediateMode(true);
    pkExit->SetVisible(false);
    menu->GetMenuLevel()->SetImmediateMode(false);
    Picture kNoExit;
    ASSERT_NO_FATAL_FAILURE(Shot(kNoExit));
    // The difference between the two shots is the exit button alone: more than 20 pixels inside
    // its box, none outside.
    EXPECT_GT(Changed(kShot, kNoExit, kExitBox, true), 20);
    EXPECT_EQ(Changed(kShot, kNoExit, kExitBox, false), 0);

    // The accept hint's text in its label's box; no back hint.
    CWinNavigation* pkNavigation = menu->GetNavigationWindow();
    CVeskMenuControlLabel* pkAccept = pkNavigation->GetAcceptLabel();
    ASSERT_NE(pkAccept, nullptr);
    // The accept label shows the language text for CWinMain's accept id.
    EXPECT_STREQ(pkAccept->GetText().GetText(), GetLanguageText(CWinMain::kAcceptTextId).GetText());
    const Rect kAcceptBox = Box(pkAccept, pkNavigation);
    ASSERT_FALSE(kAcceptBox.IsEmpty());
    const std::vector<bool> kAcceptText = TextPixels(pkAccept);
    EXPECT_GT(Count(kAcceptText, kAcceptBox, true), 20);
    EXPECT_EQ(Count(kAcceptText, kAcceptBox, false), 0);
    // The main menu has no back hint: both cancel frames are hidden and the cancel label is empty.
    EXPECT_FALSE(pkNavigation->GetCancelFrameUK()->GetVisibleProperty()->Get(2));
    EXPECT_FALSE(pkNavigation->GetCancelFrameFR()->GetVisibleProperty()->Get(2));
    EXPECT_STREQ(pkNavigation->GetCancelLabel()->GetText().GetText(), "");

    // The background's own colour between the second and third entries, the white border's at its centre.
    CWinBackground* pkBackground = menu->GetBackgroundWindow();
    const Rect kBackground = Box(pkBackground->GetFrame(0), pkBackground);
    ASSERT_FALSE(kBackground.IsEmpty());
    const int iCentreX = (kBackground.left + kBackground.right) / 2;
    // 14 pixels above the background frame's vertical centre, for example top 0 and bottom 480
    // give y 226.
    const int iGapY = (kBackground.top + kBackground.bottom) / 2 - 14;
    EXPECT_TRUE(IsColor(At(kShot, iCentreX, iGapY), PelvorMenuData::kBackgroundColor)) << std::hex << At(kShot, iCentreX, iGapY);
    // Frame 1's box centre must show the white border's colour.
    const Rect kBorder = Box(pkBackground->GetFrame(1), pkBackground);
    ASSERT_FALSE(kBorder.IsEmpty());
    const int iBorderX = (kBorder.left + kBorder.right) / 2;
    const int iBorderY = (kBorder.top + kBorder.bottom) / 2;
    EXPECT_TRUE(IsColor(At(kShot, iBorderX, iBorderY), kWhiteBorderColor)) << std::hex << At(kShot, iBorderX, iBorderY);
}

TEST_F(MainMenuShotTest, DownAndRightChangeOnlyTheMultiplayerEntrysText) {
    ASSERT_NO_FATAL_FAILURE(OpenMainMenu());
    // Down moves the focus, and its colour, to the multiplayer entry; Right then changes its text alone.
    Tap(CAppMenuActionHandler::kKeyDown);
    Frames(2);
    Picture kBefore;
    ASSERT_NO_FATAL_FAILURE(Shot(kBefore));
    Tap(CAppMenuActionHandler::kKeyRight);
    Frames(2);
    // Right takes the multiplayer item from 0 to 1.
    ASSERT_EQ(window->GetMultiPlayerCarousel()->GetCurrentItemProperty()->Get(1), 1);
    Picture kAfter;
    ASSERT_NO_FATAL_FAILURE(Shot(kAfter));
    const Rect kMulti = Box(window->GetMultiPlayerCarousel(), window.Get());
    EXPECT_GT(Changed(kBefore, kAfter, kMulti, true), 20);
    // The other three carousels and the exit button must not change a single pixel inside their
    // boxes.
    for (int iGroup : {MainMenuData::GROUP_SINGLE, MainMenuData::GROUP_OPTIONS, MainMenuData::GROUP_EXTRAS}) {
        const Rect kBox = Box(window->GetGroupCarousel(iGroup), window.Get());
        EXPECT_EQ(Changed(kBefore, kAfter, kBox, true), 0) << iGroup;
    }
    EXPECT_EQ(Changed(kBefore, kAfter, Box(window->GetExitButton(), window.Get()), true), 0);
}

TEST_F(MainMenuShotTest, EachEntryShowsAnArrowAtEitherEndInsideItsFrameBesideItsText) {
    // Left and Right turn the entries: an arrow at each end of the frame says so.
    ASSERT_NO_FATAL_FAILURE(OpenMainMenu());
    for (int iGroup = 0; iGroup < MainMenuData::GROUP_COUNT; ++iGroup) {
        CVeskMenuControlCarouselText* pkCarousel = window->GetGroupCarousel(iGroup);
        ASSERT_NE(pkCarousel, nullptr);
        const Rect kFrame = Box(pkCarousel, window.Get());
        // The text box comes from the carousel's generator, and the frame box from the carousel
        // itself.
        const Rect kText = TextBox(pkCarousel->GetGenerator(), window.Get());
        ASSERT_FALSE(kFrame.IsEmpty());
        ASSERT_FALSE(kText.IsEmpty());
        for (const bool bLeft : {true, false}) {
            // A carousel whose node is named N has arrow objects named N followed by "ArrowLeft"
            // or "ArrowRight".
            const std::string kName = std::string(pkCarousel->GetSceneNode()->GetName()) + (bLeft ? "ArrowLeft" : "ArrowRight");
            SCOPED_TRACE(kName);
            auto* pkArrow = static_cast<SgAVObject*>(FindObjectByName(pkCarousel->GetSceneNode(), kName.c_str(), true));
            ASSERT_NE(pkArrow, nullptr);
            // The arrow's drawn pixels: more than 10 inside the frame, none outside it.
            const std::vector<bool> kDrawn = DrawnPixels(pkArrow);
            EXPECT_GT(Count(kDrawn, kFrame, true), 10);
            EXPECT_EQ(Count(kDrawn, kFrame, false), 0);
            // Beside the text, on its own side of it.
            const Rect kBeside = bLeft ? Rect{kFrame.left, kFrame.top, kText.left, kFrame.bottom}
                                       : Rect{kText.right, kFrame.top, kFrame.right, kFrame.bottom};
            EXPECT_EQ(Count(kDrawn, kBeside, false), 0);
        }
    }
}

}  // namespace MainMenuShotTestFile
