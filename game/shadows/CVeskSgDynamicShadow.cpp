/*
 * Keeps one shadow's fade in 0..1 as its state moves through free, fading in, shown and fading
 * out; every Tick steps the fade and then calls the subclass's Update.
 */
#include "game/shadows/CVeskSgDynamicShadow.h"

#include "game/objects/CVeskGameObject.h"

CVeskSgDynamicShadow::~CVeskSgDynamicShadow() = default;

void CVeskSgDynamicShadow::Attach(SgAVObject* pkCasterNode, CVeskSgShadowRenderer* pkRenderer) {
    m_pkCasterNode = pkCasterNode;
    m_pkRenderer = pkRenderer;
    m_fFade = 0.0f;
    m_iState = STATE_FADING_IN;
}

void CVeskSgDynamicShadow::Refresh() {
    if (m_iState == STATE_FADING_OUT) m_iState = STATE_FADING_IN;
}

void CVeskSgDynamicShadow::Tick(float fDt) {
    if (m_iState == STATE_FADING_IN) {
        m_fFade += fDt * m_fFadeInRate;
    } else if (m_iState == STATE_FADING_OUT) {
        m_fFade -= fDt * m_fFadeOutRate;
    }
    // The fade is clamped to 0..1, and reaching 1 marks the shadow shown: 0.95 + 0.1 × 1.2 = 1.07
    // becomes 1.0.
    if (m_fFade <= 0.0f) {
        m_fFade = 0.0f;
    } else if (m_fFade >= 1.0f) {
        m_iState = STATE_SHOWN;
        m_fFade = 1.0f;
    }
    Update(fDt);
}

bool CVeskSgDynamicShadow::CheckStale() {
    if (m_iState == STATE_FADING_OUT && m_fFade <= 0.0f) {
        m_pkRenderer = nullptr;
        m_pkCasterNode = nullptr;
        m_iState = STATE_FREE;
        m_fFade = 0.0f;
        Hide();
        return true;
    }
    // Any other call, a shown shadow included, only starts the fade-out; freeing waits for a later
    // call made at fade 0.
    m_iState = STATE_FADING_OUT;
    return false;
}

void CVeskSgDynamicShadow::SetCaster(CVeskGameObject* pkCaster) {
    // Assigning only lets go of the old caster; it never destroys it.
    m_kCaster = static_cast<CVeskObjectWithRefProp*>(pkCaster);
}

CVeskGameObject* CVeskSgDynamicShadow::GetCaster() const {
    return static_cast<CVeskGameObject*>(m_kCaster.Get());
}
