#include "Libraries/SgSDK/core/SgEngineStartup.h"
#include "Libraries/SgSDK/dx7/SgDX7State.h"
#include "Libraries/vesksupport2/VeskSupportStartup.h"
#include "platform/d3d7/D3D7Shutdown.h"
#include "platform/d3d7/D3D7State.h"
#include "platform/win32/Win32ResetForTests.h"
#include "tests/support/SgTestCounts.h"
#include "tests/support/TestIsolation.h"
#include "tests/support/TestStartup.h"
#include "tests/support/VeskTestCounts.h"

void TestStartup() {
    VeskSupportStartup();
    SgEngineStartup();
    // The renderer's state goes before the engine's and the support library's, whose objects it
    // holds, and those before the driver their DirectDraw objects came from.
    TestSetReset([] {
        SgDX7State::ResetForTests();
        SgEngineResetForTests();
        VeskSupportResetForTests();
        D3D7State::ResetForTests();
        Win32ResetForTests();
    });
    TestAddLeakCount(&VeskHeapTestCounts);
    TestAddLeakCount(&SgEngineTestCounts);
}

void TestShutdown() {
    SgEngineShutdown();
    VeskSupportShutdown();
    D3D7Shutdown();
}
