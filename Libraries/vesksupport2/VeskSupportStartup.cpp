#include "Libraries/vesksupport2/VeskSupportStartup.h"

#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskLanguage.h"
#include "Libraries/vesksupport2/CVeskMemoryCardManager.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "Libraries/vesksupport2/VeskDataRoots.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "Libraries/vesksupport2/VeskScratchPadAllocator.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "platform/win32/Win32File.h"

void VeskSupportStartup() {
    VeskFileSystemStartup();
    // Saves and INI write-back go to the first root: a write killed there left its temporary.
    if (VeskDataRootCount() > 0) Win32FileRemoveStaleTemporaries(VeskDataRootGet(0));
    // The shared empty text lives for the whole run; made here, it is not counted against its
    // first user.
    VeskString kEmpty;
}

void VeskSupportShutdown() {
    CVeskLanguage::DestroyInstance();
    CVeskMemoryCardManager::Shutdown();
    CVeskIniFileSystem::DestroyDefault();
    VeskFileSystemShutdown();
    VeskLogShutdown();
}

void VeskSupportResetForTests() {
    CVeskLanguage::DestroyInstance();
    CVeskMemoryCardManager::Shutdown();
    CVeskIniFileSystem::DestroyDefault();
    VeskFileSystemShutdown();
    VeskFileSystemStartup();
    VeskLogResetForTests();
    VeskMem::ResetAllocatorTableForTests();
    VeskMem::CScratchPadAllocator::ResetForTests();
    CVeskRandom::ResetSharedForTests();
}
