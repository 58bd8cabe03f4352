#include <cstdlib>

#include "Libraries/SgSDK/core/SgEngineStartup.h"
#include "Libraries/SgSDK/dx7/SgDX7State.h"
#include "Libraries/vesksupport2/VeskSupportStartup.h"
#include "game/app/PelvorGameStartup.h"
#include "platform/d3d7/D3D7Shutdown.h"
#include "platform/d3d7/D3D7State.h"
#include "platform/dinput/DInputState.h"
#include "platform/miles/MilesState.h"
#include "platform/win32/Win32ResetForTests.h"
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
    // The renderer's state goes before the engine's and the support library's, whose objects it holds;
    // the game's reset ends by registering the game again; the platform layers go last.
    TestSetReset([] {
        SgDX7State::ResetForTests();
        SgEngineResetForTests();
        VeskSupportResetForTests();
        PelvorGameResetForTests();
        DInputState::ResetForTests();
        MilesState::ResetForTests();
        D3D7State::ResetForTests();
        Win32ResetForTests();
    });
    TestAddLeakCount(&VeskHeapTestCounts);
    TestAddLeakCount(&SgEngineTestCounts);
}

void TestShutdown() {
    PelvorGameShutdown();
    SgEngineShutdown();
    VeskSupportShutdown();
    D3D7Shutdown();
}
