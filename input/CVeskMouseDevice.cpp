/*
 * Reads a DirectInput mouse in relative mode and turns each read into fourteen values. Update
 * passes four buttons to codes 4-7 and turns the wheel direction into 0/1 for codes 8-9. It adds
 * the scaled motion to an integer position kept within -500..500, then normalises that position
 * (codes 0-1) and the frame's motion (codes 2-3) to -1..1, with y flipped. Finally it splits the
 * motion values into four direction magnitudes (codes 10-13).
 */
#include "input/CVeskMouseDevice.h"

#include <algorithm>

namespace {

// The position moved and truncated to an integer within its range; the clamp comes first so
// that a wild movement never leaves the integers.
int MoveWithin(int position, float movement, int low, int high) {
    const float moved = std::clamp(static_cast<float>(position) + movement, static_cast<float>(low), static_cast<float>(high));
    return static_cast<int>(moved);
}

}  // namespace

CVeskMouseDevice::CVeskMouseDevice() = default;

CVeskMouseDevice::~CVeskMouseDevice() = default;

bool CVeskMouseDevice::Initialize(void* instance, HWND window, int kind, int index) {
    if (!InitializeDirectInput(instance, window, kind, index, DIDEVTYPE_MOUSE, c_dfDIMouse)) return false;
    DIPROPDWORD mode;
    mode.dwData = DIPROPAXISMODE_REL;
    // Relative mode makes lX, lY and lZ the movement since the last read. The result is ignored.
    m_pDevice->SetProperty(DIPROP_AXISMODE, &mode.diph);
    AcquireDevice();
    // Set to the sizes of the two groups added below: 10 axis and wheel values, then 4 buttons.
    m_iCountA = 10;
    m_iCountB = 4;
    // Properties are added out of code order, so Update finds them by code rather than by
    // position.
    for (int code : {0, 1, 2, 3, 8, 9, 10, 11, 12, 13}) AddValue(code);
    for (int code : {4, 5, 6, 7}) AddValue(code);
    return true;
}

void CVeskMouseDevice::Update(float time) {
    CVeskDirectInputDevice::Update(time);
    ReadState(&m_kState, sizeof(m_kState), false);

    UpdateButtons(4, m_kState.rgbButtons, 4);

    // Only the wheel's direction is kept. Any forward step gives 1 on code 8, whatever its size.
    UpdateProperty(8, m_kState.lZ > 0 ? 1.0f : 0.0f);
    UpdateProperty(9, m_kState.lZ < 0 ? 1.0f : 0.0f);

    // With sensitivity 0.5 the speed is 4.5, so a raw move of 10 counts adds 45 to the position.
    const float speed = 1.0f + 7.0f * m_fSensitivity;
    // With the default range -500..500 each half is 500. A range with max - min below 2 would give
    // a zero half.
    const int halfX = (m_iMaxX - m_iMinX) / 2;
    const int halfY = (m_iMaxY - m_iMinY) / 2;

    m_iX = MoveWithin(m_iX, speed * static_cast<float>(m_kState.lX), m_iMinX, m_iMaxX);
    m_iY = MoveWithin(m_iY, speed * static_cast<float>(m_kState.lY), m_iMinY, m_iMaxY);
    // Example: m_iX = 250 gives 0.5. Y is negated so that upward is positive.
    m_fPositionX = std::clamp(static_cast<float>(m_iX) / static_cast<float>(halfX), -1.0f, 1.0f);
    m_fPositionY = std::clamp(-(static_cast<float>(m_iY) / static_cast<float>(halfY)), -1.0f, 1.0f);
    if (const CVeskRCPtr<CVeskIOProperty> x = FindProperty(0); x.IsValid()) x->SetRawValue(m_fPositionX);
    if (const CVeskRCPtr<CVeskIOProperty> y = FindProperty(1); y.IsValid()) y->SetRawValue(m_fPositionY);

    // The motion is clamped to the position range before it is normalised. For example, lX = 200
    // at speed 4.5 gives 900, which is clamped to 500 and normalises to 1.0.
    const float mx = std::clamp(speed * static_cast<float>(m_kState.lX), static_cast<float>(m_iMinX), static_cast<float>(m_iMaxX));
    const float my = std::clamp(speed * static_cast<float>(m_kState.lY), static_cast<float>(m_iMinY), static_cast<float>(m_iMaxY));
    m_fMotionX = std::clamp(mx / static_cast<float>(halfX), -1.0f, 1.0f);
    m_fMotionY = std::clamp(-(my / static_cast<float>(halfY)), -1.0f, 1.0f);
    // The direction split below uses the values UpdateProperty returns, not m_fMotionX and
    // m_fMotionY directly.
    const float motionX = UpdateProperty(2, m_fMotionX);
    const float motionY = UpdateProperty(3, m_fMotionY);

    // Example: motionX = -0.3 gives code 10 the value 0.3 and code 11 the value 0. For y, code 12
    // takes negative (down) motion and code 13 takes positive (up) motion.
    UpdateProperty(10, motionX >= 0.0f ? 0.0f : -motionX);
    UpdateProperty(11, motionX >= 0.0f ? motionX : 0.0f);
    UpdateProperty(12, motionY >= 0.0f ? 0.0f : -motionY);
    UpdateProperty(13, motionY >= 0.0f ? motionY : 0.0f);
}
