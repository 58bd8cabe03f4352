/*
 * Supplies the LZSS decoder's input: each raw read goes to the owning file's ReadRaw, which
 * returns the stored bytes without unpacking them.
 */
#include "Libraries/SgSDK/core/SgFileDecompressor.h"

#include "Libraries/SgSDK/core/SgFile.h"

SgFileDecompressor::SgFileDecompressor(SgFile* pkFile) : CVeskLZSSState(kDefaultWindowSize), m_pkFile(pkFile) {}

int SgFileDecompressor::ReadRaw(void* pvBuffer, int iCount) {
    if (!m_pkFile || iCount <= 0) return 0;
    return static_cast<int>(m_pkFile->ReadRaw(pvBuffer, static_cast<size_t>(iCount)));
}
