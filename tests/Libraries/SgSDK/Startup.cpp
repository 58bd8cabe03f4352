/*
 * Starts the support library and then the scene engine, registers a reset that clears the platform
 * layer, the engine and the support library, and adds both leak counters; shutdown runs in reverse
 * order.
 */
#include "Libraries/SgSDK/core/SgEngineStartup.h"
#include "Libraries/vesksupport2/VeskSupportStartup.h"
#include "platform/win32/Win32ResetForTests.h"
#include "tests/support/SgTestCounts.h"
#include "tests/support/TestIsolation.h"
#include "tests/support/TestStartup.h"
#include "tests/support/VeskTestCounts.h"

void TestStartup() {
    VeskSupportStartup();
    SgEngineStartup();
    TestSetReset([] {
        Win32ResetForTests();
        SgEngineResetForTests();
        VeskSupportResetForTests();
    });
    TestAddLeakCount(&VeskHeapTestCounts);
    TestAddLeakCount(&SgEngineTestCounts);
}

void TestShutdown() {
    SgEngineShutdown();
    VeskSupportShutdown();
}
