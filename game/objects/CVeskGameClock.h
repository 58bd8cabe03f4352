#pragma once
// Turns the scaled time of the framework clock into per-frame game steps that never exceed a
// maximum: a long frame (a loading hitch, a window drag) yields one capped step, and the excess is
// dropped for good instead of being caught up later. The game time runs at the clock's rate and
// lags real time by the dropped total.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskClock.h"

class CVeskGameClock : public CVeskClock {
public:
    // No step is ever longer than this, whatever the caller asks for.
    static constexpr float LONGEST_STEP = 0.5f;

    explicit CVeskGameClock(float fMaxStep);

    // The engine timer's seconds; after a Restart, the seconds since it.
    double GetRawTime() override;

    // Advances once per frame; read the time and the step afterwards.
    void Tick();
    // The clock as constructed, except that its raw time counts from now: the first tick reads the
    // seconds since this call, and every later time and step is the same whenever the call came,
    // however long the program had run before.
    void Restart();

    double GetCurrentTime() const { return m_dCurrentTime; }
    float GetFrameStep() const { return m_fFrameStep; }
    int32_t GetTickCount() const { return m_iCounter; }
    float GetMaxStep() const { return m_fMaxStep; }
    double GetDroppedTime() const { return m_dDroppedTime; }

private:
    // Times are doubles like the clock's own, so that hours of play still step in milliseconds.
    double m_dCurrentTime = 0.0;
    float m_fFrameStep = 0.0f;
    float m_fMaxStep;
    double m_dDroppedTime = 0.0;
    // The engine timer's count at the last Restart; none before one.
    bool m_bRestarted = false;
    int64_t m_iRestartTicks = 0;
};
