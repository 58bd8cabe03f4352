#pragma once
// The title screen, waiting for the start button. Its result tells the intro what comes next:
// 1 start pressed, 2 timed out (the intro plays again).
#include "menus/CAppStateWindow.h"

class CWinSplash : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinSplash";
    static constexpr const char* kSceneFile = "ScrSplashScreen.vrf";
    static constexpr int kResultStart = 1;
    static constexpr int kResultTimedOut = 2;

    explicit CWinSplash(CAppStateMenu* pkOwner);
    ~CWinSplash() override;

    // Until the window is built it finishes on its first update with the result CAppMenusState
    // holds, as its state result.
    void Update() override;
};
