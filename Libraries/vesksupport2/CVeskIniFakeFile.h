#pragma once
// An INI file parsed from a text in memory (the INI text attached to scene nodes); never cached.
#include "Libraries/vesksupport2/CVeskIniFile.h"

class CVeskIniFakeFile : public CVeskIniFile {
public:
    // The name stands in for the path in messages.
    CVeskIniFakeFile(const VeskString& name, const VeskString& text);
    ~CVeskIniFakeFile() override;
};
