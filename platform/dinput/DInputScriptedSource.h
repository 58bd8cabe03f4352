#pragma once
// A DirectInput source whose devices and states a test sets: the devices attached of each type,
// the focus, keys, mouse motion (summed until a device takes it), joystick axes and buttons, and
// properties a device refuses.
#include <cstddef>
#include <vector>

#include "platform/dinput/DInputSource.h"

class DInputScriptedSource final : public DInputSource {
public:
    struct Joystick {
        DInputSourceCaps caps;
        DInputJoystickSample sample;
        // Reading DIPROP_RANGE fails on this device (setting it still works).
        bool refusesRangeQuery = false;
        // Setting DIPROP_DEADZONE fails on this device.
        bool refusesDeadZone = false;
        // Cleared to unplug the joystick: a device opened on it stays, unacquirable.
        bool attached = true;
    };

    DInputScriptedSource();

    void SetKeyboards(int count) { m_iKeyboards = count; }
    void SetMice(int count) { m_iMice = count; }
    // Appends a joystick with that many axes and buttons; returns its index.
    int AddJoystick(int axes, int buttons);
    Joystick& GetJoystick(int index) { return m_akJoysticks[static_cast<size_t>(index)]; }
    void SetFocus(bool focus) { m_bFocus = focus; }

    void SetKey(int scanCode, bool down) { m_auiKeys[scanCode & 0xFF] = down ? 0x80 : 0; }
    void ReleaseAllKeys();
    // Motion and wheel add up until the mouse reads them; buttons 0-3 hold until changed.
    void MoveMouse(int dx, int dy, int dz = 0);
    void SetMouseButton(int button, bool down) { m_kMouse.buttons[button & 3] = down; }

    int GetStarts() const { return m_iStarts; }

    bool Start() override;
    void Stop() override;
    int GetDeviceCount(DWORD devType) override;
    void* Open(DWORD devType, int index, DInputSourceCaps* caps) override;
    void Close(void*) override {}
    bool HasFocus(HWND) override { return m_bFocus; }
    void ReadKeyboard(void* device, uint8_t keys[256]) override;
    void TakeMouse(void* device, DInputMouseSample* sample) override;
    void ReadJoystick(void* device, DInputJoystickSample* sample) override;
    bool AllowsProperty(void* device, DIPROPID property, bool set) override;
    bool IsAttached(void* device) override;

private:
    int m_iKeyboards = 1;
    int m_iMice = 1;
    std::vector<Joystick> m_akJoysticks;
    bool m_bFocus = true;
    int m_iStarts = 0;
    uint8_t m_auiKeys[256] = {};
    DInputMouseSample m_kMouse;
    int m_iKeyboardHandle = 0;
    int m_iMouseHandle = 0;
};
