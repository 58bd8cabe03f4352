/*
 * Keeps the one process-wide state in a function-local static, deletes the owned data manager on
 * Release, and reads the calendar time through an optional hook.
 */
#include "game/gamedata/CAppDataState.h"

#include <ctime>

#include "game/gamedata/CAppDataManager.h"

CAppDataState& CAppDataState::Get() {
    static CAppDataState s_kState;
    return s_kState;
}

void CAppDataState::Release() {
    CAppDataState& kState = Get();
    delete kState.m_pkDataManager;
    kState.m_pkDataManager = nullptr;
}

void CAppDataState::ResetForTests() {
    Release();
    // This also clears the application manager and the clock hook.
    Get() = CAppDataState();
}

int64_t CAppDataState::CalendarTime() {
    if (Get().m_pfnCalendarTime) return Get().m_pfnCalendarTime();
    return static_cast<int64_t>(std::time(nullptr));
}
