#pragma once
// Process-wide state of the game data.
#include "game/gamedata/CAppDataManager.h"

struct CAppDataState {
    CAppDataManager m_kDataManager;

    static CAppDataState& Get();
    static void ResetForTests();
};
