#pragma once
// An archive file that carries info bytes beside its data.
#include "Libraries/vesksupport2/CVeskResourceFile.h"

class CVeskResourceInfoFile : public CVeskResourceFile {
public:
    using CVeskResourceFile::CVeskResourceFile;
    ~CVeskResourceInfoFile() override;

    uint32_t GetKind() const override { return KIND_INFO_FILE; }
    bool ReadRecord(CVeskResourceIndexReader& reader) override;
    // The smaller of count and the info length.
    int GetInfo(void* out, int count) const override;

    int GetInfoLength() const { return m_iInfoLength; }

private:
    int m_iInfoLength = 0;
    unsigned char* m_pucInfo = nullptr;
};
