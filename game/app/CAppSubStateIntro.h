#pragma once
// The start-up videos of the boot's intro sequence, one after another; full screen they play at
// display setting 5, and the saved display setting comes back when they end. [General]
// "DisableIntro" skips them.
#include "game/app/CAppState.h"

class CAppSubStateIntro : public CAppState {
public:
    static constexpr int kVideoCount = 3;
    static constexpr int kVideoResolutionIndex = 5;

    CAppSubStateIntro();
    ~CAppSubStateIntro() override;

    void Enter() override;
    void Leave() override;
    void Update() override;

    // The video's file; null outside 0 to 2.
    static const char* GetVideoFile(int iVideo);

private:
    void PlayVideo(int iVideo);
    // Unless the renderer runs in a window: the current settings with the resolution and depth,
    // applied when the check allows them.
    static void SwitchDisplay(int iResolution, int iDepth);
};
