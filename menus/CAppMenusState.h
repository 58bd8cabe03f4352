#pragma once
// What the menus keep for the whole run rather than per window: the windows are made again and
// again (each memory-card window reads its times anew), but a damaged setting is told once.
#include <set>
#include <string>

struct CAppMenusState {
    // The settings whose damage "Error.log" has told this run, as "file [section] key".
    std::set<std::string> m_kReportedSettings;

    static CAppMenusState& Get();
    static void ResetForTests();

    // True the first time the setting is named this run: the caller writes its line then only.
    bool FirstReport(const char* pcFile, const char* pcSection, const char* pcKey);
};
