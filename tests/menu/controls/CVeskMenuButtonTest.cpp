/*
 * Exercises the menu's button, check box and option controls through the MenuWindowTest fixture.
 * Each test builds a window of bound controls and drives them with actions, key and pointer events
 * or direct SetPressed calls. It then plays the level so that queued changes take effect.
 * Assertions check the count of fired pressed events, the pressed and checked properties, the
 * window's focus and the control's current state name. Immediate mode is switched on only around
 * calls whose effect must land at once, and is switched off before the next Play.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/menu/MenuWindowFixture.h"

using namespace MenuTest;

namespace {

class MenuButtonTest : public MenuWindowTest {
protected:
    // Window with the buttons "Btn" (focused, NextDown "Other") and "Other".
    void MakeButtons() {
        Fields({"Btn", "Other"});
        MakeWindow("Visible=1\n");
        Add("ControlButton", "Btn", "Visible=1\nNextDown=Other\n");
        Add("ControlButton", "Other", "Visible=1\n");
        // The static_cast relies on Add having built a "ControlButton" for the field "Btn".
        button = static_cast<CVeskMenuControlButton*>(Interactive("Btn"));
        // The event gets the address of the member clicks as its target and increments it through
        // that pointer, so each fired pressed event adds exactly one.
        button->AddPressedEvent(new CVeskMenuEvent(&clicks, [](void* pTarget, CVeskMenuNode*) { ++*static_cast<int*>(pTarget); }));
        // The focus is given in immediate mode so that it is already in place, and Play(0.5f) then
        // lets whatever the focus queued run out before the test starts.
        spLevel->SetImmediateMode(true);
        button->SetFocus(true);
        spLevel->SetImmediateMode(false);
        Play(0.5f);
    }
    // Points into the window's controls; it is set only by MakeButtons, so tests that build other
    // controls leave it null.
    CVeskMenuControlButton* button = nullptr;
    int clicks = 0;
};

}  // namespace

TEST_F(MenuButtonTest, PressAndReleaseFireOnceWhenTheReleaseStarts) {
    MakeButtons();
    EXPECT_TRUE(button->OnActionPressed(MENU_ACTION_SELECT, false));
    // The press only queues its change, so the click stays pending until the release is played.
    EXPECT_TRUE(button->IsClickPending());
    Play(0.3f);
    EXPECT_STREQ(button->GetCurrentStateName().GetText(), "Pressed");
    EXPECT_TRUE(button->OnActionReleased(MENU_ACTION_SELECT, false));
    EXPECT_EQ(clicks, 0) << "the events wait for the release to take effect";
    // A single 0.01 s step is enough to fire the events, so they fire as the release starts, not
    // when it ends.
    Play(0.01f, 0.01f);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsClickPending());
    Play(0.3f);
    EXPECT_STREQ(button->GetCurrentStateName().GetText(), "Focussed");

    // The stray release is still reported as handled even though it fires no event.
    EXPECT_TRUE(button->OnActionReleased(MENU_ACTION_SELECT, false));
    Play(0.3f);
    EXPECT_EQ(clicks, 1) << "a second release without a press fires nothing";

    // In immediate mode the events fire inside the release.
    spLevel->SetImmediateMode(true);
    button->SetPressed(true);
    // In immediate mode the pressed property is already true right after SetPressed, with no Play
    // in between.
    EXPECT_TRUE(button->GetPressedProperty()->Get(1));
    button->SetPressed(false);
    spLevel->SetImmediateMode(false);
    // The count reaches 2 without any Play, because the release in immediate mode fired the events
    // inside SetPressed(false).
    EXPECT_EQ(clicks, 2);
}

TEST_F(MenuButtonTest, MovingTheFocusAwayReleasesAndFiresWhileEscapeCancels) {
    MakeButtons();
    button->OnActionPressed(MENU_ACTION_SELECT, false);
    Play(0.3f);
    // Pressing down while select is held moves the focus along NextDown to "Other", and playing
    // that move releases the button and counts as a click.
    EXPECT_TRUE(button->OnActionPressed(MENU_ACTION_DOWN, false));
    EXPECT_EQ(pkWindow->GetFocus(), Interactive("Other"));
    Play(0.5f);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->GetPressedProperty()->Get(1));

    button->SetFocus(true);
    button->OnActionPressed(MENU_ACTION_SELECT, false);
    Play(0.3f);
    ASSERT_TRUE(button->GetPressedProperty()->Get(1));
    // Escape is reported as handled, clears the pressed state without firing, and leaves the focus
    // on the button.
    EXPECT_TRUE(button->OnKeyEvent(0, MENU_KEY_ESCAPE, false));
    Play(0.5f);
    EXPECT_EQ(clicks, 1) << "escape cancels the click";
    EXPECT_FALSE(button->GetPressedProperty()->Get(1));
    EXPECT_EQ(pkWindow->GetFocus(), button);
}

TEST_F(MenuButtonTest, AHiddenButtonStillFiresOnReleaseButCannotBePressed) {
    MakeButtons();
    button->SetFocus(false);
    Play(0.5f);
    button->SetPressed(true);
    Play(0.3f);
    // The qualified call uses CVeskMenuControl's SetVisible directly, skipping any override
    // further down the class chain.
    button->CVeskMenuControl::SetVisible(false);
    Play(0.5f);
    // The press made while visible survives hiding, so the release below still fires.
    ASSERT_TRUE(button->GetPressedProperty()->Get(1));
    button->SetPressed(false);
    Play(0.3f);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->GetPressedProperty()->Get(1));

    // The press of a hidden button is refused, and its release fires nothing.
    button->SetPressed(true);
    Play(0.3f);
    EXPECT_FALSE(button->GetPressedProperty()->Get(1));
    button->SetPressed(false);
    Play(0.3f);
    EXPECT_EQ(clicks, 1);

    // So is one whose window is disabled, in immediate mode too.
    button->CVeskMenuControl::SetVisible(true);
    // Disabling the window's controls refuses the press even in immediate mode, where it would
    // otherwise take effect at once.
    pkWindow->SetControlEnabled(false);
    spLevel->SetImmediateMode(true);
    button->SetPressed(true);
    EXPECT_FALSE(button->GetPressedProperty()->Get(1));
    button->SetPressed(false);
    spLevel->SetImmediateMode(false);
    EXPECT_EQ(clicks, 1);
}

TEST_F(MenuButtonTest, CheckBoxTogglesAndNamesItsCheckedStates) {
    Fields({"Chk"});
    MakeWindow("Visible=1\n");
    Add("ControlCheckBox", "Chk", "Visible=1\n");
    auto* pkBox = static_cast<CVeskMenuControlCheckBox*>(Interactive("Chk"));
    Play(0.5f);
    EXPECT_TRUE(pkBox->OnActionPressed(MENU_ACTION_SELECT, false));
    EXPECT_TRUE(pkBox->OnActionPressed(MENU_ACTION_SELECT, false));
    // Two quick selects queue both toggles in order, so after playing the box ends up unchecked
    // again.
    EXPECT_EQ(QueuedChanges(pkBox), (std::vector<std::string>{"Checked=1", "Checked=0"}));
    Play(1.0f);
    EXPECT_FALSE(pkBox->GetCheckedProperty()->Get(1));
    // The pointer toggles and takes the focus.
    EXPECT_FALSE(pkBox->OnPointerPressed());
    EXPECT_TRUE(pkBox->GetCheckedProperty()->Get(2));
    EXPECT_EQ(pkWindow->GetFocus(), pkBox);
    Play(1.0f);

    struct Case {
        bool bVisible, bEnabled, bFocussed, bChecked;
        const char* pcName;
    };
    // Each case sets all four properties, so no state carries over from the case before. The
    // expected names show that an invisible box drops the checked suffix, and that a disabled but
    // visible box is named "Visible_Checked".
    for (const Case& kCase : {Case{true, true, false, true, "Enabled_Checked"}, Case{true, true, true, true, "Focussed_Checked"},
                              Case{true, false, false, true, "Visible_Checked"}, Case{false, true, false, true, "Invisible"},
                              Case{false, true, true, true, "Focussed"}, Case{true, true, false, false, "Enabled"}}) {
        SCOPED_TRACE(kCase.pcName);
        pkBox->GetVisibleProperty()->ParseValue(kCase.bVisible ? "Visible=1" : "Visible=0");
        pkBox->GetEnabledProperty()->ParseValue(kCase.bEnabled ? "Enabled=1" : "Enabled=0");
        pkBox->GetFocussedProperty()->ParseValue(kCase.bFocussed ? "Focussed=1" : "Focussed=0");
        pkBox->GetCheckedProperty()->ParseValue(kCase.bChecked ? "Checked=1" : "Checked=0");
        EXPECT_STREQ(pkBox->GetCurrentStateName().GetText(), kCase.pcName);
    }
}

TEST_F(MenuButtonTest, CheckingAnOptionUnchecksItsGroupAndMenuSelectNeverUnchecks) {
    Fields({"Opt1", "Opt2", "Opt3", "Other"});
    MakeWindow("Visible=1\n");
    // Opt1 and Opt3 start checked in group 1, and "Other" is checked in group 2, so the test can
    // show that only group 1 is cleared.
    Add("ControlOption", "Opt1", "Visible=1\nGroup=1\nChecked=1\n");
    Add("ControlOption", "Opt2", "Visible=1\nGroup=1\n");
    Add("ControlOption", "Opt3", "Visible=1\nGroup=1\nChecked=1\n");
    Add("ControlOption", "Other", "Visible=1\nGroup=2\nChecked=1\n");
    // Not bound to a field: outside the group search.
    Add("ControlOption", "Loose", "Visible=1\nGroup=1\nChecked=1\n");
    Play(0.5f);
    auto Checked = [&](const char* pcName) {
        return static_cast<CVeskMenuControlOption*>(Interactive(pcName))->GetCheckedProperty()->Get(1);
    };
    // "Loose" has no field and cannot be found through Interactive, so it is reached as the
    // control added last.
    auto* pkLoose = static_cast<CVeskMenuControlOption*>(controls.back());

    EXPECT_TRUE(Interactive("Opt2")->OnActionPressed(MENU_ACTION_SELECT, false));
    Play(1.0f);
    EXPECT_FALSE(Checked("Opt1"));
    EXPECT_TRUE(Checked("Opt2"));
    EXPECT_FALSE(Checked("Opt3"));
    EXPECT_TRUE(Checked("Other"));
    EXPECT_TRUE(pkLoose->GetCheckedProperty()->Get(1));

    Interactive("Opt2")->OnActionPressed(MENU_ACTION_SELECT, false);
    // Selecting an option that is already checked queues an uncheck followed by a check, and it
    // ends checked after playing.
    EXPECT_EQ(QueuedChanges(Interactive("Opt2")), (std::vector<std::string>{"Checked=0", "Checked=1"}))
        << "re-checking plays both transitions";
    Play(1.0f);
    EXPECT_TRUE(Checked("Opt2")) << "MenuSelect never unchecks an option";
    // An option is a kind of check box, but its node type does not derive from the interactive
    // control type, while the button's type does.
    EXPECT_TRUE(Interactive("Opt2")->IsKindOf(&CVeskMenuControlCheckBox::ms_RTTI));
    EXPECT_FALSE(static_cast<CVeskMenuNodeType*>(spLevel->FindObjectType(VeskString("ControlOption")))->IsKindOf(&CVeskMenuControlInteractiveType::ms_RTTI));
    EXPECT_TRUE(static_cast<CVeskMenuNodeType*>(spLevel->FindObjectType(VeskString("ControlButton")))->IsKindOf(&CVeskMenuControlInteractiveType::ms_RTTI));
}
