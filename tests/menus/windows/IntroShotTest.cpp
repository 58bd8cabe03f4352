// The title, the language window, the credits and the yes/no popup drawn by their menu state on the
// OpenGL device, offscreen on Mesa: the logo of the language and each text inside its own box.
#include <gtest/gtest.h>

#include <vector>

#include "menu/controls/CVeskMenuControlButton.h"
#include "menu/controls/CVeskMenuControlForm.h"
#include "menus/CAppMenuWindow.h"
#include "menus/windows/CWinBackground.h"
#include "menus/windows/CWinCredits.h"
#include "menus/windows/CWinSelectLanguage.h"
#include "menus/windows/CWinSplash.h"
#include "menus/windows/CWinYesNo.h"
#include "tests/menus/MenuStateFixture.h"

namespace IntroShotTestFile {

using MenuShot::Picture;
using MenuShot::Rect;

// The logos' colours in the kit's title scene.
constexpr uint32_t kLogoENColor = 0xC03020FFu;
constexpr uint32_t kLogoDEColor = 0x20A040FFu;

// Fixture for the intro shots. Each test opens one window through Open, which builds, loads and
// shows it over the background and runs two frames before any shot. TearDown drops the window
// before the base class tears down.
class IntroShotTest : public MenuStateTest::MenuStateTest {
protected:
    void SetUp() override {
        MenuStateTest::SetUp();
        // A fatal failure inside StartShots ends SetUp here, and gtest then skips the test body.
        ASSERT_NO_FATAL_FAILURE(StartShots());
    }
    void TearDown() override {
        window.Release();
        MenuStateTest::TearDown();
    }
    template <class Window>
    void Open(bool bPopups = false) {
        // bPopups goes to StartMenu; only the yes/no test passes true, because it opens a popup.
        StartMenu(bPopups);
        // The background's controls are shown first, so every shot has the window drawn over the
        // background.
        ShowControls(menu->GetBackgroundWindow());
        window = new Window(menu.Get());
        window->Load();
        // An ASSERT in a void helper returns only from the helper, so every caller wraps Open in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(window->IsLoaded());
        ShowControls(window.Get());
        ASSERT_NO_FATAL_FAILURE(Show(window.Get()));
        // Two frames pass before the first shot is taken.
        Frames(2);
    }
    // What the scene object adds to the picture lies inside the box only.
    void ExpectDrawnOnlyInside(SgAVObject* pkObject, const Rect& kBox) {
        ASSERT_NE(pkObject, nullptr);
        ASSERT_FALSE(kBox.IsEmpty());
        Picture kWith;
        ASSERT_NO_FATAL_FAILURE(Shot(kWith));
        // Culling hides this object alone, so any pixel that differs between the two pictures is
        // one it draws.
        pkObject->SetAppCulled(true);
        Picture kWithout;
        ASSERT_NO_FATAL_FAILURE(Shot(kWithout));
        // The object is unculled before the checks, so a later shot in the same test sees it drawn
        // again.
        pkObject->SetAppCulled(false);
        // The last argument picks the pixels inside the box (true) or outside it (false). More
        // than 20 must change inside, and none outside.
        EXPECT_GT(Changed(kWith, kWithout, kBox, true), 20);
        EXPECT_EQ(Changed(kWith, kWithout, kBox, false), 0);
    }

