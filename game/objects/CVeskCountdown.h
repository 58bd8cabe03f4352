#pragma once
// A countdown over the game clock: started by its first update, it runs for its duration and
// reports the fraction still to go (1 down to 0). A duration of -1 disables it: it then runs for
// ever.
class CVeskCountdown {
public:
    explicit CVeskCountdown(float fDuration = -1.0f) : m_fDuration(fDuration) {}

    // False once the end time has passed; the first update after construction or Reset starts it.
    bool Update(float fNow);
    // As constructed with the duration.
    void Reset(float fDuration) { *this = CVeskCountdown(fDuration); }

    float GetDuration() const { return m_fDuration; }
    float GetEndTime() const { return m_fEndTime; }
    float GetFraction() const { return m_fFraction; }
    bool IsRunning() const { return m_bRunning; }

private:
    float m_fDuration;
    float m_fEndTime = -1.0f;
    float m_fFraction = 1.0f;
    bool m_bRunning = true;
};
