/*
 * Installs a reset that clears the Direct3D 7 and then the Win32 state, and shuts Direct3D 7 down
 * at test shutdown.
 */
#include "platform/d3d7/D3D7Shutdown.h"
#include "platform/d3d7/D3D7State.h"
#include "platform/win32/Win32ResetForTests.h"
#include "tests/support/TestIsolation.h"
#include "tests/support/TestStartup.h"

void TestStartup() {
    TestSetReset([] {
        D3D7State::ResetForTests();
        Win32ResetForTests();
    });
}

void TestShutdown() { D3D7Shutdown(); }
