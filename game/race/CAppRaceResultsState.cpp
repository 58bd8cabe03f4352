/*
 * One hook table for the whole process, created on first Get.
 */
#include "game/race/CAppRaceResultsState.h"

CAppRaceResultsState& CAppRaceResultsState::Get() {
    static CAppRaceResultsState s_kState;
    return s_kState;
}

void CAppRaceResultsState::ResetForTests() { Get() = CAppRaceResultsState(); }
