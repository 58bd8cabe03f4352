#pragma once
// The framework's time source with an adjustable rate: a raw, steadily rising time turned into a
// scaled time whose rate can change at run time (slow motion, fast forward) without a jump.
//
// Times are doubles: a float of milliseconds stops resolving single milliseconds after about four
// and a half hours of uptime, and the scaled time would then advance in visible steps.
class CVeskClock {
public:
    CVeskClock() = default;
    virtual ~CVeskClock() = default;

    // The raw time; the base clock counts milliseconds of the multimedia timer.
    virtual double GetRawTime();

    // The scaled time; the first call starts the clock at the raw time of that call.
    double GetTime();
    // Sets the rate, clamped to [lowest, highest]; a started clock is rebased so that the scaled
    // time stays continuous.
    void SetScale(float scale);
    void AddScale(float delta) { SetScale(m_fScale + delta); }

    float GetScale() const { return m_fScale; }
    float GetLowestScale() const { return m_fLowestScale; }
    float GetHighestScale() const { return m_fHighestScale; }
    bool IsStarted() const { return m_dMark != -1.0; }

protected:
    int m_iCounter = 0;           // for derived clocks (the game clock counts its updates)
    double m_dMark = -1.0;        // scaled time at the last rebase; -1 = not started
    double m_dRawMark = -1.0;     // raw time at the last rebase
    float m_fScale = 1.0f;
    float m_fLowestScale = 0.0f;
    float m_fHighestScale = 25.0f;
};
