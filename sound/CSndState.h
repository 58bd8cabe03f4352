#pragma once
// Process-wide state of the sound subsystem.
#include "Libraries/vesksupport2/VeskString.h"

class CSndEnginePC;

struct CSndState {
    // An engine put in place of the program's own (not owned); null for the program's own.
    CSndEnginePC* m_pkEngine = nullptr;
    // The program's own engine, made on first use (owned).
    CSndEnginePC* m_pkInstance = nullptr;
    // How often the sound library's shutdown was registered to run at exit. An exit hook lives as
    // long as the process, so the reset keeps the count.
    int m_iExitHooks = 0;
    // The text of the last engine-sound file that failed to load, shared by every car's model.
    VeskString m_kEngineSoundError;

    static CSndState& Get();
    // Destroys a live engine (without stopping the sound library).
    static void ResetForTests();
};
