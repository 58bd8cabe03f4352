/*
 * Drives an engine application's input hooks from a scripted input source and a stepped clock, and
 * checks which hooks each idle frame raises. InputApplication overrides every hook to append a
 * text line to its input list. The fixture adds devices, then builds the application, then creates
 * the windows, then initializes. Frame clears the list, advances the clock, waits for a due frame
 * and runs one idle pass. Tests script key, mouse, joystick and bound-action changes and compare
 * the lines of the next frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/CVeskKeyboardDevice.h"
#include "platform/win32/Win32Window.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

// Records the input hooks as "hook code" (joysticks: "hook index code", actions: "hook name").
class InputApplication : public TestApplication {
public:
    InputApplication() : TestApplication(Options()) {}

    bool OnKeyDown(CVeskInputDevice*, CVeskIOProperty* pkKey) override { return Record("key down", pkKey); }
    bool OnKeyUp(CVeskInputDevice*, CVeskIOProperty* pkKey) override { return Record("key up", pkKey); }
    bool OnMouseButtonDown(CVeskInputDevice*, CVeskIOProperty* pkValue) override { return Record("mouse down", pkValue); }
    bool OnMouseButtonUp(CVeskInputDevice*, CVeskIOProperty* pkValue) override { return Record("mouse up", pkValue); }
    bool OnMouseMove(CVeskInputDevice*, CVeskIOProperty* pkValue) override { return Record("mouse move", pkValue); }
    bool OnJoystickButtonDown(CVeskInputDevice*, int iIndex, CVeskIOProperty* pkButton) override {
        return Record("joystick down " + std::to_string(iIndex), pkButton);
    }
    bool OnJoystickButtonUp(CVeskInputDevice*, int iIndex, CVeskIOProperty* pkButton) override {
        return Record("joystick up " + std::to_string(iIndex), pkButton);
    }
    bool OnActionPressed(CVeskBindedAction* pkAction) override {
        input.push_back(std::string("pressed ") + pkAction->GetName().GetText());
        return false;
    }
    bool OnActionReleased(CVeskBindedAction* pkAction) override {
        input.push_back(std::string("released ") + pkAction->GetName().GetText());
        return false;
    }

    std::vector<std::string> input;

private:
    // Appends the hook name and the property's code, so a pressed key 29 becomes "key down 29";
    // every hook in this class returns false.
    bool Record(const std::string& hook, CVeskIOProperty* pkValue) {
        input.push_back(hook + " " + std::to_string(pkValue->GetCode()));
        return false;
    }
};

class SgApplicationInputTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // AddDevices runs before the application is built, so devices a derived fixture adds, such
        // as the two joysticks, exist when it starts.
        AddDevices();
        app = new InputApplication();
        // The renderer is made for the main window, so the windows come first.
        RegisterAppClass();
        app->GetAppWindow()->CreateWindows(SW_SHOW);
        // Initialize makes the renderer for the main window, so CreateWindows must come before it.
        ASSERT_TRUE(app->Initialize());
    }

    // Devices the scripted source offers before the application starts.
    virtual void AddDevices() {}

    // One idle pass of the loop with a frame due 10 ms on; returns the input hooks it raised.
    std::vector<std::string> Frame() {
        app->input.clear();
        clock.AdvanceMilliseconds(10);
        // Spins on IsFrameDue; the loop ends even if 10 ms were not enough, since on a frozen
        // clock every fifth call is due.
        while (!app->IsFrameDue()) {
        }
        app->OnIdle();
        return app->input;
    }

    // Turns the key index into its scan code; the hooks report the index again, so SetKey(29,
    // true) yields "key down 29".
    void SetKey(int keyIndex, bool down) { input.SetKey(CVeskKeyboardDevice::GetScanCode(keyIndex), down); }

    using Events = std::vector<std::string>;
    InputApplication* app = nullptr;
};

TEST_F(SgApplicationInputTest, KeyDownComesOncePerPress) {
    SetKey(29, true);
    EXPECT_EQ(Frame(), (Events{"key down 29"}));
    // A key that stays held raises nothing in later frames.
    EXPECT_EQ(Frame(), Events{});
    SetKey(1, true);
    EXPECT_EQ(Frame(), (Events{"key down 1"}));
    SetKey(29, false);
    SetKey(1, false);
    // Both releases land in one frame and are expected in this order, key 1 before key 29.
    EXPECT_EQ(Frame(), (Events{"key up 1", "key up 29"}));
    EXPECT_EQ(Frame(), Events{});
}

// Motion to the right raises the move once, when it starts; its direction half counts as a
// button of the mouse.
TEST_F(SgApplicationInputTest, MouseMoveComesOnceWhenMotionStarts) {
    for (int frame = 0; frame < 3; ++frame) {
        input.MoveMouse(5, 0);
        // The same motion is scripted every frame, yet only frame 0 raises the move and the paired
        // "mouse down 11"; the up comes in the first frame with no motion.
        EXPECT_EQ(Frame(), frame == 0 ? (Events{"mouse move 2", "mouse down 11"}) : Events{}) << frame;
    }
    EXPECT_EQ(Frame(), (Events{"mouse up 11"}));
    input.SetMouseButton(0, true);
    EXPECT_EQ(Frame(), (Events{"mouse down 4"}));
    input.SetMouseButton(0, false);
    EXPECT_EQ(Frame(), (Events{"mouse up 4"}));
}

TEST_F(SgApplicationInputTest, ChangedActionsArePressedAndReleased) {
    CVeskRCPtr<CVeskBindedAction> spAction = app->GetInputManager()->AddAction("Accelerate", 100);
    spAction->AddCombination(static_cast<CVeskDirectInputDevice*>(app->GetKeyboard())->FindProperty(29).Get());
    CVeskRCPtr<CVeskBindedAction> spIdle = app->GetInputManager()->AddAction("Idle", 101);
    // Idle is bound to key 30, which never changes, so it is never pressed; only Accelerate
    // appears, after its key's own event.
    spIdle->AddCombination(static_cast<CVeskDirectInputDevice*>(app->GetKeyboard())->FindProperty(30).Get());
    SetKey(29, true);
    EXPECT_EQ(Frame(), (Events{"key down 29", "pressed Accelerate"}));
    EXPECT_EQ(Frame(), Events{});
    SetKey(29, false);
    EXPECT_EQ(Frame(), (Events{"key up 29", "released Accelerate"}));
}

class SgApplicationTwoJoysticksTest : public SgApplicationInputTest {
protected:
    void AddDevices() override {
        input.AddJoystick(2, 4);
        input.AddJoystick(2, 4);
    }
};

TEST_F(SgApplicationTwoJoysticksTest, JoystickButtonsCarryTheJoystickIndex) {
    input.GetJoystick(1).sample.buttons[2] = true;
    // Button 2 of joystick 1 reports code 9 and carries index 1.
    EXPECT_EQ(Frame(), (Events{"joystick down 1 9"}));
    input.GetJoystick(1).sample.buttons[2] = false;
    input.GetJoystick(0).sample.buttons[0] = true;
    // One frame holds joystick 0's press, with code 7 for button 0, before joystick 1's release.
    EXPECT_EQ(Frame(), (Events{"joystick down 0 7", "joystick up 1 9"}));
}

// The devices run on the frame-pacing clock, and go with the application.
TEST_F(SgApplicationInputTest, DevicesRunOnThePacingClockAndGoWithTheApplication) {
    ASSERT_NE(app->GetKeyboard(), nullptr);
    EXPECT_EQ(app->GetKeyboard()->GetKind(), VeskInputKeyboard);
    Frame();
    Frame();
    EXPECT_EQ(app->GetKeyboard()->GetTime(), app->GetCurrentTime());
    // After two 10 ms frames the keyboard's time equals the application's, and its step is 0.01 s.
    EXPECT_NEAR(app->GetKeyboard()->GetTimeStep(), 0.01f, 1e-4f);
    EXPECT_EQ(input.GetStarts(), 1);
    delete app;
    app = nullptr;
    // Deleting the application stops the source, so the start count drops back to zero.
    EXPECT_EQ(input.GetStarts(), 0);
}

}  // namespace
