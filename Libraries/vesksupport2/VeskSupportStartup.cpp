#include "Libraries/vesksupport2/VeskSupportStartup.h"

#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskMemoryCardManager.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "Libraries/vesksupport2/VeskScratchPadAllocator.h"
#include "Libraries/vesksupport2/VeskString.h"

void VeskSupportStartup() {
    VeskFileSystemStartup();
    // The shared empty text lives for the whole run; made here, it is not counted against its
    // first user.
    VeskString kEmpty;
}

void VeskSupportShutdown() {
    CVeskMemoryCardManager::Shutdown();
    CVeskIniFileSystem::DestroyDefault();
    VeskFileSystemShutdown();
    VeskLogShutdown();
}

void VeskSupportResetForTests() {
    CVeskMemoryCardManager::Shutdown();
    CVeskIniFileSystem::DestroyDefault();
    VeskFileSystemShutdown();
    VeskFileSystemStartup();
    VeskLogResetForTests();
    VeskMem::ResetAllocatorTableForTests();
    VeskMem::CScratchPadAllocator::ResetForTests();
}
