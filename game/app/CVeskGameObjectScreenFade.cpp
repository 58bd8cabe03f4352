#include "game/app/CVeskGameObjectScreenFade.h"

CVeskGameObjectScreenFade::~CVeskGameObjectScreenFade() = default;

void CVeskGameObjectScreenFade::Start(int iDirection, const SgColorA& kColor, float fDuration) {
    if (m_bActive || fDuration < kMinDuration) return;
    m_kColor = kColor;
    m_bActive = true;
    m_iDirection = iDirection;
    m_fDuration = fDuration;
    m_fElapsed = -1.0f;
}

void CVeskGameObjectScreenFade::Update(float fFrameTime) {
    if (!m_bActive) return;
    m_fElapsed = m_fElapsed < 0.0f ? 0.0f : m_fElapsed + fFrameTime;
    float t = m_fElapsed / m_fDuration;
    // Squared, so that the fade starts slowly.
    if (t > 1.0f) t = 1.0f;
    else if (t < 0.0f) t = 0.0f;
    else t *= t;
    if (m_iDirection == kFadeTo) m_kColor.a = t;
    else if (m_iDirection == kFadeFrom) m_kColor.a = 1.0f - t;
}

void CVeskGameObjectScreenFade::Render(int) {}
