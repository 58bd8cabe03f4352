#pragma once
// The preset record the game creates, with the input bindings of its controller preset. The
// bindings start as a keyboard with digital controls and no keys until LoadBindings reads them.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/database/CFDPreset.h"

// One action of a preset bound to device keys: any key of the list triggers it.
struct CPresetBinding : public CVeskObjectNoCopy {
    int32_t m_iAction = 0;
    VeskString m_kActionName;
    CVeskArray<int32_t> m_kKeys;
    int32_t m_iBindingType = 0;
    int32_t m_iValue = 0;
    float m_fFactor = 1.0f;
};

class CPreset : public CFDPreset {
public:
    // Device kinds of the device name table.
    enum : int32_t { DEVICE_KEYBOARD = 1 };

    CPreset();
    ~CPreset() override;

    // Fills the binding state from the preset's bindings file.
    void LoadBindings();

    int32_t GetDeviceKind() const { return m_iDeviceKind; }
    uint8_t GetAnalogSteering() const { return m_ucAnalogSteering; }
    uint8_t GetAnalogThrottle() const { return m_ucAnalogThrottle; }
    uint8_t GetIsAnalogBrake() const { return m_ucIsAnalogBrake; }
    float GetPressureSensitiveFactor() const { return m_fPressureSensitiveFactor; }
    float GetAnalogSensitivity() const { return m_fAnalogSensitivity; }
    const CVeskArray<CPresetBinding*>& GetInputBindings() const { return m_kInputBindings; }
    const CVeskArray<CPresetBinding*>& GetOutputBindings() const { return m_kOutputBindings; }

private:
    int32_t m_iDeviceKind = DEVICE_KEYBOARD;
    uint8_t m_ucAnalogSteering = 0;
    uint8_t m_ucAnalogThrottle = 0;
    uint8_t m_ucIsAnalogBrake = 0;
    float m_fPressureSensitiveFactor = 1.0f;
    float m_fAnalogSensitivity = 0.5f;
    // Owned entries.
    CVeskArray<CPresetBinding*> m_kInputBindings;
    CVeskArray<CPresetBinding*> m_kOutputBindings;
};
