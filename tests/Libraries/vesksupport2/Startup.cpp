/*
 * Starts the support library for the test run, gives the harness a reset that clears the Win32
 * layer and then the support library, and adds the heap leak counts.
 */
#include "Libraries/vesksupport2/VeskSupportStartup.h"
#include "platform/win32/Win32ResetForTests.h"
#include "tests/support/TestIsolation.h"
#include "tests/support/TestStartup.h"
#include "tests/support/VeskTestCounts.h"

void TestStartup() {
    VeskSupportStartup();
    TestSetReset([] {
        Win32ResetForTests();
        VeskSupportResetForTests();
    });
    TestAddLeakCount(&VeskHeapTestCounts);
}

void TestShutdown() { VeskSupportShutdown(); }
