#include "tests/support/TestStartup.h"

// The program runs in processes of its own; this executable only reads what they leave behind.
void TestStartup() {}

void TestShutdown() {}
