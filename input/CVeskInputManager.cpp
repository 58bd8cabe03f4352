/*
 * Implements the manager. Initialize registers one creator per kind, and CreateDevices asks each
 * creator for devices at index 0, 1, 2 and so on until one fails. Update advances each enabled
 * device and rebuilds the list of actions whose active state differs from the previous frame.
 * Actions are shared through reference counts, while devices and creators are owned as raw
 * pointers and deleted in DestroyDevices.
 */
#include "input/CVeskInputManager.h"

#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "input/CVeskJoystickDevice.h"
#include "input/CVeskKeyboardDevice.h"
#include "input/CVeskMouseDevice.h"

namespace {

// The round-robin scan: starts at the previous hit (0 when past the end), checks each entry once
// and remembers the hit.
template <class T>
CVeskRCPtr<T> FindById(const CVeskArray<CVeskRCPtr<T>>& entries, int* position, int identifier) {
    const int count = entries.GetCount();
    if (*position >= count || *position < 0) *position = 0;
    // Example: identifiers [5, 7, 9] with position 2, looking for 7: it checks 2, wraps to 0, hits
    // at 1 and stores 1, so the next lookup of 7 hits on the first check.
    for (int n = 0, i = *position; n < count; ++n, i = i + 1 < count ? i + 1 : 0) {
        if (entries[i].IsValid() && entries[i]->GetIdentifier() == identifier) {
            *position = i;
            return entries[i];
        }
    }
    return CVeskRCPtr<T>();
}

template <class T>
void RemoveByIdAndName(CVeskArray<CVeskRCPtr<T>>& entries, CVeskRCPtr<T>& action) {
    if (action.IsValid()) {
        for (int i = 0; i < entries.GetCount(); ++i) {
            const T* entry = entries[i].Get();
            // Identifier and name must both match, and only the first match is removed.
            if (entry && entry->GetIdentifier() == action->GetIdentifier() &&
                StrCmpFlag(entry->GetName().GetText(), action->GetName().GetText(), 0) == 0) {
                entries.RemoveAt(i);
                break;
            }
        }
    }
    // The caller's pointer is released whether or not an entry was removed.
    action.Release();
}

}  // namespace

CVeskInputManager::CVeskInputManager() = default;

CVeskInputManager::~CVeskInputManager() {
    // Devices go first, because their release detaches values that the actions' combinations may
    // still hold.
    DestroyDevices();
    m_akActions.Clear(true);
    m_akOutputActions.Clear(true);
    m_akChangedActions.Clear(true);
}

void CVeskInputManager::AddCreator(int kind, CBaseCreator<CVeskInputDevice>* creator) {
    if (!creator) return;
    DeviceCreator entry;
    entry.kind = static_cast<int16_t>(kind);
    entry.creator = creator;
    // The manager owns every creator it is given, so one it cannot store is deleted here.
    if (!m_akCreators.Add(entry)) delete creator;
}

void CVeskInputManager::Initialize(void* instance, HWND window) {
    // A second start would list every device twice.
    if (m_bInitialized) DestroyDevices();
    m_pInstance = instance;
    m_pWindow = window;
    // DestroyDevices also deleted the old creators, so after a restart the list holds one creator
    // per kind again.
    AddCreator(VeskInputKeyboard, new CCommonCreator<CVeskInputDevice, CVeskKeyboardDevice>());
    AddCreator(VeskInputMouse, new CCommonCreator<CVeskInputDevice, CVeskMouseDevice>());
    AddCreator(VeskInputJoystick, new CCommonCreator<CVeskInputDevice, CVeskJoystickDevice>());
    CreateDevices();
}

void CVeskInputManager::CreateDevices() {
    for (int c = 0; c < m_akCreators.GetCount(); ++c) {
        const DeviceCreator& entry = m_akCreators[c];
        // Example: with two joysticks attached, indexes 0 and 1 are added and index 2 fails,
        // ending the kind. A creator that returns null ends the kind at once.
        for (int index = 0;; ++index) {
            CVeskInputDevice* device = entry.creator->Create();
            if (!device) break;
            // A device that initialized but could not be stored is also released and deleted, and
            // it too ends the kind.
            if (device->Initialize(m_pInstance, m_pWindow, entry.kind, index) && m_apDevices.Add(device)) continue;
            device->ReleaseDevice();
            delete device;
            break;
        }
    }
    // Set even when no device was found.
    m_bInitialized = true;
}

