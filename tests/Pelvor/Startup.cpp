#include "tests/support/TestStartup.h"

// The program runs in processes of its own; this executable only reads what they leave behind and
// links none of the libraries, so it has no reset or count to register.
void TestStartup() {}

void TestShutdown() {}
