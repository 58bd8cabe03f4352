/*
 * Loads image files through a list of format readers and converts pixel data between formats,
 * building mipmap chains and bump maps along the way. Readers are picked by file extension, with
 * the last one registered tried first, and each try opens the file again. ConvertPixelData runs
 * the whole path: decode a compressed source, build mipmaps, fill a reusable destination when it
 * fits, build a bump map, then call ConvertPixelDataFormat. That method picks one Routine per
 * format pair through ChooseRoutine and runs it level by level. Intermediates owns each temporary
 * and frees all but the returned one.
 */
#include "Libraries/SgSDK/render/SgDevImageConverter.h"

#include <cstring>

#include "Libraries/SgSDK/core/SgBinaryStream.h"
#include "Libraries/SgSDK/core/SgPathParts.h"
#include "Libraries/SgSDK/render/SgBMPReader.h"
#include "Libraries/SgSDK/render/SgChannelLayout.h"
#include "Libraries/SgSDK/render/SgDDSReader.h"
#include "Libraries/SgSDK/render/SgSGIReader.h"
#include "Libraries/SgSDK/render/SgTGAReader.h"
#include "Libraries/SgSDK/render/SgVRFImageReader.h"

namespace {

// True for every format code up to and including FMT_RGBA; the code is compared as a number.
bool IsColorCode(const SgPixelFormat& kFormat) { return kFormat.GetFormat() <= SgPixelFormat::FMT_RGBA; }

bool IsBumpCode(const SgPixelFormat& kFormat) { return kFormat.IsBump(); }

// The destination word sizes the per-pixel routines can write: 2, 3 or 4 bytes.
bool IsWordSize(unsigned int uiBits) { return uiBits == 16 || uiBits == 24 || uiBits == 32; }

// A 24-bit layout whose bytes are R, G, B or B, G, R.
bool IsByteOrdered24(const SgPixelFormat& kFormat) {
    // Green must be the middle byte (0xff00), and red either the low byte (0xff, order R, G, B) or
    // the third byte (0xff0000, order B, G, R). A 5-6-5 or other packed 24-bit layout fails.
    return kFormat.GetGreenMask() == 0xff00 && (kFormat.GetRedMask() == 0xff || kFormat.GetRedMask() == 0xff0000);
}

bool IsPalettized8(const SgPixelFormat& kFormat) {
    return kFormat == SgPixelFormat::PAL8 || kFormat == SgPixelFormat::PALA8;
}

// The pixel data's bytes per pixel agree with its format, so routines chosen by the format stay
// inside each level.
bool HasFormatStride(const SgPixelData& kData) {
    const SgPixelFormat& kFormat = kData.GetPixelFormat();
    const unsigned int uiBytes = kData.GetBytesPerPixel();
    // All three must agree. For example, RGB24 passes only with 3 bytes per pixel, 3 description
    // bytes and 24 bits. A stride of 0 also fails, so a loop can never stand still on a pixel.
    return uiBytes && uiBytes == kFormat.GetDescriptionBytes() && kFormat.GetBitsPerPixel() == uiBytes * 8;
}

// How one level is converted.
enum class Routine {
    NONE,
    PALETTE,     // indices through a table of destination pixels
    INDICES,     // indices copied (the palette is handled once for all levels)
    REPACK,      // channels unpacked and packed again; alpha 255 when the source has none
    BYTES_24,    // three bytes copied, R and B swapped when the orders differ; alpha 255 after them
};

struct Plan {
    Routine eRoutine = Routine::NONE;
    bool bSwap = false;
};

// Returns NONE for any pair it has no routine for. Equal formats never reach it, because
// ConvertPixelDataFormat copies those first. Compressed sources are decoded and bump sources are
// built by ConvertPixelData before it gets here.
Plan ChooseRoutine(const SgPixelFormat& kSrc, const SgPixelFormat& kDest) {
    Plan kPlan;
    const unsigned int uiDestBits = kDest.GetBitsPerPixel();
    const bool bDestColor = IsColorCode(kDest);
    if (IsPalettized8(kSrc)) {
        if (bDestColor && IsWordSize(uiDestBits)) {
            // Palettized to a 2-, 3- or 4-byte colour format goes through a lookup table.
            // Palettized to palettized only copies indices; since equal formats leave earlier,
            // that means PAL8 to PALA8 or the reverse.
            kPlan.eRoutine = Routine::PALETTE;
        } else if (IsPalettized8(kDest)) {
            kPlan.eRoutine = Routine::INDICES;
        }
    } else if (kSrc == SgPixelFormat::RGB24 || kSrc == SgPixelFormat::RGBA32) {
        if (bDestColor && (uiDestBits == 16 || uiDestBits == 32)) {
            kPlan.eRoutine = Routine::REPACK;
        } else if (bDestColor && uiDestBits == 24) {
            kPlan.eRoutine = Routine::BYTES_24;
            // The source bytes are taken as R, G, B, so a destination with red in the third byte
            // needs R and B swapped.
            kPlan.bSwap = kDest.GetRedMask() == 0xff0000;
        }
    } else if (kSrc == SgPixelFormat::BUMP16 || kSrc == SgPixelFormat::BUMPLUMA32) {
        if (IsBumpCode(kDest) && (uiDestBits == 16 || uiDestBits == 32)) kPlan.eRoutine = Routine::REPACK;
    } else if (kSrc == SgPixelFormat::RGBA16 || kSrc == SgPixelFormat::BGRA16) {
        // Only the swap between these two 16-bit layouts is handled. Any other destination gives
        // NONE.
        if ((kSrc == SgPixelFormat::RGBA16 && kDest == SgPixelFormat::BGRA16) ||
            (kSrc == SgPixelFormat::BGRA16 && kDest == SgPixelFormat::RGBA16))
            kPlan.eRoutine = Routine::REPACK;
    } else if (IsColorCode(kSrc) && (kDest == SgPixelFormat::RGBA32 || kDest == SgPixelFormat::RGB24)) {
        const unsigned int uiSrcBits = kSrc.GetBitsPerPixel();
        if (uiSrcBits == 16 || uiSrcBits == 32) {
            kPlan.eRoutine = Routine::REPACK;
        } else if (uiSrcBits == 24 && IsByteOrdered24(kSrc)) {
            // Other 24-bit layouts have no routine: refused rather than left unwritten.
            kPlan.eRoutine = Routine::BYTES_24;
            // Here the source's byte order decides the swap, and the destination is RGB24 or
            // RGBA32 with red in the low byte.
            kPlan.bSwap = kSrc.GetRedMask() == 0xff0000;
        }
    }
    return kPlan;
}

// The table is built once per level from the 4-byte palette entries. PAL8 entries get alpha 255,
// whatever their fourth byte holds. A 3-byte destination stores the bytes directly, in R, G, B or
// swapped order, instead of packing through the channel layout.
void RunPalette(const SgPixelData& kSource, SgPixelData& kDest, unsigned int uiLevel) {
    const SgPalette& kPalette = *kSource.GetPalette();
    const SgPixelFormat& kDestFormat = kDest.GetPixelFormat();
    const bool bEntryAlpha = kSource.GetPixelFormat() == SgPixelFormat::PALA8;
    const unsigned int uiDestBytes = kDest.GetBytesPerPixel();
    const SgChannelLayout kLayout(kDestFormat);
    const bool bSwap = kDestFormat.GetRedMask() == 0xff0000;
    uint32_t auiTable[256];
    for (unsigned int i = 0; i < 256; ++i) {
        const unsigned char* puc = kPalette.GetEntries() + i * 4;
        if (uiDestBytes == 3) {
            auiTable[i] = bSwap ? (puc[2] | puc[1] << 8 | puc[0] << 16) : (puc[0] | puc[1] << 8 | puc[2] << 16);
        } else {
            auiTable[i] = kLayout.Pack(puc[0], puc[1], puc[2], bEntryAlpha ? puc[3] : 255);
        }
    }
    const uint64_t uiPixels = uint64_t(kDest.GetWidth(uiLevel)) * kDest.GetHeight(uiLevel);
    const unsigned char* pucIn = kSource.GetLevelPixels(uiLevel);
    unsigned char* pucOut = kDest.GetLevelPixels(uiLevel);
    // One index byte per source pixel selects the table entry, and the destination advances by its
    // own stride.
    for (uint64_t i = 0; i < uiPixels; ++i, pucOut += uiDestBytes)
        SgChannelLayout::WriteWord(pucOut, uiDestBytes, auiTable[pucIn[i]]);
}

void RunRepack(const SgPixelData& kSource, SgPixelData& kDest, unsigned int uiLevel) {
    const SgChannelLayout kIn(kSource.GetPixelFormat());
    const SgChannelLayout kOut(kDest.GetPixelFormat());
    const bool bSourceAlpha = kIn.HasChannel(SgChannelLayout::ALPHA);
    const unsigned int uiInBytes = kSource.GetBytesPerPixel();
    const unsigned int uiOutBytes = kDest.GetBytesPerPixel();
    const uint64_t uiPixels = uint64_t(kDest.GetWidth(uiLevel)) * kDest.GetHeight(uiLevel);
    const unsigned char* pucIn = kSource.GetLevelPixels(uiLevel);
    unsigned char* pucOut = kDest.GetLevelPixels(uiLevel);
    // Every pixel is unpacked to red, green, blue and alpha and packed into the destination
    // layout. For example, an RGBA16 pixel becomes a BGRA16 pixel with red and blue trading
    // places.
    for (uint64_t i = 0; i < uiPixels; ++i, pucIn += uiInBytes, pucOut += uiOutBytes) {
        const uint32_t uiPixel = SgChannelLayout::ReadWord(pucIn, uiInBytes);
        const uint8_t ucAlpha = bSourceAlpha ? kIn.Unpack(uiPixel, SgChannelLayout::ALPHA) : 255;
        SgChannelLayout::WriteWord(pucOut, uiOutBytes,
                                   kOut.Pack(kIn.Unpack(uiPixel, SgChannelLayout::RED),
                                             kIn.Unpack(uiPixel, SgChannelLayout::GREEN),
                                             kIn.Unpack(uiPixel, SgChannelLayout::BLUE), ucAlpha));
    }
}

void RunBytes24(const SgPixelData& kSource, SgPixelData& kDest, unsigned int uiLevel, bool bSwap) {
    const unsigned int uiInBytes = kSource.GetBytesPerPixel();
    const unsigned int uiOutBytes = kDest.GetBytesPerPixel();
    const uint64_t uiPixels = uint64_t(kDest.GetWidth(uiLevel)) * kDest.GetHeight(uiLevel);
    const unsigned char* pucIn = kSource.GetLevelPixels(uiLevel);
    unsigned char* pucOut = kDest.GetLevelPixels(uiLevel);
    // A 4-byte source stride (RGBA32) drops the source's alpha. A 4-byte destination gets alpha
    // 255 after the three colour bytes.
    for (uint64_t i = 0; i < uiPixels; ++i, pucIn += uiInBytes, pucOut += uiOutBytes) {
        pucOut[0] = pucIn[bSwap ? 2 : 0];
        pucOut[1] = pucIn[1];
        pucOut[2] = pucIn[bSwap ? 0 : 2];
        if (uiOutBytes == 4) pucOut[3] = 255;
    }
}

// Per-level sizes and room of two pixel data about to be converted level by level.
bool LevelsMatch(const SgPixelData& kDest, const SgPixelData& kSource, unsigned int uiFirst, unsigned int uiEnd) {
    for (unsigned int i = uiFirst; i < uiEnd; ++i) {
        const unsigned int uiWidth = kDest.GetWidth(i);
        const unsigned int uiHeight = kDest.GetHeight(i);
        if (uiWidth != kSource.GetWidth(i) || uiHeight != kSource.GetHeight(i)) return false;
        // The product is taken in 64 bits: a 65536 x 65536 level at 4 bytes would wrap in 32 bits
        // and pass the room check falsely.
        const uint64_t uiPixels = uint64_t(uiWidth) * uiHeight;
        if (kDest.GetLevelSize(i) < uiPixels * kDest.GetBytesPerPixel() ||
            kSource.GetLevelSize(i) < uiPixels * kSource.GetBytesPerPixel())
            return false;
    }
    return true;
}

// Releases the intermediate pixel data a conversion made, except the one it returns.
class Intermediates {
public:
    // Deletes only what Add received, never the kept one. So a reused destination that was not
    // added is never deleted here.
    ~Intermediates() {
        for (SgPixelData* pkData : m_apkData) {
            if (pkData && pkData != m_pkKept) delete pkData;
        }
    }
    // Returns its argument, so a null from a failed build passes straight through.
    // ConvertPixelData adds at most three: the decoded, mipmapped and bump data.
    SgPixelData* Add(SgPixelData* pkData) {
        for (SgPixelData*& rpkSlot : m_apkData) {
            if (!rpkSlot) {
                rpkSlot = pkData;
                break;
            }
        }
        return pkData;
    }
    SgPixelData* Keep(SgPixelData* pkData) {
        m_pkKept = pkData;
        return pkData;
    }

private:
    SgPixelData* m_apkData[3] = {nullptr, nullptr, nullptr};
    SgPixelData* m_pkKept = nullptr;
};

}  // namespace

