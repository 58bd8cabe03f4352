// The program's entry point. The application shell is not built yet: for now the program starts
// the support library, records its start in the logs and ends.
#include <cstdio>

#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskSupportStartup.h"

int main() {
    VeskSupportStartup();
    VeskDebugLog("Pelvor: support library started");
    std::printf(
        "Pelvor: this build holds the foundation only (logs, memory, platform layer).\n"
        "The window, the renderer and the game come with later work; nothing is shown yet.\n");
    VeskSupportShutdown();
    return 0;
}
