#include <cstdlib>

#include "platform/miles/MilesState.h"
#include "platform/win32/Win32ResetForTests.h"
#include "tests/support/TestIsolation.h"
#include "tests/support/TestStartup.h"

void TestStartup() {
    // Tests render on the loopback device only; should one reach for an output after all, it
    // must be OpenAL Soft's silent one, never a sound card.
    setenv("ALSOFT_DRIVERS", "null", 1);
    TestSetReset([] {
        MilesState::ResetForTests();
        Win32ResetForTests();
    });
}

void TestShutdown() { MilesState::ResetForTests(); }
