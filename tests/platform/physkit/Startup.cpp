#include "tests/support/TestStartup.h"

// The physics kit keeps no process-wide state (every world, body and surface belongs to its
// caller) and stands on no other layer of ours: there is no reset to run around its tests.
void TestStartup() {}
void TestShutdown() {}
