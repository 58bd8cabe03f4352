/*
 * Manages an image whose mipmap levels share one buffer, described by width, height and offset
 * arrays. The offset array has one extra slot that holds the total size. The constructors and
 * LoadBinary build these arrays through AllocateArrays and release them through FreeStorage, which
 * resets the object to empty whenever an allocation fails. LoadBinary checks a record's level
 * table against the format and against itself before it allocates pixels. LinkObject later
 * resolves the palette whose link id was read in between. SaveBinary writes the same layout back,
 * writing zeros when there is no buffer.
 */
#include "Libraries/SgSDK/render/SgPixelData.h"

#include <cstring>

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgPixelData, SgObject);

namespace {

// Halves the top side once per level and never goes below 1. A shift of 32 or more gives 1,
// because shifting an unsigned int by its width is undefined. Example: side 100 at level 3 gives
// 12; at level 7 it gives 0, so 1.
unsigned int LevelSide(unsigned int uiSide, unsigned int uiLevel) {
    const unsigned int uiShifted = uiLevel < 32 ? uiSide >> uiLevel : 0;
    return uiShifted ? uiShifted : 1;
}

// Zero is excluded. 8 & 7 is 0, so 8 passes; 12 & 11 is 8, so 12 fails.
bool IsPowerOfTwo(unsigned int uiValue) { return uiValue && !(uiValue & (uiValue - 1)); }

unsigned int* AllocWords(unsigned int uiCount) {
    return static_cast<unsigned int*>(VeskMem::Alloc(sizeof(unsigned int) * uiCount));
}

}  // namespace

SgPixelData::SgPixelData() = default;

SgPixelData::SgPixelData(unsigned int uiWidth, unsigned int uiHeight, const SgPixelFormat& kFormat,
                         unsigned int uiLevels)
    : m_kFormat(kFormat) {
    // Example: 256 x 64 asked with 0 levels becomes FullChainLevels(256, 64) = 9 levels.
    if (uiLevels == 0 && uiWidth && uiHeight) uiLevels = FullChainLevels(uiWidth, uiHeight);
    // Compressed formats have no whole-byte pixel size, so 0 is stored and GetPixel returns null
    // for them.
    m_uiBytesPerPixel = kFormat.IsCompressed() ? 0 : kFormat.GetBitsPerPixel() / 8;

    // A chain whose offsets do not fit the 32-bit fields is not made: the object stays empty.
    uint64_t uiTotal = 0;
    // The sum is taken in 64 bits and the loop stops once it passes 32 bits, since the chain is
    // refused then anyway.
    for (unsigned int i = 0; i < uiLevels && uiTotal <= 0xffffffffu; ++i)
        uiTotal += LevelBytes(LevelSide(uiWidth, i), LevelSide(uiHeight, i), kFormat);
    // On failure AllocateArrays has already freed what it took, so returning here leaves an empty
    // object.
    if (uiTotal > 0xffffffffu || !AllocateArrays(uiLevels)) return;

    unsigned int uiOffset = 0;
    for (unsigned int i = 0; i < uiLevels; ++i) {
        m_puiWidth[i] = LevelSide(uiWidth, i);
        m_puiHeight[i] = LevelSide(uiHeight, i);
        m_puiOffset[i] = uiOffset;
        // The cast cannot wrap, because the total was checked above.
        uiOffset += static_cast<unsigned int>(LevelBytes(m_puiWidth[i], m_puiHeight[i], kFormat));
    }
    // This extra slot is what GetTotalSize returns.
    m_puiOffset[uiLevels] = uiOffset;
    // A chain of no bytes keeps its arrays but gets no buffer; width 0 with a requested count of 0
    // yields zero levels.
    if (uiOffset) {
        m_pucPixels = static_cast<unsigned char*>(VeskMem::Alloc(uiOffset));
        if (!m_pucPixels) {
            // Frees the arrays too, so no level table is left pointing at a missing buffer.
            FreeStorage();
            return;
        }
        m_uiBufferSize = uiOffset;
        memset(m_pucPixels, 0, uiOffset);
    }
}

