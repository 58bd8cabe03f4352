/*
 * Tests keyboard, mouse and joystick devices of the input manager against the fixture's scripted
 * DirectInput source. Each Step reads one frame, and presses and releases show up as edges in the
 * device's changed list, which ChangedCodes turns into a set of codes. The cases cover the
 * scan-code key table and its characters, focus loss and acquisition, and mouse motion, wheel and
 * buttons. They also cover joystick axis normalisation, buttons, dead zone and key repeat. Start
 * runs before devices are read; the test that builds its own source hands the fixture's source
 * back at the end.
 */
#include <gtest/gtest.h>

#include <set>

#include "input/CVeskJoystickDevice.h"
#include "input/CVeskKeyboardDevice.h"
#include "input/CVeskMouseDevice.h"
#include "tests/input/InputTestFixture.h"

namespace {

class InputDeviceTest : public InputTestFixture {
protected:
    // Device 0 of the mouse kind, cast to its concrete type.
    CVeskMouseDevice* Mouse() { return static_cast<CVeskMouseDevice*>(m_kManager.GetDevice(VeskInputMouse, 0)); }
    CVeskJoystickDevice* Joystick(int index = 0) {
        return static_cast<CVeskJoystickDevice*>(m_kManager.GetDevice(VeskInputJoystick, index));
    }

