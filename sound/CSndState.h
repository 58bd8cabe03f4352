#pragma once
// Process-wide state of the sound subsystem.
class CSndEnginePC;

struct CSndState {
    // An engine put in place of the program's own (not owned); null for the program's own.
    CSndEnginePC* m_pkEngine = nullptr;
    // The program's own engine, made on first use (owned).
    CSndEnginePC* m_pkInstance = nullptr;
    // How often the sound library's shutdown was registered to run at exit. An exit hook lives as
    // long as the process, so the reset keeps the count.
    int m_iExitHooks = 0;

    static CSndState& Get();
    // Destroys a live engine (without stopping the sound library).
    static void ResetForTests();
};
