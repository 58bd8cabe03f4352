/*
 * Turns an entry's frames into times on the scene's time line and a speed, then steps the time by
 * that speed each frame. Example: frames 0 to 60 with a duration of 1 s span 2 s of time line, so
 * the speed is 60 / 30 = 2 and the range plays twice as fast.
 */
#include "menu/animation/CVeskMenuAnimation.h"

#include <cmath>
#include <cstdlib>

#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "menu/CVeskMenuNode.h"
#include "menu/animation/CVeskMenuAnimationManager.h"

CVeskMenuAnimation::CVeskMenuAnimation(const VeskString& kName, int32_t iStartFrame, int32_t iEndFrame,
                                       float fDuration)
    : m_kName(kName),
      m_iStartFrame(iStartFrame),
      m_iEndFrame(iEndFrame),
      m_fDuration(fDuration > 0.0f ? fDuration : 0.0f),
      m_fStartTime(static_cast<float>(iStartFrame) * kFrameTime),
      m_fEndTime(static_cast<float>(iEndFrame) * kFrameTime) {
    // Equal frames count as forward.
    m_bForward = m_fStartTime <= m_fEndTime;
    // Without a duration, or for a one-frame range, the speed stays 1 and the range plays at the
    // scene's own rate.
    if (m_fDuration != 0.0f && iStartFrame != iEndFrame) {
        const float fFrames = std::fabs(static_cast<float>(iEndFrame) - static_cast<float>(iStartFrame));
        m_fSpeed = fFrames / (m_fDuration * 30.0f);
    }
}

CVeskMenuAnimation::~CVeskMenuAnimation() = default;

void CVeskMenuAnimation::Parse(CVeskMenuNode* pkNode, const VeskString& kEntry) {
    // An entry for a node without a manager is ignored.
    if (!pkNode || !pkNode->GetAnimationManager()) return;
    const int iItems = VeskIniEntryListCount(kEntry);
    const int32_t iStart = iItems > 0 ? VeskIniEntryListInt(kEntry, 0) : 0;
    const int32_t iEnd = iItems > 1 ? VeskIniEntryListInt(kEntry, 1) : iStart;
    // Entry durations are hundredths of a second: 150 becomes 1.5 s.
    const float fDuration = iItems > 2 ? static_cast<float>(VeskIniEntryListInt(kEntry, 2)) * 0.01f : 0.0f;
    pkNode->GetAnimationManager()->AddAnimation(VeskIniEntryKey(kEntry), iStart, iEnd, fDuration);
}

float CVeskMenuAnimation::Advance(const CVeskGameFrameInfo& kInfo, bool bLoop, bool bDoubleSpeed) {
    // The speed is never negative, so the direction comes only from m_bForward in the next step.
    const float fStep = (bDoubleSpeed ? m_fSpeed * 2.0f : m_fSpeed) * kInfo.m_fFrameStep;
    m_fTime = m_bForward ? m_fTime + fStep : m_fTime - fStep;
    m_bFinished = m_bForward ? m_fTime > m_fEndTime : m_fTime < m_fEndTime;
    if (!m_bFinished) return m_fTime;
    if (!bLoop) {
        m_fTime = m_fEndTime;
    } else if (m_iStartFrame == m_iEndFrame) {
        m_fTime = m_fStartTime;
    } else {
        WrapIntoRange();
    }
    return m_fTime;
}

void CVeskMenuAnimation::WrapIntoRange() {
    // For a backward range fRange is negative, so subtracting it moves the time up and the same
    // loop serves both directions.
    const float fRange = m_fEndTime - m_fStartTime;
    // An infinite or NaN time cannot be wrapped, so it restarts at the start.
    if (!std::isfinite(m_fTime)) {
        m_fTime = m_fStartTime;
        return;
    }
    // Far beyond the end, whole ranges go at once: one at a time would take long, and would stop
    // moving once a range is below the precision of the time.
    const float fRanges = std::floor((m_fTime - m_fEndTime) / fRange);
    if (fRanges > 64.0f) m_fTime -= fRanges * fRange;
    // Example: frames 0 to 60 span 0 to 2 s; at time 2.1 fRanges is 0, and one pass of the loop
    // brings the time to 0.1.
    while (m_bForward ? m_fTime > m_fEndTime : m_fTime < m_fEndTime) {
        const float fBefore = m_fTime;
        m_fTime -= fRange;
        if (m_fTime == fBefore) {
            m_fTime = m_fStartTime;
            break;
        }
    }
}

void CVeskMenuAnimation::Reset() {
    m_bFinished = false;
    m_fTime = m_fStartTime;
}