    // Holds the window that Open made; each call to Open replaces it.
    CVeskRCPtr<CAppStateWindow> window;
};

TEST_F(IntroShotTest, TheTitleShowsTheLogoOfTheLanguageAndItsPressStartText) {
    struct Case {
        int32_t iLanguage;
        uint32_t uiLogo;
    };
    // Each case pairs a language with the colour its logo must show.
    for (const Case& kCase : {Case{CAppDataManager::LANGUAGE_ENGLISH, kLogoENColor}, Case{CAppDataManager::LANGUAGE_GERMAN, kLogoDEColor}}) {
        SCOPED_TRACE(kCase.iLanguage);
        SetLanguage(kCase.iLanguage);
        ASSERT_NO_FATAL_FAILURE(Open<CWinSplash>());
        auto* pkTitle = static_cast<CWinSplash*>(window.Get());
        // The box comes from GetLogoEN for both languages. The colour at its centre is what tells
        // the two logos apart.
        const Rect kLogo = Box(pkTitle->GetLogoEN(), window.Get());
        ASSERT_FALSE(kLogo.IsEmpty());
        Picture kShot;
        ASSERT_NO_FATAL_FAILURE(Shot(kShot));
        // The box's centre, for example left 100 and right 300 give x 200.
        const int iX = (kLogo.left + kLogo.right) / 2;
        const int iY = (kLogo.top + kLogo.bottom) / 2;
        EXPECT_TRUE(IsColor(At(kShot, iX, iY), kCase.uiLogo)) << std::hex << At(kShot, iX, iY);
        ExpectLabelTextInBox(pkTitle->GetPressStartLabel(), window.Get());
        // The window and the menu are released on each pass, so the next Open starts a fresh menu
        // under the language just set.
        window.Release();
        menu.Release();
    }
}

TEST_F(IntroShotTest, EachLanguageCaptionLiesInItsButton) {
    ASSERT_NO_FATAL_FAILURE(Open<CWinSelectLanguage>());
    auto* pkLanguages = static_cast<CWinSelectLanguage*>(window.Get());
    // Each language button's scene node is culled in turn and compared against its own box.
    for (int i = 0; i < CWinSelectLanguage::BUTTON_COUNT; ++i) {
        SCOPED_TRACE(i);
        CVeskMenuControlButton* pkButton = pkLanguages->GetButton(i);
        ASSERT_NE(pkButton, nullptr);
        ASSERT_NO_FATAL_FAILURE(ExpectDrawnOnlyInside(pkButton->GetSceneNode(), Box(pkButton, window.Get())));
    }
}

TEST_F(IntroShotTest, TheCreditsTextIsDrawnInItsBox) {
    ASSERT_NO_FATAL_FAILURE(Open<CWinCredits>());
    CAppMenuWindow* pkControl = window->GetWindowControl();
    ASSERT_NE(pkControl, nullptr);
    // The credits text is a plain scene object found by name, so its box comes from NodeBox rather
    // than from a control.
    SgAVObject* pkText = pkControl->GetSceneNode()->GetObjectByName("CreditsText");
    ASSERT_NE(pkText, nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectDrawnOnlyInside(pkText, NodeBox(pkText, window.Get())));
}

TEST_F(IntroShotTest, TheYesNoQuestionIsDrawnInItsBoxOverTheWindow) {
    // The menu starts with popups, which ShowPopupString needs to open the yes/no window.
    ASSERT_NO_FATAL_FAILURE(Open<CWinCredits>(true));
    // The popup's controls are shown so it draws into the shot.
    ShowControls(menu->GetYesNoPopup());
    window->ShowPopupString(CAppStateWindowBase::POPUP_YES_NO, VeskString("QUIT?"));
    auto* pkPopup = dynamic_cast<CWinYesNo*>(window->GetChildState());
    ASSERT_NE(pkPopup, nullptr);
    // Up to 20 frames are allowed for the popup to become Active; the assert after the loop
    // catches it if it never does.
    for (int i = 0; i < 20 && pkPopup->GetSubState() != CAppStateWindowBase::Active; ++i) Frame();
    ASSERT_EQ(pkPopup->GetSubState(), CAppStateWindowBase::Active);
    // The popup's label and buttons are measured relative to the popup, not to the credits window
    // under it.
    ExpectLabelTextInBox(pkPopup->GetInfoLabel(), pkPopup);
    for (CVeskMenuControlButton* pkButton : {pkPopup->GetYesButton(), pkPopup->GetNoButton()}) {
        ASSERT_NE(pkButton, nullptr);
        ASSERT_NO_FATAL_FAILURE(ExpectDrawnOnlyInside(pkButton->GetSceneNode(), Box(pkButton, pkPopup)));
    }
}

}  // namespace IntroShotTestFile
