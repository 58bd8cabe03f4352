#pragma once
// A named sound of a sound list file. Until the sound output exists a type keeps only what finding
// it needs: its name (upper-cased, as types are found without regard to case) and its file stem.
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskIniFile;

class CSndType : public CVeskRC {
public:
    CSndType() = default;
    ~CSndType() override;

    // Reads the type from its section of a sound list file; missing keys read as empty.
    virtual void Read(CVeskIniFile* pkFile, const char* pcSection, const char* pcFolder, int iLoadMode);

    const VeskString& GetName() const { return m_kName; }
    const VeskString& GetFileName() const { return m_kFileName; }

private:
    VeskString m_kName;
    VeskString m_kFileName;
};
