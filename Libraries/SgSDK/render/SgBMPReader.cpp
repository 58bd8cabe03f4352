/*
 * Reads bitmap images. ReadHeader parses the fixed header into members and hands out size and
 * format. ReadFile reads the header again through ReadHeaderForFile, which puts the stream past
 * it. It then loads the colour table into a 256-entry palette and skips to the pixel offset.
 * Finally it turns each padded file row into an output row, expanding 4-bit pixels to one byte
 * each and swapping blue and red in 24- and 32-bit rows. Any failure after the pixel data exists
 * discards it through Discard, so a reused buffer is handled there.
 */
#include "Libraries/SgSDK/render/SgBMPReader.h"

#include <cstring>

namespace {
const char* const s_apcExtensions[] = {".bmp", nullptr};
// The bytes ReadHeader consumes: the 14-byte file header plus the 40-byte info header.
const unsigned int HEADER_BYTES = 54;
}  // namespace

SgBMPReader::SgBMPReader() : SgImageReader(s_apcExtensions) {}

bool SgBMPReader::ReadHeader(SgBinaryStream& kFile, unsigned int& uiWidth, unsigned int& uiHeight,
                             SgPixelFormat& kFormat, bool& bMipmaps) {
    Input kIn(kFile);
    const uint16_t usMagic = kIn.U16LE();
    kIn.U32LE();  // file size
    kIn.U16LE();
    kIn.U16LE();
    m_uiPixelOffset = kIn.U32LE();
    kIn.U32LE();  // header size: a longer header is not skipped by it
    const int32_t iWidth = static_cast<int32_t>(kIn.U32LE());
    const int32_t iHeight = static_cast<int32_t>(kIn.U32LE());
    kIn.U16LE();  // planes
    m_uiBitsPerPixel = kIn.U16LE();
    const uint32_t uiCompression = kIn.U32LE();
    kIn.U32LE();  // image size
    kIn.U32LE();
    kIn.U32LE();
    m_uiColorsUsed = kIn.U32LE();
    kIn.U32LE();  // colours important
    // The stream state and the magic value are checked only after every field is read, so a
    // truncated header fails here as well.
    if (!kIn.IsGood() || usMagic != 0x4D42) return false;

    switch (m_uiBitsPerPixel) {
    case 4:
    // Both depths become one byte per pixel; ReadFile splits 4-bit bytes into two pixels.
    case 8: m_kFormat = SgPixelFormat::PAL8; break;
    case 24: m_kFormat = SgPixelFormat::RGB24; break;
    case 32: m_kFormat = SgPixelFormat::RGBA32; break;
    default: return false;
    }
    // Run-length data is not supported; any other compression value is read as plain rows.
    if (uiCompression == 1 || uiCompression == 2) return false;
    // INT32_MIN is refused because negating it overflows. A negative height marks a top-down
    // image.
    if (iWidth <= 0 || iHeight == 0 || iHeight == INT32_MIN) return false;
    m_uiWidth = static_cast<unsigned int>(iWidth);
    m_bTopDown = iHeight < 0;
    m_uiHeight = static_cast<unsigned int>(m_bTopDown ? -iHeight : iHeight);
    return HandOutHeader(uiWidth, uiHeight, kFormat, bMipmaps);
}

