#include "game/gamedata/CAppDataState.h"

CAppDataState& CAppDataState::Get() {
    static CAppDataState s_kState;
    return s_kState;
}

void CAppDataState::ResetForTests() { Get() = CAppDataState(); }
