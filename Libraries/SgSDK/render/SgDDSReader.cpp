/*
 * Reads the header of a DirectDraw surface file, accepts only DXT1, DXT3 and DXT5 block-compressed
 * images, and stores their size, format and level count in the reader's members. ReadHeader fills
 * those members and hands them out, and ReadFile reads every level's bytes straight after the
 * header into one pixel data.
 */
#include "Libraries/SgSDK/render/SgDDSReader.h"

namespace {
const char* const s_apcDDSExtensions[] = {".dds", nullptr};

const uint32_t DDS_MAGIC = 0x20534444;                 // "DDS "
const uint32_t REQUIRED_FLAGS = 0x81007;                // caps, height, width, pixel format, linear size
const uint32_t FLAG_DEPTH_CHECKED = 0x20;
const uint32_t PIXEL_FORMAT_FOURCC = 0x4;
const uint32_t CAPS1_REFUSED = 0x102;
const uint32_t CAPS1_MIPMAPS = 0x8 | 0x400000;          // complex, mipmap
const uint32_t CAPS2_CUBE_MAP = 0x200;

// Packs four characters into a 32-bit code with the first in the lowest byte, which matches a
// four-character code read with U32LE.
constexpr uint32_t FourCC(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}
}  // namespace

SgDDSReader::SgDDSReader() : SgImageReader(s_apcDDSExtensions) {}

bool SgDDSReader::ReadHeader(SgBinaryStream& kFile, unsigned int& uiWidth, unsigned int& uiHeight,
                             SgPixelFormat& kFormat, bool& bMipmaps) {
    Input kIn(kFile);
    const uint32_t uiMagic = kIn.U32LE();
    kIn.U32LE();  // header size
    const uint32_t uiFlags = kIn.U32LE();
    m_uiHeight = kIn.U32LE();
    m_uiWidth = kIn.U32LE();
    kIn.U32LE();  // linear size
    const uint32_t uiDepth = kIn.U32LE();
    const uint32_t uiMipmapCount = kIn.U32LE();
    kIn.Skip(44);
    kIn.U32LE();  // pixel-format size
    const uint32_t uiPixelFlags = kIn.U32LE();
    const uint32_t uiFourCC = kIn.U32LE();
    kIn.Skip(20);  // bit count and masks
    const uint32_t uiCaps1 = kIn.U32LE();
    const uint32_t uiCaps2 = kIn.U32LE();
    kIn.Skip(12);
    // The stream state is checked only once, after the whole 128-byte header is read, so the
    // stream stops at the first level's data. No decision uses a field before every read has
    // succeeded.
    if (!kIn.IsGood() || uiMagic != DDS_MAGIC) return false;
    if ((uiFlags & REQUIRED_FLAGS) != REQUIRED_FLAGS) return false;
    if ((uiFlags & FLAG_DEPTH_CHECKED) && uiDepth != 0) return false;
    if (!(uiPixelFlags & PIXEL_FORMAT_FOURCC)) return false;
    if (uiFourCC == FourCC('D', 'X', 'T', '1')) {
        m_kFormat.SetFromCode(SgPixelFormat::FMT_DXT1);
    } else if (uiFourCC == FourCC('D', 'X', 'T', '3')) {
        m_kFormat.SetFromCode(SgPixelFormat::FMT_DXT3);
    } else if (uiFourCC == FourCC('D', 'X', 'T', '5')) {
        m_kFormat.SetFromCode(SgPixelFormat::FMT_DXT5);
    } else {
        return false;
    }
    if (uiCaps1 & CAPS1_REFUSED) return false;
    if (uiCaps2 & CAPS2_CUBE_MAP) return false;

    // Mipmaps need both bits of CAPS1_MIPMAPS and a count other than 1. With both bits, a count of
    // 5 gives 5 levels and a count of 0 keeps 0. A count of 1, or a missing bit, gives one level.
    m_bMipmaps = (uiCaps1 & CAPS1_MIPMAPS) == CAPS1_MIPMAPS && uiMipmapCount != 1;
    m_uiLevels = m_bMipmaps ? uiMipmapCount : 1;
    // Also refuses a mipmap count deeper than the chain of the image's size.
    return HandOutHeader(uiWidth, uiHeight, kFormat, bMipmaps);
}

SgPixelData* SgDDSReader::ReadFile(SgBinaryStream& kFile, SgPixelData* pkReuse) {
    if (!ReadHeaderForFile(kFile)) return nullptr;

    SgPixelData* pkData = MakePixelData(pkReuse, m_uiWidth, m_uiHeight, m_kFormat, m_uiLevels, true);
    if (!pkData) return nullptr;
    Input kIn(kFile);
    // Levels are read back to back in level order, and each read fills exactly its level size.
    for (unsigned int i = 0; i < pkData->GetNumMipmapLevels(); ++i)
        kIn.Bytes(pkData->GetLevelPixels(i), pkData->GetLevelSize(i));
    // A short file gives null instead of partly filled pixels.
    if (!kIn.IsGood()) {
        Discard(pkData, pkReuse);
        return nullptr;
    }
    return pkData;
}
