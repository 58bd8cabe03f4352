/*
 * Implements a float animation property over shared key data. The value is read from the key table
 * using the current and next key indices and the blend factor.
 */
#include "game/objects/CVeskGameObjectFloatAnimationProperty.h"

CVeskGameObjectFloatAnimationProperty::CVeskGameObjectFloatAnimationProperty()
    : CVeskGameObjectFloatAnimationProperty(new CVeskGameObjectAnimationPropertyFloatData) {}

CVeskGameObjectFloatAnimationProperty::CVeskGameObjectFloatAnimationProperty(
    CVeskGameObjectAnimationPropertyFloatData* pkData)
    : CVeskGameObjectAnimationPropertyBase(pkData) {
    Reset();
}

CVeskGameObjectFloatAnimationProperty::~CVeskGameObjectFloatAnimationProperty() = default;

CVeskGameObjectAnimationPropertyBase* CVeskGameObjectFloatAnimationProperty::Clone() {
    // The clone shares the data object, then resets its own playback state.
    auto* pkClone = new CVeskGameObjectFloatAnimationProperty(GetFloatData());
    pkClone->Reset();
    return pkClone;
}

float CVeskGameObjectFloatAnimationProperty::GetValue() const {
    const CVeskArray<float>& kKeys = GetFloatData()->m_kKeys;
    const int iCount = kKeys.GetCount();
    if (m_sCurrentKey < 0 || m_sCurrentKey >= iCount) return iCount > 0 ? kKeys[0] : 0.0f;
    const float fValue = kKeys[m_sCurrentKey];
    if (m_sNextKey < 0 || m_sNextKey >= iCount) return fValue;
    // Linear blend: keys 2 and 6 with blend 0.25 give 2 + 4 * 0.25 = 3.
    return fValue + (kKeys[m_sNextKey] - fValue) * m_fBlend;
}
