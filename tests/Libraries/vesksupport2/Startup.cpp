#include "Libraries/vesksupport2/VeskSupportStartup.h"
#include "tests/support/TestStartup.h"

void TestStartup() { VeskSupportStartup(); }
void TestShutdown() { VeskSupportShutdown(); }
