/*
 * Tests the DirectInput layer: device enumeration and creation, keyboard, mouse and joystick
 * state, and acquisition as focus and plugging change. It also covers properties, data formats and
 * the version check. Most tests use DInputFixture over a DInputScriptedSource, whose setters
 * decide what devices read. The DInputSdlSmoke tests install no source and read SDL's input, and
 * DInputReset checks DInputState::ResetForTests. Order matters: the source is installed before any
 * DirectInput object exists, and devices are released before their object.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dinput/DInput.h"
#include "platform/dinput/DInputScriptedSource.h"
#include "platform/dinput/DInputState.h"

namespace {

// Appends a copy of each instance to the vector passed as context and continues, so callers
// collect every matching device.
int CollectInstance(const DIDEVICEINSTANCEA* instance, void* context) {
    static_cast<std::vector<DIDEVICEINSTANCEA>*>(context)->push_back(*instance);
    return DIENUM_CONTINUE;
}

// A DirectInput object over a scripted source, with helpers that create a device ready to read.
class DInputFixture : public ::testing::Test {
protected:
    // The source must be installed before DirectInputCreateA, which DirectInput() calls lazily.
    void SetUp() override { DInputSetSource(&m_kSource); }
    // Devices go before the DirectInput object, and the source is cleared last, so the next test
    // starts without it.
    void TearDown() override {
        for (IDirectInputDevice2A* device : m_akDevices) device->Release();
        if (m_pDirectInput) m_pDirectInput->Release();
        DInputSetSource(nullptr);
    }

    // Creates the object on first use only. EXPECT is used rather than ASSERT because gtest's
    // ASSERT macros need a function returning void.
    IDirectInputA* DirectInput() {
        if (!m_pDirectInput) {
            EXPECT_EQ(DirectInputCreateA(nullptr, DIRECTINPUT_VERSION, &m_pDirectInput, nullptr), DI_OK);
        }
        return m_pDirectInput;
    }

    std::vector<DIDEVICEINSTANCEA> Enumerate(DWORD devType) {
        std::vector<DIDEVICEINSTANCEA> found;
        EXPECT_EQ(DirectInput()->EnumDevices(devType, &CollectInstance, &found, DIEDFL_ATTACHEDONLY), DI_OK);
        return found;
    }

    // Enumerates again on each call and picks the device by its position in that list; an index
    // past the end returns nullptr without creating anything. Each created device is recorded for
    // TearDown, so tests do not release it. Pass acquire = false to test Acquire itself.
    IDirectInputDevice2A* Create(DWORD devType, int index, const DIDATAFORMAT& format, bool acquire = true) {
        const std::vector<DIDEVICEINSTANCEA> found = Enumerate(devType);
        if (index >= static_cast<int>(found.size())) return nullptr;
        IDirectInputDevice2A* device = nullptr;
        EXPECT_EQ(DirectInput()->CreateDevice(found[static_cast<size_t>(index)].guidInstance, &device, nullptr), DI_OK);
        m_akDevices.push_back(device);
        EXPECT_EQ(device->SetDataFormat(&format), DI_OK);
        EXPECT_EQ(device->SetCooperativeLevel(m_pWindow, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
        if (acquire) {
            EXPECT_EQ(device->Acquire(), DI_OK);
        }
        return device;
    }

    // Polls before reading; both results are checked with EXPECT.
    static DIJOYSTATE ReadJoystick(IDirectInputDevice2A* device) {
        DIJOYSTATE state;
        EXPECT_EQ(device->Poll(), DI_OK);
        EXPECT_EQ(device->GetDeviceState(sizeof(state), &state), DI_OK);
        return state;
    }

    // Lives as long as the fixture, so devices can read it until TearDown.
    DInputScriptedSource m_kSource;
    IDirectInputA* m_pDirectInput = nullptr;
    // Every device made by Create, released in TearDown.
    std::vector<IDirectInputDevice2A*> m_akDevices;
    // A fixed non-null handle passed as the cooperative window.
    HWND m_pWindow = reinterpret_cast<HWND>(0x10);
};

TEST_F(DInputFixture, EnumerationListsEachAttachedDeviceOfTheType) {
    m_kSource.SetMice(2);
    m_kSource.AddJoystick(2, 4);
    EXPECT_EQ(Enumerate(DIDEVTYPE_KEYBOARD).size(), 1u);
    EXPECT_EQ(Enumerate(DIDEVTYPE_MOUSE).size(), 2u);
    const std::vector<DIDEVICEINSTANCEA> joysticks = Enumerate(DIDEVTYPE_JOYSTICK);
    ASSERT_EQ(joysticks.size(), 1u);
    EXPECT_EQ(joysticks[0].dwDevType, DIDEVTYPE_JOYSTICK);
    // Type 0 lists every type: 1 keyboard + 2 mice + 1 joystick = 4.
    EXPECT_EQ(Enumerate(0).size(), 4u);

    IDirectInputDevice2A* joystick = Create(DIDEVTYPE_JOYSTICK, 0, c_dfDIJoystick);
    DIDEVCAPS caps;
    ASSERT_EQ(joystick->GetCapabilities(&caps), DI_OK);
    EXPECT_EQ(caps.dwAxes, 2u);
    EXPECT_EQ(caps.dwButtons, 4u);

    // A joystick GUID with Data2 set to 1 matches no registered device, so creation fails and the
    // out pointer is left null.
    GUID missing;
    missing.Data1 = DIDEVTYPE_JOYSTICK;
    missing.Data2 = 1;
    IDirectInputDevice2A* none = nullptr;
    EXPECT_EQ(DirectInput()->CreateDevice(missing, &none, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(none, nullptr);
}

// Devices hold their DirectInput object, so the source keeps running until the last of them goes.
TEST_F(DInputFixture, SourceRunsWhileTheObjectOrAnyOfItsDevicesLives) {
    IDirectInputDevice2A* keyboard = Create(DIDEVTYPE_KEYBOARD, 0, c_dfDIKeyboard);
    // GetStarts counts how many times the source is running.
    EXPECT_EQ(m_kSource.GetStarts(), 1);
    // The object is released while the keyboard still holds it, so the source keeps running and
    // the keyboard still reads.
    m_pDirectInput->Release();
    m_pDirectInput = nullptr;
    EXPECT_EQ(m_kSource.GetStarts(), 1);
    m_kSource.SetKey(0x01, true);
    uint8_t keys[256];
    ASSERT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);
    EXPECT_EQ(keys[0x01], 0x80);
    // Removed from the list so TearDown does not release the keyboard a second time.
    m_akDevices.clear();
    keyboard->Release();
    EXPECT_EQ(m_kSource.GetStarts(), 0);
}

TEST_F(DInputFixture, KeyboardStateHasBitSevenAtTheScanCodeOfEachKeyDown) {
    IDirectInputDevice2A* keyboard = Create(DIDEVTYPE_KEYBOARD, 0, c_dfDIKeyboard);
    m_kSource.SetKey(0x1E, true);
    m_kSource.SetKey(0xC8, true);
    uint8_t keys[256];
    ASSERT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(keys[code], code == 0x1E || code == 0xC8 ? 0x80 : 0) << code;
    // A buffer smaller than the 256-byte keyboard state is refused.
    EXPECT_EQ(keyboard->GetDeviceState(16, keys), DIERR_INVALIDPARAM);
}

// A foreground device needs the focus: without it, it cannot be acquired; losing it unacquires
// the device at the next read, and it reads again once re-acquired with the focus back.
TEST_F(DInputFixture, ForegroundDeviceFollowsTheFocus) {
    IDirectInputDevice2A* keyboard = Create(DIDEVTYPE_KEYBOARD, 0, c_dfDIKeyboard, false);
    uint8_t keys[256];
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DIERR_NOTACQUIRED);

    m_kSource.SetFocus(false);
    EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
    m_kSource.SetFocus(true);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    // Acquiring an acquired device again reports DI_NOEFFECT rather than an error.
    EXPECT_EQ(keyboard->Acquire(), DI_NOEFFECT);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);

    m_kSource.SetFocus(false);
    // The first read after the focus goes reports the loss and unacquires, so the next read
    // reports only that it is not acquired.
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DIERR_INPUTLOST);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DIERR_NOTACQUIRED);
    m_kSource.SetFocus(true);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);

    // A background device does not care.
    EXPECT_EQ(keyboard->SetCooperativeLevel(m_pWindow, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DIERR_ACQUIRED);
    EXPECT_EQ(keyboard->Unacquire(), DI_OK);
    EXPECT_EQ(keyboard->SetCooperativeLevel(m_pWindow, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);
    m_kSource.SetFocus(false);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);
    // Exclusive and non-exclusive together are refused.
    EXPECT_EQ(keyboard->SetCooperativeLevel(m_pWindow, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE), DIERR_INVALIDPARAM);
}

// An unplugged joystick is lost at its next read or poll and cannot be acquired until it is back.
TEST_F(DInputFixture, AnUnpluggedJoystickIsLostAndCannotBeAcquiredUntilItIsBack) {
    const int index = m_kSource.AddJoystick(2, 4);
    IDirectInputDevice2A* joystick = Create(DIDEVTYPE_JOYSTICK, index, c_dfDIJoystick);
    DIJOYSTATE state;
    EXPECT_EQ(joystick->GetDeviceState(sizeof(state), &state), DI_OK);
    // Runs the loss through both Poll and GetDeviceState, with SCOPED_TRACE naming the path in any
    // failure.
    for (const bool bPoll : {true, false}) {
        SCOPED_TRACE(bPoll ? "poll" : "read");
        m_kSource.GetJoystick(index).attached = false;
        if (bPoll) {
            EXPECT_EQ(joystick->Poll(), DIERR_INPUTLOST);
        } else {
            EXPECT_EQ(joystick->GetDeviceState(sizeof(state), &state), DIERR_INPUTLOST);
        }
        EXPECT_EQ(joystick->GetDeviceState(sizeof(state), &state), DIERR_NOTACQUIRED);
        // Acquire reports DIERR_UNPLUGGED until the joystick is attached again.
        EXPECT_EQ(joystick->Acquire(), DIERR_UNPLUGGED);
        m_kSource.GetJoystick(index).attached = true;
        EXPECT_EQ(joystick->Acquire(), DI_OK);
        EXPECT_EQ(joystick->GetDeviceState(sizeof(state), &state), DI_OK);
    }
}

TEST_F(DInputFixture, MouseMotionIsSummedSinceTheLastReadAndDroppedWhileNotAcquired) {
    IDirectInputDevice2A* mouse = Create(DIDEVTYPE_MOUSE, 0, c_dfDIMouse, false);
    m_kSource.MoveMouse(50, 50, 120);  // made before the device was held
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    m_kSource.MoveMouse(3, -4, 120);
    m_kSource.MoveMouse(2, 1, 120);
    m_kSource.SetMouseButton(1, true);
    DIMOUSESTATE state;
    ASSERT_EQ(mouse->GetDeviceState(sizeof(state), &state), DI_OK);
    // Summed deltas: x 3 + 2 = 5, y -4 + 1 = -3 and wheel 120 + 120 = 240; the 50, 50 move made
    // before Acquire is not included.
    EXPECT_EQ(state.lX, 5);
    EXPECT_EQ(state.lY, -3);
    EXPECT_EQ(state.lZ, 240);
    EXPECT_EQ(state.rgbButtons[0], 0);
    EXPECT_EQ(state.rgbButtons[1], 0x80);
    // A second read with no motion in between returns zero, since each read starts the sums again.
    ASSERT_EQ(mouse->GetDeviceState(sizeof(state), &state), DI_OK);
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(state.lZ, 0);

    // In absolute mode the axes report the running totals.
    ASSERT_EQ(mouse->Unacquire(), DI_OK);
    DIPROPDWORD mode;
    mode.dwData = DIPROPAXISMODE_ABS;
    ASSERT_EQ(mouse->SetProperty(DIPROP_AXISMODE, &mode.diph), DI_OK);
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    m_kSource.MoveMouse(10, 0);
    ASSERT_EQ(mouse->GetDeviceState(sizeof(state), &state), DI_OK);
    m_kSource.MoveMouse(10, 0);
    ASSERT_EQ(mouse->GetDeviceState(sizeof(state), &state), DI_OK);
    // 25 is the 5 already read in relative mode plus 10 + 10; the move made before acquisition
    // still does not count.
    EXPECT_EQ(state.lX, 25);
}

TEST_F(DInputFixture, JoystickAxesMapIntoTheirRangeThroughTheDeadZone) {
    const int index = m_kSource.AddJoystick(3, 2);
    IDirectInputDevice2A* joystick = Create(DIDEVTYPE_JOYSTICK, index, c_dfDIJoystick);
    DInputJoystickSample& sample = m_kSource.GetJoystick(index).sample;

    DIPROPRANGE range;
    range.diph.dwHow = DIPH_BYOFFSET;
    range.diph.dwObj = DIJOFS_X;
    ASSERT_EQ(joystick->GetProperty(DIPROP_RANGE, &range.diph), DI_OK);
    EXPECT_EQ(range.lMin, 0);
    EXPECT_EQ(range.lMax, 65535);

    sample.axes[0] = -32768;
    sample.axes[1] = 32767;
    sample.axes[2] = 0;
    sample.buttons[1] = true;
    DIJOYSTATE state = ReadJoystick(joystick);
    // Raw -32768..32767 maps linearly onto the 0..65535 range: -32768 gives 0, 32767 gives 65535
    // and 0 gives 32768.
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(state.lY, 65535);
    EXPECT_EQ(state.lZ, 32768);
    EXPECT_EQ(state.rgbButtons[0], 0);
    EXPECT_EQ(state.rgbButtons[1], 0x80);
    // This joystick has no POV hat, and its POV reads 0xFFFFFFFF, DirectInput's centred value.
    EXPECT_EQ(state.rgdwPOV[0], 0xFFFFFFFFu);

    range.lMin = -1000;
    range.lMax = 1000;
    ASSERT_EQ(joystick->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
    DIPROPDWORD deadZone;
    deadZone.diph.dwHow = DIPH_BYOFFSET;
    deadZone.diph.dwObj = DIJOFS_X;
    // The dead zone is in units of 10000 per half-range, so 2000 is 20%: about 6554 raw units
    // either side of 0.
    deadZone.dwData = 2000;
    ASSERT_EQ(joystick->SetProperty(DIPROP_DEADZONE, &deadZone.diph), DI_OK);
    struct Case {
        int32_t raw;
        LONG expected;
    };
    // 20% of the half-range around the centre reads as the centre; the rest stretches to the end.
    for (const Case& c : {Case{-32768, -1000}, Case{0, 0}, Case{6000, 0}, Case{-6000, 0}, Case{32767, 1000},
                          Case{19661, 500}}) {
        // Trace: 19661 / 32767 is 0.6 of the half-range. Past the 0.2 dead zone that leaves 0.4 of
        // the remaining 0.8, which is half, so it reads 500. ±6000 falls inside the dead zone and
        // reads 0.
        sample.axes[0] = c.raw;
        EXPECT_EQ(ReadJoystick(joystick).lX, c.expected) << c.raw;
    }

    // Offset 20 is DIJOYSTATE's sixth LONG, lRz, while this joystick has three axes.
    range.diph.dwObj = 5 * 4;  // an axis the device does not have
    EXPECT_EQ(joystick->GetProperty(DIPROP_RANGE, &range.diph), DIERR_OBJECTNOTFOUND);
    // 10001 is above the 10000 of a full half-range.
    deadZone.dwData = 10001;
    EXPECT_EQ(joystick->SetProperty(DIPROP_DEADZONE, &deadZone.diph), DIERR_INVALIDPARAM);
}

TEST_F(DInputFixture, RefusedPropertiesFail) {
    const int index = m_kSource.AddJoystick(2, 0);
    // Only this joystick refuses. Setting its range still succeeds, but reading the range and
    // setting the dead zone fail.
    m_kSource.GetJoystick(index).refusesRangeQuery = true;
    m_kSource.GetJoystick(index).refusesDeadZone = true;
    IDirectInputDevice2A* joystick = Create(DIDEVTYPE_JOYSTICK, index, c_dfDIJoystick);
    DIPROPRANGE range;
    range.diph.dwHow = DIPH_BYOFFSET;
    EXPECT_FALSE(DISucceeded(joystick->GetProperty(DIPROP_RANGE, &range.diph)));
    range.lMin = -1000;
    range.lMax = 1000;
    EXPECT_EQ(joystick->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
    DIPROPDWORD deadZone;
    deadZone.diph.dwHow = DIPH_BYOFFSET;
    EXPECT_FALSE(DISucceeded(joystick->SetProperty(DIPROP_DEADZONE, &deadZone.diph)));
}

TEST_F(DInputFixture, DataFormatMustMatchTheDevice) {
    IDirectInputDevice2A* mouse = Create(DIDEVTYPE_MOUSE, 0, c_dfDIMouse, false);
    // A keyboard format on a mouse device is refused.
    EXPECT_EQ(mouse->SetDataFormat(&c_dfDIKeyboard), DIERR_INVALIDPARAM);
    EXPECT_EQ(mouse->Acquire(), DI_OK);
    // The data format cannot change while the device is acquired.
    EXPECT_EQ(mouse->SetDataFormat(&c_dfDIMouse), DIERR_ACQUIRED);
    // Polling a mouse reports DI_NOEFFECT rather than an error.
    EXPECT_EQ(mouse->Poll(), DI_NOEFFECT);
}

TEST(DInputCreate, NewerVersionsAreRefused) {
    // Preset to a non-null value so the check below shows that a refused create clears it.
    IDirectInputA* directInput = reinterpret_cast<IDirectInputA*>(1);
    EXPECT_EQ(DirectInputCreateA(nullptr, 0x0800, &directInput, nullptr), DIERR_OLDDIRECTINPUTVERSION);
    EXPECT_EQ(directInput, nullptr);
}

// SDL's dummy video driver has a keyboard and a mouse but no window to give them focus; whatever
// joysticks the machine has are listed and can be created.
TEST(DInputSdlSmoke, EnumeratesDevicesUnderTheDummyDriver) {
    // Clears any installed source so the layer reads SDL's input.
    DInputSetSource(nullptr);
    IDirectInputA* directInput = nullptr;
    ASSERT_EQ(DirectInputCreateA(nullptr, DIRECTINPUT_VERSION, &directInput, nullptr), DI_OK);
    std::vector<DIDEVICEINSTANCEA> keyboards, mice, joysticks;
    ASSERT_EQ(directInput->EnumDevices(DIDEVTYPE_KEYBOARD, &CollectInstance, &keyboards, DIEDFL_ATTACHEDONLY), DI_OK);
    ASSERT_EQ(directInput->EnumDevices(DIDEVTYPE_MOUSE, &CollectInstance, &mice, DIEDFL_ATTACHEDONLY), DI_OK);
    ASSERT_EQ(directInput->EnumDevices(DIDEVTYPE_JOYSTICK, &CollectInstance, &joysticks, DIEDFL_ATTACHEDONLY), DI_OK);
    EXPECT_EQ(keyboards.size(), 1u);
    EXPECT_EQ(mice.size(), 1u);

    IDirectInputDevice2A* keyboard = nullptr;
    ASSERT_EQ(directInput->CreateDevice(keyboards[0].guidInstance, &keyboard, nullptr), DI_OK);
    ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    ASSERT_EQ(keyboard->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
    // Under the dummy driver no window holds the focus, so only the background keyboard can be
    // acquired.
    EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
    ASSERT_EQ(keyboard->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    uint8_t keys[256];
    ASSERT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);
    // No key events were sent, so all 256 entries read 0.
    EXPECT_EQ(std::count(keys, keys + 256, 0), 256);
    keyboard->Release();

    // Each joystick found can be created and released; the loop may run zero times.
    for (const DIDEVICEINSTANCEA& instance : joysticks) {
        IDirectInputDevice2A* joystick = nullptr;
        ASSERT_EQ(directInput->CreateDevice(instance.guidInstance, &joystick, nullptr), DI_OK);
        joystick->Release();
    }
    directInput->Release();
}

// A key pressed and released between two reads (a quick tap while a frame is drawn) reads down
// once, then up; a key held reads down as long as it is held.
TEST(DInputSdlSmoke, AKeyTappedBetweenTwoReadsReadsDownOnce) {
    DInputSetSource(nullptr);
    IDirectInputA* directInput = nullptr;
    ASSERT_EQ(DirectInputCreateA(nullptr, DIRECTINPUT_VERSION, &directInput, nullptr), DI_OK);
    std::vector<DIDEVICEINSTANCEA> keyboards;
    ASSERT_EQ(directInput->EnumDevices(DIDEVTYPE_KEYBOARD, &CollectInstance, &keyboards, DIEDFL_ATTACHEDONLY), DI_OK);
    ASSERT_EQ(keyboards.size(), 1u);
    IDirectInputDevice2A* keyboard = nullptr;
    ASSERT_EQ(directInput->CreateDevice(keyboards[0].guidInstance, &keyboard, nullptr), DI_OK);
    ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    ASSERT_EQ(keyboard->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);

    // Pushes one synthetic SDL key event, with ucRepeat marking an auto-repeat; ASSERT works here
    // because the lambda returns void.
    const auto Push = [](Uint32 uiType, SDL_Scancode eCode, Uint8 ucRepeat = 0) {
        SDL_Event kEvent{};
        kEvent.type = uiType;
        kEvent.key.state = uiType == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        kEvent.key.repeat = ucRepeat;
        kEvent.key.keysym.scancode = eCode;
        ASSERT_EQ(SDL_PushEvent(&kEvent), 1);
    };
    // DirectInput's scan code for C, where SDL_SCANCODE_C must land.
    constexpr int kC = 0x2E;
    uint8_t keys[256];
    Push(SDL_KEYDOWN, SDL_SCANCODE_C);
    Push(SDL_KEYUP, SDL_SCANCODE_C);
    // Both the press and the release are queued before this read, yet it still sees the key down.
    ASSERT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);
    EXPECT_EQ(keys[kC], 0x80);
    EXPECT_EQ(std::count(keys, keys + 256, 0), 255) << "only the tapped key";
    ASSERT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);
    EXPECT_EQ(keys[kC], 0) << "the tap is read once";
    // A repeat of a held key is no new press.
    Push(SDL_KEYDOWN, SDL_SCANCODE_C, 1);
    ASSERT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);
    EXPECT_EQ(keys[kC], 0);
    // Drops any events left in the queue so none reach the next test.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    keyboard->Release();
    directInput->Release();
}

// A test that ends with a DirectInput object unreleased must not hand the next one a source it
// installed or SDL's input parts still running; the late release must not stop them once more.
TEST(DInputReset, ForgetsTheInstalledSourceAndStopsTheSdlOne) {
    DInputScriptedSource scripted;
    DInputSetSource(&scripted);
    // Resetting forgets the scripted source, so DInputGetSource returns a different one, which the
    // test then uses as the SDL source.
    DInputState::ResetForTests();
    DInputSource* sdl = DInputGetSource();
    EXPECT_NE(sdl, &scripted);

    IDirectInputA* left = nullptr;
    ASSERT_EQ(DirectInputCreateA(nullptr, DIRECTINPUT_VERSION, &left, nullptr), DI_OK);
    // Creating the object starts SDL's input, which then counts one keyboard.
    ASSERT_EQ(sdl->GetDeviceCount(DIDEVTYPE_KEYBOARD), 1);
    DInputState::ResetForTests();
    // The reset stops SDL's input even though left is still alive.
    EXPECT_EQ(sdl->GetDeviceCount(DIDEVTYPE_KEYBOARD), 0);
    left->Release();

    IDirectInputA* next = nullptr;
    ASSERT_EQ(DirectInputCreateA(nullptr, DIRECTINPUT_VERSION, &next, nullptr), DI_OK);
    // A new object starts it again, and releasing that object stops it.
    EXPECT_EQ(sdl->GetDeviceCount(DIDEVTYPE_KEYBOARD), 1);
    next->Release();
    EXPECT_EQ(sdl->GetDeviceCount(DIDEVTYPE_KEYBOARD), 0);
}

}  // namespace
