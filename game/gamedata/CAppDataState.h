#pragma once
// Process-wide state of the game data.
#include "game/gamedata/CAppDataManager.h"

struct CAppDataState {
    // The data manager used while no application holds one.
    CAppDataManager m_kDataManager;
    // The application's own data manager, registered by the application for its lifetime (not
    // owned); CAppDataManager::Get answers it while it is set.
    CAppDataManager* m_pkApplicationManager = nullptr;

    static CAppDataState& Get();
    static void ResetForTests();
};
