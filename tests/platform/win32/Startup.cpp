/*
 * Makes Win32ResetForTests the reset run around tests; shutdown does nothing.
 */
#include "platform/win32/Win32ResetForTests.h"
#include "tests/support/TestIsolation.h"
#include "tests/support/TestStartup.h"

void TestStartup() { TestSetReset(&Win32ResetForTests); }
void TestShutdown() {}
