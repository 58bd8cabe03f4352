#pragma once
// What every per-frame operation of levels, objects, types and game states receives. A level that
// updates a sub-level passes a copy whose level is the sub-level.
class CVeskSgApplication;
class CVeskGameLevel;

struct CVeskGameFrameInfo {
    float m_fTime = 0.0f;       // game time, seconds
    float m_fFrameStep = 0.0f;  // seconds since the last frame; 0 while paused
    CVeskSgApplication* m_pkApplication = nullptr;
    // The level being updated; its frame counter stamps the objects.
    CVeskGameLevel* m_pkLevel = nullptr;
    // Free for the caller: the incremental object creation puts itself here.
    void* m_pvReserved = nullptr;
};
