/*
 * Targa reader. ReadHeader parses the fixed header into members and rejects layouts it cannot
 * convert; ReadFile then reads the colour map, decodes each raw or run-length row, converts it to
 * the pixel data's byte order and places it top-down or bottom-up. The map and row buffers grow as
 * needed and live until the reader is destroyed, and colour-mapped images end with a palette built
 * from the map.
 */
#include "Libraries/SgSDK/render/SgTGAReader.h"

#include <cstring>

namespace {
const char* const s_apcTGAExtensions[] = {".tga", ".targa", nullptr};

enum : unsigned int {
    TYPE_COLOR_MAPPED = 1,
    TYPE_TRUE_COLOR = 2,
    TYPE_GREY = 3,
    TYPE_RLE_FLAG = 8,
};
const unsigned int MAX_COLOR_MAP_END = 16382;
const unsigned int DESCRIPTOR_TOP_DOWN = 0x20;

// Bytes a stored value of the given bit count takes: 15 bits give 2, 24 give 3.
unsigned int StoredBytes(unsigned int uiBits) { return (uiBits + 7) / 8; }

bool IsKnownDepth(unsigned int uiBits) {
    return uiBits == 8 || uiBits == 15 || uiBits == 16 || uiBits == 24 || uiBits == 32;
}

// 5-5-5 colour of two stored bytes; the low three bits of each channel are zero.
void Expand555(unsigned char ucLo, unsigned char ucHi, unsigned char* pucOut) {
    // Bits 14-10 of the little-endian value are red, 9-5 green and 4-0 blue; 0x7FFF (low 0xFF,
    // high 0x7F) gives 0xF8 in all three channels.
    pucOut[0] = static_cast<unsigned char>((ucHi & 0x7c) << 1);
    pucOut[1] = static_cast<unsigned char>(((ucHi & 0x03) << 6) | ((ucLo >> 2) & 0x38));
    pucOut[2] = static_cast<unsigned char>((ucLo & 0x1f) << 3);
}
}  // namespace

SgTGAReader::SgTGAReader() : SgImageReader(s_apcTGAExtensions) {}

SgTGAReader::~SgTGAReader() {
    if (m_pucColorMap) VeskMem::Free(m_pucColorMap, m_uiColorMapSize);
    if (m_pucRow) VeskMem::Free(m_pucRow, m_uiRowSize);
}

bool SgTGAReader::ReadHeader(SgBinaryStream& kFile, unsigned int& uiWidth, unsigned int& uiHeight,
                             SgPixelFormat& kFormat, bool& bMipmaps) {
    Input kIn(kFile);
    const unsigned int uiIdLength = kIn.U8();
    m_uiColorMapType = kIn.U8();
    m_uiImageType = kIn.U8();
    m_uiColorMapFirst = kIn.U16LE();
    m_uiColorMapLength = kIn.U16LE();
    m_uiColorMapEntryBits = kIn.U8();
    kIn.U16LE();  // x origin
    kIn.U16LE();  // y origin
    m_uiWidth = kIn.U16LE();
    m_uiHeight = kIn.U16LE();
    m_uiPixelDepth = kIn.U8();
    const unsigned int uiDescriptor = kIn.U8();
    // The image-id field is passed over so that the header read ends where the colour map begins.
    kIn.Skip(uiIdLength);
    if (!kIn.IsGood()) return false;

    // Type 10, for instance, is true colour with run-length packets: base type 2. Types above 11
    // and base types outside 1-3 are rejected.
    const unsigned int uiBaseType = m_uiImageType & ~TYPE_RLE_FLAG;
    if (m_uiImageType > 11 || uiBaseType < TYPE_COLOR_MAPPED || uiBaseType > TYPE_GREY) return false;
    if (!IsKnownDepth(m_uiPixelDepth)) return false;
    if (m_uiColorMapType && m_uiColorMapFirst + m_uiColorMapLength > MAX_COLOR_MAP_END) return false;
    if (uiBaseType == TYPE_COLOR_MAPPED) {
        // Only one-byte indices into a map of exactly 256 entries of a known size.
        if (!m_uiColorMapType || m_uiColorMapLength != 256 || m_uiPixelDepth != 8 ||
            !IsKnownDepth(m_uiColorMapEntryBits))
            return false;
        m_kFormat = m_uiColorMapEntryBits == 32 ? SgPixelFormat::PALA8 : SgPixelFormat::PAL8;
    } else {
        // True-colour and grey images of 8, 15, 16 or 24 bits all become RGB24; only 32-bit pixels
        // keep alpha.
        m_kFormat = m_uiPixelDepth == 32 ? SgPixelFormat::RGBA32 : SgPixelFormat::RGB24;
    }
    // Bit 0x20 of the descriptor marks rows stored top first; without it the first stored row is
    // the bottom one.
    m_bTopDown = (uiDescriptor & DESCRIPTOR_TOP_DOWN) != 0;
    return HandOutHeader(uiWidth, uiHeight, kFormat, bMipmaps);
}

