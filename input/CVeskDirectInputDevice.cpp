/*
 * Implements the shared DirectInput part of the devices. InitializeDirectInput creates the
 * process-wide DirectInput object on first use, counts this device as a user, and enumerates
 * attached devices of the type; EnumCallback skips to the wanted index and creates that device.
 * Each frame a subclass fills a buffer with ReadState and pushes the bytes or numbers into its
 * values with UpdateButtons or UpdateProperty, which list the values that changed. ReleaseDevice
 * undoes this, releasing the shared object when the last counted user leaves. The enumeration
 * counters live in CVeskInputState, so only one enumeration can run at a time.
 */
#include "input/CVeskDirectInputDevice.h"

#include <cstring>

#include "input/CVeskInputState.h"

CVeskDirectInputDevice::CVeskDirectInputDevice() = default;

CVeskDirectInputDevice::~CVeskDirectInputDevice() { CVeskDirectInputDevice::ReleaseDevice(); }

bool CVeskDirectInputDevice::InitializeDirectInput(void* instance, HWND window, int kind, int index, DWORD devType,
                                                   const DIDATAFORMAT& format) {
    CVeskInputState& s = CVeskInputState::Get();
    // If creation fails, no user is counted, so a later ReleaseDevice does not lower the count.
    if (!s.m_pDirectInput && !DISucceeded(DirectInputCreateA(instance, DIRECTINPUT_VERSION, &s.m_pDirectInput, nullptr)))
        return false;
    // This count is taken before the search, so a device that finds nothing must still go through
    // ReleaseDevice to undo it.
    ++s.m_iDirectInputUsers;
    m_bCountedUser = true;
    CVeskInputDevice::Initialize(instance, window, kind, index);
    // EnumCallback skips this many devices, so index 2 creates the third attached device of the
    // type.
    s.m_iEnumWanted = index;
    s.m_iEnumCounter = 0;
    s.m_pDirectInput->EnumDevices(devType, &EnumCallback, this, DIEDFL_ATTACHEDONLY);
    // The device stays null when fewer than index + 1 devices are attached or creation failed; the
    // manager's CreateDevices then stops creating devices of this kind.
    if (!m_pDevice) return false;
    m_pDevice->SetDataFormat(&format);
    m_pDevice->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
    return true;
}

// Runs once per attached device. It returns DIENUM_CONTINUE while skipping, and DIENUM_STOP once
// it has tried to create the wanted device, whether or not that worked.
int CVeskDirectInputDevice::EnumCallback(const DIDEVICEINSTANCEA* instance, void* context) {
    auto* self = static_cast<CVeskDirectInputDevice*>(context);
    CVeskInputState& s = CVeskInputState::Get();
    if (s.m_iEnumCounter < s.m_iEnumWanted) {
        ++s.m_iEnumCounter;
        return DIENUM_CONTINUE;
    }
    if (!DISucceeded(s.m_pDirectInput->CreateDevice(instance->guidInstance, &self->m_pDevice, nullptr))) {
        self->m_pDevice = nullptr;
        return DIENUM_STOP;
    }
    self->m_kCaps = DIDEVCAPS{};
    self->m_pDevice->GetCapabilities(&self->m_kCaps);
    return DIENUM_STOP;
}

void CVeskDirectInputDevice::ReleaseDevice() {
    if (m_pDevice) m_pDevice->Unacquire();
    m_bAcquired = false;
    // The flag stops a second call, such as the destructor's after an explicit release, from
    // lowering the count twice.
    if (m_bCountedUser) {
        CVeskInputState& s = CVeskInputState::Get();
        // With two counted devices, the first release only lowers the count to 1. The second sees
        // 1, releases the shared object and clears the pointer, so the next InitializeDirectInput
        // creates a new one.
        if (s.m_pDirectInput && s.m_iDirectInputUsers == 1) {
            s.m_pDirectInput->Release();
            s.m_pDirectInput = nullptr;
        }
        --s.m_iDirectInputUsers;
        m_bCountedUser = false;
    }
    if (m_pDevice) m_pDevice->Release();
    m_pDevice = nullptr;
    CVeskInputDevice::ReleaseDevice();
}