SgDevImageConverter::SgDevImageConverter() {
    // AddHead puts each reader in front, so the list is tried as VRF, TGA, SGI, DDS, then BMP.
    AddReader(new SgBMPReader);
    AddReader(new SgDDSReader);
    AddReader(new SgSGIReader);
    AddReader(new SgTGAReader);
    AddReader(new SgVRFImageReader);
}

SgDevImageConverter::~SgDevImageConverter() {
    auto kPos = m_kReaders.GetHeadPos();
    while (kPos) delete m_kReaders.GetNext(kPos);
    m_kReaders.RemoveAll();
}

void SgDevImageConverter::AddReader(SgImageReader* pkReader) {
    // A reader the list refuses is deleted at once, so the converter owns every reader it is
    // given.
    if (pkReader && !m_kReaders.AddHead(pkReader)) delete pkReader;
}

bool SgDevImageConverter::ReadImageFileInfo(const char* pcFileName, unsigned int& uiWidth, unsigned int& uiHeight,
                                            SgPixelFormat& kFormat, bool& bMipmaps) {
    // A null file name becomes an empty path, which yields an extension no reader is expected to
    // match.
    const SgPathParts kParts(pcFileName ? pcFileName : "");
    const char* pcExtension = kParts.GetExtension();
    auto kPos = m_kReaders.GetHeadPos();
    while (kPos) {
        SgImageReader* pkReader = m_kReaders.GetNext(kPos);
        if (!pkReader->CanRead(pcExtension)) continue;
        // The file is opened again for each matching reader, so every header read starts at the
        // file's beginning. A failed open ends the search at once without trying other readers.
        SgBinaryStream* pkFile = OpenForReading(pcFileName);
        if (!pkFile) return false;
        const bool bRead = pkReader->ReadHeader(*pkFile, uiWidth, uiHeight, kFormat, bMipmaps);
        Close(pkFile);
        if (bRead) return true;
    }
    return false;
}

