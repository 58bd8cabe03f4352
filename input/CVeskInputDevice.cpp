/*
 * Implements the device base. Initialize only records kind and index, Update advances the device
 * clock and empties the changed list, and ReleaseDevice zeroes the output values before detaching
 * and dropping every value.
 */
#include "input/CVeskInputDevice.h"

#include "input/CVeskInputProperty.h"

CVeskInputDevice::CVeskInputDevice() = default;

// A virtual call made in a base destructor reaches only the base version, so derived devices must
// release their own parts in their own destructors.
CVeskInputDevice::~CVeskInputDevice() { ReleaseDevice(); }

bool CVeskInputDevice::Initialize(void*, HWND, int kind, int index) {
    m_iKind = static_cast<int16_t>(kind);
    m_iIndex = static_cast<int16_t>(index);
    return true;
}

void CVeskInputDevice::ReleaseDevice() {
    // Outputs are zeroed while still attached, so SetRawValue can still read the device clock.
    ResetOutputValues();
    // Actions may hold values beyond the device's life; detached, they read as released.
    for (int i = 0; i < m_akValues.GetCount(); ++i)
        if (m_akValues[i].IsValid()) m_akValues[i]->Detach();
    for (int i = 0; i < m_akOutputValues.GetCount(); ++i)
        if (m_akOutputValues[i].IsValid()) m_akOutputValues[i]->Detach();
    m_akValues.Clear(true);
    m_akOutputValues.Clear(true);
    m_akChanged.Clear(true);
    m_iSearchPosition = 0;
}

void CVeskInputDevice::Update(float time) {
    // The first update measures from time 0, so a first call at time 5 gives a step of 5.
    m_fTimeStep = time - m_fPreviousTime;
    m_fTime = time;
    m_fPreviousTime = time;
    m_akChanged.Clear(false);
}

void CVeskInputDevice::SetRepeat(float delay, float interval) {
    for (int i = 0; i < m_akValues.GetCount(); ++i)
        if (m_akValues[i].IsValid()) m_akValues[i]->SetRepeat(delay, interval);
}

void CVeskInputDevice::ResetOutputValues() {
    for (int i = 0; i < m_akOutputValues.GetCount(); ++i)
        if (m_akOutputValues[i].IsValid()) m_akOutputValues[i]->SetRawValue(0.0f);
}

CVeskIOProperty* CVeskInputDevice::AddValue(int code) {
    CVeskIOProperty* value = new CVeskInputProperty(this, code);
    if (!value) return nullptr;
    // When the append fails, the temporary holder's release frees the value.
    return m_akValues.Add(CVeskRCPtr<CVeskIOProperty>(value)) ? value : nullptr;
}
