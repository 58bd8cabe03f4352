#pragma once
// Process-wide state of the game menus. Until the 3D menus exist, every menu flow and window
// finishes on its first update with the result held here, so that the game runs its phases and
// tests choose the path through them.
#include <cstdint>

struct CAppMenusState {
    // The main menu: 1 starts a race, 2 quits (no menus exist to choose anything else).
    int32_t m_iMenuInitializeResult = 2;
    // The pause menu: 0 resumes the race.
    int32_t m_iMenuPauseResult = 0;
    // The post-race menu.
    int32_t m_iMenuFinalizeResult = 0;

    static CAppMenusState& Get();
    static void ResetForTests();
};

class CAppState;
// A stand-in window's end: the result as its state result, and the state finished.
void FinishStandInWindow(CAppState& kWindow, int32_t iResult);