SgPixelData* SgDevImageConverter::ReadImageFile(const char* pcFileName, SgPixelData* pkReuse) {
    const SgPathParts kParts(pcFileName ? pcFileName : "");
    const char* pcExtension = kParts.GetExtension();
    bool bTaken = false;
    auto kPos = m_kReaders.GetHeadPos();
    while (kPos) {
        SgImageReader* pkReader = m_kReaders.GetNext(kPos);
        if (!pkReader->CanRead(pcExtension)) continue;
        bTaken = true;
        SgBinaryStream* pkFile = OpenForReading(pcFileName);
        if (!pkFile) {
            // A missing file is reported at the first matching reader, not after all of them.
            Report("Texture file not found: '%s'", pcFileName);
            return nullptr;
        }
        SgPixelData* pkData = pkReader->ReadFile(*pkFile, pkReuse);
        Close(pkFile);
        if (pkData) return pkData;
    }
    // bTaken separates a file some reader claimed but could not read from one with no matching
    // extension.
    Report(bTaken ? "Texture file invalid (?) : '%s'" : "Texture file unknown format/extension (?) : '%s'",
           pcFileName);
    return nullptr;
}

bool SgDevImageConverter::IsImageFile(const char* pcFileName) {
    const SgPathParts kParts(pcFileName ? pcFileName : "");
    const char* pcExtension = kParts.GetExtension();
    auto kPos = m_kReaders.GetHeadPos();
    while (kPos) {
        SgImageReader* pkReader = m_kReaders.GetNext(kPos);
        if (!pkReader->CanRead(pcExtension)) continue;
        SgBinaryStream* pkFile = OpenForReading(pcFileName);
        // Only the first reader matching the extension decides, and only the open is checked; no
        // header is read.
        if (!pkFile) return false;
        Close(pkFile);
        return true;
    }
    return false;
}

