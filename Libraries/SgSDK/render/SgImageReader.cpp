/*
 * Holds the shared machinery for the format readers. CanRead matches extensions from the
 * null-terminated list, and Input reads fixed-width fields, failing once and then returning zeros.
 * MakePixelData decides whether offered pixel data can be written over or new data must be made,
 * and Discard undoes only the latter. ReadHeader stores the header values in the members;
 * HandOutHeader passes them out once their size is acceptable, and ReadHeaderForFile reruns the
 * header read at the start of ReadFile.
 */
#include "Libraries/SgSDK/render/SgImageReader.h"

#include <cstring>

#include "Libraries/SgSDK/core/SgSystem.h"
#include "Libraries/vesksupport2/CVeskByteReader.h"

SgImageReader::~SgImageReader() = default;

bool SgImageReader::CanRead(const char* pcExtension) const {
    if (!pcExtension) return false;
    // The list ends at its null entry, and the first case-insensitive match wins.
    for (const char* const* ppc = m_ppcExtensions; *ppc; ++ppc) {
        if (SgStricmp(*ppc, pcExtension) == 0) return true;
    }
    return false;
}

bool SgImageReader::Input::Bytes(void* pvBuffer, size_t uiCount) {
    // Once a read fails, m_bGood stays false and the stream is never read again. The buffer is
    // zeroed so callers get defined values.
    if (m_bGood && m_kStream.Read(pvBuffer, uiCount) == uiCount) return true;
    m_bGood = false;
    memset(pvBuffer, 0, uiCount);
    return false;
}

bool SgImageReader::Input::Skip(uint64_t uiCount) {
    unsigned char aucScratch[4096];
    while (m_bGood && uiCount) {
        // Large skips are read in chunks through a 4096-byte scratch buffer. For example, 10000
        // bytes are read as 4096, 4096 and 1808. The loop stops at the first failure.
        const size_t uiChunk = uiCount < sizeof aucScratch ? static_cast<size_t>(uiCount) : sizeof aucScratch;
        Bytes(aucScratch, uiChunk);
        uiCount -= uiChunk;
    }
    return m_bGood;
}

uint8_t SgImageReader::Input::U8() {
    uint8_t uc;
    Bytes(&uc, 1);
    return uc;
}

uint16_t SgImageReader::Input::U16LE() {
    uint8_t auc[2];
    Bytes(auc, 2);
    return CVeskByteReader(auc, sizeof auc).ReadU16();
}

uint32_t SgImageReader::Input::U32LE() {
    uint8_t auc[4];
    Bytes(auc, 4);
    return CVeskByteReader(auc, sizeof auc).ReadU32();
}

uint16_t SgImageReader::Input::U16BE() {
    uint8_t auc[2];
    Bytes(auc, 2);
    // The first byte is the high one, so bytes 0x12, 0x34 give 0x1234.
    return static_cast<uint16_t>(auc[0] << 8 | auc[1]);
}

uint32_t SgImageReader::Input::U32BE() {
    uint8_t auc[4];
    Bytes(auc, 4);
    // The first byte is widened to uint32_t, so shifting it by 24 cannot reach the sign bit of an
    // int.
    return uint32_t(auc[0]) << 24 | auc[1] << 16 | auc[2] << 8 | auc[3];
}

SgPixelData* SgImageReader::MakePixelData(SgPixelData* pkReuse, unsigned int uiWidth, unsigned int uiHeight,
                                          const SgPixelFormat& kFormat, unsigned int uiLevels, bool bMatchLevels) {
    // The size is judged before anything is allocated or reused.
    if (!SgPixelData::IsAcceptableSize(uiWidth, uiHeight, kFormat, uiLevels)) return nullptr;
    // A level count of 0 asks for the full chain down to 1x1.
    if (uiLevels == 0) uiLevels = SgPixelData::FullChainLevels(uiWidth, uiHeight);
    if (pkReuse && pkReuse->GetWidth() == uiWidth && pkReuse->GetHeight() == uiHeight &&
        pkReuse->GetPixelFormat() == kFormat && (!bMatchLevels || pkReuse->GetNumMipmapLevels() == uiLevels)) {
        // Offered data is only written over when every level to be read has the expected room
        // (data read from a scene file need not).
        const unsigned int uiChecked = bMatchLevels ? uiLevels : 1;
        bool bFits = pkReuse->GetPixels() != nullptr &&
                     pkReuse->GetBytesPerPixel() == (kFormat.IsCompressed() ? 0 : kFormat.GetBitsPerPixel() / 8);
        for (unsigned int i = 0; bFits && i < uiChecked; ++i) {
            // Each checked level must have its exact byte size and halved dimensions that never
            // drop below 1. For a width of 6, the levels are 6, 3, 1, 1.
            bFits = pkReuse->GetLevelSize(i) ==
                    SgPixelData::LevelBytes(pkReuse->GetWidth(i), pkReuse->GetHeight(i), kFormat) &&
                    pkReuse->GetWidth(i) == (uiWidth >> i ? uiWidth >> i : 1) &&
                    pkReuse->GetHeight(i) == (uiHeight >> i ? uiHeight >> i : 1);
        }
        if (bFits) {
            // The offered data is marked as changed because its contents are about to be
            // overwritten.
            pkReuse->MarkAsChanged();
            return pkReuse;
        }
    }
    SgPixelData* pkData = new SgPixelData(uiWidth, uiHeight, kFormat, uiLevels);
    // Pixel data without a buffer means allocation failed, and it is dropped.
    if (pkData && !pkData->GetPixels()) {
        delete pkData;
        return nullptr;
    }
    return pkData;
}

void SgImageReader::Discard(SgPixelData* pkData, SgPixelData* pkReuse) {
    // Offered data is never deleted here, even when it was handed back as the result.
    if (pkData && pkData != pkReuse) delete pkData;
}

bool SgImageReader::HandOutHeader(unsigned int& uiWidth, unsigned int& uiHeight, SgPixelFormat& kFormat,
                                  bool& bMipmaps) const {
    // Nothing is handed out when the stored size is refused, so the outputs stay as the caller set
    // them.
    if (!SgPixelData::IsAcceptableSize(m_uiWidth, m_uiHeight, m_kFormat, m_uiLevels)) return false;
    uiWidth = m_uiWidth;
    uiHeight = m_uiHeight;
    kFormat = m_kFormat;
    bMipmaps = m_bMipmaps;
    return true;
}

bool SgImageReader::ReadHeaderForFile(SgBinaryStream& kFile) {
    unsigned int uiWidth, uiHeight;
    SgPixelFormat kFormat;
    bool bMipmaps;
    // The outputs are thrown away; what matters is the side effect of storing the header values in
    // the members.
    return ReadHeader(kFile, uiWidth, uiHeight, kFormat, bMipmaps);
}
