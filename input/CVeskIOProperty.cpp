/*
 * Implements the value pipeline. SetRawValue moves the current value to previous, then passes the
 * raw value through ApplyRepeat, which can turn a held press into 0 between repeats, and
 * ApplyRamp, which replaces it with a timed step from the previous value. The readers check the
 * device, so a detached or disabled device reads 0 with no edges, although SetRawValue still
 * stores.
 */
#include "input/CVeskIOProperty.h"

#include "input/CVeskInputDevice.h"

CVeskIOProperty::CVeskIOProperty(CVeskInputDevice* device, int code) : m_iCode(code), m_pDevice(device) {}

CVeskIOProperty::~CVeskIOProperty() = default;

bool CVeskIOProperty::DeviceEnabled() const { return m_pDevice && m_pDevice->IsEnabled(); }

float CVeskIOProperty::GetCurrentValue() const { return DeviceEnabled() ? m_fCurrentValue : 0.0f; }

float CVeskIOProperty::GetPreviousValue() const { return DeviceEnabled() ? m_fPreviousValue : 0.0f; }

bool CVeskIOProperty::JustPressed(float threshold) const {
    return DeviceEnabled() && m_fCurrentValue > threshold && !(m_fPreviousValue > threshold);
}

bool CVeskIOProperty::JustReleased(float threshold) const {
    return DeviceEnabled() && m_fPreviousValue > threshold && !(m_fCurrentValue > threshold);
}

float CVeskIOProperty::SetRawValue(float value) {
    m_fRawValue = value;
    m_fPreviousValue = m_fCurrentValue;
    const float v = ApplyRamp(ApplyRepeat(value, VeskInputThreshold), VeskInputThreshold);
    m_fCurrentValue = v;
    return v;
}

float CVeskIOProperty::ApplyRepeat(float value, float threshold) {
    if (!m_bRepeatEnabled || !(value > threshold)) {
        m_bHeld = value > threshold;
        return value;
    }
    const float now = m_pDevice ? m_pDevice->GetTime() : 0.0f;
    if (!m_bHeld) {
        m_bHeld = true;
        m_fLastRepeatTime = now;
        m_fRepeatTimer = m_fRepeatDelay;
        return value;
    }
    m_fRepeatTimer -= now - m_fLastRepeatTime;
    m_fLastRepeatTime = now;
    // Example, delay 0.6 and interval 0.2 with frames 0.25 s apart: a press at 0 passes; at 0.25
    // and 0.5 the value is 0 (timer 0.35, then 0.1); at 0.75 the timer is -0.15, the value passes
    // and the timer becomes 0.05.
    if (m_fRepeatTimer >= 0.0f) return 0.0f;
    // The remainder carries over, so that repeats keep the interval on average.
    m_fRepeatTimer += m_fRepeatInterval;
    return value;
}

float CVeskIOProperty::ApplyRamp(float value, float threshold) const {
    if (!m_bRampEnabled) return value;
    const float dt = m_pDevice ? m_pDevice->GetTimeStep() : 0.0f;
    // Only whether the input is above the threshold matters, not its size. Example: rate 1, step
    // 0.1, previous 0.3 gives 0.4 while pressed and 0.2 when released, clamped to 0..1.
    float v = value > threshold ? m_fPreviousValue + dt * m_fRampUpRate : m_fPreviousValue - dt * m_fRampDownRate;
    if (v < 0.0f) v = 0.0f;
    if (v > 1.0f) v = 1.0f;
    return v;
}
