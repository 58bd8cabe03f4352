#include "tests/support/TestStartup.h"

void TestStartup() {}
void TestShutdown() {}
