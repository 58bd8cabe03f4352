#pragma once
// A joystick: x, y and z axes normalised to -1..1 from their device ranges (x and y scaled up by
// 1 + sensitivity), their four directions, and 32 buttons, as values with fixed codes (0-2 axes,
// up positive; 3 left, 4 right, 5 up, 6 down; 7-38 buttons 1-32).
#include "input/CVeskDirectInputDevice.h"

class CVeskJoystickDevice : public CVeskDirectInputDevice {
public:
    CVeskJoystickDevice();
    ~CVeskJoystickDevice() override;

    bool Initialize(void* instance, HWND window, int kind, int index) override;
    void Update(float time) override;

    // Sends the dead zone (a fraction of each axis's half range) to the x and y axes; false when
    // the device refuses it (the previous dead zone stays).
    bool SetDeadZone(float fraction);
    float GetDeadZone() const { return m_fDeadZone; }
    float GetSensitivity() const { return m_fSensitivity; }
    void SetSensitivity(float sensitivity) { m_fSensitivity = sensitivity; }

private:
    struct AxisRange {
        LONG min = -1000;
        LONG max = 1000;
    };

    // The range of the axis at that offset as the device reports it; when the device will not
    // say, the fall-back range, which it is also told to use.
    void ReadRange(DWORD offset, AxisRange* range);

    DIJOYSTATE m_kState;
    AxisRange m_kRangeX;
    AxisRange m_kRangeY;
    AxisRange m_kRangeZ;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fZ = 0.0f;
    float m_fDeadZone = 0.0f;
    float m_fSensitivity = 0.5f;
};
