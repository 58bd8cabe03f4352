/*
 * Implements the capped game clock. The constructor clamps the maximum step to LONGEST_STEP.
 * Restart rebuilds the clock, keeping only that step, and records the tick base. Tick turns the
 * time read each frame into a step and folds any excess beyond the cap into the dropped total.
 */
#include "game/objects/CVeskGameClock.h"

#include "Libraries/SgSDK/core/SgSystem.h"

CVeskGameClock::CVeskGameClock(float fMaxStep) : m_fMaxStep(fMaxStep > LONGEST_STEP ? LONGEST_STEP : fMaxStep) {}

double CVeskGameClock::GetRawTime() {
    // Counted in ticks from the restart, so that no rounding of the time before it enters.
    return m_bRestarted ? SgTicksToSeconds(SgGetElapsedTicks() - m_iRestartTicks) : SgGetElapsedSecondsPrecise();
}

void CVeskGameClock::Restart() {
    const float fMaxStep = m_fMaxStep;
    *this = CVeskGameClock(fMaxStep);
    m_bRestarted = true;
    m_iRestartTicks = SgGetElapsedTicks();
}

void CVeskGameClock::Tick() {
    // The first tick only records the time and yields a zero step, so nothing moves before a
    // reference time exists.
    if (m_iCounter == 0) {
        m_fFrameStep = 0.0f;
        m_dCurrentTime = GetTime();
        m_iCounter = 1;
        return;
    }
    const double dTime = GetTime() - m_dDroppedTime;
    double dStep = dTime - m_dCurrentTime;
    m_dCurrentTime = dTime;
    // Step 0.8 with a maximum of 0.5: the step becomes 0.5, the current time is pulled back by
    // 0.3, and the dropped time grows by 0.3, so later steps are measured from the capped time.
    if (dStep > m_fMaxStep) {
        const double dExcess = dStep - m_fMaxStep;
        dStep = m_fMaxStep;
        m_dCurrentTime = dTime - dExcess;
        m_dDroppedTime += dExcess;
    }
    m_fFrameStep = static_cast<float>(dStep);
    ++m_iCounter;
}