// Only ever enlarges: a smaller request keeps the buffer, and growing frees the old one without
// copying its bytes. On allocation failure the old buffer and size stay.
bool SgTGAReader::GrowBuffer(unsigned char*& rpucBuffer, unsigned int& ruiSize, unsigned int uiNeeded) {
    if (uiNeeded <= ruiSize) return true;
    unsigned char* pucNew = static_cast<unsigned char*>(VeskMem::Alloc(uiNeeded));
    if (!pucNew) return false;
    if (rpucBuffer) VeskMem::Free(rpucBuffer, ruiSize);
    rpucBuffer = pucNew;
    ruiSize = uiNeeded;
    return true;
}

bool SgTGAReader::ReadColorMap(Input& kIn) {
    if (!m_uiColorMapType) return true;
    const unsigned int uiEntryBytes = StoredBytes(m_uiColorMapEntryBits);
    // A map of entries of an unusual size is passed over whole.
    if (!IsKnownDepth(m_uiColorMapEntryBits)) return kIn.Skip(uint64_t(uiEntryBytes) * m_uiColorMapLength);
    if (!GrowBuffer(m_pucColorMap, m_uiColorMapSize, m_uiColorMapLength * 4)) return false;
    for (unsigned int i = 0; i < m_uiColorMapLength; ++i) {
        unsigned char auc[4] = {0, 0, 0, 0};
        kIn.Bytes(auc, uiEntryBytes);
        unsigned char* pucEntry = m_pucColorMap + i * 4;
        pucEntry[3] = 255;
        switch (m_uiColorMapEntryBits) {
        case 8: pucEntry[0] = pucEntry[1] = pucEntry[2] = auc[0]; break;
        case 15:
        case 16: Expand555(auc[0], auc[1], pucEntry); break;
        // 24- and 32-bit entries are stored blue first; alpha stays 255 unless the entry has a
        // fourth byte.
        default:
            pucEntry[0] = auc[2];
            pucEntry[1] = auc[1];
            pucEntry[2] = auc[0];
            if (m_uiColorMapEntryBits == 32) pucEntry[3] = auc[3];
            break;
        }
    }
    return kIn.IsGood();
}

bool SgTGAReader::ConvertRow(const unsigned char* pucIn, unsigned char* pucOut) const {
    const bool bIndexed = (m_uiImageType & ~TYPE_RLE_FLAG) == TYPE_COLOR_MAPPED;
    for (unsigned int x = 0; x < m_uiWidth; ++x) {
        switch (m_uiPixelDepth) {
        case 8:
            if (bIndexed) {
                // Stored indices count from the map's first entry.
                if (pucIn[x] < m_uiColorMapFirst) return false;
                // With the map's first entry at 2, stored index 5 becomes palette position 3.
                pucOut[x] = static_cast<unsigned char>(pucIn[x] - m_uiColorMapFirst);
            } else {
                pucOut[x * 3] = pucOut[x * 3 + 1] = pucOut[x * 3 + 2] = pucIn[x];
            }
            break;
        case 15:
        case 16: Expand555(pucIn[x * 2], pucIn[x * 2 + 1], pucOut + x * 3); break;
        case 24:
            pucOut[x * 3] = pucIn[x * 3 + 2];
            pucOut[x * 3 + 1] = pucIn[x * 3 + 1];
            pucOut[x * 3 + 2] = pucIn[x * 3];
            break;
        default:
            pucOut[x * 4] = pucIn[x * 4 + 2];
            pucOut[x * 4 + 1] = pucIn[x * 4 + 1];
            pucOut[x * 4 + 2] = pucIn[x * 4];
            pucOut[x * 4 + 3] = pucIn[x * 4 + 3];
            break;
        }
    }
    return true;
}

