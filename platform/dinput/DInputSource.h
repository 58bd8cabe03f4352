#pragma once
// Where the DirectInput layer's devices read their hardware: the devices of each type now
// attached and their raw states. The SDL source (DInputSdlSource) is the default; tests install a
// scripted one (DInputScriptedSource).
#include <cstdint>

#include "platform/dinput/DInput.h"

// What a device offers; axes, buttons and POVs count at most 8, 32 and 4.
struct DInputSourceCaps {
    int axes = 0;
    int buttons = 0;
    int povs = 0;
    char name[260] = {};
};

// A mouse's motion and wheel summed since the previous take, and its buttons (left, right,
// middle, fourth).
struct DInputMouseSample {
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t dz = 0;
    bool buttons[4] = {};
};

// A joystick's axes in -32768..32767 (x, y, z, rx, ry, rz, two sliders), its buttons and its POV
// hats (hundredths of degrees, -1 centred).
struct DInputJoystickSample {
    int32_t axes[8] = {};
    bool buttons[32] = {};
    int32_t povs[4] = {-1, -1, -1, -1};
};

class DInputSource {
public:
    virtual ~DInputSource() = default;
    // Bracket the life of a DirectInput object; Start may fail (no input at all).
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    virtual int GetDeviceCount(DWORD devType) = 0;
    // A handle for the device of that type and index, null when there is none.
    virtual void* Open(DWORD devType, int index, DInputSourceCaps* caps) = 0;
    virtual void Close(void* device) = 0;
    // Whether the application's window has the input focus.
    virtual bool HasFocus(HWND window) = 0;
    // Bit 7 set at the scan code of every key down.
    virtual void ReadKeyboard(void* device, uint8_t keys[256]) = 0;
    virtual void TakeMouse(void* device, DInputMouseSample* sample) = 0;
    virtual void ReadJoystick(void* device, DInputJoystickSample* sample) = 0;
    // Whether the device lets a property be read or set; some drivers refuse some.
    virtual bool AllowsProperty(void* device, DIPROPID property, bool set) = 0;
    // Whether the opened device is still attached; a joystick can be unplugged while it is held.
    virtual bool IsAttached(void* device) = 0;
};

// Installs the source of DirectInput objects created from now on (null: back to SDL's). The
// caller keeps ownership and keeps it alive while objects created over it live.
void DInputSetSource(DInputSource* source);
DInputSource* DInputGetSource();
