#include <cstdlib>

#include "tests/support/TestStartup.h"

// The smoke test starts SDL for real; it must never reach for a display.
void TestStartup() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
void TestShutdown() {}
