#pragma once
// The mouse: a position kept from its relative motion, the motion of each frame, the wheel and
// four buttons, as values with fixed codes (0-1 position, 2-3 motion, 4-7 buttons, 8-9 wheel
// forward and back, 10-13 motion left, right, down, up; up is positive).
#include "input/CVeskDirectInputDevice.h"

class CVeskMouseDevice : public CVeskDirectInputDevice {
public:
    CVeskMouseDevice();
    ~CVeskMouseDevice() override;

    bool Initialize(void* instance, HWND window, int kind, int index) override;
    void Update(float time) override;

    int GetX() const { return m_iX; }
    int GetY() const { return m_iY; }
    float GetSensitivity() const { return m_fSensitivity; }
    void SetSensitivity(float sensitivity) { m_fSensitivity = sensitivity; }

private:
    DIMOUSESTATE m_kState;
    int m_iX = 0;
    int m_iY = 0;
    int m_iMinX = -500;
    int m_iMaxX = 500;
    int m_iMinY = -500;
    int m_iMaxY = 500;
    float m_fSensitivity = 0.5f;
    float m_fPositionX = 0.0f;
    float m_fPositionY = 0.0f;
    float m_fMotionX = 0.0f;
    float m_fMotionY = 0.0f;
};