SgPixelData* SgBMPReader::ReadFile(SgBinaryStream& kFile, SgPixelData* pkReuse) {
    if (!ReadHeaderForFile(kFile)) return nullptr;

    Input kIn(kFile);
    const bool bPalettized = m_uiBitsPerPixel <= 8;
    uint64_t uiColors = m_uiColorsUsed;
    // A zero colour count means a full table: 256 entries for 8-bit and 16 for 4-bit.
    if (uiColors == 0 && bPalettized) uiColors = 1u << m_uiBitsPerPixel;

    // The colour table: B, G, R, unused. Entries past 256 cannot be indexed and are skipped;
    // entries the file lacks stay opaque black.
    unsigned char aucEntries[SgPalette::ENTRY_BYTES];
    for (unsigned int i = 0; i < SgPalette::NUM_ENTRIES; ++i) {
        aucEntries[i * 4 + 0] = 0;
        aucEntries[i * 4 + 1] = 0;
        aucEntries[i * 4 + 2] = 0;
        aucEntries[i * 4 + 3] = 255;
    }
    // Entries not read into the palette are skipped. For 24- and 32-bit images this is the whole
    // declared table.
    uint64_t uiSkipped = uiColors;
    if (bPalettized) {
        const unsigned int uiRead = uiColors < SgPalette::NUM_ENTRIES ? static_cast<unsigned int>(uiColors)
                                                                      : SgPalette::NUM_ENTRIES;
        for (unsigned int i = 0; i < uiRead; ++i) {
            unsigned char aucQuad[4];
            kIn.Bytes(aucQuad, 4);
            aucEntries[i * 4 + 0] = aucQuad[2];
            aucEntries[i * 4 + 1] = aucQuad[1];
            aucEntries[i * 4 + 2] = aucQuad[0];
        }
        uiSkipped -= uiRead;
    }
    kIn.Skip(uiSkipped * 4);
    const uint64_t uiConsumed = HEADER_BYTES + uiColors * 4;
    // A larger pixel offset means a gap before the pixels. With 256 colours, 54 + 1024 = 1078, so
    // an offset of 1078 skips nothing.
    if (m_uiPixelOffset > uiConsumed) kIn.Skip(m_uiPixelOffset - uiConsumed);
    if (!kIn.IsGood()) return nullptr;

    SgPixelData* pkData = MakePixelData(pkReuse, m_uiWidth, m_uiHeight, m_kFormat, 1, false);
    if (!pkData) return nullptr;

    const unsigned int uiBytesPerPixel = pkData->GetBytesPerPixel();
    // Rows are padded to four bytes: a 5-pixel 4-bit row is 3 bytes padded to 4, and a 5-pixel
    // 24-bit row is 15 bytes padded to 16.
    const unsigned int uiRowBytes = m_uiBitsPerPixel == 4 ? (m_uiWidth + 1) / 2 : m_uiWidth * uiBytesPerPixel;
    const unsigned int uiPaddedBytes = (uiRowBytes + 3) & ~3u;
    const unsigned int uiOutRowBytes = m_uiWidth * uiBytesPerPixel;
    unsigned char* pucRow = static_cast<unsigned char*>(VeskMem::Alloc(uiPaddedBytes));
    if (!pucRow) {
        Discard(pkData, pkReuse);
        return nullptr;
    }
    unsigned char* pucPixels = pkData->GetLevelPixels(0);
    for (unsigned int uiRow = 0; uiRow < m_uiHeight && kIn.IsGood(); ++uiRow) {
        kIn.Bytes(pucRow, uiPaddedBytes);
        // In a bottom-up file the first row read goes to the last output row.
        unsigned char* pucOut = pucPixels + uint64_t(m_bTopDown ? uiRow : m_uiHeight - 1 - uiRow) * uiOutRowBytes;
        if (m_uiBitsPerPixel == 4) {
            for (unsigned int x = 0; x < m_uiWidth; ++x) {
                const unsigned char ucByte = pucRow[x / 2];
                // The high nibble is the left pixel, so an even x takes the top four bits.
                pucOut[x] = (x & 1) ? ucByte & 0x0f : ucByte >> 4;
            }
        } else {
            memcpy(pucOut, pucRow, uiOutRowBytes);
            // File pixels are stored blue first; swapping bytes 0 and 2 gives red first. In 32-bit
            // pixels the fourth byte is not moved.
            if (uiBytesPerPixel >= 3) {
                for (unsigned int x = 0; x < uiOutRowBytes; x += uiBytesPerPixel) {
                    const unsigned char ucBlue = pucOut[x];
                    pucOut[x] = pucOut[x + 2];
                    pucOut[x + 2] = ucBlue;
                }
            }
        }
    }
    VeskMem::Free(pucRow, uiPaddedBytes);
    // A stream that ran short stops the row loop, and the partly filled image is discarded here.
    if (!kIn.IsGood()) {
        Discard(pkData, pkReuse);
        return nullptr;
    }

    if (bPalettized) {
        // Entries the file did not supply keep the opaque black set above.
        SgPalette* pkPalette = new SgPalette(false, aucEntries);
        if (!pkPalette) {
            Discard(pkData, pkReuse);
            return nullptr;
        }
        pkPalette->PrepareOnAllRenderers();
        pkData->SetPalette(pkPalette);
    }
    return pkData;
}
