/*
 * Implements a scripted source: tests set devices, focus, keys, mouse motion and joysticks, and
 * DInput devices read them through the DInputSource interface. Keyboard and mouse handles are
 * addresses of member ints, and joystick handles are addresses of vector elements. IsAttached and
 * AllowsProperty find a joystick by comparing those addresses. Start and Stop only count, so
 * GetStarts shows whether they balance.
 */
#include "platform/dinput/DInputScriptedSource.h"

#include <cstring>

// Reserving keeps the first eight joysticks from reallocating the vector, which would move
// elements whose addresses opened devices hold.
DInputScriptedSource::DInputScriptedSource() { m_akJoysticks.reserve(8); }

int DInputScriptedSource::AddJoystick(int axes, int buttons) {
    Joystick joystick;
    joystick.caps.axes = axes;
    joystick.caps.buttons = buttons;
    m_akJoysticks.push_back(joystick);
    // The index is the joystick's position, which Open accepts.
    return static_cast<int>(m_akJoysticks.size()) - 1;
}

void DInputScriptedSource::ReleaseAllKeys() { std::memset(m_auiKeys, 0, sizeof(m_auiKeys)); }

void DInputScriptedSource::MoveMouse(int dx, int dy, int dz) {
    m_kMouse.dx += dx;
    m_kMouse.dy += dy;
    m_kMouse.dz += dz;
}

bool DInputScriptedSource::Start() {
    // Only counts; it always succeeds.
    ++m_iStarts;
    return true;
}

void DInputScriptedSource::Stop() { --m_iStarts; }

int DInputScriptedSource::GetDeviceCount(DWORD devType) {
    if (devType == DIDEVTYPE_KEYBOARD) return m_iKeyboards;
    if (devType == DIDEVTYPE_MOUSE) return m_iMice;
    if (devType == DIDEVTYPE_JOYSTICK) return static_cast<int>(m_akJoysticks.size());
    return 0;
}

void* DInputScriptedSource::Open(DWORD devType, int index, DInputSourceCaps* caps) {
    *caps = DInputSourceCaps{};
    if (index < 0 || index >= GetDeviceCount(devType)) return nullptr;
    if (devType == DIDEVTYPE_KEYBOARD) return &m_iKeyboardHandle;
    if (devType == DIDEVTYPE_MOUSE) {
        caps->axes = 3;
        caps->buttons = 4;
        return &m_iMouseHandle;
    }
    // The handle is the element's address, and the caps are copied from it.
    Joystick& joystick = m_akJoysticks[static_cast<size_t>(index)];
    *caps = joystick.caps;
    return &joystick;
}

void DInputScriptedSource::ReadKeyboard(void*, uint8_t keys[256]) { std::memcpy(keys, m_auiKeys, 256); }

void DInputScriptedSource::TakeMouse(void*, DInputMouseSample* sample) {
    *sample = m_kMouse;
    // Taking clears motion and wheel but keeps buttons held.
    m_kMouse.dx = m_kMouse.dy = m_kMouse.dz = 0;
}

void DInputScriptedSource::ReadJoystick(void* device, DInputJoystickSample* sample) {
    *sample = static_cast<Joystick*>(device)->sample;
}

bool DInputScriptedSource::IsAttached(void* device) {
    for (const Joystick& joystick : m_akJoysticks) {
        if (&joystick == device) return joystick.attached;
    }
    // Handles that are not joysticks, the keyboard and mouse, are always attached.
    return true;
}

bool DInputScriptedSource::AllowsProperty(void* device, DIPROPID property, bool set) {
    for (const Joystick& joystick : m_akJoysticks) {
        if (&joystick != device) continue;
        if (property == DIPROP_RANGE && !set && joystick.refusesRangeQuery) return false;
        if (property == DIPROP_DEADZONE && set && joystick.refusesDeadZone) return false;
    }
    // Devices not found among the joysticks, and unflagged properties, are always allowed.
    return true;
}