// The copy gets its own arrays and buffer, and AllocateArrays sets m_uiLevels. m_uiRevision is not
// copied, so the copy starts at revision 1.
SgPixelData::SgPixelData(const SgPixelData& kSource)
    : SgObject(), m_kFormat(kSource.m_kFormat), m_uiBytesPerPixel(kSource.m_uiBytesPerPixel) {
    if (kSource.m_puiOffset && AllocateArrays(kSource.m_uiLevels)) {
        memcpy(m_puiWidth, kSource.m_puiWidth, sizeof(unsigned int) * m_uiLevels);
        memcpy(m_puiHeight, kSource.m_puiHeight, sizeof(unsigned int) * m_uiLevels);
        memcpy(m_puiOffset, kSource.m_puiOffset, sizeof(unsigned int) * (m_uiLevels + 1));
        const unsigned int uiTotal = m_puiOffset[m_uiLevels];
        // A source with levels but no buffer yields a copy with levels and no buffer.
        if (uiTotal && kSource.m_pucPixels) {
            m_pucPixels = static_cast<unsigned char*>(VeskMem::Alloc(uiTotal));
            if (m_pucPixels) {
                m_uiBufferSize = uiTotal;
                memcpy(m_pucPixels, kSource.m_pucPixels, uiTotal);
            } else {
                // Drops the copied arrays as well, leaving the copy empty.
                FreeStorage();
            }
        }
    }
    // The copy gets a new palette instead of sharing the source's, so renderer data and in-place
    // edits stay separate. If new returns null, the copy has no palette.
    if (const SgPalette* pkPalette = kSource.m_spPalette) {
        SgPalette* pkCopy = new SgPalette(pkPalette->GetAlpha(), pkPalette->GetEntries());
        if (pkCopy) {
            pkCopy->PrepareOnAllRenderers();
            m_spPalette = pkCopy;
        }
    }
}

SgPixelData::~SgPixelData() { FreeStorage(); }

// m_uiLevels is set before the failure check so that FreeStorage frees each array with the size it
// was allocated with. Both ends of the offset array start at 0, so an unfilled table reads as
// total size 0.
bool SgPixelData::AllocateArrays(unsigned int uiLevels) {
    m_puiOffset = AllocWords(uiLevels + 1);
    if (uiLevels) {
        m_puiWidth = AllocWords(uiLevels);
        m_puiHeight = AllocWords(uiLevels);
    }
    m_uiLevels = uiLevels;
    if (!m_puiOffset || (uiLevels && (!m_puiWidth || !m_puiHeight))) {
        FreeStorage();
        return false;
    }
    m_puiOffset[0] = 0;
    m_puiOffset[uiLevels] = 0;
    return true;
}

void SgPixelData::FreeStorage() {
    // VeskMem::Free takes the byte size, so m_uiBufferSize and m_uiLevels must match the
    // allocations until this point.
    if (m_pucPixels) VeskMem::Free(m_pucPixels, m_uiBufferSize);
    if (m_puiWidth) VeskMem::Free(m_puiWidth, sizeof(unsigned int) * m_uiLevels);
    if (m_puiHeight) VeskMem::Free(m_puiHeight, sizeof(unsigned int) * m_uiLevels);
    if (m_puiOffset) VeskMem::Free(m_puiOffset, sizeof(unsigned int) * (m_uiLevels + 1));
    m_pucPixels = nullptr;
    m_uiBufferSize = 0;
    m_puiWidth = nullptr;
    m_puiHeight = nullptr;
    m_puiOffset = nullptr;
    m_uiLevels = 0;
}

unsigned char* SgPixelData::GetPixel(unsigned int uiX, unsigned int uiY, unsigned int uiLevel) {
    if (m_kFormat.IsCompressed()) return nullptr;
    // Offsets are in bytes. Example: level 1 at offset 65536, width 128, 4 bytes per pixel puts
    // (2, 3) at 65536 + (2 + 3 * 128) * 4 = 67080.
    return m_pucPixels + m_puiOffset[uiLevel] + (uiX + uiY * m_puiWidth[uiLevel]) * m_uiBytesPerPixel;
}

uint64_t SgPixelData::LevelBytes(unsigned int uiWidth, unsigned int uiHeight, const SgPixelFormat& kFormat) {
    if (kFormat.IsCompressed()) {
        // Each side is rounded up to whole 4 x 4 blocks; DXT1 blocks are 8 bytes and any other
        // compressed format is taken as 16. Example: 10 x 6 DXT1 is 3 x 2 blocks, 48 bytes.
        const uint64_t uiBlocks = (uint64_t(uiWidth) + 3) / 4 * ((uint64_t(uiHeight) + 3) / 4);
        return uiBlocks * (kFormat.GetFormat() == SgPixelFormat::FMT_DXT1 ? 8 : 16);
    }
    // Example: 64 x 32 at 32 bits is 64 * 32 * 4 = 8192 bytes; the 64-bit product cannot overflow
    // for 32-bit sides.
    return uint64_t(uiWidth) * uiHeight * (kFormat.GetBitsPerPixel() / 8);
}

