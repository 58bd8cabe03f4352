#pragma once
// The DirectInput layer: the DirectInput object, its keyboard, mouse and joystick devices with
// acquisition, cooperative levels, properties and device states in DirectInput's records. Devices
// read their hardware through a DInputSource (DInputSource.h): SDL2 in the program, a script in
// tests.
#include <cstdint>

#include "platform/win32/Win32Types.h"

constexpr HRESULT DI_OK = 0;
constexpr HRESULT DI_NOEFFECT = 1;
constexpr HRESULT DIERR_INVALIDPARAM = -1;
constexpr HRESULT DIERR_NOTACQUIRED = -2;
constexpr HRESULT DIERR_INPUTLOST = -3;
constexpr HRESULT DIERR_OTHERAPPHASPRIO = -4;
constexpr HRESULT DIERR_ACQUIRED = -5;
constexpr HRESULT DIERR_OBJECTNOTFOUND = -6;
constexpr HRESULT DIERR_UNSUPPORTED = -7;
constexpr HRESULT DIERR_DEVICENOTREG = -8;
constexpr HRESULT DIERR_NOTINITIALIZED = -9;
constexpr HRESULT DIERR_OLDDIRECTINPUTVERSION = -10;
// The device was unplugged: it cannot be acquired until it is back.
constexpr HRESULT DIERR_UNPLUGGED = -11;

constexpr bool DISucceeded(HRESULT result) { return result >= 0; }

constexpr DWORD DIRECTINPUT_VERSION = 0x0700;

constexpr DWORD DIDEVTYPE_DEVICE = 1;
constexpr DWORD DIDEVTYPE_MOUSE = 2;
constexpr DWORD DIDEVTYPE_KEYBOARD = 3;
constexpr DWORD DIDEVTYPE_JOYSTICK = 4;

constexpr DWORD DIEDFL_ALLDEVICES = 0;
constexpr DWORD DIEDFL_ATTACHEDONLY = 1;

constexpr int DIENUM_STOP = 0;
constexpr int DIENUM_CONTINUE = 1;

constexpr DWORD DISCL_EXCLUSIVE = 1;
constexpr DWORD DISCL_NONEXCLUSIVE = 2;
constexpr DWORD DISCL_FOREGROUND = 4;
constexpr DWORD DISCL_BACKGROUND = 8;

// Properties, and how a property names its object.
using DIPROPID = DWORD;
constexpr DIPROPID DIPROP_AXISMODE = 2;
constexpr DIPROPID DIPROP_RANGE = 4;
constexpr DIPROPID DIPROP_DEADZONE = 5;
constexpr DIPROPID DIPROP_SATURATION = 6;
constexpr DWORD DIPH_DEVICE = 0;
constexpr DWORD DIPH_BYOFFSET = 1;
constexpr DWORD DIPROPAXISMODE_ABS = 0;
constexpr DWORD DIPROPAXISMODE_REL = 1;

// Range of joystick axes until the game sets one.
constexpr LONG DIJOY_DEFAULT_MIN = 0;
constexpr LONG DIJOY_DEFAULT_MAX = 65535;

struct DIDEVCAPS {
    DWORD dwSize = sizeof(DIDEVCAPS);
    DWORD dwFlags = 0;
    DWORD dwDevType = 0;
    DWORD dwAxes = 0;
    DWORD dwButtons = 0;
    DWORD dwPOVs = 0;
    DWORD dwFFSamplePeriod = 0;
    DWORD dwFFMinTimeResolution = 0;
    DWORD dwFirmwareRevision = 0;
    DWORD dwHardwareRevision = 0;
    DWORD dwFFDriverVersion = 0;
};
static_assert(sizeof(DIDEVCAPS) == 44);

struct DIDEVICEINSTANCEA {
    DWORD dwSize = sizeof(DIDEVICEINSTANCEA);
    GUID guidInstance;
    GUID guidProduct;
    DWORD dwDevType = 0;
    char tszInstanceName[260] = {};
    char tszProductName[260] = {};
};

struct DIPROPHEADER {
    DWORD dwSize = 0;
    DWORD dwHeaderSize = sizeof(DIPROPHEADER);
    DWORD dwObj = 0;
    DWORD dwHow = DIPH_DEVICE;
};

struct DIPROPDWORD {
    DIPROPHEADER diph{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE};
    DWORD dwData = 0;
};

struct DIPROPRANGE {
    DIPROPHEADER diph{sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), 0, DIPH_DEVICE};
    LONG lMin = 0;
    LONG lMax = 0;
};

// The device-state records. Relative mouse axes are the motion summed since the last read; the
// wheel moves 120 per notch, forward positive. POV directions are hundredths of degrees clockwise
// from north, 0xFFFFFFFF when centred.
struct DIMOUSESTATE {
    LONG lX = 0;
    LONG lY = 0;
    LONG lZ = 0;
    BYTE rgbButtons[4] = {};
};
static_assert(sizeof(DIMOUSESTATE) == 16);

struct DIJOYSTATE {
    LONG lX = 0;
    LONG lY = 0;
    LONG lZ = 0;
    LONG lRx = 0;
    LONG lRy = 0;
    LONG lRz = 0;
    LONG rglSlider[2] = {};
    DWORD rgdwPOV[4] = {};
    BYTE rgbButtons[32] = {};
};
static_assert(sizeof(DIJOYSTATE) == 80);

constexpr DWORD DIJOFS_X = 0;
constexpr DWORD DIJOFS_Y = 4;
constexpr DWORD DIJOFS_Z = 8;

// A data format; the predefined ones below are the only ones devices accept.
struct DIDATAFORMAT {
    DWORD dwSize = sizeof(DIDATAFORMAT);
    DWORD dwDevType = 0;
    DWORD dwDataSize = 0;
};
extern const DIDATAFORMAT c_dfDIKeyboard;
extern const DIDATAFORMAT c_dfDIMouse;
extern const DIDATAFORMAT c_dfDIJoystick;

// A device. Reference counted: Release frees it at the last reference.
class IDirectInputDevice2A {
public:
    virtual DWORD AddRef() = 0;
    virtual DWORD Release() = 0;
    virtual HRESULT GetCapabilities(DIDEVCAPS* caps) = 0;
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
    // A foreground device can be acquired and read only while the application's window has the
    // input focus; losing it unacquires the device (reads fail with DIERR_INPUTLOST).
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    virtual HRESULT GetDeviceState(DWORD size, void* data) = 0;
    virtual HRESULT Poll() = 0;
    virtual HRESULT GetProperty(DIPROPID property, DIPROPHEADER* header) = 0;
    virtual HRESULT SetProperty(DIPROPID property, const DIPROPHEADER* header) = 0;

protected:
    virtual ~IDirectInputDevice2A() = default;
};

using LPDIENUMDEVICESCALLBACKA = int (*)(const DIDEVICEINSTANCEA* instance, void* context);

// The DirectInput object. Reference counted like its devices.
class IDirectInputA {
public:
    virtual DWORD AddRef() = 0;
    virtual DWORD Release() = 0;
    virtual HRESULT EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACKA callback, void* context, DWORD flags) = 0;
    virtual HRESULT CreateDevice(const GUID& instance, IDirectInputDevice2A** device, void* outer) = 0;

protected:
    virtual ~IDirectInputA() = default;
};

// Creates the DirectInput object over the current source; versions above 0x0700 are refused.
HRESULT DirectInputCreateA(void* instance, DWORD version, IDirectInputA** directInput, void* outer);
