/*
 * Keeps the run-wide menu state in one function-local static. FirstReport remembers each setting
 * named, so it returns true only once per key.
 */
#include "menus/CAppMenusState.h"

CAppMenusState& CAppMenusState::Get() {
    static CAppMenusState s_kState;
    return s_kState;
}

// Replaces the instance with a fresh one, which clears the reported settings.
void CAppMenusState::ResetForTests() { Get() = CAppMenusState(); }

bool CAppMenusState::FirstReport(const char* pcFile, const char* pcSection, const char* pcKey) {
    // For example, ("Menu.ini", "Race", "Laps") forms "Menu.ini [Race] Laps"; insert's second
    // value is false when the key is already present.
    return m_kReportedSettings.insert(std::string(pcFile) + " [" + pcSection + "] " + pcKey).second;
}
