#pragma once
// An INI file read from disk through the INI cache. It leaves the cache's list of loaded files
// when it dies, so the cache never names a dead file.
#include "Libraries/vesksupport2/CVeskIniFile.h"

class CVeskIniDiskFile : public CVeskIniFile {
public:
    explicit CVeskIniDiskFile(const VeskString& path) : CVeskIniFile(path) {}
    ~CVeskIniDiskFile() override;
};
