#pragma once
// Process-wide state of the sound subsystem.
class CSndEnginePC;

struct CSndState {
    // An engine put in place of the program's own (not owned); null for the program's own.
    CSndEnginePC* m_pkEngine = nullptr;

    static CSndState& Get();
    static void ResetForTests();
};
