#include "Libraries/SgSDK/core/SgEngineStartup.h"
#include "Libraries/vesksupport2/VeskSupportStartup.h"
#include "tests/support/TestStartup.h"

void TestStartup() {
    VeskSupportStartup();
    SgEngineStartup();
}

void TestShutdown() {
    SgEngineShutdown();
    VeskSupportShutdown();
}