unsigned int SgPixelData::FullChainLevels(unsigned int uiWidth, unsigned int uiHeight) {
    // A side that is not a power of two gives one level. Otherwise the count is log2 of the larger
    // side plus one, ending at a 1 x 1 level.
    if (!IsPowerOfTwo(uiWidth) || !IsPowerOfTwo(uiHeight)) return 1;
    unsigned int uiMax = uiWidth > uiHeight ? uiWidth : uiHeight;
    unsigned int uiLevels = 1;
    while (uiMax > 1) {
        uiMax >>= 1;
        ++uiLevels;
    }
    return uiLevels;
}

bool SgPixelData::IsAcceptableSize(unsigned int uiWidth, unsigned int uiHeight, const SgPixelFormat& kFormat,
                                   unsigned int uiLevels) {
    if (uiWidth == 0 || uiHeight == 0 || uiWidth > MAX_SIDE || uiHeight > MAX_SIDE) return false;
    if (!kFormat.IsCompressed() && kFormat.GetBitsPerPixel() / 8 == 0) return false;
    if (uiLevels == 0) uiLevels = FullChainLevels(uiWidth, uiHeight);
    // No level beyond the 1 x 1 one: a deeper chain is only repeated 1 x 1 levels.
    const unsigned int uiLargest = uiWidth > uiHeight ? uiWidth : uiHeight;
    unsigned int uiMaxLevels = 1;
    // Counts halvings of the largest side: 300 goes 150, 75, 37, 18, 9, 4, 2, 1, so it allows 9
    // levels.
    for (unsigned int uiSide = uiLargest; uiSide > 1; uiSide >>= 1) ++uiMaxLevels;
    if (uiLevels > uiMaxLevels) return false;
    uint64_t uiTotal = 0;
    for (unsigned int i = 0; i < uiLevels; ++i)
        uiTotal += LevelBytes(LevelSide(uiWidth, i), LevelSide(uiHeight, i), kFormat);
    // At most uiMaxLevels terms are summed, each below 2^31, so the 64-bit total cannot overflow.
    return uiTotal <= MAX_BUFFER_BYTES;
}

SgObject* SgPixelData::CreateObject() { return new SgPixelData; }

void SgPixelData::LoadBinary(SgStream& kStream) {
    SgObject::LoadBinary(kStream);
    unsigned int auiWords[8];
    // All eight words are read before decoding, in the order SaveBinary writes them.
    for (unsigned int& ruiWord : auiWords) ruiWord = kStream.ReadU32();
    m_kFormat = SgPixelFormat::FromWords(auiWords);
    // The palette's link id is read here, in record order; LinkObject takes the palette from the
    // stream later.
    kStream.ReadLinkID();
    // Old storage is freed first, so a failed read cannot mix old arrays with new values.
    FreeStorage();
    // False means values that do not fit together. FreeStorage empties any partly built tables,
    // and the stream is marked damaged.
    if (!ReadLevels(kStream)) {
        FreeStorage();
        kStream.MarkDamaged();
    }
}

bool SgPixelData::ReadLevels(SgStream& kStream) {
    const unsigned int uiLevels = kStream.ReadU32();
    m_uiBytesPerPixel = kStream.ReadU32();
    // A record cut short returns true here, before anything is allocated; the stream already holds
    // the fault.
    if (kStream.HasReadFault()) return true;
    // The byte count must be the format's, so that every reader of the pixels steps alike. Pixel
    // data without levels (as the loader makes it) has nothing to step over.
    if (uiLevels && m_kFormat.IsCompressed() && m_uiBytesPerPixel != 0) return false;
    // Uncompressed pixels must be 8, 16, 24 or 32 bits and match the stored byte count; for
    // example, 24 bits needs 3.
    if (uiLevels && !m_kFormat.IsCompressed()) {
        const unsigned int uiBits = m_kFormat.GetBitsPerPixel();
        if (uiBits % 8 || uiBits < 8 || uiBits > 32 || m_uiBytesPerPixel != uiBits / 8) return false;
    }
    // Each level entry is 12 bytes (three u32), checked before the arrays are allocated.
    if (!kStream.CheckRemaining(uiLevels, 12)) return true;
    if (!AllocateArrays(uiLevels)) return false;
    for (unsigned int i = 0; i < uiLevels; ++i) {
        m_puiWidth[i] = kStream.ReadU32();
        m_puiHeight[i] = kStream.ReadU32();
        m_puiOffset[i] = kStream.ReadU32();
    }
    const unsigned int uiTotal = kStream.ReadU32();
    m_puiOffset[uiLevels] = uiTotal;
    if (kStream.HasReadFault()) return true;
    // Each level lies inside the buffer, after the one before it.
    for (unsigned int i = 0; i < uiLevels; ++i) {
        if (m_puiWidth[i] == 0 || m_puiHeight[i] == 0 || m_puiWidth[i] > MAX_SIDE || m_puiHeight[i] > MAX_SIDE)
            return false;
        // Offsets must not decrease. For the last level, the next slot is the total just read.
        if (m_puiOffset[i] > m_puiOffset[i + 1]) return false;
        // After the check above the 64-bit difference is never negative. Example: a 4 x 4 level at
        // 32 bits needs 64 bytes between its offset and the next.
        if (LevelBytes(m_puiWidth[i], m_puiHeight[i], m_kFormat) > uint64_t(m_puiOffset[i + 1]) - m_puiOffset[i])
            return false;
    }
    // The total is checked against the stream before the buffer is allocated.
    if (!kStream.CheckRemaining(uiTotal, 1)) return true;
    if (uiTotal) {
        m_pucPixels = static_cast<unsigned char*>(VeskMem::Alloc(uiTotal));
        if (!m_pucPixels) return false;
        m_uiBufferSize = uiTotal;
        kStream.Read(m_pucPixels, uiTotal);
    }
    return true;
}

