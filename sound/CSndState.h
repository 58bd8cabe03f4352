#pragma once
// Process-wide state of the sound subsystem.
class CSndEnginePC;

struct CSndState {
    // An engine put in place of the program's own (not owned); null for the program's own.
    CSndEnginePC* m_pkEngine = nullptr;
    // The program's own engine, made on first use (owned).
    CSndEnginePC* m_pkInstance = nullptr;

    static CSndState& Get();
    static void ResetForTests();
};