bool SgDevImageConverter::CanConvertPixelData(const SgPixelFormat& kSrc, const SgPixelFormat& kDest) {
    if (kSrc == kDest) return true;
    if (kDest.IsCompressed()) return false;
    const unsigned int uiDestBits = kDest.GetBitsPerPixel();
    // A 24-bit destination must be R, G, B or B, G, R bytes, the only 24-bit layouts RunBytes24
    // and RunPalette can write.
    if (uiDestBits == 24 && !IsByteOrdered24(kDest)) return false;
    if (IsPalettized8(kSrc)) {
        if (IsColorCode(kDest)) return IsWordSize(uiDestBits);
        return IsPalettized8(kDest);
    }
    if (kSrc == SgPixelFormat::RGB24 || kSrc == SgPixelFormat::RGBA32 || kSrc.IsCompressed())
        return (IsColorCode(kDest) || IsBumpCode(kDest)) && IsWordSize(uiDestBits);
    if (kSrc == SgPixelFormat::BUMP16 || kSrc == SgPixelFormat::BUMPLUMA32)
        return IsBumpCode(kDest) && IsWordSize(uiDestBits);
    if (kSrc == SgPixelFormat::RGBA16 || kSrc == SgPixelFormat::BGRA16) {
        const unsigned int uiRed = kDest.GetRedMask();
        const unsigned int uiBlue = kDest.GetBlueMask();
        // The destination must be 1-5-5-5 with alpha at 0x8000 and green at 0x3e0, with red and
        // blue in either end. For example, red 0x7c00 with blue 0x1f passes, and red 0x1f with
        // blue 0x1f fails.
        return uiDestBits == 16 && kDest.GetAlphaMask() == 0x8000 && kDest.GetGreenMask() == 0x3e0 &&
               ((uiRed == 0x1f && uiBlue == 0x7c00) || (uiRed == 0x7c00 && uiBlue == 0x1f));
    }
    return false;
}

