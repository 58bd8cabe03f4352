#pragma once
// The preset record the game creates, with the input bindings of its controller preset. The
// bindings start as a keyboard with digital controls and no keys until LoadBindings reads them.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskIntPairList.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/database/CFDPreset.h"

// One action of a preset bound to device keys: any key of the list triggers it. Copies take
// their own key list.
struct CPresetBinding : public CVeskObject {
    CPresetBinding() = default;
    CPresetBinding(const CPresetBinding& kOther) { *this = kOther; }
    CPresetBinding& operator=(const CPresetBinding& kOther);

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
    enum : int32_t { DEVICE_KEYBOARD = 1, DEVICE_MOUSE = 2, DEVICE_JOYSTICK = 3 };

    CPreset();
    ~CPreset() override;

    // Fills the binding state from the preset's section of its bindings file, adding the keys the
    // section lacks to the cached file only: the file is never saved. Names the tables lack are
    // logged and skipped: an unknown device keeps the current device kind, an unknown key is left
    // out of its list. A device without key names (the pad and the wheel) binds no keys.
    void LoadBindings();
    // Destroys the entries of both binding arrays and frees them.
    void ClearBindings();

    // A new key-name table for the device kind; null for a kind without one.
    static CVeskRCPtr<CVeskIntPairList> CreateKeyNameList(int32_t iDeviceKind);

    // The input binding of the action, or null.
    const CPresetBinding* FindBinding(int32_t iAction) const;
    int GetBindingCount() const { return m_kInputBindings.GetCount(); }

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
