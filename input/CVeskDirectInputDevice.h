#pragma once
// A device read through DirectInput once per frame: the shared start of the three kinds (the
// shared DirectInput object, the n-th attached device of the kind, data format and cooperative
// level), reading the state with re-acquisition, and the values by code.
#include "input/CVeskInputDevice.h"
#include "platform/dinput/DInput.h"

class CVeskDirectInputDevice : public CVeskInputDevice {
public:
    CVeskDirectInputDevice();
    ~CVeskDirectInputDevice() override;

    void ReleaseDevice() override;
    // Whether DirectInput holds the device for us now: a foreground device loses it with the
    // window's focus (and a joystick when it goes away) and gets it back at the next read that
    // re-acquires it.
    bool IsAvailable() const override { return m_pDevice && m_bAcquired; }

    // The value of that code, with a reference, or null; the search starts at the last hit.
    CVeskRCPtr<CVeskIOProperty> FindProperty(int code);
    // Current value of that code; 0 when absent or while the device is disabled.
    float GetPropertyValue(int code);
    // Gives the value of that code a new raw value and lists it as changed when it crossed the
    // threshold either way; returns the new value (0 when absent).
    float UpdateProperty(int code, float rawValue);
    // Current values of codes 0 and 1 (0 when absent).
    void GetPosition(float* x, float* y);

    // Re-set the cooperative level (non-exclusive or exclusive, both foreground) and re-acquire;
    // return Acquire's result.
    HRESULT SetNonExclusive(HWND window);
    HRESULT SetExclusive(HWND window);

    IDirectInputDevice2A* GetDirectInputDevice() const { return m_pDevice; }
    const DIDEVCAPS& GetCapabilities() const { return m_kCaps; }

protected:
    // The start every kind shares: false when no device of the type exists at the index.
    bool InitializeDirectInput(void* instance, HWND window, int kind, int index, DWORD devType,
                               const DIDATAFORMAT& format);
    // Acquire, remembering whether it took.
    HRESULT AcquireDevice();
    // Reads the device state into the buffer; a failed read re-acquires the device and reads
    // again, and when that fails too the buffer reads all released (zeros).
    void ReadState(void* buffer, DWORD size, bool poll);
    // Sets a key or button value from its state byte (bit 7: down), listing it on an edge.
    void UpdateButton(CVeskIOProperty* value, BYTE state);
    // The same for a run of buttons with consecutive codes.
    void UpdateButtons(int firstCode, const BYTE* states, int count);

    IDirectInputDevice2A* m_pDevice = nullptr;
    DIDEVCAPS m_kCaps;
    // Keys, or axes and buttons.
    int m_iCountA = 0;
    int m_iCountB = 0;

private:
    static int EnumCallback(const DIDEVICEINSTANCEA* instance, void* context);

    HRESULT ChangeCooperativeLevel(HWND window, DWORD flags);

    // Whether this device counted itself among the users of the shared DirectInput object.
    bool m_bCountedUser = false;
    bool m_bAcquired = false;
};
