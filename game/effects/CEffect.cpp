#include "game/effects/CEffect.h"

CEffect::CEffect(const VeskString& kName, CVeskGameObjectType* pkType) : CVeskGameObject(kName, pkType) {}

CEffect::~CEffect() = default;

void CEffect::SetEnabled(bool) {}

int CEffect::SetEnabled(bool bOn, bool bRecursive) {
    if (m_bEnabled != bOn) {
        m_bEnabled = bOn;
        OnEnabledChanged();
    }
    if (!bRecursive) return 0;
    // The count is read on every turn, as the event walk does: a switched effect may add listeners.
    for (int i = 0; i < GetListenerCount(); ++i)
        if (auto* pkEffect = dynamic_cast<CEffect*>(GetListener(i))) pkEffect->SetEnabled(bOn, true);
    return GetListenerCount();
}

void CEffect::OnEnabledChanged() {}