void CVeskInputManager::Update(float time) {
    for (int i = 0; i < m_apDevices.GetCount(); ++i)
        if (m_apDevices[i]->IsEnabled()) m_apDevices[i]->Update(time);
    m_akChangedActions.Clear(false);
    for (int i = 0; i < m_akActions.GetCount(); ++i) {
        CVeskBindedAction* action = m_akActions[i].Get();
        if (!action) continue;
        // An action is listed only on the frame it turns on or off, and the list is rebuilt on
        // every call.
        const bool now = action->IsActive(), before = action->WasActive();
        if (now != before) m_akChangedActions.Add(m_akActions[i]);
    }
}

void CVeskInputManager::ClearDeviceEvents() {
    for (int i = 0; i < m_apDevices.GetCount(); ++i) m_apDevices[i]->ClearChangedValues();
}

// A linear scan that returns the first device with that kind and index.
bool CVeskInputManager::HasDevice(int kind, int index, int* position) const {
    for (int i = 0; i < m_apDevices.GetCount(); ++i) {
        if (m_apDevices[i]->GetKind() == kind && m_apDevices[i]->GetIndex() == index) {
            if (position) *position = i;
            return true;
        }
    }
    if (position) *position = -1;
    return false;
}

CVeskInputDevice* CVeskInputManager::GetDevice(int kind, int index) const {
    int position = -1;
    return HasDevice(kind, index, &position) ? m_apDevices[position] : nullptr;
}

CVeskRCPtr<CVeskBindedAction> CVeskInputManager::FindAction(int identifier) {
    return FindById(m_akActions, &m_iActionSearch, identifier);
}

CVeskRCPtr<CVeskOutputAction> CVeskInputManager::FindOutputAction(int identifier) {
    return FindById(m_akOutputActions, &m_iOutputSearch, identifier);
}

CVeskRCPtr<CVeskBindedAction> CVeskInputManager::AddAction(const char* name, int identifier) {
    CVeskRCPtr<CVeskBindedAction> action(new CVeskBindedAction(name, identifier));
    // When the append fails, the local pointer frees the new action as it goes out of scope.
    if (action.IsNull() || !m_akActions.Add(action)) return CVeskRCPtr<CVeskBindedAction>();
    return action;
}

CVeskRCPtr<CVeskBindedAction> CVeskInputManager::GetOrAddAction(const char* name, int identifier) {
    CVeskRCPtr<CVeskBindedAction> action = FindAction(identifier);
    // Matching is by identifier only; an existing action's name is neither compared nor changed.
    return action.IsValid() ? action : AddAction(name, identifier);
}

CVeskRCPtr<CVeskOutputAction> CVeskInputManager::AddOutputAction(const char* name, int identifier) {
    CVeskRCPtr<CVeskOutputAction> action(new CVeskOutputAction(name, identifier));
    if (action.IsNull() || !m_akOutputActions.Add(action)) return CVeskRCPtr<CVeskOutputAction>();
    return action;
}

void CVeskInputManager::RemoveAction(CVeskRCPtr<CVeskBindedAction>& action) { RemoveByIdAndName(m_akActions, action); }

void CVeskInputManager::RemoveOutputAction(CVeskRCPtr<CVeskOutputAction>& action) {
    RemoveByIdAndName(m_akOutputActions, action);
}

void CVeskInputManager::ResetOutputValues() {
    for (int i = 0; i < m_apDevices.GetCount(); ++i) m_apDevices[i]->ResetOutputValues();
}

void CVeskInputManager::DestroyDevices() {
    for (int i = 0; i < m_apDevices.GetCount(); ++i) {
        m_apDevices[i]->ReleaseDevice();
        delete m_apDevices[i];
    }
    m_apDevices.Clear(true);
    // The creators go too, so CreateDevices finds nothing to create until Initialize registers
    // them again.
    for (int i = 0; i < m_akCreators.GetCount(); ++i) delete m_akCreators[i].creator;
    m_akCreators.Clear(true);
    m_bInitialized = false;
}

void CVeskInputManager::Reset() {
    DestroyDevices();
    m_akActions.Clear(true);
    m_akOutputActions.Clear(true);
    m_akChangedActions.Clear(true);
    // FindById also resets an out-of-range position by itself, but after the lists are cleared
    // these start from the front.
    m_iActionSearch = 0;
    m_iOutputSearch = 0;
}
