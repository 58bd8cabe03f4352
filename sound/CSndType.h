#pragma once
// A named sound of a sound list file. Until the sound types are read in full a type keeps only what
// finding it needs: its name (upper-cased, as types are found without regard to case) and its file
// stem; it belongs to no group and plays at full volume.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"

class CSndGroup;
class CVeskIniFile;

class CSndType : public CVeskRC {
public:
    CSndType();
    ~CSndType() override;

    // Reads the type from its section of a sound list file; missing keys read as empty.
    virtual void Read(CVeskIniFile* pkFile, const char* pcSection, const char* pcFolder, int iLoadMode);

    const VeskString& GetName() const { return m_kName; }
    const VeskString& GetFileName() const { return m_kFileName; }
    // The groups whose volume and pitch factors apply to the type's sources.
    const CVeskArray<CVeskRCPtr<CSndGroup>>& GetGroups() const { return m_kGroups; }
    float GetVolume() const { return m_fVolume; }

private:
    VeskString m_kName;
    VeskString m_kFileName;
    CVeskArray<CVeskRCPtr<CSndGroup>> m_kGroups;
    float m_fVolume = 1.0f;
};
