#include "Libraries/vesksupport2/VeskSupportStartup.h"

#include "Libraries/vesksupport2/VeskLog.h"

void VeskSupportStartup() {}

void VeskSupportShutdown() { VeskLogShutdown(); }
