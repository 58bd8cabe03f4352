/*
 * Drives an animable text element's animation from time. A restart request sets the start, and
 * each period poses the animation from 0 to 1 again until the repeat count runs out.
 */
#include "game/hud/CVGOOverlayElementAnimableText.h"

#include <cmath>

#include "game/objects/CVeskGameFrameInfo.h"

CVGOOverlayElementAnimableText::~CVGOOverlayElementAnimableText() = default;

void CVGOOverlayElementAnimableText::Update(const CVeskGameFrameInfo& kInfo) {
    CVGOOverlayElementAnimable::Update(kInfo);
    if (m_bRestart) {
        m_bRestart = false;
        m_fAutoAnimateStartTime = kInfo.m_fTime;
    }
    if (!m_bAutoAnimate) return;
    // A zero period is replaced by 0.001 so the division below stays finite.
    if (m_fAutoAnimatePeriod == 0.0f) m_fAutoAnimatePeriod = 0.001f;
    const float fX = (kInfo.m_fTime - m_fAutoAnimateStartTime) / m_fAutoAnimatePeriod;
    const float fWhole = std::floor(fX);
    // Worked example: with a period of 2, a count of 2 and a start of 0, time 3 gives fX 1.5 and
    // the pose 0.5. Time 4 gives whole 2, so auto-animation switches off and the pose rests at 0.
    if (m_iRepeatCount < 0 || fWhole < static_cast<float>(m_iRepeatCount)) {
        SetAnimationPosition(fX - fWhole);
    } else {
        m_bAutoAnimate = false;
        SetAnimationPosition(0.0f);
    }
}

void CVGOOverlayElementAnimableText::SetupFromProperties(CVeskIniSection* pkSection) {
    CVGOOverlayElementAnimable::SetupFromProperties(pkSection);
    m_kTextGenerator.ReadSettings(pkSection);
}
