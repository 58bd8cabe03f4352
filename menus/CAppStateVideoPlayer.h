#pragma once
// Plays one AVI video full screen; the skip action ends it. After the end the last frame may stay
// for a hold time, and the display mode is switched for the video unless told to keep it.
//
// Until the video player exists it plays nothing and finishes on its first update with the
// result that CAppMenusState holds (0 by default).
#include "Libraries/vesksupport2/VeskString.h"
#include "game/app/CAppState.h"

class CAppStateVideoPlayer : public CAppState {
public:
    CAppStateVideoPlayer(const char* pcFileName, int iNumber, float fHoldTime, bool bKeepDisplay);
    ~CAppStateVideoPlayer() override;

    void Update() override;

    const VeskString& GetFileName() const { return m_kFileName; }
    float GetHoldTime() const { return m_fHoldTime; }
    bool IsKeepDisplay() const { return m_bKeepDisplay; }

private:
    VeskString m_kFileName;
    // Seconds the last frame stays after the end; 0 ends at once.
    float m_fHoldTime;
    bool m_bKeepDisplay;
};
