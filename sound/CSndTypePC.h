#pragma once
// A sound type of the program's engine: its file is the WAV file of the stem in the data folder
// given to the list, reached through the file system's "file:" prefix, and its size is taken when
// the type is read (0 for a missing file, which then never loads).
#include "sound/CSndType.h"

class CSndTypePC : public CSndType {
public:
    explicit CSndTypePC(CSndEngine* pkEngine = nullptr) : CSndType(pkEngine) {}
    ~CSndTypePC() override;

    void Read(CVeskIniFile* pkFile, const char* pcSection, const char* pcFolder, int iLoadMode) override;
    uint32_t GetFileSize() const override { return m_uiFileSize; }

private:
    uint32_t m_uiFileSize = 0;
};
