#include "Libraries/vesksupport2/VeskSupportStartup.h"

#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskMemoryCardManager.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "Libraries/vesksupport2/VeskLog.h"

void VeskSupportStartup() { VeskFileSystemStartup(); }

void VeskSupportShutdown() {
    CVeskMemoryCardManager::Shutdown();
    CVeskIniFileSystem::DestroyDefault();
    VeskFileSystemShutdown();
    VeskLogShutdown();
}
