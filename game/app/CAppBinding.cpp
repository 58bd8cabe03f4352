/*
 * Resolves a binding's key codes to values of a DirectInput device and passes each found value
 * through AdjustProperty before handing it out.
 */
#include "game/app/CAppBinding.h"

#include "input/CVeskDirectInputDevice.h"

CAppBinding::CAppBinding(CVeskInputDevice* pkDevice, const CVeskArray<int>& kCodes) : m_pkDevice(pkDevice) {
    m_kCodes.CopyFrom(kCodes);
}

CAppBinding::~CAppBinding() = default;

CVeskRCPtr<CVeskIOProperty> CAppBinding::GetProperty(int i) {
    auto* pkDevice = dynamic_cast<CVeskDirectInputDevice*>(m_pkDevice);
    if (!pkDevice || i < 0 || i >= m_kCodes.GetCount()) return CVeskRCPtr<CVeskIOProperty>();
    CVeskRCPtr<CVeskIOProperty> spProperty = pkDevice->FindProperty(m_kCodes[i]);
    if (spProperty.IsValid()) AdjustProperty(spProperty.Get());
    return spProperty;
}

void CAppBinding::AdjustProperty(CVeskIOProperty*) {}