bool SgDevImageConverter::ConvertPixelDataFormat(SgPixelData& kDest, const SgPixelData& kSource, int iLevel) {
    unsigned int uiFirst, uiEnd;
    // LevelRange gives the half-open span [uiFirst, uiEnd) of levels to convert.
    if (!LevelRange(kDest, kSource, iLevel, uiFirst, uiEnd)) return false;
    const SgPixelFormat& kSrcFormat = kSource.GetPixelFormat();
    const SgPixelFormat& kDestFormat = kDest.GetPixelFormat();
    if (kSrcFormat == kDestFormat) return CopyPixelData(kDest, kSource, iLevel);
    if (kDestFormat.IsCompressed()) return false;
    if (kDestFormat.GetBitsPerPixel() == 24 && !IsByteOrdered24(kDestFormat)) return false;

    const Plan kPlan = ChooseRoutine(kSrcFormat, kDestFormat);
    if (kPlan.eRoutine == Routine::NONE) return false;
    // Every refusal comes before the first write, so a false return leaves kDest's pixels
    // untouched.
    if (!HasFormatStride(kSource) || !HasFormatStride(kDest) || !LevelsMatch(kDest, kSource, uiFirst, uiEnd))
        return false;
    if ((kPlan.eRoutine == Routine::PALETTE || kPlan.eRoutine == Routine::INDICES) && !kSource.GetPalette())
        return false;

    if (kPlan.eRoutine == Routine::INDICES) {
        if (kSrcFormat == SgPixelFormat::PAL8) {
            // The destination's palette becomes a copy of the source's with every entry opaque.
            if (!CopyPalette(kDest, kSource)) return false;
            SgPalette* pkPalette = kDest.GetPalette();
            for (unsigned int i = 0; i < SgPalette::NUM_ENTRIES; ++i) pkPalette->GetEntries()[i * 4 + 3] = 255;
        } else {
            // For PALA8 to PAL8 a new palette is made from the source entries and prepared before
            // kDest takes it.
            SgPalette* pkPalette = new SgPalette(false, kSource.GetPalette()->GetEntries());
            if (!pkPalette) return false;
            pkPalette->PrepareOnAllRenderers();
            kDest.SetPalette(pkPalette);
        }
    }
    for (unsigned int i = uiFirst; i < uiEnd; ++i) {
        switch (kPlan.eRoutine) {
        case Routine::PALETTE: RunPalette(kSource, kDest, i); break;
        case Routine::INDICES:
            // Index data is one byte per pixel, so each level copies width times height bytes.
            memcpy(kDest.GetLevelPixels(i), kSource.GetLevelPixels(i), uint64_t(kDest.GetWidth(i)) * kDest.GetHeight(i));
            break;
        case Routine::REPACK: RunRepack(kSource, kDest, i); break;
        case Routine::BYTES_24: RunBytes24(kSource, kDest, i, kPlan.bSwap); break;
        case Routine::NONE: break;
        }
    }
    // Marked once after all levels, so only a completed conversion is flagged.
    kDest.MarkAsChanged();
    return true;
}