void SgPixelData::LinkObject(SgStream& kStream) {
    SgObject::LinkObject(kStream);
    // Resolves the link id that LoadBinary read.
    m_spPalette = kStream.GetObjectFromLinkID<SgPalette>();
}

bool SgPixelData::RegisterStreamables(SgStream& kStream) {
    if (!SgObject::RegisterStreamables(kStream)) return false;
    // The palette's own result is ignored, so this object reports success whether or not the
    // palette registered.
    if (m_spPalette) m_spPalette->RegisterStreamables(kStream);
    return true;
}

void SgPixelData::SaveBinary(SgStream& kStream) {
    SgObject::SaveBinary(kStream);
    kStream.WriteU32(m_kFormat.GetFormat());
    kStream.WriteU32(m_kFormat.GetRedMask());
    kStream.WriteU32(m_kFormat.GetGreenMask());
    kStream.WriteU32(m_kFormat.GetBlueMask());
    kStream.WriteU32(m_kFormat.GetAlphaMask());
    kStream.WriteU32(m_kFormat.GetBitsPerPixel());
    kStream.WriteU32(m_kFormat.GetDescription());
    kStream.WriteU32(m_kFormat.GetShiftWord());
    // The link id sits between the format words and the level table, where LoadBinary expects it.
    kStream.SaveLinkID(m_spPalette);
    kStream.WriteU32(m_uiLevels);
    kStream.WriteU32(m_uiBytesPerPixel);
    for (unsigned int i = 0; i < m_uiLevels; ++i) {
        kStream.WriteU32(m_puiWidth[i]);
        kStream.WriteU32(m_puiHeight[i]);
        kStream.WriteU32(m_puiOffset[i]);
    }
    const unsigned int uiTotal = GetTotalSize();
    kStream.WriteU32(uiTotal);
    if (m_pucPixels) {
        kStream.Write(m_pucPixels, uiTotal);
    } else {
        // Without a buffer, zeros keep the record as long as the total it announces, so a reader
        // still finds the bytes.
        for (unsigned int i = 0; i < uiTotal; ++i) kStream.WriteU8(0);
    }
}

bool SgPixelData::IsEqual(const SgObject* pkObject) const {
    if (!SgObject::IsEqual(pkObject)) return false;
    const SgPixelData* pkOther = static_cast<const SgPixelData*>(pkObject);
    if (m_kFormat != pkOther->m_kFormat) return false;
    // Only this object's palette is tested: pixel data without one matches either kind.
    if (m_spPalette && !m_spPalette->IsEqual(pkOther->m_spPalette)) return false;
    if (m_uiLevels != pkOther->m_uiLevels || m_uiBytesPerPixel != pkOther->m_uiBytesPerPixel) return false;
    for (unsigned int i = 0; i < m_uiLevels; ++i) {
        if (m_puiWidth[i] != pkOther->m_puiWidth[i] || m_puiHeight[i] != pkOther->m_puiHeight[i] ||
            m_puiOffset[i] != pkOther->m_puiOffset[i])
            return false;
    }
    const unsigned int uiTotal = GetTotalSize();
    if (uiTotal != pkOther->GetTotalSize()) return false;
    // A missing buffer on either side fails the match unless the total is 0.
    return uiTotal == 0 || (m_pucPixels && pkOther->m_pucPixels && memcmp(m_pucPixels, pkOther->m_pucPixels, uiTotal) == 0);
}

void SgPixelData::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgObject::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
}
