#include "menus/CAppMenusState.h"

#include "game/app/CAppState.h"

CAppMenusState& CAppMenusState::Get() {
    static CAppMenusState s_kState;
    return s_kState;
}

void CAppMenusState::ResetForTests() { Get() = CAppMenusState(); }

void FinishStandInWindow(CAppState& kWindow, int32_t iResult) {
    kWindow.SetResult(iResult);
    kWindow.SetFinished(true);
}
