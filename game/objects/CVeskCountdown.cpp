/*
 * Update drives the whole state: a duration of -1 runs for ever, the first call fixes the end
 * time, and later calls compute the fraction left.
 */
#include "game/objects/CVeskCountdown.h"

bool CVeskCountdown::Update(float fNow) {
    if (m_fDuration == -1.0f) {
        m_bRunning = true;
        return true;
    }
    if (m_fEndTime == -1.0f) {
        m_fEndTime = fNow + m_fDuration;
        m_fFraction = 1.0f;
        m_bRunning = true;
        return true;
    }
    if (m_fEndTime < fNow) {
        m_fFraction = 0.0f;
        m_bRunning = false;
        return false;
    }
    m_bRunning = true;
    // Duration 4, end time 14, now 11: the fraction is 3 / 4 = 0.75.
    m_fFraction = m_fDuration > 0.0f ? (m_fEndTime - fNow) / m_fDuration : 0.0f;
    return true;
}
