#include "menus/CAppMenusState.h"

CAppMenusState& CAppMenusState::Get() {
    static CAppMenusState s_kState;
    return s_kState;
}

void CAppMenusState::ResetForTests() { Get() = CAppMenusState(); }