// Poll runs only before the first read, not before the read that follows re-acquisition.
void CVeskDirectInputDevice::ReadState(void* buffer, DWORD size, bool poll) {
    if (!m_pDevice) {
        std::memset(buffer, 0, size);
        return;
    }
    if (poll) m_pDevice->Poll();
    if (DISucceeded(m_pDevice->GetDeviceState(size, buffer))) {
        m_bAcquired = true;
        return;
    }
    m_bAcquired = false;
    if (DISucceeded(AcquireDevice())) {
        // On this path the acquired flag stays as AcquireDevice set it.
        if (DISucceeded(m_pDevice->GetDeviceState(size, buffer))) return;
        m_bAcquired = false;
    }
    std::memset(buffer, 0, size);
}

HRESULT CVeskDirectInputDevice::AcquireDevice() {
    if (!m_pDevice) return DIERR_NOTINITIALIZED;
    const HRESULT result = m_pDevice->Acquire();
    m_bAcquired = DISucceeded(result);
    return result;
}

void CVeskDirectInputDevice::UpdateButton(CVeskIOProperty* value, BYTE state) {
    if (!value) return;
    value->SetRawValue((state & 0x80) != 0 ? 1.0f : 0.0f);
    // While the device is disabled, both edge tests are false, so nothing is listed.
    if (value->JustPressed() || value->JustReleased()) AddChanged(value);
}

void CVeskDirectInputDevice::UpdateButtons(int firstCode, const BYTE* states, int count) {
    for (int i = 0; i < count; ++i) UpdateButton(FindProperty(firstCode + i).Get(), states[i]);
}

CVeskRCPtr<CVeskIOProperty> CVeskDirectInputDevice::FindProperty(int code) {
    const int count = m_akValues.GetCount();
    // The position can be past the end after the values were cleared; an empty list skips the loop
    // and returns null.
    if (m_iSearchPosition >= count) m_iSearchPosition = 0;
    // Example: codes [10, 11, 12] with position 1, searching for 10: it checks 1 and 2, wraps to
    // 0, hits, and stores 0.
    for (int n = 0, i = m_iSearchPosition; n < count; ++n, i = i + 1 < count ? i + 1 : 0) {
        if (m_akValues[i].IsValid() && m_akValues[i]->GetCode() == code) {
            m_iSearchPosition = i;
            return m_akValues[i];
        }
    }
    return CVeskRCPtr<CVeskIOProperty>();
}

float CVeskDirectInputDevice::GetPropertyValue(int code) {
    const CVeskRCPtr<CVeskIOProperty> value = FindProperty(code);
    return value.IsValid() && IsEnabled() ? value->GetCurrentValue() : 0.0f;
}

float CVeskDirectInputDevice::UpdateProperty(int code, float rawValue) {
    const CVeskRCPtr<CVeskIOProperty> value = FindProperty(code);
    if (value.IsNull()) return 0.0f;
    // The edge test below uses the processed values, so a ramped value is listed when it climbs
    // past the threshold, not when the raw input jumps.
    const float v = value->SetRawValue(rawValue);
    const bool before = value->GetPreviousValue() > VeskInputThreshold;
    const bool now = value->GetCurrentValue() > VeskInputThreshold;
    if (IsEnabled() && before != now) AddChanged(value.Get());
    return v;
}

void CVeskDirectInputDevice::GetPosition(float* x, float* y) {
    *x = GetPropertyValue(0);
    *y = GetPropertyValue(1);
}

HRESULT CVeskDirectInputDevice::ChangeCooperativeLevel(HWND window, DWORD flags) {
    if (!m_pDevice) return DIERR_NOTINITIALIZED;
    // DirectInput changes the cooperative level only while the device is unacquired. Only
    // Acquire's result is returned.
    m_pDevice->Unacquire();
    m_bAcquired = false;
    m_pDevice->SetCooperativeLevel(window, flags);
    return AcquireDevice();
}

HRESULT CVeskDirectInputDevice::SetNonExclusive(HWND window) {
    return ChangeCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
}

HRESULT CVeskDirectInputDevice::SetExclusive(HWND window) {
    return ChangeCooperativeLevel(window, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
}
