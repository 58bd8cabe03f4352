/*
 * Turns a raw millisecond clock into scaled time: the scaled mark plus the raw time since the raw
 * mark, multiplied by the scale. SetScale moves both marks to the present moment.
 */
#include "Libraries/vesksupport2/CVeskClock.h"

#include "platform/win32/Win32Time.h"

double CVeskClock::GetRawTime() { return static_cast<double>(timeGetTime()); }

double CVeskClock::GetTime() {
    const double raw = GetRawTime();
    if (m_dMark == -1.0) {
        m_dMark = raw;
        m_dRawMark = raw;
    }
    return (raw - m_dRawMark) * m_fScale + m_dMark;
}

void CVeskClock::SetScale(float scale) {
    if (scale < m_fLowestScale) scale = m_fLowestScale;
    if (scale > m_fHighestScale) scale = m_fHighestScale;
    if (scale == m_fScale) return;
    if (m_dMark != -1.0) {
        // The old scale applies up to now; for example, mark 1000 plus 200 raw ms at scale 2 gives
        // 1400.
        m_dMark = (GetRawTime() - m_dRawMark) * m_fScale + m_dMark;
        m_dRawMark = GetRawTime();
    }
    m_fScale = scale;
}
