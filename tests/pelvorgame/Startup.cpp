#include <cstdlib>

#include "Libraries/SgSDK/core/SgEngineStartup.h"
#include "Libraries/vesksupport2/VeskSupportStartup.h"
#include "shell/PelvorGameStartup.h"
#include "tests/support/TestStartup.h"

void TestStartup() {
    // A window made without the scripted display must never reach a screen.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    VeskSupportStartup();
    SgEngineStartup();
    PelvorGameStartup();
}

void TestShutdown() {
    PelvorGameShutdown();
    SgEngineShutdown();
    VeskSupportShutdown();
}