SgPixelData* SgDevImageConverter::ConvertPixelData(SgPixelData& kSource, const SgPixelFormat& kDestFormat,
                                                   SgPixelData* pkReuse, bool bMipmaps) {
    Intermediates kIntermediates;
    SgPixelData* pkSource = &kSource;

    // Compressed data is decoded only when the destination code differs; an equal compressed
    // format is copied as it is.
    if (pkSource->GetPixelFormat().IsCompressed() && pkSource->GetPixelFormat().GetFormat() != kDestFormat.GetFormat()) {
        pkSource = kIntermediates.Add(m_kBlockDecoder.Decode(*pkSource));
        if (!pkSource) return nullptr;
    }

    const unsigned int uiDestCode = kDestFormat.GetFormat();
    const bool bDestBuildable = uiDestCode <= SgPixelFormat::FMT_RGBA || kDestFormat.IsBump();
    // A chain is built only when mipmaps are asked for, the source has at most one level, and the
    // destination is colour or bump. If BuildMipmaps fails, the single-level source is used as it
    // is.
    if (bMipmaps && pkSource->GetNumMipmapLevels() <= 1 && bDestBuildable) {
        SgPixelData* pkChain = BuildMipmaps(*pkSource, pkReuse);
        if (pkChain) {
            // BuildMipmaps may fill pkReuse itself. That one is not added, so it is never freed
            // here.
            if (pkChain != pkReuse) kIntermediates.Add(pkChain);
            pkSource = pkChain;
        }
    }

    // The reusable data is taken only in the exact destination format and, when mipmaps are asked
    // for, with more than one level. If the convert into it fails, a new result is made instead.
    if (pkReuse && pkReuse->GetPixelFormat() == kDestFormat && (!bMipmaps || pkReuse->GetNumMipmapLevels() > 1)) {
        // The chain was built straight into pkReuse in the target format, so nothing is left to
        // convert.
        if (pkReuse == pkSource) return kIntermediates.Keep(pkReuse);
        if (ConvertPixelDataFormat(*pkReuse, *pkSource, -1)) return kIntermediates.Keep(pkReuse);
    }

    if (kDestFormat.IsBump()) {
        // BuildBumpMap takes only RGB24 or RGBA32. For any other source it gives null, and
        // pkSource is left as it was.
        if (SgPixelData* pkBump = kIntermediates.Add(BuildBumpMap(*pkSource, kDestFormat))) pkSource = pkBump;
    }
    SgPixelData* pkResult = new SgPixelData(pkSource->GetWidth(), pkSource->GetHeight(), kDestFormat,
                                            pkSource->GetNumMipmapLevels());
    if (!pkResult) return nullptr;
    // A nonzero total size with no pixels means the storage could not be had, so the result is
    // dropped.
    if ((pkResult->GetTotalSize() && !pkResult->GetPixels()) || !ConvertPixelDataFormat(*pkResult, *pkSource, -1)) {
        delete pkResult;
        return nullptr;
    }
    return kIntermediates.Keep(pkResult);
}

