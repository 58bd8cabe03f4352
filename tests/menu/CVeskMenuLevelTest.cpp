/*
 * Tests for the menu level: the five menu input actions it registers in the application's input
 * manager and shares between levels, the fonts it loads from the application ini, and actions that
 * move focus and press a button. They also cover how immediate mode shows a window at once, the
 * ordered list of shown windows with the lights that follow them, and the control type names it
 * registers. The first fixture gives a bare application with a font folder. The second,
 * MenuLevelTest, uses MenuWindowTest, which supplies spLevel, pkWindow, spRoot, MakeWindow and
 * Play.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "Libraries/SgSDK/render/SgPointLight.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "input/CVeskInputManager.h"
#include "menu/CVeskMenuFocusFollower.h"
#include "menu/CVeskMenuLevel.h"
#include "menu/CVeskMenuRotator.h"
#include "menu/controls/CVeskMenuControlButton.h"
#include "menu/controls/CVeskMenuControlCarousel.h"
#include "menu/controls/CVeskMenuControlCarouselSimple.h"
#include "menu/controls/CVeskMenuControlCarouselText.h"
#include "menu/controls/CVeskMenuControlEdit.h"
#include "menu/controls/CVeskMenuControlEditGrid.h"
#include "menu/controls/CVeskMenuControlForm.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menu/controls/CVeskMenuControlPlaceholder.h"
#include "menu/controls/CVeskMenuControlProgress.h"
#include "menu/controls/CVeskMenuControlSlider.h"
#include "menu/controls/CVeskMenuControlState.h"
#include "menu/text/CVeskMenuTextType.h"
#include "tests/menu/MenuWindowFixture.h"
#include "tests/shell/FontTestSupport.h"

using namespace MenuTest;

namespace {

// A menu level inside an application (no windows, no renderer) whose data folder holds fonts.
class MenuLevelAppTest : public FontTest {
protected:
    // The level is released while the application built by FontTest still exists, because
    // FontTest::TearDown runs only after it.
    void TearDown() override {
        spLevel.Release();
        FontTest::TearDown();
    }
    CVeskRCPtr<CVeskMenuLevel> spLevel;
};

}  // namespace

// Action i has identifier 1001 + i, so MenuLeft is 1001 and MenuSelect is 1005; index 3 is
// MenuDown and index 4 is MenuSelect, which the button test below relies on. A second level gets
// the same action pointers, and the manager's count stays at ACTION_COUNT, so building another
// level adds no actions.
TEST_F(MenuLevelAppTest, TheFiveMenuActionsAreInTheInputManagerAndShared) {
    spLevel = new CVeskMenuLevel;
    CVeskInputManager* pkInput = app->GetInputManager();
    const char* const apcNames[] = {"MenuLeft", "MenuRight", "MenuUp", "MenuDown", "MenuSelect"};
    for (int i = 0; i < CVeskMenuLevel::ACTION_COUNT; ++i) {
        SCOPED_TRACE(apcNames[i]);
        CVeskBindedAction* pkAction = spLevel->GetAction(i);
        ASSERT_NE(pkAction, nullptr);
        EXPECT_EQ(pkAction->GetIdentifier(), 1001 + i);
        EXPECT_EQ(pkInput->FindAction(1001 + i).Get(), pkAction);
    }
    CVeskRCPtr<CVeskMenuLevel> spSecond = new CVeskMenuLevel;
    for (int i = 0; i < CVeskMenuLevel::ACTION_COUNT; ++i) EXPECT_EQ(spSecond->GetAction(i), spLevel->GetAction(i));
    EXPECT_EQ(pkInput->GetActionCount(), CVeskMenuLevel::ACTION_COUNT);
}

// Four entries: "FIRST.INI" names the same file as "first.ini" in another case, so it loads
// nothing more. The empty Font2 is skipped, yet the list goes on to "Whatever", whose key is not
// FontN. That gives 2 fonts, and finding "Second" proves the entry after the gap was read.
TEST_F(MenuLevelAppTest, LoadFontsTakesEveryValueOfFontsOnceWhateverTheCase) {
    WriteFont("first.ini", FontFileText("First", "COUNT=0\r\n"));
    WriteFont("second.ini", FontFileText("Second", "COUNT=0\r\n"));
    CVeskIniSection* pkFonts = app->GetApplicationIni()->GetOrAddSection("Fonts");
    pkFonts->AddEntry("Font0", "first.ini");
    pkFonts->AddEntry("Font1", "FIRST.INI");
    pkFonts->AddEntry("Font2", "");
    pkFonts->AddEntry("Whatever", "second.ini");
    spLevel = new CVeskMenuLevel;
    CVeskGameFrameInfo kInfo;
    kInfo.m_pkApplication = app;
    spLevel->LoadFonts(kInfo);
    EXPECT_EQ(app->GetFontMgr().GetFontCount(), 2) << "a gap does not stop the list; a repeat loads nothing";
    EXPECT_NE(app->GetFontMgr().FindFont("Second"), nullptr);
}

// Actions from the level, given to the focused control, reach the window's button handler.
TEST_F(MenuLevelAppTest, MenuDownAndMenuSelectFromTheLevelsActionsReachAButtonHandler) {
    // The kit is bracketed by Begin and End. Focus starts on BtnFirst through the tab link and
    // FirstControl, and each Play lets the focus and press transitions run before the next check.
    MenuWindowKit kKit;
    kKit.Begin();
    kKit.Fields({"BtnFirst", "BtnOK"});
    CVeskMenuWindow* pkWindow = kKit.MakeWindow("Visible=1\nFirstControl=BtnFirst\n");
    kKit.Add("ControlButton", "BtnFirst", "Visible=1\nNextDown=BtnOK\n");
    kKit.Add("ControlButton", "BtnOK", "Visible=1\nNextUp=BtnFirst\n");
    int iOK = 0;
    static_cast<CVeskMenuControlButton*>(kKit.Interactive("BtnOK"))
        ->AddPressedEvent(new CVeskMenuEvent(&iOK, [](void* pTarget, CVeskMenuNode*) { ++*static_cast<int*>(pTarget); }));
    pkWindow->MoveFocus(CVeskMenuControlInteractive::LINK_TAB_NEXT);
    kKit.Play(0.5f);
    const int iDown = kKit.spLevel->GetAction(3)->GetIdentifier();
    const int iSelect = kKit.spLevel->GetAction(4)->GetIdentifier();
    EXPECT_TRUE(pkWindow->GetFocus()->OnActionPressed(iDown, false));
    kKit.Play(0.5f);
    ASSERT_EQ(pkWindow->GetFocus(), kKit.Interactive("BtnOK"));
    EXPECT_TRUE(pkWindow->GetFocus()->OnActionPressed(iSelect, false));
    kKit.Play(0.3f);
    EXPECT_TRUE(pkWindow->GetFocus()->OnActionReleased(iSelect, false));
    kKit.Play(0.3f);
    // The counter is checked only after both the press and the release of MenuSelect have been
    // played out.
    EXPECT_EQ(iOK, 1);
    kKit.End();
}

namespace {
class MenuLevelTest : public MenuWindowTest {};

}  // namespace

// Immediate mode is switched on only around SetVisible, and the checks run after it is switched
// off. The window is unhidden and not culled at once, and it appears in the shown list without any
// Play. Only one animation is queued and it carries no queued changes; after a hundredth of a
// second it is running as "Enabled".
TEST_F(MenuLevelTest, AWindowShownInImmediateModeIsVisibleAtOnceWithOnlyItsRestingStateQueued) {
    MakeWindow("Visible=0\n");
    Play(0.2f);
    ASSERT_TRUE(pkWindow->IsHidden());
    spLevel->SetImmediateMode(true);
    pkWindow->SetVisible(true);
    spLevel->SetImmediateMode(false);
    EXPECT_FALSE(pkWindow->IsHidden());
    EXPECT_FALSE(pkWindow->GetSceneNode()->GetAppCulled());
    ASSERT_EQ(spLevel->GetShownWindowCount(), 1);
    EXPECT_EQ(spLevel->GetShownWindow(0), pkWindow);
    CVeskMenuAnimationManager* pkManager = pkWindow->GetAnimationManager();
    ASSERT_EQ(pkManager->GetQueueLength(), 1);
    EXPECT_TRUE(QueuedChanges(pkWindow).empty());
    Play(0.01f, 0.01f);
    ASSERT_NE(pkManager->GetRunningAnimation(), nullptr);
    EXPECT_STREQ(pkManager->GetRunningAnimation()->GetName().GetText(), "Enabled");
}

// Each window is followed by a point light attached to the fixture root. The test expects each
// light's switch to track the visibility of the window made just before it.
TEST_F(MenuLevelTest, LightsAndTheShownWindowListFollowTwoWindows) {
    std::vector<CVeskMenuWindow*> kWindows;
    std::vector<SgPointLight*> kLights;
    for (const char* pcName : {"WinA", "WinB"}) {
        MakeWindow("Visible=0\n", pcName);
        auto* pkLight = new SgPointLight;
        spRoot->AttachChild(pkLight);
        kWindows.push_back(pkWindow);
        kLights.push_back(pkLight);
    }
    auto Shown = [&] {
        std::string kNames;
        for (int i = 0; i < spLevel->GetShownWindowCount(); ++i) kNames += spLevel->GetShownWindow(i)->GetName().GetText();
        return kNames;
    };
    spLevel->SetImmediateMode(true);
    kWindows[0]->SetVisible(true);
    kWindows[1]->SetVisible(true);
    EXPECT_EQ(Shown(), "WinAWinB");
    EXPECT_TRUE(kLights[0]->GetSwitch());
    kWindows[0]->SetVisible(false);
    EXPECT_EQ(Shown(), "WinB");
    EXPECT_FALSE(kLights[0]->GetSwitch());
    EXPECT_TRUE(kLights[1]->GetSwitch());
    kWindows[0]->SetVisible(true);
    // A window shown again goes to the end of the list, so the order becomes WinB then WinA, not
    // their creation order.
    EXPECT_EQ(Shown(), "WinBWinA");
    EXPECT_TRUE(kLights[0]->GetSwitch());
    kWindows[1]->SetVisible(false);
    EXPECT_EQ(Shown(), "WinA");
    EXPECT_FALSE(kLights[1]->GetSwitch());
    spLevel->SetImmediateMode(false);

    // Animated, the window leaves the list when its hiding transition ends.
    kWindows[0]->SetVisible(false);
    // Outside immediate mode, hiding starts a transition, and the window stays in the list until a
    // second of play has finished it.
    EXPECT_EQ(Shown(), "WinA");
    Play(1.0f);
    EXPECT_EQ(Shown(), "");
}

namespace {

// Compares the exact dynamic type, so a subclass of T does not match, and a null type gives false
// instead of being dereferenced.
template <class T>
bool MenuLevelTypeIs(CVeskGameObjectType* pkType) {
    return pkType && typeid(*pkType) == typeid(T);
}

}  // namespace

// Registering adds 18 types, each found by its name in any case and built from its own type class.
// A second call adds none and keeps the first objects.
TEST(MenuLevelTypes, RegisterControlTypesRegistersTheEighteenNamesEachWithItsTypeClass) {
    struct Entry {
        const char* pcName;
        bool (*pfnIs)(CVeskGameObjectType*);
    };
    const Entry akTable[] = {
        {"ControlButton", MenuLevelTypeIs<CVeskMenuControlButtonType>},
        {"ControlCarousel", MenuLevelTypeIs<CVeskMenuControlCarouselType>},
        {"ControlCarouselSimple", MenuLevelTypeIs<CVeskMenuControlCarouselSimpleType>},
        {"ControlCarouselText", MenuLevelTypeIs<CVeskMenuControlCarouselTextType>},
        {"ControlCheckBox", MenuLevelTypeIs<CVeskMenuControlCheckBoxType>},
        {"ControlEdit", MenuLevelTypeIs<CVeskMenuControlEditType>},
        {"ControlEditGrid", MenuLevelTypeIs<CVeskMenuControlEditGridType>},
        {"ControlForm", MenuLevelTypeIs<CVeskMenuControlFormType>},
        {"ControlLabel", MenuLevelTypeIs<CVeskMenuControlLabelType>},
        {"ControlOption", MenuLevelTypeIs<CVeskMenuControlOptionType>},
        {"ControlPlaceholder", MenuLevelTypeIs<CVeskMenuControlPlaceholderType>},
        {"ControlProgress", MenuLevelTypeIs<CVeskMenuControlProgressType>},
        {"ControlProgressItem", MenuLevelTypeIs<CVeskMenuControlProgressItemType>},
        {"ControlSlider", MenuLevelTypeIs<CVeskMenuControlSliderType>},
        {"ControlState", MenuLevelTypeIs<CVeskMenuControlStateType>},
        {"Rotator", MenuLevelTypeIs<CVeskMenuRotatorType>},
        {"Text", MenuLevelTypeIs<CVeskMenuTextType>},
        {"FocusFollower", MenuLevelTypeIs<CVeskMenuFocusFollowerType>},
    };
    CVeskRCPtr<CVeskMenuLevel> spLevel = new CVeskMenuLevel;
    const int iBefore = spLevel->GetTypeCount();
    spLevel->RegisterControlTypes();
    EXPECT_EQ(spLevel->GetTypeCount() - iBefore, 18);
    for (const Entry& kEntry : akTable) {
        SCOPED_TRACE(kEntry.pcName);
        CVeskGameObjectType* pkType = spLevel->FindObjectType(VeskString(kEntry.pcName));
        ASSERT_NE(pkType, nullptr);
        EXPECT_TRUE(kEntry.pfnIs(pkType));
        EXPECT_STREQ(pkType->GetName().GetText(), kEntry.pcName);
        // The registry finds names whatever their case, as the scenes' type keys are written.
        std::string kLower(kEntry.pcName);
        // The char is cast to unsigned char before tolower, because passing a negative char value
        // to tolower is undefined.
        for (char& c : kLower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(spLevel->FindObjectType(VeskString(kLower.c_str())), pkType);
    }
    // A second call registers nothing new and leaves the first types in place.
    CVeskGameObjectType* pkButton = spLevel->FindObjectType(VeskString("ControlButton"));
    spLevel->RegisterControlTypes();
    EXPECT_EQ(spLevel->GetTypeCount() - iBefore, 18);
    EXPECT_EQ(spLevel->FindObjectType(VeskString("ControlButton")), pkButton);
}
