#include "Libraries/SgSDK/core/SgEngineStartup.h"
#include "Libraries/vesksupport2/VeskSupportStartup.h"
#include "shell/PelvorGameStartup.h"
#include "tests/support/TestStartup.h"

void TestStartup() {
    VeskSupportStartup();
    SgEngineStartup();
    PelvorGameStartup();
}

void TestShutdown() {
    PelvorGameShutdown();
    SgEngineShutdown();
    VeskSupportShutdown();
}