SgPixelData* SgDevImageConverter::BuildMipmaps(const SgPixelData& kSource, SgPixelData* pkReuse) {
    const SgPixelFormat& kSrcFormat = kSource.GetPixelFormat();
    SgPixelFormat kWorking;
    // Palettized sources are expanded to RGB24, or to RGBA32 when their entries carry alpha. Other
    // formats get no chain.
    if (kSrcFormat == SgPixelFormat::PAL8 || kSrcFormat == SgPixelFormat::RGB24) {
        kWorking = SgPixelFormat::RGB24;
    } else if (kSrcFormat == SgPixelFormat::PALA8 || kSrcFormat == SgPixelFormat::RGBA32) {
        kWorking = SgPixelFormat::RGBA32;
    } else {
        return nullptr;
    }

    SgPixelData* pkChain = pkReuse;
    // pkReuse is used only if it is already in the working format with at least two levels.
    // Otherwise new data is made, and the Fail path deletes only that.
    if (!pkChain || pkChain->GetPixelFormat() != kWorking || pkChain->GetNumMipmapLevels() < 2) {
        pkChain = new SgPixelData(kSource.GetWidth(), kSource.GetHeight(), kWorking, 0);
        if (!pkChain) return nullptr;
    }
    auto Fail = [&]() -> SgPixelData* {
        if (pkChain != pkReuse) delete pkChain;
        return nullptr;
    };
    // Level 0 is converted from the source unless the chain is the source itself.
    if (pkChain != &kSource && !ConvertPixelDataFormat(*pkChain, kSource, 0)) return Fail();
    if (!HasFormatStride(*pkChain)) return Fail();

    // Each level is the truncated mean of 2 x 2 texels of the one above; at an edge of one texel
    // the pair repeats, which gives the mean of two.
    const unsigned int uiBytes = pkChain->GetBytesPerPixel();
    for (unsigned int uiLevel = 1; uiLevel < pkChain->GetNumMipmapLevels(); ++uiLevel) {
        const unsigned int uiInWidth = pkChain->GetWidth(uiLevel - 1);
        const unsigned int uiInHeight = pkChain->GetHeight(uiLevel - 1);
        const unsigned int uiWidth = pkChain->GetWidth(uiLevel);
        const unsigned int uiHeight = pkChain->GetHeight(uiLevel);
        // Both levels' room is checked before any texel of the level is written.
        if (pkChain->GetLevelSize(uiLevel) < uint64_t(uiWidth) * uiHeight * uiBytes ||
            pkChain->GetLevelSize(uiLevel - 1) < uint64_t(uiInWidth) * uiInHeight * uiBytes)
            return Fail();
        const unsigned char* pucIn = pkChain->GetLevelPixels(uiLevel - 1);
        unsigned char* pucOut = pkChain->GetLevelPixels(uiLevel);
        for (unsigned int y = 0; y < uiHeight; ++y) {
            const unsigned int y0 = 2 * y < uiInHeight ? 2 * y : uiInHeight - 1;
            const unsigned int y1 = 2 * y + 1 < uiInHeight ? 2 * y + 1 : uiInHeight - 1;
            for (unsigned int x = 0; x < uiWidth; ++x) {
                const unsigned int x0 = 2 * x < uiInWidth ? 2 * x : uiInWidth - 1;
                const unsigned int x1 = 2 * x + 1 < uiInWidth ? 2 * x + 1 : uiInWidth - 1;
                const unsigned char* pucA = pucIn + (uint64_t(y0) * uiInWidth + x0) * uiBytes;
                const unsigned char* pucB = pucIn + (uint64_t(y0) * uiInWidth + x1) * uiBytes;
                const unsigned char* pucC = pucIn + (uint64_t(y1) * uiInWidth + x0) * uiBytes;
                const unsigned char* pucD = pucIn + (uint64_t(y1) * uiInWidth + x1) * uiBytes;
                unsigned char* puc = pucOut + (uint64_t(y) * uiWidth + x) * uiBytes;
                // Each byte is averaged separately. For example, 10, 13, 20 and 21 sum to 64, and
                // 64 >> 2 gives 16.
                for (unsigned int c = 0; c < uiBytes; ++c)
                    puc[c] = static_cast<unsigned char>((pucA[c] + pucB[c] + pucC[c] + pucD[c]) >> 2);
            }
        }
    }
    // Only reused data is marked changed. New data is returned fresh.
    if (pkChain == pkReuse) pkChain->MarkAsChanged();
    return pkChain;
}

