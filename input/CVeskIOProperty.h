#pragma once
// One input or output value of a device: a key, a button or one direction of an axis. Values run
// from 0 to 1 after processing and count as pressed above a threshold (0.001 everywhere); each
// new raw value may be held back by auto-repeat and smoothed by ramping.
#include "Libraries/vesksupport2/CVeskRC.h"

class CVeskInputDevice;

// The threshold of every press test of the input layer.
inline constexpr float VeskInputThreshold = 0.001f;

class CVeskIOProperty : public CVeskRC {
public:
    CVeskIOProperty(CVeskInputDevice* device, int code);
    ~CVeskIOProperty() override;

    int GetCode() const { return m_iCode; }
    CVeskInputDevice* GetDevice() const { return m_pDevice; }
    float GetRawValue() const { return m_fRawValue; }

    // Both read 0 while the device is disabled.
    float GetCurrentValue() const;
    float GetPreviousValue() const;
    bool JustPressed(float threshold = VeskInputThreshold) const;
    bool JustReleased(float threshold = VeskInputThreshold) const;

    // Takes a new raw value through repeat and ramping; returns the new current value.
    float SetRawValue(float value);
    // The two processing steps, on the device's clock.
    float ApplyRepeat(float value, float threshold);
    float ApplyRamp(float value, float threshold) const;

    void SetRepeat(float delay, float interval) {
        m_fRepeatDelay = delay;
        m_fRepeatInterval = interval;
    }
    void EnableRepeat(bool enabled) { m_bRepeatEnabled = enabled; }
    void SetRamp(float upRate, float downRate) {
        m_fRampUpRate = upRate;
        m_fRampDownRate = downRate;
    }
    void EnableRamp(bool enabled) { m_bRampEnabled = enabled; }
    // Cuts the value off its device, which is going away; it then reads 0 like a value of a
    // disabled device.
    void Detach() { m_pDevice = nullptr; }

    float GetRepeatDelay() const { return m_fRepeatDelay; }
    float GetRepeatInterval() const { return m_fRepeatInterval; }

private:
    bool DeviceEnabled() const;

    int m_iCode;
    CVeskInputDevice* m_pDevice;
    float m_fRawValue = 0.0f;
    float m_fPreviousValue = 0.0f;
    float m_fCurrentValue = 0.0f;
    float m_fRampUpRate = 1.0f;
    float m_fRampDownRate = 1.0f;
    bool m_bRampEnabled = false;
    float m_fRepeatDelay = 0.6f;
    float m_fRepeatInterval = 0.2f;
    bool m_bRepeatEnabled = false;
    float m_fLastRepeatTime = 0.0f;
    float m_fRepeatTimer = 0.0f;
    // The value was pressed at the previous repeat test.
    bool m_bHeld = false;
};
