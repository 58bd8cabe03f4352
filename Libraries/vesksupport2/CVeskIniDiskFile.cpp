/*
 * Removes a dying disk INI file from its cache's list, when it has a cache.
 */
#include "Libraries/vesksupport2/CVeskIniDiskFile.h"

#include "Libraries/vesksupport2/CVeskIniFileSystem.h"

CVeskIniDiskFile::~CVeskIniDiskFile() {
    if (GetCache()) GetCache()->Forget(this);
}
