/*
 * Prepares the process for the video tests. It sends the sound library to its null driver and
 * registers a reset that clears video, sound, Direct3D 7 and Win32 state. Shutdown resets sound
 * and shuts Direct3D down.
 */
#include <cstdlib>

#include "platform/d3d7/D3D7Shutdown.h"
#include "platform/d3d7/D3D7State.h"
#include "platform/miles/MilesState.h"
#include "platform/video/VideoState.h"
#include "platform/win32/Win32ResetForTests.h"
#include "tests/support/TestIsolation.h"
#include "tests/support/TestStartup.h"

void TestStartup() {
    // Sound renders on the loopback device only, never on a sound card.
    setenv("ALSOFT_DRIVERS", "null", 1);
    TestSetReset([] {
        VideoState::ResetForTests();
        MilesState::ResetForTests();
        D3D7State::ResetForTests();
        Win32ResetForTests();
    });
}

void TestShutdown() {
    MilesState::ResetForTests();
    D3D7Shutdown();
}