    // Codes of the values listed as changed in the last frame, held in a set so that their order
    // does not matter.
    static std::set<int> ChangedCodes(CVeskInputDevice* device) {
        std::set<int> codes;
        const auto& changed = device->GetChangedValues();
        for (int i = 0; i < changed.GetCount(); ++i) codes.insert(changed[i]->GetCode());
        return codes;
    }
};

TEST_F(InputDeviceTest, OnlyOneKeyboardExistsAndEveryKeyIsAValue) {
    // The source offers two keyboards, but the manager creates only index 0.
    m_kSource.SetKeyboards(2);
    Start();
    EXPECT_TRUE(m_kManager.HasDevice(VeskInputKeyboard, 0));
    EXPECT_FALSE(m_kManager.HasDevice(VeskInputKeyboard, 1));
    // There are 106 key values, one per key index, and each global key slot holds the same
    // property object as the keyboard's value for that code.
    ASSERT_EQ(Keyboard()->GetValues().GetCount(), 106);
    for (int code = 0; code < 106; ++code) EXPECT_EQ(CVeskInputState::Get().m_akKeyValues[code].Get(), Keyboard()->FindProperty(code).Get());

    // A second keyboard refuses at once and leaves the shared DirectInput object to the others.
    const int users = CVeskInputState::Get().m_iDirectInputUsers;
    CVeskKeyboardDevice second;
    EXPECT_FALSE(second.Initialize(nullptr, m_pWindow, VeskInputKeyboard, 1));
    // Releasing the refused device leaves both the count and the object unchanged.
    second.ReleaseDevice();
    EXPECT_EQ(CVeskInputState::Get().m_iDirectInputUsers, users);
    EXPECT_NE(CVeskInputState::Get().m_pDirectInput, nullptr);
}

TEST_F(InputDeviceTest, KeysReadByScanCodeWithEdgesListed) {
    Start();
    // These scan codes map to key indices 29 and 94, which become the changed codes.
    m_kSource.SetKey(0x1E, true);  // A
    m_kSource.SetKey(0xC8, true);  // Up
    Step();
    EXPECT_EQ(ChangedCodes(Keyboard()), (std::set<int>{29, 94}));
    EXPECT_EQ(Keyboard()->GetPropertyValue(29), 1.0f);
    EXPECT_EQ(Keyboard()->GetPropertyValue(94), 1.0f);
    // Holding keys gives no further edges; releasing Up lists only 94, as just released.
    Step();
    EXPECT_TRUE(ChangedCodes(Keyboard()).empty());
    m_kSource.SetKey(0xC8, false);
    Step();
    EXPECT_EQ(ChangedCodes(Keyboard()), (std::set<int>{94}));
    EXPECT_TRUE(Keyboard()->FindProperty(94)->JustReleased());
}

// Losing the focus makes reads fail; re-acquiring fails too, so every key reads released, which
// gives release edges once; with the focus back the held key is pressed again.
TEST_F(InputDeviceTest, FocusLossReleasesEveryKeyOnce) {
    Start();
    // Here 29 and 1 are key indices, the same codes the checks below use.
    SetKey(29, true);
    SetKey(1, true);
    Step();
    ASSERT_EQ(ChangedCodes(Keyboard()).size(), 2u);
    m_kSource.SetFocus(false);
    Step();
    EXPECT_EQ(ChangedCodes(Keyboard()), (std::set<int>{1, 29}));
    EXPECT_TRUE(Keyboard()->FindProperty(29)->JustReleased());
    Step();
    // The next frame without focus reads the same all-released state, so no more edges appear.
    EXPECT_TRUE(ChangedCodes(Keyboard()).empty());
    EXPECT_EQ(Keyboard()->GetPropertyValue(29), 0.0f);
    m_kSource.SetFocus(true);
    Step();
    EXPECT_EQ(ChangedCodes(Keyboard()), (std::set<int>{1, 29}));
    EXPECT_TRUE(Keyboard()->FindProperty(29)->JustPressed());
}

// Availability is the acquisition: every device (all are foreground) reads unavailable from the
// first frame without the focus until a frame with the focus re-acquires it; a device given up
// is unavailable for good.
TEST_F(InputDeviceTest, DevicesAreAvailableWhileAcquired) {
    m_kSource.AddJoystick(2, 4);
    Start();
    CVeskInputDevice* apDevices[] = {Keyboard(), Mouse(), Joystick()};
    for (CVeskInputDevice* pkDevice : apDevices) {
        ASSERT_NE(pkDevice, nullptr);
        EXPECT_TRUE(pkDevice->IsAvailable()) << pkDevice->GetKind();
    }
    m_kSource.SetFocus(false);
    for (int frame = 0; frame < 2; ++frame) {
        Step();
        for (CVeskInputDevice* pkDevice : apDevices) EXPECT_FALSE(pkDevice->IsAvailable()) << pkDevice->GetKind();
    }
    m_kSource.SetFocus(true);
    Step();
    for (CVeskInputDevice* pkDevice : apDevices) EXPECT_TRUE(pkDevice->IsAvailable()) << pkDevice->GetKind();
    // Without the focus a re-set cooperative level cannot acquire either.
    m_kSource.SetFocus(false);
    // Without focus, setting a cooperative level fails and leaves the keyboard unacquired; with
    // focus back, the non-exclusive level succeeds and acquires it.
    EXPECT_FALSE(DISucceeded(Keyboard()->SetExclusive(m_pWindow)));
    EXPECT_FALSE(Keyboard()->IsAvailable());
    m_kSource.SetFocus(true);
    EXPECT_TRUE(DISucceeded(Keyboard()->SetNonExclusive(m_pWindow)));
    EXPECT_TRUE(Keyboard()->IsAvailable());
    // After ReleaseDevice, even a frame with focus does not acquire the keyboard again.
    Keyboard()->ReleaseDevice();
    EXPECT_FALSE(Keyboard()->IsAvailable());
    Step();
    EXPECT_FALSE(Keyboard()->IsAvailable());
}

TEST_F(InputDeviceTest, CharactersFollowShiftOnTheUsLayout) {
    Start();
    struct Case {
        int keyIndex;
        int shiftScanCode;  // 0: no Shift
        char expected;
    };
    // Left (0x2A) and right (0x36) Shift both give capitals, and key 1 is read shifted, then
    // unshifted again. Key 58 gives no character even with Shift, nor does Up (94). Indices -1 and
    // 106 lie outside the table and give 0.
    const Case cases[] = {
        {29, 0x2A, 'A'}, {29, 0x36, 'A'}, {29, 0, 'a'}, {1, 0, '1'}, {1, 0x2A, '!'},
        {1, 0, '1'},     {56, 0, ' '},    {27, 0, '\r'}, {58, 0x2A, 0}, {94, 0, 0},
        {-1, 0, 0},      {106, 0, 0},
    };
    for (const Case& c : cases) {
        // All keys are released before each case so that Shift from the previous case does not
        // carry over.
        m_kSource.ReleaseAllKeys();
        if (c.shiftScanCode) m_kSource.SetKey(c.shiftScanCode, true);
        Step();
        EXPECT_EQ(Keyboard()->IsShiftHeld(), c.shiftScanCode != 0);
        EXPECT_EQ(Keyboard()->GetCharacter(c.keyIndex), c.expected) << c.keyIndex << " shift " << c.shiftScanCode;
    }
}

TEST_F(InputDeviceTest, KeyTableFollowsTheScanCodes) {
    struct Case {
        int keyIndex;
        int scanCode;
    };
    // Each pair is checked both ways; indices 82 and 83 map to 0x53 and 0x57, so scan code 0x54
    // between them has no key.
    for (const Case& c : {Case{0, 0x01}, Case{1, 0x02}, Case{10, 0x0B}, Case{30, 0x1F}, Case{40, 0x29},
                          Case{44, 0x2D}, Case{82, 0x53}, Case{83, 0x57}, Case{88, 0x9C}, Case{94, 0xC8},
                          Case{105, 0xDD}}) {
        EXPECT_EQ(CVeskKeyboardDevice::GetScanCode(c.keyIndex), c.scanCode) << c.keyIndex;
        EXPECT_EQ(CVeskKeyboardDevice::GetKeyIndex(c.scanCode), c.keyIndex) << c.keyIndex;
    }
    // Index 106 is past the last key and has scan code 0; an unknown scan code gives -1.
    EXPECT_EQ(CVeskKeyboardDevice::GetScanCode(106), 0);
    EXPECT_EQ(CVeskKeyboardDevice::GetKeyIndex(0x54), -1);
}

TEST_F(InputDeviceTest, MouseMotionGivesEdgesOnItsDirectionCodes) {
    Start();
    ASSERT_NE(Mouse(), nullptr);
    // Speed 4.5 at the default sensitivity: 10 counts left is 45 of the half range 500.
    m_kSource.MoveMouse(-10, 0);
    Step();
    EXPECT_EQ(ChangedCodes(Mouse()), (std::set<int>{10}));
    // -10 × 4.5 = -45 and -45 / 500 = -0.09: code 10 reads its size, code 2 the signed value, and
    // code 11 stays 0.
    EXPECT_NEAR(Mouse()->GetPropertyValue(10), 0.09f, 1e-6f);
    EXPECT_NEAR(Mouse()->GetPropertyValue(2), -0.09f, 1e-6f);
    EXPECT_EQ(Mouse()->GetPropertyValue(11), 0.0f);
    EXPECT_EQ(Mouse()->GetX(), -45);
    float x = 0.0f, y = 0.0f;
    Mouse()->GetPosition(&x, &y);
    EXPECT_NEAR(x, -0.09f, 1e-6f);

    // A second left move keeps code 10 pressed, so no edge; the still frame after it releases the
    // code.
    m_kSource.MoveMouse(-10, 0);
    Step();
    EXPECT_TRUE(ChangedCodes(Mouse()).empty());
    Step();
    EXPECT_EQ(ChangedCodes(Mouse()), (std::set<int>{10}));

    // Right and up (the device's y grows downwards) give edges on the motion codes as well.
    m_kSource.MoveMouse(10, -10);
    Step();
    // Left was released the frame before, so only codes 2, 3, 11 and 13 change, and a y of -10
    // reads as +0.09 on code 3.
    EXPECT_EQ(ChangedCodes(Mouse()), (std::set<int>{2, 3, 11, 13}));
    EXPECT_NEAR(Mouse()->GetPropertyValue(3), 0.09f, 1e-6f);

    // Far moves clamp the position to its range.
    m_kSource.MoveMouse(100000, 0);
    Step();
    // 100000 × 4.5 is far past 500, so X clamps at 500 and codes 0 and 2 read 1.0.
    EXPECT_EQ(Mouse()->GetX(), 500);
    EXPECT_EQ(Mouse()->GetPropertyValue(0), 1.0f);
    EXPECT_EQ(Mouse()->GetPropertyValue(2), 1.0f);
}

TEST_F(InputDeviceTest, WheelHeldForwardKeepsItsCodeUpUntilItStops) {
    Start();
    for (int frame = 0; frame < 3; ++frame) {
        m_kSource.MoveMouse(0, 0, 120);
        Step();
        EXPECT_EQ(Mouse()->GetPropertyValue(8), 1.0f);
        EXPECT_EQ(Mouse()->GetPropertyValue(9), 0.0f);
        // Code 8 reads 1 in all three frames but has an edge only in the first; the first still
        // frame releases it, and a backward notch presses code 9.
        EXPECT_EQ(ChangedCodes(Mouse()), frame == 0 ? std::set<int>{8} : std::set<int>{});
    }
    Step();
    EXPECT_EQ(ChangedCodes(Mouse()), (std::set<int>{8}));
    EXPECT_TRUE(Mouse()->FindProperty(8)->JustReleased());
    m_kSource.MoveMouse(0, 0, -120);
    Step();
    EXPECT_EQ(ChangedCodes(Mouse()), (std::set<int>{9}));
}

TEST_F(InputDeviceTest, MouseButtonsGiveEdges) {
    Start();
    m_kSource.SetMouseButton(0, true);
    Step();
    // Button 0 is code 4 and button 3 is code 7; a frame with one release and one press lists
    // both.
    EXPECT_EQ(ChangedCodes(Mouse()), (std::set<int>{4}));
    m_kSource.SetMouseButton(0, false);
    m_kSource.SetMouseButton(3, true);
    Step();
    EXPECT_EQ(ChangedCodes(Mouse()), (std::set<int>{4, 7}));
}

// The joystick's axes normalise to -1..1 whether the device tells its range or not (then the
// fall-back -1000..1000 is set on it); x and y are scaled by 1.5 and clamped, z is not scaled.
TEST_F(InputDeviceTest, JoystickAxesNormaliseWithOrWithoutTheRangeQuery) {
    for (const bool refuses : {false, true}) {
        SCOPED_TRACE(refuses ? "range query refused" : "range read");
        // Each pass gets its own source and manager, so the range setting applies from
        // initialization.
        DInputScriptedSource source;
        DInputSetSource(&source);
        const int stick = source.AddJoystick(3, 2);
        source.GetJoystick(stick).refusesRangeQuery = refuses;
        CVeskInputManager manager;
        manager.Initialize(nullptr, m_pWindow);
        auto* joystick = static_cast<CVeskJoystickDevice*>(manager.GetDevice(VeskInputJoystick, 0));
        ASSERT_NE(joystick, nullptr);
        DIPROPRANGE range;
        range.diph.dwHow = DIPH_BYOFFSET;
        // The query is allowed again so that the range set at initialization can be read back:
        // -1000..1000 when refused, 0..65535 when read.
        source.GetJoystick(stick).refusesRangeQuery = false;
        ASSERT_EQ(joystick->GetDirectInputDevice()->GetProperty(DIPROP_RANGE, &range.diph), DI_OK);
        EXPECT_EQ(range.lMin, refuses ? -1000 : 0);
        EXPECT_EQ(range.lMax, refuses ? 1000 : 65535);

        struct Case {
            int32_t raw;
            float x, y, z, left, right, up, down;
        };
        // Raw samples are signed about 0, and y is inverted. -9830 / 32768 ≈ -0.3 gives z -0.3,
        // and x -0.45 after the 1.5 scale. Left takes the size of a negative x, up that of a
        // positive y, and right and down the opposites.
        const Case cases[] = {
            {0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
            {-32768, -1.0f, 1.0f, -1.0f, 1.0f, 0.0f, 1.0f, 0.0f},
            {32767, 1.0f, -1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f},
            {-9830, -0.45f, 0.45f, -0.3f, 0.45f, 0.0f, 0.45f, 0.0f},
        };
        float time = 0.0f;
        for (const Case& c : cases) {
            for (int axis = 0; axis < 3; ++axis) source.GetJoystick(stick).sample.axes[axis] = c.raw;
            manager.Update(time += 0.01f);
            const float got[7] = {joystick->GetPropertyValue(0), joystick->GetPropertyValue(1),
                                  joystick->GetPropertyValue(2), joystick->GetPropertyValue(3),
                                  joystick->GetPropertyValue(4), joystick->GetPropertyValue(5),
                                  joystick->GetPropertyValue(6)};
            const float want[7] = {c.x, c.y, c.z, c.left, c.right, c.up, c.down};
            for (int code = 0; code < 7; ++code) EXPECT_NEAR(got[code], want[code], 0.002f) << "raw " << c.raw << " code " << code;
            // These axis changes leave the changed-value list empty.
            EXPECT_TRUE(joystick->GetChangedValues().IsEmpty());
        }
        // Clears the manager and the global input state before the next pass; the fixture's source
        // is restored after the loop.
        manager.Reset();
        CVeskInputState::ResetForTests();
    }
    DInputSetSource(&m_kSource);
}

TEST_F(InputDeviceTest, JoystickButtonsGiveEdges) {
    const int stick = m_kSource.AddJoystick(2, 32);
    Start();
    m_kSource.GetJoystick(stick).sample.buttons[0] = true;
    m_kSource.GetJoystick(stick).sample.buttons[31] = true;
    Step();
    // Joystick codes 0 to 6 are the axis values, so button 0 is code 7 and button 31 is code 38.
    EXPECT_EQ(ChangedCodes(Joystick()), (std::set<int>{7, 38}));
    Step();
    EXPECT_TRUE(ChangedCodes(Joystick()).empty());
}

TEST_F(InputDeviceTest, DeadZoneGoesToBothAxesOrStays) {
    const int stick = m_kSource.AddJoystick(2, 0);
    Start();
    // 0.25 reaches DirectInput as 2500, on its 0..10000 scale, for both X and Y.
    ASSERT_TRUE(Joystick()->SetDeadZone(0.25f));
    EXPECT_EQ(Joystick()->GetDeadZone(), 0.25f);
    for (DWORD offset : {DIJOFS_X, DIJOFS_Y}) {
        DIPROPDWORD deadZone;
        deadZone.diph.dwHow = DIPH_BYOFFSET;
        deadZone.diph.dwObj = offset;
        ASSERT_EQ(Joystick()->GetDirectInputDevice()->GetProperty(DIPROP_DEADZONE, &deadZone.diph), DI_OK);
        EXPECT_EQ(deadZone.dwData, 2500u) << offset;
    }
    // Inside the dead zone the stick reads centred (the device's centre 32768 of 0..65535 is a
    // hair right of the middle, well below the press threshold).
    m_kSource.GetJoystick(stick).sample.axes[0] = 6000;
    // Raw 6000 is about 0.18 of the half range, inside 0.25, so x reads 0.
    Step();
    EXPECT_NEAR(Joystick()->GetPropertyValue(0), 0.0f, 1e-4f);

    // Values outside 0..1, or a device that refuses the property, make SetDeadZone return false
    // and keep the old 0.25.
    EXPECT_FALSE(Joystick()->SetDeadZone(-0.5f));
    EXPECT_FALSE(Joystick()->SetDeadZone(1.5f));
    EXPECT_EQ(Joystick()->GetDeadZone(), 0.25f);
    m_kSource.GetJoystick(stick).refusesDeadZone = true;
    EXPECT_FALSE(Joystick()->SetDeadZone(0.5f));
    EXPECT_EQ(Joystick()->GetDeadZone(), 0.25f);
}

TEST_F(InputDeviceTest, SetRepeatReachesEveryValue) {
    Start();
    // Delay and interval reach every key value; the first, a middle and the last code are sampled.
    Keyboard()->SetRepeat(0.3f, 0.1f);
    for (int code : {0, 50, 105}) {
        EXPECT_EQ(Keyboard()->FindProperty(code)->GetRepeatDelay(), 0.3f);
        EXPECT_EQ(Keyboard()->FindProperty(code)->GetRepeatInterval(), 0.1f);
    }
}

}  // namespace
