/*
 * Tests the application's action handlers on the scripted input of the ActionHandlerTest fixture.
 * It covers action numbering from 2000, the skip handler that fires once on the release of one of
 * its four keys, bindings that need all their keys held, the press and release latches, the simple
 * menu's key repeat, and the wrapping handler that forwards device and action events to a game
 * state. Most tests call StartInput before making handlers, because the devices, and so the keys
 * an action can bind, exist only after that. Actions are released or removed so the manager's
 * action count ends at zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/CAppActionHandler.h"
#include "game/app/CAppBinding.h"
#include "game/app/CAppSkipActionHandler.h"
#include "game/app/CAppWrappingStateActionHandler.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "input/CVeskJoystickDevice.h"
#include "menus/textmenu/CSimpleMenuActionHandler.h"
#include "tests/game/app/ActionHandlerTestSupport.h"

namespace {

// Key indices of the keyboard.
constexpr int kKeyEscape = 0;
// Indices into the keyboard's key list, which SetKey turns into scan codes. The wrapping test sees
// kKeyA's property reported with code 29, the same as its index.
constexpr int kKeyReturn = 27;
constexpr int kKeyA = 29;
constexpr int kKeyS = 30;
constexpr int kKeyD = 31;
constexpr int kKeyBackspace = 13;
constexpr int kKeySpace = 56;

// A key list made in place.
struct Codes {
    // Builds a key array from a brace list so a binding can be made in one expression. The
    // temporary is enough because a binding copies the codes it is given.
    Codes(std::initializer_list<int> kList) {
        for (int i : kList) m_kCodes.Add(i);
    }
    operator const CVeskArray<int>&() const { return m_kCodes; }
    CVeskArray<int> m_kCodes;
};

TEST_F(ActionHandlerTest, ActionNumbersCountFrom2000OverEveryHandler) {
    // The manager counts and finds actions, so input is started before any handler makes one.
    StartInput();
    {
        CVeskRCPtr<CAppSkipActionHandler> spFirst = new CAppSkipActionHandler;
        CVeskRCPtr<CAppSkipActionHandler> spSecond = new CAppSkipActionHandler;
        ASSERT_NE(spFirst->GetAction(), nullptr);
        ASSERT_NE(spSecond->GetAction(), nullptr);
        // Each skip handler makes one action on construction, and identifiers rise by one per
        // action from 2000.
        EXPECT_EQ(spFirst->GetAction()->GetIdentifier(), 2000);
        EXPECT_EQ(spSecond->GetAction()->GetIdentifier(), 2001);
        EXPECT_STREQ(spSecond->GetAction()->GetName().GetText(), "Skip");
        EXPECT_EQ(Manager()->GetActionCount(), 2);
        // A handler going away does not give its number back.
        spFirst.Release();
        EXPECT_EQ(Manager()->GetActionCount(), 1);
        EXPECT_EQ(Manager()->FindAction(2001).Get(), spSecond->GetAction());
        // Releasing the first handler took its action out of the manager (count 1), yet the next
        // number is still 2002, because 2000 is not reused.
        EXPECT_EQ(CAppActionHandler::NextActionNumber(), 2002);
    }
    // Leaving the block releases the second handler, and its action leaves the manager with it.
    EXPECT_EQ(Manager()->GetActionCount(), 0);
}

TEST_F(ActionHandlerTest, WithoutAKeyboardTheSkipActionHasNoKeys) {
    // The scripted source offers no keyboard, so StartInput creates none and the skip action gets
    // no key combination.
    input.SetKeyboards(0);
    StartInput();
    CVeskRCPtr<CAppSkipActionHandler> spSkip = new CAppSkipActionHandler;
    ASSERT_NE(spSkip->GetAction(), nullptr);
    EXPECT_EQ(spSkip->GetAction()->GetCombinationCount(), 0);
    // With no combinations, processing input never reports a skip.
    spSkip->ProcessInput();
    EXPECT_FALSE(spSkip->IsSkipped());
}

TEST_F(ActionHandlerTest, HoldingASkipKeyDoesNotSkipAndReleasingItSkipsOnce) {
    StartInput();
    struct Case {
        int iKey;
        bool bSkips;
    };
    // Backspace, space, return and escape are the four combinations of the skip action. A is in
    // none of them, so releasing it does not skip.
    const Case akCases[] = {
        {kKeyBackspace, true}, {kKeySpace, true}, {kKeyReturn, true}, {kKeyEscape, true}, {kKeyA, false}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.iKey);
        CVeskRCPtr<CAppSkipActionHandler> spSkip = new CAppSkipActionHandler;
        EXPECT_EQ(spSkip->GetAction()->GetCombinationCount(), 4);
        SetKey(kCase.iKey, true);
        // Three frames with the key held never report a skip: only the release counts.
        for (int i = 0; i < 3; ++i) {
            Frame();
            spSkip->ProcessInput();
            EXPECT_FALSE(spSkip->IsSkipped());
        }
        // The first frame after the release reports the skip, for the bound keys only.
        SetKey(kCase.iKey, false);
        Frame();
        spSkip->ProcessInput();
        EXPECT_EQ(spSkip->IsSkipped(), kCase.bSkips);
        // The frame after that clears it again, so one release skips exactly once.
        Frame();
        spSkip->ProcessInput();
        EXPECT_FALSE(spSkip->IsSkipped());
    }
}

TEST_F(ActionHandlerTest, EachBindingIsACombinationOfAllItsKeys) {
    StartInput();
    // "Either": A alone or S alone. "Both": A and D together.
    CVeskRCPtr<CVeskBindedAction> spEither = CAppActionHandler::CreateAction("Either");
    CVeskRCPtr<CVeskBindedAction> spBoth = CAppActionHandler::CreateAction("Both");
    ASSERT_TRUE(spEither.IsValid() && spBoth.IsValid());
    {
        // The bindings live only inside this block. The counts and activity checked after it show
        // that the actions keep what BindAction gave them.
        CAppBinding kA(Keyboard(), Codes({kKeyA}));
        CAppBinding kS(Keyboard(), Codes({kKeyS}));
        CAppBinding kAD(Keyboard(), Codes({kKeyA, kKeyD}));
        CAppActionHandler::BindAction(spEither.Get(), kA);
        CAppActionHandler::BindAction(spEither.Get(), kS);
        CAppActionHandler::BindAction(spBoth.Get(), kAD);
    }
    EXPECT_EQ(spEither->GetCombinationCount(), 2);
    EXPECT_EQ(spBoth->GetCombinationCount(), 1);
    struct Case {
        std::vector<int> kHeld;
        bool bEither;
        bool bBoth;
    };
    // Traced: D alone activates neither action. S with D activates only Either, since Both needs A
    // and D together. A with D activates both.
    const Case akCases[] = {{{}, false, false},
                            {{kKeyA}, true, false},
                            {{kKeyS}, true, false},
                            {{kKeyD}, false, false},
                            {{kKeyA, kKeyD}, true, true},
                            {{kKeyS, kKeyD}, true, false}};
    for (const Case& kCase : akCases) {
        // Each case starts from all keys released and runs one frame, so each row is judged on its
        // own keys alone.
        input.ReleaseAllKeys();
        for (int iKey : kCase.kHeld) SetKey(iKey, true);
        Frame();
        EXPECT_EQ(spEither->IsActive(VeskInputThreshold), kCase.bEither) << kCase.kHeld.size();
        EXPECT_EQ(spBoth->IsActive(VeskInputThreshold), kCase.bBoth) << kCase.kHeld.size();
    }
    // RemoveAction also nulls the caller's pointer and drops the action from the manager, leaving
    // the count at zero.
    CAppActionHandler::RemoveAction(spEither);
    CAppActionHandler::RemoveAction(spBoth);
    EXPECT_TRUE(spEither.IsNull());
    EXPECT_EQ(Manager()->GetActionCount(), 0);
}

// A binding that records what it hands out.
class RecordingBinding : public CAppBinding {
public:
    using CAppBinding::CAppBinding;
    std::vector<int> m_kAdjusted;

protected:
    // Called for each property the binding hands out. Recording the code shows which lookups
    // actually reached a device property.
    void AdjustProperty(CVeskIOProperty* pkProperty) override { m_kAdjusted.push_back(pkProperty->GetCode()); }
};

TEST_F(ActionHandlerTest, ABindingKeepsItsOwnKeysAndHandsOutTheDevicesValues) {
    StartInput();
    // 500 is a code the keyboard has no property for.
    Codes kList({kKeyA, 500});
    CVeskArray<int>& kCodes = kList.m_kCodes;
    RecordingBinding kBinding(Keyboard(), kCodes);
    // Changing the caller's array after construction leaves the binding with its own {A, 500}: two
    // keys, A first.
    kCodes[0] = kKeyS;
    kCodes.Add(kKeyD);
    ASSERT_EQ(kBinding.GetKeyCount(), 2);
    EXPECT_EQ(kBinding.GetCodes()[0], kKeyA);
    const CVeskRCPtr<CVeskIOProperty> spA = kBinding.GetProperty(0);
    ASSERT_TRUE(spA.IsValid());
    EXPECT_EQ(spA.Get(), Keyboard()->FindProperty(kKeyA).Get());
    // A code the device lacks and an index outside the list give nothing.
    EXPECT_TRUE(kBinding.GetProperty(1).IsNull());
    EXPECT_TRUE(kBinding.GetProperty(2).IsNull());
    EXPECT_TRUE(kBinding.GetProperty(-1).IsNull());
    // Only the property that was found went through AdjustProperty; the three failed lookups never
    // called it.
    EXPECT_EQ(kBinding.m_kAdjusted, std::vector<int>{kKeyA});
    // With no device, even a valid index gives nothing.
    CAppBinding kNoDevice(nullptr, kCodes);
    EXPECT_TRUE(kNoDevice.GetProperty(0).IsNull());
}

TEST(ActionHandlerLatch, PressedOnceOnTheRisingEdgeAndReleasedOnceOnTheFallingEdge) {
    // Each latch byte carries the last flag between calls and starts at 0. Pressed is true only on
    // a true after a false, and released only on a false after a true. For example, the flags
    // false, true, true, false give pressed at index 1 and released at index 3.
    const bool abFlags[] = {false, true, true, false, false, true, false};
    const bool abPressed[] = {false, true, false, false, false, true, false};
    const bool abReleased[] = {false, false, false, true, false, false, true};
    uint8_t ucPressLatch = 0, ucReleaseLatch = 0;
    for (size_t i = 0; i < std::size(abFlags); ++i) {
        EXPECT_EQ(CAppActionHandler::WasPressed(abFlags[i], ucPressLatch), abPressed[i]) << i;
        EXPECT_EQ(CAppActionHandler::WasReleased(abFlags[i], ucReleaseLatch), abReleased[i]) << i;
    }
}

TEST_F(ActionHandlerTest, AHandlerGoingAwayEmptiesTheDevicesChangedLists) {
    StartInput();
    CVeskRCPtr<CAppActionHandler> spHandler = new CAppActionHandler;
    SetKey(kKeyA, true);
    Frame();
    // The A press left one entry in the keyboard's changed list. Destroying the handler empties
    // it, so no stale change outlives the handler.
    ASSERT_EQ(Keyboard()->GetChangedValues().GetCount(), 1);
    spHandler.Release();
    EXPECT_EQ(Keyboard()->GetChangedValues().GetCount(), 0);
}

TEST_F(ActionHandlerTest, HandlersDoNothingWithoutAnApplication) {
    // With the game deleted, the handlers find no application and so no input manager. Creating an
    // action gives null and the skip handler never skips.
    delete game;
    game = nullptr;
    EXPECT_EQ(CAppActionHandler::GetInputManager(), nullptr);
    EXPECT_TRUE(CAppActionHandler::CreateAction("Orphan").IsNull());
    CVeskRCPtr<CAppSkipActionHandler> spSkip = new CAppSkipActionHandler;
    spSkip->ProcessInput();
    EXPECT_FALSE(spSkip->IsSkipped());
}

// The simple text menus repeat a held key after the handler's delay, then at its interval.
TEST_F(ActionHandlerTest, TheSimpleMenusKeyRepeatStartsAfter06AndRepeatsEvery02Seconds) {
    StartInput();
    // The menu handler supplies the repeat timing. Repeat must also be enabled on the key itself
    // for JustPressed to fire again while it is held.
    CVeskRCPtr<CSimpleMenuActionHandler> spMenu = new CSimpleMenuActionHandler(nullptr);
    CVeskIOProperty* pkKey = Keyboard()->FindProperty(kKeyA).Get();
    pkKey->EnableRepeat(true);
    // A first update at time 0 with the key up makes the press at the next update a fresh edge.
    Manager()->Update(0.0f);
    SetKey(kKeyA, true);
    std::vector<int> kPressedFrames;
    for (int iFrame = 1; iFrame <= 110; ++iFrame) {
        // Frames are 0.01 s apart. The press lands at frame 1 and repeats at about frames 61, 81
        // and 101; the next repeat, near 121, falls outside the 110 frames, so exactly four
        // presses are seen.
        Manager()->Update(static_cast<float>(iFrame) * 0.01f);
        if (pkKey->JustPressed(VeskInputThreshold)) kPressedFrames.push_back(iFrame);
    }
    // Pressed at 0.01 s, then 0.6, 0.8 and 1.0 s later by the same clock (a frame of slack).
    ASSERT_EQ(kPressedFrames.size(), 4u) << kPressedFrames.size();
    EXPECT_NEAR(kPressedFrames[1] - kPressedFrames[0], 60, 1);
    EXPECT_NEAR(kPressedFrames[2] - kPressedFrames[1], 20, 1);
    EXPECT_NEAR(kPressedFrames[3] - kPressedFrames[2], 20, 1);
}

// ---- The wrapping handler

// A framework game state that logs every event with the time it came with.
class RecordingGameState : public CVeskGameState {
public:
    RecordingGameState() : CVeskGameState(0, nullptr) {}
    bool OnKeyDown(CVeskInputDevice*, CVeskIOProperty* pkKey, const CVeskGameFrameInfo& kTime) override {
        return Log("key down", pkKey->GetCode(), kTime);
    }
    bool OnKeyUp(CVeskInputDevice*, CVeskIOProperty* pkKey, const CVeskGameFrameInfo& kTime) override {
        return Log("key up", pkKey->GetCode(), kTime);
    }
    bool OnMouseButtonDown(CVeskInputDevice*, CVeskIOProperty* pkValue, const CVeskGameFrameInfo& kTime) override {
        return Log("mouse down", pkValue->GetCode(), kTime);
    }
    bool OnMouseButtonUp(CVeskInputDevice*, CVeskIOProperty* pkValue, const CVeskGameFrameInfo& kTime) override {
        return Log("mouse up", pkValue->GetCode(), kTime);
    }
    bool OnMouseMove(CVeskInputDevice*, CVeskIOProperty* pkValue, const CVeskGameFrameInfo& kTime) override {
        return Log("mouse move", pkValue->GetCode(), kTime);
    }
    bool OnJoystickButtonDown(CVeskInputDevice*, int iJoystick, CVeskIOProperty* pkValue,
                              const CVeskGameFrameInfo& kTime) override {
        return Log("joystick " + std::to_string(iJoystick) + " down", pkValue->GetCode(), kTime);
    }
    bool OnJoystickButtonUp(CVeskInputDevice*, int iJoystick, CVeskIOProperty* pkValue,
                            const CVeskGameFrameInfo& kTime) override {
        return Log("joystick " + std::to_string(iJoystick) + " up", pkValue->GetCode(), kTime);
    }
    bool OnActionStart(CVeskBindedAction* pkAction, const CVeskGameFrameInfo& kTime) override {
        return Log("action start", pkAction->GetIdentifier(), kTime);
    }
    bool OnActionStop(CVeskBindedAction* pkAction, const CVeskGameFrameInfo& kTime) override {
        return Log("action stop", pkAction->GetIdentifier(), kTime);
    }

    std::vector<std::string> m_kLog;
    std::vector<float> m_kTimes;

private:
    // Each entry pairs a label with the property's or action's code. The frame time goes to a
    // parallel vector so the tests can check which clock the wrapping handler passes on.
    bool Log(const std::string& kWhat, int iCode, const CVeskGameFrameInfo& kTime) {
        m_kLog.push_back(kWhat + " " + std::to_string(iCode));
        m_kTimes.push_back(kTime.m_fTime);
        return true;
    }
};

TEST_F(ActionHandlerTest, TheWrappingHandlerPassesKeyboardMouseJoysticksAndActionsInThatOrder) {
    // Two scripted joysticks are added so that joystick index 1 exists; its events are the ones
    // expected below.
    input.AddJoystick(2, 4);
    input.AddJoystick(2, 4);
    StartInput();
    ASSERT_TRUE(Manager()->HasDevice(VeskInputJoystick, 1));
    CVeskRCPtr<CVeskBindedAction> spAction = CAppActionHandler::CreateAction("Fire");
    {
        CAppBinding kBinding(Keyboard(), Codes({kKeyA}));
        CAppActionHandler::BindAction(spAction.Get(), kBinding);
    }
    CVeskRCPtr<RecordingGameState> spGame = new RecordingGameState;
    CVeskRCPtr<CAppWrappingStateActionHandler> spHandler = new CAppWrappingStateActionHandler(spGame.Get());
    // The wrapping handler stamps events with this game clock, which the test sets by hand, not
    // with the input manager's own frame time.
    CAppGameTime* pkTime = game->GetGameTime(false);
    pkTime->m_fCurrentTime = 12.5f;

    // Frame 1: A down, the mouse moves right, joystick 1's first button (code 7) goes down.
    SetKey(kKeyA, true);
    input.MoveMouse(40, 0);
    input.GetJoystick(1).sample.buttons[0] = true;
    Frame();
    spHandler->ProcessInput();
    // Only the motion codes are movements: the position (code 0) and the right-motion direction
    // (code 11) reach the state as buttons of the mouse.
    EXPECT_EQ(spGame->m_kLog, (std::vector<std::string>{"key down 29", "mouse down 0", "mouse move 2", "mouse down 11",
                                                         "joystick 1 down 7", "action start 2000"}));
    // Every event of the frame carries the clock's 12.5, not the 0.01 s the manager was stepped
    // to.
    EXPECT_EQ(spGame->m_kTimes, std::vector<float>(spGame->m_kLog.size(), 12.5f));

    // Frame 2: everything let go; a movement code gives no release.
    spGame->m_kLog.clear();
    // A new clock value, so the release events can be told apart from the first frame's.
    pkTime->m_fCurrentTime = 12.75f;
    SetKey(kKeyA, false);
    input.GetJoystick(1).sample.buttons[0] = false;
    Frame();
    spHandler->ProcessInput();
    EXPECT_EQ(spGame->m_kLog, (std::vector<std::string>{"key up 29", "mouse up 11", "joystick 1 up 7",
                                                         "action stop 2000"}));
    EXPECT_EQ(spGame->m_kTimes.back(), 12.75f);

    // Frame 3: nothing changed, nothing passed.
    spGame->m_kLog.clear();
    Frame();
    spHandler->ProcessInput();
    // With no changes in the devices, the handler passes nothing at all, not even repeated state.
    EXPECT_TRUE(spGame->m_kLog.empty());

    spHandler.Release();
    // Releasing the handler dropped its reference to the state, leaving the test's pointer as the
    // only one.
    EXPECT_EQ(spGame->GetRefCount(), 1);
    // Removing the action leaves the manager empty before teardown.
    CAppActionHandler::RemoveAction(spAction);
}

}  // namespace
