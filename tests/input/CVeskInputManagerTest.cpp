/*
 * Tests the input manager over the fixture's scripted devices: actions bound to key combinations,
 * repeat and ramp timing on one key, disabling and destroying devices, identifier lookups for
 * actions and output actions, and finding devices by kind and index. Tests that read devices call
 * Start first, because Keyboard and Key look the keyboard up on the manager. Frames then advance
 * either through Step, 0.01 s at a time, or through Update with an absolute time. SetKey changes
 * only the scripted source, so each test runs an update before it reads a key's new state; the
 * lookup and removal tests skip Start because they touch only the action lists.
 */
#include <gtest/gtest.h>

#include <vector>

#include "input/CVeskInputManager.h"
#include "input/CVeskKeyboardDevice.h"
#include "tests/input/InputTestFixture.h"

namespace CVeskInputManagerTestFile {

namespace {

// Key indexes of the keyboard device, not scan codes; SetKey converts them with
// CVeskKeyboardDevice::GetScanCode.
constexpr int kKeyA = 29;
constexpr int kKeyB = 47;
constexpr int kKeyD = 31;

class InputManagerTest : public InputTestFixture {
protected:
    // Returns the keyboard's property for a key index as a raw pointer, the form the combination
    // calls take; it needs Start to have run, since Keyboard looks the device up on the manager.
    CVeskIOProperty* Key(int keyIndex) { return Keyboard()->FindProperty(keyIndex).Get(); }
};

// An action on (A) or on (B + D): each frame sets the keys down and checks the action's state and
// whether the update listed it as changed.
TEST_F(InputManagerTest, CombinationsPressAndReleaseTheActionInTheRightFrames) {
    Start();
    CVeskRCPtr<CVeskBindedAction> action = m_kManager.AddAction("Fire", 100);
    action->AddCombination(Key(kKeyA));
    // AddCombination returns the new combination's index; adding D to it makes the second
    // combination need B and D held together, while the first needs A alone.
    const int both = action->AddCombination(Key(kKeyB));
    action->AddToCombination(both, Key(kKeyD));

    // The keys held during a frame, then the state the action should report after that frame's
    // Step.
    struct Frame {
        bool a, b, d;
        bool active, pressed, released;
    };
    // Pressed and released describe the action as a whole. Frame 3 releases as soon as B goes,
    // since D alone satisfies neither combination. Frame 6 adds a second satisfied combination
    // without a new press, and frame 7 stays active when A goes because B and D still hold it.
    const Frame frames[] = {
        {false, true, false, false, false, false},  // B alone
        {false, true, true, true, true, false},     // D joins: pressed
        {false, true, true, true, false, false},    // held
        {false, false, true, false, false, true},   // B let go: released
        {false, false, false, false, false, false},
        {true, false, false, true, true, false},    // A alone: pressed
        {true, true, true, true, false, false},     // B + D as well: already active
        {false, true, true, true, false, false},    // A let go, B + D hold it
        {false, false, false, false, false, true},  // released
    };
    int number = 0;
    for (const Frame& f : frames) {
        SetKey(kKeyA, f.a);
        SetKey(kKeyB, f.b);
        SetKey(kKeyD, f.d);
        Step();
        // Set after Step so that a failure names its frame, counted from 0.
        SCOPED_TRACE(::testing::Message() << "frame " << number++);
        EXPECT_EQ(action->IsActive(0.001f), f.active);
        EXPECT_EQ(action->WasPressed(0.001f), f.pressed);
        EXPECT_EQ(action->WasReleased(0.001f), f.released);
        // The changed list holds only actions pressed or released in the last update, so a held
        // action, as in frames 2 and 6, is not listed.
        const auto& changed = m_kManager.GetChangedActions();
        // ASSERT rather than EXPECT, so changed[0] is never read from a list of the wrong size.
        ASSERT_EQ(changed.GetCount(), f.pressed || f.released ? 1 : 0);
        if (changed.GetCount() == 1) {
            EXPECT_EQ(changed[0].Get(), action.Get());
        }
    }
}

TEST_F(InputManagerTest, RepeatPassesTheFirstFrameThenEveryIntervalAfterTheDelay) {
    Start();
    CVeskIOProperty* key = Key(kKeyA);
    key->EnableRepeat(true);
    SetKey(kKeyA, true);
    std::vector<float> passed;
    // Held for a little over 1 s at 100 frames per second (the third repeat may fall on the
    // frame at 1.01 s); each repeat is a new press.
    for (int frame = 0; frame <= 102; ++frame) {
        // Absolute times from 0.00 to 1.02 s go straight to Update; the fixture's Step and its
        // clock are not used here.
        m_kManager.Update(static_cast<float>(frame) * 0.01f);
        if (key->JustPressed(0.001f)) passed.push_back(static_cast<float>(frame) * 0.01f);
    }
    // The first press comes at 0 s, the first repeat 0.6 s later, then one every 0.2 s: 0.6, 0.8
    // and 1.0 s. A fifth would fall near 1.2 s, past the last frame at 1.02 s.
    ASSERT_EQ(passed.size(), 4u);
    const float expected[] = {0.0f, 0.6f, 0.8f, 1.0f};
    // A tolerance of just over one and a half frames lets each repeat land on the frame after its
    // ideal time.
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(passed[i], expected[i], 0.0151f) << i;
    // The timer's remainder carries over: the repeats keep the interval.
    EXPECT_NEAR(passed[3] - passed[2], 0.2f, 0.0151f);
    EXPECT_NEAR(passed[2] - passed[1], 0.2f, 0.0151f);
}

TEST_F(InputManagerTest, RampRisesAndFallsAtItsRates) {
    Start();
    CVeskIOProperty* key = Key(kKeyA);
    key->EnableRamp(true);
    // The samples give the two rates in units per second: rising at 2 (0 to 0.2 in the first 0.1
    // s) and falling at 4 (1.0 to 0.6 in 0.1 s).
    key->SetRamp(2.0f, 4.0f);
    // An update with the key still up fixes the ramp's start at 0 s, so the rise is measured from
    // there.
    m_kManager.Update(0.0f);
    SetKey(kKeyA, true);
    struct Sample {
        float time;
        float value;
    };
    // At 0.25 s the value is 0.5; at 0.5 s it reaches 1.0 and is still 1.0 at 0.7 s, so the ramp
    // stops at 1.
    for (const Sample& s : {Sample{0.1f, 0.2f}, Sample{0.25f, 0.5f}, Sample{0.5f, 1.0f}, Sample{0.7f, 1.0f}}) {
        m_kManager.Update(s.time);
        EXPECT_NEAR(key->GetCurrentValue(), s.value, 1e-5f) << s.time;
    }
    // Released after the 0.7 s update: 0.8 s gives 1.0 - 0.4 = 0.6 and 0.9 s gives 0.2. At 1.0 s
    // the value stops at 0 instead of going to -0.2.
    SetKey(kKeyA, false);
    for (const Sample& s : {Sample{0.8f, 0.6f}, Sample{0.9f, 0.2f}, Sample{1.0f, 0.0f}}) {
        m_kManager.Update(s.time);
        EXPECT_NEAR(key->GetCurrentValue(), s.value, 1e-5f) << s.time;
    }
}

TEST_F(InputManagerTest, DisabledDeviceReadsZeroAndDeactivatesItsActions) {
    Start();
    CVeskRCPtr<CVeskBindedAction> action = m_kManager.AddAction("Brake", 3);
    action->AddCombination(Key(kKeyA));
    SetKey(kKeyA, true);
    Step();
    ASSERT_TRUE(action->IsActive());
    ASSERT_FLOAT_EQ(action->GetValue(), 1.0f);

    // Disabling takes effect at once, before any update. The property's current and previous
    // values, its press flag, the device's value and the action bound to it all read as released.
    Keyboard()->SetEnabled(false);
    CVeskIOProperty* key = Key(kKeyA);
    EXPECT_EQ(key->GetCurrentValue(), 0.0f);
    EXPECT_EQ(key->GetPreviousValue(), 0.0f);
    EXPECT_FALSE(key->JustPressed());
    EXPECT_EQ(Keyboard()->GetPropertyValue(kKeyA), 0.0f);
    EXPECT_FALSE(action->IsActive());
    EXPECT_EQ(action->GetValue(), 0.0f);
    // A is still down in the scripted source, yet the next frame keeps the action inactive.
    Step();
    EXPECT_FALSE(action->IsActive());

    // Re-enabling brings the action back without a Step, because A is still held in the source.
    Keyboard()->SetEnabled(true);
    EXPECT_TRUE(action->IsActive());
}

TEST_F(InputManagerTest, ValueOfAnActionIsTheBestCombinationsWeakestValue) {
    // The joystick is added before Start so that Initialize finds it among the devices.
    const int stick = m_kSource.AddJoystick(2, 4);
    Start();
    // GetDevice returns the base device; the cast gives access to FindProperty for the joystick's
    // properties.
    auto* joystick = static_cast<CVeskDirectInputDevice*>(m_kManager.GetDevice(VeskInputJoystick, 0));
    ASSERT_NE(joystick, nullptr);
    CVeskRCPtr<CVeskBindedAction> steer = m_kManager.AddAction("Right", 1);
    steer->AddCombination(joystick->FindProperty(4).Get());  // right
    CVeskRCPtr<CVeskBindedAction> shifted = m_kManager.AddAction("ShiftRight", 2);
    // The returned combination index goes straight into AddToCombination, so the single
    // combination needs A and the right axis together.
    shifted->AddToCombination(shifted->AddCombination(Key(kKeyA)), joystick->FindProperty(4).Get());
    // With no combinations at all, its value stays 0 and it never becomes active.
    CVeskRCPtr<CVeskBindedAction> unbound = m_kManager.AddAction("None", 3);

    // 9830 is 30% of the way from the centre to the right end: 0.3 x 1.5 = 0.45.
    m_kSource.GetJoystick(stick).sample.axes[0] = 9830;
    Step();
    EXPECT_NEAR(steer->GetValue(), 0.45f, 0.001f);
    // A is still up, so the combination that holds both members gives nothing, even though the
    // axis alone reads 0.45.
    EXPECT_EQ(shifted->GetValue(), 0.0f);
    EXPECT_EQ(unbound->GetValue(), 0.0f);
    EXPECT_FALSE(unbound->IsActive());
    SetKey(kKeyA, true);
    Step();
    // With A at 1.0 and the axis at 0.45, the combination takes its weaker member: 0.45.
    EXPECT_NEAR(shifted->GetValue(), 0.45f, 0.001f);
    EXPECT_TRUE(shifted->IsActive());
}

TEST_F(InputManagerTest, SearchesByIdentifierGoRoundRobinFromTheLastHit) {
    CVeskRCPtr<CVeskBindedAction> first = m_kManager.AddAction("Jump", 5);
    CVeskRCPtr<CVeskBindedAction> other = m_kManager.AddAction("Duck", 7);
    CVeskRCPtr<CVeskBindedAction> second = m_kManager.AddAction("Jump again", 5);
    ASSERT_EQ(m_kManager.GetActionCount(), 3);
    // Searches start at the last hit, not after it, so repeating the search for 5 finds first
    // again. After the hit on Duck at index 1, the search for 5 starts there and reaches second at
    // index 2, which the next search finds again.
    EXPECT_EQ(m_kManager.FindAction(5).Get(), first.Get());
    EXPECT_EQ(m_kManager.FindAction(5).Get(), first.Get());
    EXPECT_EQ(m_kManager.FindAction(7).Get(), other.Get());
    EXPECT_EQ(m_kManager.FindAction(5).Get(), second.Get());
    EXPECT_EQ(m_kManager.FindAction(5).Get(), second.Get());
    // An identifier that no action has gives a null pointer.
    EXPECT_TRUE(m_kManager.FindAction(9).IsNull());
    // GetOrAddAction returns the existing action for a name and identifier already present,
    // without adding one, and adds a new action otherwise.
    EXPECT_EQ(m_kManager.GetOrAddAction("Duck", 7).Get(), other.Get());
    EXPECT_EQ(m_kManager.GetActionCount(), 3);
    EXPECT_EQ(m_kManager.GetOrAddAction("Crawl", 8)->GetIdentifier(), 8);
    EXPECT_EQ(m_kManager.GetActionCount(), 4);

    // Output actions are kept and searched apart from the bound actions.
    CVeskRCPtr<CVeskOutputAction> rumble = m_kManager.AddOutputAction("Rumble", 1);
    EXPECT_EQ(m_kManager.FindOutputAction(1).Get(), rumble.Get());
    EXPECT_TRUE(m_kManager.FindOutputAction(2).IsNull());
}

TEST_F(InputManagerTest, RemovingAnActionNeedsItsIdentifierAndNameAndKeepsTheOrder) {
    CVeskRCPtr<CVeskBindedAction> a = m_kManager.AddAction("Left", 1);
    CVeskRCPtr<CVeskBindedAction> b = m_kManager.AddAction("Right", 2);
    CVeskRCPtr<CVeskBindedAction> c = m_kManager.AddAction("Up", 3);
    // Same identifier as b, but a different name.
    CVeskRCPtr<CVeskBindedAction> stranger(new CVeskBindedAction("Other", 2));
    // RemoveAction nulls the pointer passed in even when nothing matched, and the list keeps all
    // three actions.
    m_kManager.RemoveAction(stranger);
    EXPECT_TRUE(stranger.IsNull());
    EXPECT_EQ(m_kManager.GetActionCount(), 3);

    CVeskRCPtr<CVeskBindedAction> sameName(new CVeskBindedAction("RIGHT", 2));
    // RIGHT matches Right, so names are compared without regard to case; b is removed and a and c
    // keep their order.
    m_kManager.RemoveAction(sameName);
    EXPECT_TRUE(sameName.IsNull());
    ASSERT_EQ(m_kManager.GetActionCount(), 2);
    EXPECT_EQ(m_kManager.FindAction(1).Get(), a.Get());
    EXPECT_EQ(m_kManager.FindAction(3).Get(), c.Get());
    EXPECT_TRUE(m_kManager.FindAction(2).IsNull());
    // Once the manager has let b go, only the test's own pointer still holds it.
    EXPECT_EQ(b->GetRefCount(), 1);
}

TEST_F(InputManagerTest, DevicesAreFoundByKindAndIndex) {
    m_kSource.SetMice(2);
    m_kSource.AddJoystick(2, 8);
    Start();
    // Starts at 99 so that every write by HasDevice can be seen.
    int position = 99;
    EXPECT_TRUE(m_kManager.HasDevice(VeskInputKeyboard, 0, &position));
    EXPECT_EQ(position, 0);
    EXPECT_TRUE(m_kManager.HasDevice(VeskInputMouse, 1, &position));
    // Positions follow the manager's device list: the keyboard at 0, the two mice at 1 and 2, and
    // the joystick at 3.
    EXPECT_EQ(position, 2);
    EXPECT_TRUE(m_kManager.HasDevice(VeskInputJoystick, 0, &position));
    EXPECT_EQ(position, 3);
    EXPECT_FALSE(m_kManager.HasDevice(VeskInputJoystick, 1, &position));
    // A failed search writes -1 to the position.
    EXPECT_EQ(position, -1);
    EXPECT_EQ(m_kManager.GetDevice(VeskInputJoystick, 1), nullptr);
    EXPECT_EQ(m_kManager.GetDeviceCount(), 4);
}

// Destroying the devices leaves the values that actions still hold cut off, reading 0.
TEST_F(InputManagerTest, ActionsOutliveTheDevicesSafely) {
    Start();
    CVeskRCPtr<CVeskBindedAction> action = m_kManager.AddAction("Horn", 4);
    action->AddCombination(Key(kKeyA));
    SetKey(kKeyA, true);
    Step();
    ASSERT_TRUE(action->IsActive());
    // Destroying the devices while the action is held ends it at once, leaving it inactive with
    // value 0.
    m_kManager.DestroyDevices();
    EXPECT_FALSE(action->IsActive());
    EXPECT_EQ(action->GetValue(), 0.0f);
    Step();
    // The loss of the device is not reported as a change on the next frame.
    EXPECT_EQ(m_kManager.GetChangedActions().GetCount(), 0);
}

}  // namespace

}  // namespace CVeskInputManagerTestFile
