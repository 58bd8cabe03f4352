#include <cstdlib>

#include "platform/dinput/DInputState.h"
#include "platform/win32/Win32ResetForTests.h"
#include "tests/support/TestIsolation.h"
#include "tests/support/TestStartup.h"

void TestStartup() {
    // The smoke test starts SDL for real; it must never reach for a display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    TestSetReset([] {
        DInputState::ResetForTests();
        Win32ResetForTests();
    });
}

void TestShutdown() {}
