#include <cstdlib>

#include "Libraries/SgSDK/core/SgEngineStartup.h"
#include "Libraries/vesksupport2/VeskSupportStartup.h"
#include "game/app/PelvorGameStartup.h"
#include "tests/support/SgTestCounts.h"
#include "tests/support/TestIsolation.h"
#include "tests/support/TestStartup.h"
#include "tests/support/VeskTestCounts.h"

void TestStartup() {
    // A window made without the scripted display must never reach a screen.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    VeskSupportStartup();
    SgEngineStartup();
    PelvorGameStartup();
    TestSetReset([] {
        SgEngineResetForTests();
        VeskSupportResetForTests();
        PelvorGameResetForTests();
    });
    TestAddLeakCount(&VeskHeapTestCounts);
    TestAddLeakCount(&SgEngineTestCounts);
}

void TestShutdown() {
    PelvorGameShutdown();
    SgEngineShutdown();
    VeskSupportShutdown();
}
