#pragma once
// Plays one AVI video full screen; the skip action ends it. After the end the last frame may stay
// for a hold time, and the display mode is switched to 640x480 for the video unless told to keep
// it (or the device dialog chooses the display). Each video leaves one "Debug.log" line when it
// finishes: its size, the frames shown and how it ended.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/app/CAppState.h"
#include "game/objects/CVeskCountdown.h"

class CVeskVideoPlayerPC;

class CAppStateVideoPlayer : public CAppState {
public:
    enum Phase : int32_t {
        PHASE_PLAYING = 0,
        PHASE_HOLDING = 1,
        PHASE_DONE = 2,
    };
    // The display mode of the videos: resolution index 5 (640x480), depth index 0.
    static constexpr int kVideoResolutionIndex = 5;
    static constexpr int kVideoDepthIndex = 0;

    CAppStateVideoPlayer(const char* pcFileName, int iNumber, float fHoldTime, bool bKeepDisplay);
    ~CAppStateVideoPlayer() override;

    void Enter() override;
    void Leave() override;
    void Update() override;
    void Render(int iPass) override;

    const VeskString& GetFileName() const { return m_kFileName; }
    float GetHoldTime() const { return m_fHoldTime; }
    bool IsKeepDisplay() const { return m_bKeepDisplay; }
    int32_t GetVideoPhase() const { return m_iVideoPhase; }
    CVeskVideoPlayerPC* GetPlayer() const { return m_spPlayer.Get(); }

private:
    void SetVideoPhase(int32_t iPhase);
    // The renderer settings with the resolution and depth index, applied through the check,
    // unless the display is the device dialog's or kept.
    void ChangeDisplay(int iResolution, int iDepth) const;
    void WriteLogLine(const char* pcEnd) const;

    VeskString m_kFileName;
    CVeskRCPtr<CVeskVideoPlayerPC> m_spPlayer;
    int32_t m_iVideoPhase = PHASE_PLAYING;
    CVeskCountdown m_kHoldTimer;
    // Seconds the last frame stays after the end; 0 ends at once.
    float m_fHoldTime;
    bool m_bKeepDisplay;
    bool m_bSkipped = false;
};
