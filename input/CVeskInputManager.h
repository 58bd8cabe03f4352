#pragma once
// The input manager: owns the devices (one keyboard, each mouse and joystick found) and the
// actions, updates the devices once per frame and lists the actions whose state changed. Lookups
// by identifier scan round robin from the previous hit, so repeated per-frame queries cost one
// comparison.
#include <cstdint>

#include "Libraries/vesksupport2/CBaseCreator.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "input/CVeskBindedAction.h"
#include "input/CVeskInputDevice.h"
#include "input/CVeskOutputAction.h"
#include "platform/win32/Win32Types.h"

class CVeskInputManager {
public:
    CVeskInputManager();
    ~CVeskInputManager();
    CVeskInputManager(const CVeskInputManager&) = delete;
    CVeskInputManager& operator=(const CVeskInputManager&) = delete;

    // Registers the keyboard, mouse and joystick creators and creates every device they find.
    void Initialize(void* instance, HWND window);
    void CreateDevices();
    bool IsInitialized() const { return m_bInitialized; }

    // Updates every enabled device at the time (seconds) and refills the changed-actions list.
    void Update(float time);
    const CVeskArray<CVeskRCPtr<CVeskBindedAction>>& GetChangedActions() const { return m_akChangedActions; }
    // Empties every device's list of values changed in this frame.
    void ClearDeviceEvents();

    // Whether the device of that kind and index exists, with its position in the device list
    // (-1 when absent).
    bool HasDevice(int kind, int index, int* position = nullptr) const;
    // The device, or null when there is none.
    CVeskInputDevice* GetDevice(int kind, int index) const;
    int GetDeviceCount() const { return m_apDevices.GetCount(); }

    CVeskRCPtr<CVeskBindedAction> FindAction(int identifier);
    CVeskRCPtr<CVeskOutputAction> FindOutputAction(int identifier);
    // A new action appended (no check for an existing identifier); null when no memory.
    CVeskRCPtr<CVeskBindedAction> AddAction(const char* name, int identifier);
    CVeskRCPtr<CVeskBindedAction> GetOrAddAction(const char* name, int identifier);
    CVeskRCPtr<CVeskOutputAction> AddOutputAction(const char* name, int identifier);
    // Remove the first entry with the action's identifier and a name equal ignoring case; the
    // caller's reference is let go in every case.
    void RemoveAction(CVeskRCPtr<CVeskBindedAction>& action);
    void RemoveOutputAction(CVeskRCPtr<CVeskOutputAction>& action);
    int GetActionCount() const { return m_akActions.GetCount(); }
    const CVeskArray<CVeskRCPtr<CVeskBindedAction>>& GetActions() const { return m_akActions; }

    // Sets every output value of every device to 0.
    void ResetOutputValues();
    // Releases and deletes every device and the creators.
    void DestroyDevices();
    // DestroyDevices, then lets every action and output action go.
    void Reset();

private:
    struct DeviceCreator {
        int16_t kind = 0;
        CBaseCreator<CVeskInputDevice>* creator = nullptr;
    };

    void AddCreator(int kind, CBaseCreator<CVeskInputDevice>* creator);

    CVeskArray<DeviceCreator> m_akCreators;
    CVeskArray<CVeskInputDevice*> m_apDevices;
    CVeskArray<CVeskRCPtr<CVeskBindedAction>> m_akActions;
    int m_iActionSearch = 0;
    CVeskArray<CVeskRCPtr<CVeskOutputAction>> m_akOutputActions;
    int m_iOutputSearch = 0;
    CVeskArray<CVeskRCPtr<CVeskBindedAction>> m_akChangedActions;
    bool m_bInitialized = false;
    void* m_pInstance = nullptr;
    HWND m_pWindow = nullptr;
};
