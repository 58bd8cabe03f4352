/*
 * Reads a DirectInput joystick and turns it into seven axis values and 32 button values.
 * Initialize opens the device, reads the range of each axis it has (or imposes -1000..1000), sends
 * the stored dead zone, acquires the device, and adds codes 0-6 and then 7-38. Update reads a
 * DIJOYSTATE, passes the buttons on, and normalises x, y and z with the ranges Initialize stored.
 * Only x and y are scaled by sensitivity and clamped; z is neither. Without Initialize, each axis
 * keeps the default range -1000..1000.
 */
#include "input/CVeskJoystickDevice.h"

#include <algorithm>
#include <cstdint>

CVeskJoystickDevice::CVeskJoystickDevice() = default;

CVeskJoystickDevice::~CVeskJoystickDevice() = default;

// When the device does not report a range, -1000..1000 is written back and reported. The
// SetProperty result is ignored, so the reported range is -1000..1000 even if the device refuses
// it.
void CVeskJoystickDevice::ReadRange(DWORD offset, AxisRange* range) {
    DIPROPRANGE property;
    property.diph.dwHow = DIPH_BYOFFSET;
    property.diph.dwObj = offset;
    if (DISucceeded(m_pDevice->GetProperty(DIPROP_RANGE, &property.diph))) {
        range->min = property.lMin;
        range->max = property.lMax;
        return;
    }
    property.lMin = -1000;
    property.lMax = 1000;
    m_pDevice->SetProperty(DIPROP_RANGE, &property.diph);
    range->min = -1000;
    range->max = 1000;
}

bool CVeskJoystickDevice::Initialize(void* instance, HWND window, int kind, int index) {
    if (!InitializeDirectInput(instance, window, kind, index, DIDEVTYPE_JOYSTICK, c_dfDIJoystick)) return false;
    if (m_kCaps.dwAxes >= 1) ReadRange(DIJOFS_X, &m_kRangeX);
    if (m_kCaps.dwAxes >= 2) ReadRange(DIJOFS_Y, &m_kRangeY);
    // The z axis is normalised from its range like the others, so its range is read as well.
    if (m_kCaps.dwAxes >= 3) ReadRange(DIJOFS_Z, &m_kRangeZ);
    // Re-sends the stored fraction (0 unless set before) now that the device exists; a refusal is
    // ignored here.
    SetDeadZone(m_fDeadZone);
    AcquireDevice();
    // Set to the sizes of the two groups added below: 7 axis and direction values, then 32
    // buttons.
    m_iCountA = 7;
    m_iCountB = 32;
    for (int code = 0; code <= 6; ++code) AddValue(code);
    for (int code = 7; code <= 38; ++code) AddValue(code);
    return true;
}

bool CVeskJoystickDevice::SetDeadZone(float fraction) {
    if (!m_pDevice) return false;
    DIPROPDWORD property;
    property.diph.dwHow = DIPH_BYOFFSET;
    // A fraction outside 0..1 (or not a number) becomes a value the device refuses.
    const float scaled = fraction * 10000.0f;
    // Example: 0.25 gives 2500; 1.5 gives 15000, which is out of range and sends 0xFFFFFFFF. A NaN
    // fails both comparisons.
    property.dwData = scaled >= 0.0f && scaled <= 10000.0f ? static_cast<DWORD>(scaled) : 0xFFFFFFFFu;
    property.diph.dwObj = DIJOFS_X;
    if (!DISucceeded(m_pDevice->SetProperty(DIPROP_DEADZONE, &property.diph))) return false;
    property.diph.dwObj = DIJOFS_Y;
    if (!DISucceeded(m_pDevice->SetProperty(DIPROP_DEADZONE, &property.diph))) return false;
    m_fDeadZone = fraction;
    return true;
}

namespace {

// Maps min..max onto -1..1 around the half range. For 0..65535, half is 32767: 0 gives -1, 32767
// gives 0, and 65535 gives about 1.00003. The 64-bit arithmetic keeps max - min from overflowing
// for the full LONG range. A zero half range gives 0.
float Normalise(LONG value, LONG min, LONG max) {
    const int64_t half = (static_cast<int64_t>(max) - min) / 2;
    return half != 0 ? static_cast<float>(static_cast<int64_t>(value) - min) / static_cast<float>(half) - 1.0f : 0.0f;
}

}  // namespace

void CVeskJoystickDevice::Update(float time) {
    CVeskDirectInputDevice::Update(time);
    ReadState(&m_kState, sizeof(m_kState), true);

    UpdateButtons(7, m_kState.rgbButtons, 32);

    // With the default sensitivity 0.5 the scale is 1.5, so a normalised x of 0.8 becomes 1.2 and
    // is clamped to 1.
    const float scale = 1.0f + m_fSensitivity;
    m_fX = std::clamp(Normalise(m_kState.lX, m_kRangeX.min, m_kRangeX.max) * scale, -1.0f, 1.0f);
    // Negated because DirectInput y grows downward, while these values are positive upward.
    m_fY = std::clamp(-Normalise(m_kState.lY, m_kRangeY.min, m_kRangeY.max) * scale, -1.0f, 1.0f);
    m_fZ = Normalise(m_kState.lZ, m_kRangeZ.min, m_kRangeZ.max);

    // Each direction value takes the magnitude on its side only. For example, x = -0.4 gives code
    // 3 the value 0.4 and code 4 the value 0.
    const float values[7] = {m_fX,
                             m_fY,
                             m_fZ,
                             m_fX >= 0.0f ? 0.0f : -m_fX,
                             m_fX >= 0.0f ? m_fX : 0.0f,
                             m_fY >= 0.0f ? m_fY : 0.0f,
                             m_fY >= 0.0f ? 0.0f : -m_fY};
    // A code that has no property is skipped.
    for (int code = 0; code < 7; ++code)
        if (const CVeskRCPtr<CVeskIOProperty> value = FindProperty(code); value.IsValid()) value->SetRawValue(values[code]);
}
