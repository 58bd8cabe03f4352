#pragma once
// The decoder of a packed archive entry: its packed bytes are the file's stored bytes.
#include "Libraries/SgSDK/core/CVeskLZSSState.h"

class SgFile;

class SgFileDecompressor : public CVeskLZSSState {
public:
    explicit SgFileDecompressor(SgFile* pkFile);

    int ReadRaw(void* pvBuffer, int iCount) override;

private:
    SgFile* m_pkFile;
};
