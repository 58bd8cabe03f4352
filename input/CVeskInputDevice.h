#pragma once
// Base of the input devices (keyboard, mouse, joystick): kind and index, the enabled switch, the
// device clock set by every update, its values, the values the game writes to it, and the values
// that changed in the last update.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "input/CVeskIOProperty.h"
#include "platform/win32/Win32Types.h"

// Device kinds.
inline constexpr int VeskInputKeyboard = 1;
inline constexpr int VeskInputMouse = 2;
inline constexpr int VeskInputJoystick = 3;

class CVeskInputDevice : public CVeskRC {
public:
    using PropertyArray = CVeskArray<CVeskRCPtr<CVeskIOProperty>>;

    CVeskInputDevice();
    ~CVeskInputDevice() override;

    // Base: stores kind and index and succeeds.
    virtual bool Initialize(void* instance, HWND window, int kind, int index);
    // Gives up the device: output values go to 0 and every value is let go. (Named apart from
    // the reference count's Release, which it must not hide.)
    virtual void ReleaseDevice();
    // Starts a frame at the time (seconds): the time step since the last update, and an empty
    // changed list.
    virtual void Update(float time);
    // Whether the device can be used now.
    virtual bool IsAvailable() const { return true; }

    int GetKind() const { return m_iKind; }
    int GetIndex() const { return m_iIndex; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    float GetTime() const { return m_fTime; }
    float GetPreviousTime() const { return m_fPreviousTime; }
    float GetTimeStep() const { return m_fTimeStep; }

    // Repeat delay and interval of every value (the repeat switches stay as they are).
    void SetRepeat(float delay, float interval);

    const PropertyArray& GetValues() const { return m_akValues; }
    const PropertyArray& GetChangedValues() const { return m_akChanged; }
    void ClearChangedValues() { m_akChanged.Clear(false); }
    void AddOutputValue(CVeskIOProperty* value) { m_akOutputValues.Add(CVeskRCPtr<CVeskIOProperty>(value)); }
    // Sets the raw value of every output value to 0.
    void ResetOutputValues();

protected:
    // A new value of this device with the given code, appended to its values; null when no
    // memory could be had.
    CVeskIOProperty* AddValue(int code);
    void AddChanged(CVeskIOProperty* value) { m_akChanged.Add(CVeskRCPtr<CVeskIOProperty>(value)); }

    PropertyArray m_akValues;
    int m_iSearchPosition = 0;

private:
    int16_t m_iKind = 0;
    int16_t m_iIndex = 0;
    bool m_bEnabled = true;
    float m_fTime = 0.0f;
    float m_fPreviousTime = 0.0f;
    float m_fTimeStep = 0.0f;
    PropertyArray m_akOutputValues;
    PropertyArray m_akChanged;
};
