#pragma once
// The game time of the current frame as the application hands it to the states and the race:
// taken by value as the time argument of their updates.
class CApplication;

struct CAppGameTime {
    float m_fCurrentTime = 0.0f;  // seconds
    float m_fFrameTime = 0.0f;    // the step of the last clock tick, seconds
    CApplication* m_pkApplication = nullptr;
};