SgPixelData* SgDevImageConverter::BuildBumpMap(const SgPixelData& kSource, const SgPixelFormat& kDestFormat) {
    const SgPixelFormat& kSrcFormat = kSource.GetPixelFormat();
    const bool bRgba = kSrcFormat == SgPixelFormat::RGBA32;
    if (!bRgba && kSrcFormat != SgPixelFormat::RGB24) return nullptr;
    if (!HasFormatStride(kSource)) return nullptr;
    // RGBA32 always gives BUMPLUMA32, so its alpha is kept. RGB24 gives BUMPLUMA32 only when
    // asked, and BUMP16 otherwise.
    const bool bLuma = bRgba || kDestFormat == SgPixelFormat::BUMPLUMA32;
    SgPixelData* pkBump = new SgPixelData(kSource.GetWidth(), kSource.GetHeight(),
                                          bLuma ? SgPixelFormat::BUMPLUMA32 : SgPixelFormat::BUMP16,
                                          kSource.GetNumMipmapLevels());
    if (!pkBump) return nullptr;
    if (!LevelsMatch(*pkBump, kSource, 0, kSource.GetNumMipmapLevels())) {
        delete pkBump;
        return nullptr;
    }

    const unsigned int uiInBytes = kSource.GetBytesPerPixel();
    const unsigned int uiOutBytes = pkBump->GetBytesPerPixel();
    for (unsigned int uiLevel = 0; uiLevel < kSource.GetNumMipmapLevels(); ++uiLevel) {
        const unsigned int uiWidth = kSource.GetWidth(uiLevel);
        const unsigned int uiHeight = kSource.GetHeight(uiLevel);
        const unsigned char* pucIn = kSource.GetLevelPixels(uiLevel);
        unsigned char* pucOut = pkBump->GetLevelPixels(uiLevel);
        // The height is the first byte of each source pixel; the other colour bytes are ignored.
        auto Height = [&](unsigned int x, unsigned int y) { return pucIn[(uint64_t(y) * uiWidth + x) * uiInBytes]; };
        for (unsigned int y = 0; y < uiHeight; ++y) {
            for (unsigned int x = 0; x < uiWidth; ++x) {
                const unsigned char ucHeight = Height(x, y);
                unsigned char ucDu = 0;
                unsigned char ucDv = 0;
                if (uiWidth > 1) {
                    // The forward difference is used, or the backward one in the last column, and
                    // it wraps modulo 256. For example, 100 then 90 gives 246. A one-texel-wide
                    // level gets 0.
                    ucDu = static_cast<unsigned char>(x + 1 < uiWidth ? Height(x + 1, y) - ucHeight
                                                                      : ucHeight - Height(x - 1, y));
                }
                if (uiHeight > 1) {
                    ucDv = static_cast<unsigned char>(y + 1 < uiHeight ? Height(x, y + 1) - ucHeight
                                                                       : ucHeight - Height(x, y - 1));
                }
                unsigned char* puc = pucOut + (uint64_t(y) * uiWidth + x) * uiOutBytes;
                puc[0] = ucDu;
                puc[1] = ucDv;
                if (bLuma) {
                    // The luma layout stores du, dv, then alpha (255 for RGB24), then the height
                    // itself.
                    puc[2] = bRgba ? pucIn[(uint64_t(y) * uiWidth + x) * uiInBytes + 3] : 255;
                    puc[3] = ucHeight;
                }
            }
        }
    }
    return pkBump;
}