SgPixelData* SgTGAReader::ReadFile(SgBinaryStream& kFile, SgPixelData* pkReuse) {
    if (!ReadHeaderForFile(kFile)) return nullptr;

    Input kIn(kFile);
    if (!ReadColorMap(kIn)) return nullptr;
    // uiRowBytes is the file's row size: a 100-pixel row of 16-bit pixels takes 200 bytes here,
    // while its converted RGB24 row takes 300.
    const unsigned int uiPixelBytes = StoredBytes(m_uiPixelDepth);
    const unsigned int uiRowBytes = m_uiWidth * uiPixelBytes;
    if (!GrowBuffer(m_pucRow, m_uiRowSize, uiRowBytes)) return nullptr;

    SgPixelData* pkData = MakePixelData(pkReuse, m_uiWidth, m_uiHeight, m_kFormat, 1, false);
    if (!pkData) return nullptr;

    const bool bRunLength = (m_uiImageType & TYPE_RLE_FLAG) != 0;
    const unsigned int uiOutRowBytes = m_uiWidth * pkData->GetBytesPerPixel();
    unsigned char* pucPixels = pkData->GetLevelPixels(0);
    // Run-length packets may run across rows: the packet state carries over.
    unsigned int uiLeft = 0;
    bool bRepeat = false;
    unsigned char aucRepeated[4] = {0, 0, 0, 0};
    bool bGood = true;
    for (unsigned int uiRow = 0; bGood && uiRow < m_uiHeight; ++uiRow) {
        if (!bRunLength) {
            kIn.Bytes(m_pucRow, uiRowBytes);
        } else {
            for (unsigned int x = 0; x < m_uiWidth && kIn.IsGood(); ++x) {
                if (uiLeft == 0) {
                    // A packet header's top bit selects a repeated pixel and its low seven bits
                    // give the count less one: 0x83 repeats the next pixel four times, and 0x02 is
                    // followed by three literal pixels.
                    const unsigned char ucHeader = kIn.U8();
                    bRepeat = (ucHeader & 0x80) != 0;
                    uiLeft = (ucHeader & 0x7f) + 1u;
                    if (bRepeat) kIn.Bytes(aucRepeated, uiPixelBytes);
                }
                unsigned char* pucPixel = m_pucRow + x * uiPixelBytes;
                if (bRepeat) {
                    memcpy(pucPixel, aucRepeated, uiPixelBytes);
                } else {
                    kIn.Bytes(pucPixel, uiPixelBytes);
                }
                --uiLeft;
            }
        }
        bGood = kIn.IsGood();
        // With bottom-up storage and height 4, stored row 0 goes to output row 3.
        const unsigned int uiOutRow = m_bTopDown ? uiRow : m_uiHeight - 1 - uiRow;
        // The 64-bit product keeps the row offset from wrapping: width 65535 at four bytes per
        // pixel times a high row index exceeds 32 bits.
        if (bGood) bGood = ConvertRow(m_pucRow, pucPixels + uint64_t(uiOutRow) * uiOutRowBytes);
    }
    if (!bGood) {
        Discard(pkData, pkReuse);
        return nullptr;
    }

    if ((m_uiImageType & ~TYPE_RLE_FLAG) == TYPE_COLOR_MAPPED) {
        // The palette is built from the converted map, with alpha only when the entries were
        // 32-bit; it is prepared on every renderer and then attached to the pixel data.
        SgPalette* pkPalette = new SgPalette(m_uiColorMapEntryBits == 32, m_pucColorMap);
        if (!pkPalette) {
            Discard(pkData, pkReuse);
            return nullptr;
        }
        pkPalette->PrepareOnAllRenderers();
        pkData->SetPalette(pkPalette);
    }
    return pkData;
}
