#pragma once
// Process-wide state of the game data.
#include <cstdint>

class CAppDataManager;

struct CAppDataState {
    // The data manager used while no application holds one; made on first use, owned.
    CAppDataManager* m_pkDataManager = nullptr;
    // The application's own data manager, registered by the application for its lifetime (not
    // owned); CAppDataManager::Get answers it while it is set.
    CAppDataManager* m_pkApplicationManager = nullptr;

    // The calendar time in seconds the menu data stamps its reset with; tests set it, the system
    // clock answers while it is null.
    int64_t (*m_pfnCalendarTime)() = nullptr;

    static CAppDataState& Get();
    static int64_t CalendarTime();
    // Destroys the process's own data manager (at program end).
    static void Release();
    static void ResetForTests();
};
