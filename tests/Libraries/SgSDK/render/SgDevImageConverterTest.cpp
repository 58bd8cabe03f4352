/*
 * Tests the development image converter on single-texel and small images. The tests cover which
 * format pairs it accepts and the exact bytes of each routine, including the truncating shifts
 * that pack and widen channels. They also cover refusals that leave the destination untouched, and
 * palette expansion and copying as seen through the render hook recorder. The rest covers decoding
 * of compressed sources, mipmap chains built from truncated means, reuse of an offered
 * destination, and bump maps built from height differences. Live-object counts show that no
 * intermediate is left behind, whether a conversion succeeds or fails.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgDevImageConverter.h"
#include "tests/Libraries/SgSDK/render/RenderTestHooks.h"
#include "tests/Libraries/SgSDK/support/ImageBuilders.h"

namespace SgDevImageConverterTestFile {

using ImageBuilders::Bytes;

namespace {

SgPixelFormat Compressed(unsigned int uiCode) {
    SgPixelFormat kFormat;
    kFormat.SetFromCode(uiCode);
    return kFormat;
}

// Formats given by red, green, blue and alpha masks and a bit count; ODD24 orders its masks so
// that no 24-bit routine covers it, as the refusal cases show.
const SgPixelFormat RGB565(0xf800, 0x7e0, 0x1f, 0, 16);
const SgPixelFormat ARGB4444(0xf00, 0xf0, 0xf, 0xf000, 16);
const SgPixelFormat BGR24(0xff0000, 0xff00, 0xff, 0, 24);
const SgPixelFormat XRGB32(0xff0000, 0xff00, 0xff, 0, 32);
const SgPixelFormat ARGB32(0xff0000, 0xff00, 0xff, 0xff000000, 32);
const SgPixelFormat RGB332(0xe0, 0x1c, 0x3, 0, 8);
const SgPixelFormat ODD24(0xff00, 0xff, 0xff0000, 0, 24);
// Bump formats given by three masks and a bit count.
const SgPixelFormat BUMP556(0x1f, 0x3e0, 0xfc00, 16);
const SgPixelFormat BUMP88_32(0xff, 0xff00, 0, 32);

SgPixelData* Make(unsigned int uiWidth, unsigned int uiHeight, const SgPixelFormat& kFormat, const Bytes& kPixels,
                  unsigned int uiLevels = 1) {
    SgPixelData* pkData = new SgPixelData(uiWidth, uiHeight, kFormat, uiLevels);
    // Copies at most the object's total size; a shorter input leaves the rest as constructed.
    memcpy(pkData->GetPixels(), kPixels.data(), std::min<size_t>(kPixels.size(), pkData->GetTotalSize()));
    return pkData;
}

Bytes Level(const SgPixelData* pkData, unsigned int uiLevel = 0) {
    // The bytes of one mip level, found by its offset and size.
    const unsigned char* puc = pkData->GetPixels() + pkData->GetOffset(uiLevel);
    return Bytes(puc, puc + pkData->GetLevelSize(uiLevel));
}

SgPalette* Palette(bool bAlpha) {
    unsigned char aucEntries[SgPalette::ENTRY_BYTES];
    // Entry i is (i, 255 - i, 3i mod 256, i / 2): entry 1 is (1, 254, 3, 0), and entry 200 is
    // (200, 55, 88, 100) since 600 mod 256 is 88.
    for (unsigned int i = 0; i < 256; ++i) {
        aucEntries[i * 4 + 0] = static_cast<unsigned char>(i);
        aucEntries[i * 4 + 1] = static_cast<unsigned char>(255 - i);
        aucEntries[i * 4 + 2] = static_cast<unsigned char>(i * 3);
        aucEntries[i * 4 + 3] = static_cast<unsigned char>(i / 2);
    }
    return new SgPalette(bAlpha, aucEntries);
}

class SgDevImageConverterTest : public testing::Test {
protected:
    // A fresh converter for each test.
    SgPointer<SgDevImageConverter> m_spConverter = new SgDevImageConverter;
};

}  // namespace

TEST_F(SgDevImageConverterTest, WhichConversionsCanBeMade) {
    const SgPixelFormat kDxt1 = Compressed(SgPixelFormat::FMT_DXT1);
    const SgPixelFormat kDxt5 = Compressed(SgPixelFormat::FMT_DXT5);
    // By this table, a compressed destination is accepted only from the same code, compressed
    // sources decode to plain formats, and 16-bit packed sources go only to their swapped 16-bit
    // sibling.
    const struct {
        const char* pcName;
        const SgPixelFormat& kSrc;
        const SgPixelFormat& kDest;
        bool bExpected;
    } akCases[] = {
        {"same compressed", kDxt5, kDxt5, true},
        {"to compressed", SgPixelFormat::RGBA32, kDxt1, false},
        {"compressed to another", kDxt1, kDxt5, false},
        {"24-bit odd order", SgPixelFormat::RGB24, ODD24, false},
        {"PAL8 to RGB565", SgPixelFormat::PAL8, RGB565, true},
        {"PAL8 to BGR24", SgPixelFormat::PAL8, BGR24, true},
        {"PAL8 to ARGB32", SgPixelFormat::PAL8, ARGB32, true},
        {"PAL8 to 8-bit colour", SgPixelFormat::PAL8, RGB332, false},
        {"PAL8 to PALA8", SgPixelFormat::PAL8, SgPixelFormat::PALA8, true},
        {"PALA8 to PAL8", SgPixelFormat::PALA8, SgPixelFormat::PAL8, true},
        {"PAL8 to bump", SgPixelFormat::PAL8, SgPixelFormat::BUMP16, false},
        {"RGB24 to bump", SgPixelFormat::RGB24, SgPixelFormat::BUMPLUMA32, true},
        {"RGBA32 to 4444", SgPixelFormat::RGBA32, ARGB4444, true},
        {"RGBA32 to PAL8", SgPixelFormat::RGBA32, SgPixelFormat::PAL8, false},
        {"RGBA32 to 8-bit", SgPixelFormat::RGBA32, RGB332, false},
        {"DXT1 to RGBA16", kDxt1, SgPixelFormat::RGBA16, true},
        {"DXT5 to bump", kDxt5, BUMP556, true},
        {"bump to bump", SgPixelFormat::BUMP16, BUMP88_32, true},
        {"bump to colour", SgPixelFormat::BUMPLUMA32, SgPixelFormat::RGBA32, false},
        {"RGBA16 to BGRA16", SgPixelFormat::RGBA16, SgPixelFormat::BGRA16, true},
        {"BGRA16 to RGBA16", SgPixelFormat::BGRA16, SgPixelFormat::RGBA16, true},
        {"RGBA16 to RGBA32", SgPixelFormat::RGBA16, SgPixelFormat::RGBA32, false},
        {"RGBA16 to 565", SgPixelFormat::RGBA16, RGB565, false},
        {"565 to RGBA32", RGB565, SgPixelFormat::RGBA32, false},
    };
    for (const auto& kCase : akCases) {
        EXPECT_EQ(m_spConverter->CanConvertPixelData(kCase.kSrc, kCase.kDest), kCase.bExpected) << kCase.pcName;
    }
}

TEST_F(SgDevImageConverterTest, PixelConversionsWithTheirRounding) {
    const struct {
        const char* pcName;
        const SgPixelFormat& kSrc;
        Bytes kIn;
        const SgPixelFormat& kDest;
        Bytes kOut;
    } akCases[] = {
        // 255 >> 3, 128 >> 2, 8 >> 3 packed as 5-6-5 without alpha.
        {"RGB24 to 565", SgPixelFormat::RGB24, {255, 128, 8}, RGB565, {0x01, 0xfc}},
        {"RGB24 to RGBA16 sets alpha", SgPixelFormat::RGB24, {255, 128, 8}, SgPixelFormat::RGBA16, {0x1f, 0x86}},
        {"RGB24 to BGRA16", SgPixelFormat::RGB24, {255, 128, 8}, SgPixelFormat::BGRA16, {0x01, 0xfe}},
        {"RGB24 to RGBA32", SgPixelFormat::RGB24, {1, 2, 3}, SgPixelFormat::RGBA32, {1, 2, 3, 255}},
        {"RGB24 to ARGB32", SgPixelFormat::RGB24, {1, 2, 3}, ARGB32, {3, 2, 1, 255}},
        {"RGB24 to BGR24", SgPixelFormat::RGB24, {1, 2, 3}, BGR24, {3, 2, 1}},
        {"RGBA32 to 4444", SgPixelFormat::RGBA32, {0x1f, 0x2f, 0x3f, 0x4f}, ARGB4444, {0x23, 0x41}},
        {"RGBA32 to 565 drops alpha", SgPixelFormat::RGBA32, {8, 4, 16, 0}, RGB565, {0x22, 0x08}},
        {"RGBA32 to XRGB32", SgPixelFormat::RGBA32, {1, 2, 3, 4}, XRGB32, {3, 2, 1, 0}},
        {"RGBA32 to RGB24", SgPixelFormat::RGBA32, {1, 2, 3, 4}, SgPixelFormat::RGB24, {1, 2, 3}},
        {"RGBA32 to BGR24", SgPixelFormat::RGBA32, {1, 2, 3, 4}, BGR24, {3, 2, 1}},
        {"BUMP16 to BUMPLUMA32", SgPixelFormat::BUMP16, {0xfe, 0x03}, SgPixelFormat::BUMPLUMA32, {0xfe, 0x03, 0xff, 0}},
        {"BUMPLUMA32 to BUMP16", SgPixelFormat::BUMPLUMA32, {5, 6, 7, 8}, SgPixelFormat::BUMP16, {5, 6}},
        {"BUMPLUMA32 to 5-5-6", SgPixelFormat::BUMPLUMA32, {0xff, 0x08, 0xfc, 0}, BUMP556, {0x3f, 0xfc}},
        {"RGBA16 to BGRA16", SgPixelFormat::RGBA16, {0x1f, 0x80}, SgPixelFormat::BGRA16, {0x00, 0xfc}},
        {"BGRA16 to RGBA16", SgPixelFormat::BGRA16, {0x00, 0x7c}, SgPixelFormat::RGBA16, {0x1f, 0x00}},
        {"565 to RGBA32", RGB565, {0xff, 0xff}, SgPixelFormat::RGBA32, {248, 252, 248, 255}},
        {"4444 to RGBA32", ARGB4444, {0x21, 0x43}, SgPixelFormat::RGBA32, {0x30, 0x20, 0x10, 0x40}},
        {"565 to RGB24", RGB565, {0x1f, 0x00}, SgPixelFormat::RGB24, {0, 0, 248}},
        {"ARGB32 to RGBA32", ARGB32, {1, 2, 3, 4}, SgPixelFormat::RGBA32, {3, 2, 1, 4}},
        {"XRGB32 to RGB24", XRGB32, {1, 2, 3, 4}, SgPixelFormat::RGB24, {3, 2, 1}},
        {"BGR24 to RGBA32", BGR24, {1, 2, 3}, SgPixelFormat::RGBA32, {3, 2, 1, 255}},
        {"BGR24 to RGB24", BGR24, {1, 2, 3}, SgPixelFormat::RGB24, {3, 2, 1}},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        SgPointer<SgPixelData> spSource = Make(1, 1, kCase.kSrc, kCase.kIn);
        SgPointer<SgPixelData> spDest = new SgPixelData(1, 1, kCase.kDest, 1);
        ASSERT_TRUE(m_spConverter->ConvertPixelDataFormat(*spDest, *spSource, -1));
        EXPECT_EQ(Level(spDest), kCase.kOut);
        EXPECT_EQ(spDest->GetRevision(), 2u);
    }
}

TEST_F(SgDevImageConverterTest, PairsWithoutARoutineAreRefused) {
    const struct {
        const char* pcName;
        const SgPixelFormat& kSrc;
        const SgPixelFormat& kDest;
    } akCases[] = {
        {"to DXT1", SgPixelFormat::RGBA32, Compressed(SgPixelFormat::FMT_DXT1)},
        {"24-bit odd order destination", SgPixelFormat::RGBA32, ODD24},
        {"RGBA16 to RGBA32", SgPixelFormat::RGBA16, SgPixelFormat::RGBA32},
        {"bump to colour", SgPixelFormat::BUMP16, SgPixelFormat::RGBA32},
        {"565 to 4444", RGB565, ARGB4444},
        {"RGB24 to 8-bit", SgPixelFormat::RGB24, RGB332},
        {"RGB24 to PAL8", SgPixelFormat::RGB24, SgPixelFormat::PAL8},
        // 24-bit sources in other layouts have no routine: refused instead of writing nothing.
        {"odd 24-bit to RGBA32", ODD24, SgPixelFormat::RGBA32},
        {"odd 24-bit to RGB24", ODD24, SgPixelFormat::RGB24},
        {"palette without a palette", SgPixelFormat::PAL8, SgPixelFormat::RGBA32},
        {"bump to 24 bits", SgPixelFormat::BUMP16, SgPixelFormat(0xff, 0xff00, 0xff0000, 24)},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // Sixteen bytes cover a 2 x 2 image up to 32 bits a texel; the destination is filled with
        // 0xcc so that any write shows.
        SgPointer<SgPixelData> spSource = Make(2, 2, kCase.kSrc, Bytes(16, 0x5a));
        SgPointer<SgPixelData> spDest = Make(2, 2, kCase.kDest, Bytes(16, 0xcc));
        const Bytes kBefore = Level(spDest);
        EXPECT_FALSE(m_spConverter->ConvertPixelDataFormat(*spDest, *spSource, -1));
        // A refusal writes nothing to the destination, and the allocating form returns null for
        // the same pair.
        EXPECT_EQ(Level(spDest), kBefore);
        EXPECT_EQ(m_spConverter->ConvertPixelData(*spSource, kCase.kDest, nullptr, false), nullptr);
    }
}

TEST_F(SgDevImageConverterTest, SizesAndLevelsMustMatch) {
    SgPointer<SgPixelData> spSource = new SgPixelData(4, 4, SgPixelFormat::RGB24, 1);
    SgPointer<SgPixelData> spWider = new SgPixelData(8, 4, SgPixelFormat::RGBA32, 1);
    // Width must match.
    EXPECT_FALSE(m_spConverter->ConvertPixelDataFormat(*spWider, *spSource, -1));
    SgPointer<SgPixelData> spChain = new SgPixelData(4, 4, SgPixelFormat::RGBA32, 0);
    // With -1 the level counts must match, so a one-level source cannot fill a chain; 0 converts
    // level 0 alone, and 1 names a level the source lacks.
    EXPECT_FALSE(m_spConverter->ConvertPixelDataFormat(*spChain, *spSource, -1));
    EXPECT_TRUE(m_spConverter->ConvertPixelDataFormat(*spChain, *spSource, 0));
    EXPECT_FALSE(m_spConverter->ConvertPixelDataFormat(*spChain, *spSource, 1));
    SgPointer<SgPixelData> spSame = new SgPixelData(4, 4, SgPixelFormat::RGB24, 0);
    // A change of format is not needed for a refusal; the level count alone is enough.
    EXPECT_FALSE(m_spConverter->ConvertPixelDataFormat(*spSame, *spSource, -1));
}

TEST_F(SgDevImageConverterTest, PalettesThroughTheirEntries) {
    RenderHookRecorder kHooks;
    SgPointer<SgPixelData> spPal = Make(2, 1, SgPixelFormat::PAL8, {1, 200});
    spPal->SetPalette(Palette(false));
    SgPointer<SgPixelData> spPalA = Make(2, 1, SgPixelFormat::PALA8, {1, 200});
    spPalA->SetPalette(Palette(true));
    const struct {
        const char* pcName;
        SgPixelData* pkSource;
        const SgPixelFormat& kDest;
        Bytes kOut;
    } akCases[] = {
        {"PAL8 to RGBA32", spPal, SgPixelFormat::RGBA32, {1, 254, 3, 255, 200, 55, 88, 255}},
        {"PAL8 to BGR24", spPal, BGR24, {3, 254, 1, 88, 55, 200}},
        {"PAL8 to RGB24", spPal, SgPixelFormat::RGB24, {1, 254, 3, 200, 55, 88}},
        {"PAL8 to RGBA16", spPal, SgPixelFormat::RGBA16, {0xe0, 0x83, 0xd9, 0xac}},
        {"PALA8 to RGBA32", spPalA, SgPixelFormat::RGBA32, {1, 254, 3, 0, 200, 55, 88, 100}},
        {"PALA8 to 4444", spPalA, ARGB4444, {0xf0, 0x00, 0x35, 0x6c}},
        {"PALA8 to RGB24", spPalA, SgPixelFormat::RGB24, {1, 254, 3, 200, 55, 88}},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        SgPointer<SgPixelData> spResult = m_spConverter->ConvertPixelData(*kCase.pkSource, kCase.kDest, nullptr, false);
        ASSERT_NE(spResult, nullptr);
        EXPECT_EQ(spResult->GetPixelFormat(), kCase.kDest);
        EXPECT_EQ(Level(spResult), kCase.kOut);
        EXPECT_EQ(spResult->GetPalette(), nullptr);
    }
    // No palette reaches the hook when the result carries none.
    EXPECT_TRUE(kHooks.m_kPrepared.empty());
}

TEST_F(SgDevImageConverterTest, PaletteToPaletteConversions) {
    RenderHookRecorder kHooks;
    SgPointer<SgPixelData> spPal = Make(2, 1, SgPixelFormat::PAL8, {1, 200});
    spPal->SetPalette(Palette(false));

    // PAL8 to PALA8: the indices, and a palette copy whose entries are all opaque.
    SgPointer<SgPixelData> spAlpha = m_spConverter->ConvertPixelData(*spPal, SgPixelFormat::PALA8, nullptr, false);
    ASSERT_NE(spAlpha, nullptr);
    EXPECT_EQ(Level(spAlpha), (Bytes{1, 200}));
    SgPalette* pkCopy = spAlpha->GetPalette();
    ASSERT_NE(pkCopy, nullptr);
    EXPECT_NE(pkCopy, spPal->GetPalette());
    // The copy forces every entry's alpha byte to 255 and keeps the colours; the source palette
    // keeps its alpha of 100.
    for (unsigned int i = 0; i < 256; ++i) ASSERT_EQ(pkCopy->GetEntries()[i * 4 + 3], 255) << i;
    EXPECT_EQ(pkCopy->GetEntries()[200 * 4 + 2], 88);
    EXPECT_EQ(spPal->GetPalette()->GetEntries()[200 * 4 + 3], 100);
    // The one palette recorded is the new copy.
    ASSERT_EQ(kHooks.m_kPrepared.size(), 1u);
    EXPECT_EQ(kHooks.m_kPrepared[0], pkCopy);

    // An existing, different palette of the destination is replaced in place.
    spAlpha->GetPalette()->MarkAsChanged();
    EXPECT_TRUE(m_spConverter->ConvertPixelDataFormat(*spAlpha, *spPal, -1));
    // The destination keeps the same palette object and its revision reads 1 afterwards; the hook
    // records nothing more.
    EXPECT_EQ(spAlpha->GetPalette(), pkCopy);
    EXPECT_EQ(pkCopy->GetRevision(), 1u);
    EXPECT_EQ(kHooks.m_kPrepared.size(), 1u);

    // PALA8 to PAL8: a new palette without the alpha flag.
    SgPointer<SgPixelData> spPalA = Make(2, 1, SgPixelFormat::PALA8, {3, 4});
    spPalA->SetPalette(Palette(true));
    SgPointer<SgPixelData> spBack = new SgPixelData(2, 1, SgPixelFormat::PAL8, 1);
    SgPointer<SgPalette> spOld = Palette(true);
    // The destination starts with an alpha palette, which the conversion must replace.
    spBack->SetPalette(spOld);
    ASSERT_TRUE(m_spConverter->ConvertPixelDataFormat(*spBack, *spPalA, -1));
    EXPECT_EQ(Level(spBack), (Bytes{3, 4}));
    ASSERT_NE(spBack->GetPalette(), nullptr);
    EXPECT_NE(spBack->GetPalette(), spOld.Get());
    EXPECT_FALSE(spBack->GetPalette()->GetAlpha());
    // Entries are copied byte for byte, alpha bytes included; only the flag changes.
    EXPECT_EQ(memcmp(spBack->GetPalette()->GetEntries(), spPalA->GetPalette()->GetEntries(), SgPalette::ENTRY_BYTES), 0);
    EXPECT_EQ(kHooks.m_kPrepared.size(), 2u);
}

TEST_F(SgDevImageConverterTest, SameFormatIsCopiedWithoutDecoding) {
    SgPointer<SgPixelData> spDxt = Make(4, 4, Compressed(SgPixelFormat::FMT_DXT5), Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // Mipmaps are asked for, but a same-format copy still has one level.
    SgPointer<SgPixelData> spCopy = m_spConverter->ConvertPixelData(*spDxt, Compressed(SgPixelFormat::FMT_DXT5), nullptr, true);
    ASSERT_NE(spCopy, nullptr);
    EXPECT_NE(spCopy.Get(), spDxt.Get());
    EXPECT_EQ(spCopy->GetPixelFormat().GetFormat(), SgPixelFormat::FMT_DXT5);
    EXPECT_EQ(spCopy->GetNumMipmapLevels(), 1u);
    EXPECT_EQ(Level(spCopy), Level(spDxt));
}

TEST_F(SgDevImageConverterTest, CompressedSourcesAreDecodedFirst) {
    // One DXT1 block of pure red.
    SgPointer<SgPixelData> spDxt = Make(4, 4, Compressed(SgPixelFormat::FMT_DXT1), {0x00, 0xf8, 0x00, 0xf8, 0, 0, 0, 0});
    const unsigned int uiLive = SgRefObject::GetLiveObjectCount();
    SgPointer<SgPixelData> spResult = m_spConverter->ConvertPixelData(*spDxt, SgPixelFormat::RGBA16, nullptr, false);
    ASSERT_NE(spResult, nullptr);
    EXPECT_EQ(spResult->GetPixelFormat(), SgPixelFormat::RGBA16);
    Bytes kRed16;
    // Red 31 with the alpha bit set packs as 0x801f for each of the 16 texels.
    for (int i = 0; i < 16; ++i) kRed16.insert(kRed16.end(), {0x1f, 0x80});
    EXPECT_EQ(Level(spResult), kRed16);
    // The decoded intermediate is gone; only the result is new.
    EXPECT_EQ(SgRefObject::GetLiveObjectCount(), uiLive + 1);

    SgPointer<SgPixelData> spBump = m_spConverter->ConvertPixelData(*spDxt, SgPixelFormat::BUMPLUMA32, nullptr, false);
    ASSERT_NE(spBump, nullptr);
    // Height 248 everywhere: no slope, luminance from the opaque alpha, the height kept last.
    EXPECT_EQ(Bytes(spBump->GetPixels(), spBump->GetPixels() + 4), (Bytes{0, 0, 255, 248}));
}

TEST_F(SgDevImageConverterTest, MipmapsFromAPalettisedImage) {
    SgPointer<SgPixelData> spPal = new SgPixelData(64, 64, SgPixelFormat::PAL8, 1);
    spPal->SetPalette(Palette(false));
    // Rows alternate indices 0 and 4: red 0 and 4, so level 1 means 2.
    for (unsigned int y = 0; y < 64; ++y) memset(spPal->GetPixel(0, y), (y % 2) * 4, 64);
    SgPointer<SgPixelData> spResult = m_spConverter->ConvertPixelData(*spPal, SgPixelFormat::RGBA32, nullptr, true);
    ASSERT_NE(spResult, nullptr);
    // 64 x 64 gives seven levels, from 64 down to 1.
    ASSERT_EQ(spResult->GetNumMipmapLevels(), 7u);
    EXPECT_EQ(spResult->GetPixelFormat(), SgPixelFormat::RGBA32);
    EXPECT_EQ(Bytes(spResult->GetPixel(0, 1), spResult->GetPixel(0, 1) + 4), (Bytes{4, 251, 12, 255}));
    // Level 1: means of 0 and 4 (red), 255 and 251 (green, 506 / 2 = 253), 0 and 12 (blue).
    EXPECT_EQ(Bytes(spResult->GetPixel(5, 5, 1), spResult->GetPixel(5, 5, 1) + 4), (Bytes{2, 253, 6, 255}));
    // After level 1 every texel is the same mean, so the 1 x 1 level matches it.
    EXPECT_EQ(Bytes(spResult->GetPixel(0, 0, 6), spResult->GetPixel(0, 0, 6) + 4), (Bytes{2, 253, 6, 255}));

    SgPointer<SgPixelData> spOdd = new SgPixelData(100, 64, SgPixelFormat::PAL8, 1);
    spOdd->SetPalette(Palette(false));
    // At 100 x 64 no chain is built, even though mipmaps are asked for.
    SgPointer<SgPixelData> spSingle = m_spConverter->ConvertPixelData(*spOdd, SgPixelFormat::RGBA32, nullptr, true);
    ASSERT_NE(spSingle, nullptr);
    EXPECT_EQ(spSingle->GetNumMipmapLevels(), 1u);
}

TEST_F(SgDevImageConverterTest, MipmapMeansTruncate) {
    // 2 x 2 to 1 x 1: (10 + 20 + 30 + 41) >> 2 = 25.
    SgPointer<SgPixelData> spSquare = Make(2, 2, SgPixelFormat::RGB24, {10, 0, 1, 20, 0, 1, 30, 0, 1, 41, 3, 1});
    SgPointer<SgPixelData> spChain = m_spConverter->BuildMipmaps(*spSquare, nullptr);
    ASSERT_NE(spChain, nullptr);
    EXPECT_EQ(Level(spChain, 1), (Bytes{25, 0, 1}));

    // One texel wide: vertical pairs; one texel high: horizontal pairs.
    SgPointer<SgPixelData> spColumn = Make(1, 4, SgPixelFormat::RGBA32, {1, 1, 1, 1, 4, 4, 4, 4, 10, 10, 10, 10, 11, 11, 11, 11});
    spChain = m_spConverter->BuildMipmaps(*spColumn, nullptr);
    ASSERT_NE(spChain, nullptr);
    ASSERT_EQ(spChain->GetNumMipmapLevels(), 3u);
    EXPECT_EQ(Level(spChain, 1), (Bytes{2, 2, 2, 2, 10, 10, 10, 10}));
    EXPECT_EQ(Level(spChain, 2), (Bytes{6, 6, 6, 6}));
    SgPointer<SgPixelData> spRow = Make(4, 1, SgPixelFormat::RGB24, {1, 1, 1, 4, 4, 4, 10, 10, 10, 11, 11, 11});
    spChain = m_spConverter->BuildMipmaps(*spRow, nullptr);
    ASSERT_NE(spChain, nullptr);
    EXPECT_EQ(Level(spChain, 1), (Bytes{2, 2, 2, 10, 10, 10}));

    // Only palettised, RGB24 and RGBA32 sources get a chain.
    SgPointer<SgPixelData> sp565 = new SgPixelData(4, 4, RGB565, 1);
    // A 5-6-5 source gets no chain.
    EXPECT_EQ(m_spConverter->BuildMipmaps(*sp565, nullptr), nullptr);
    SgPointer<SgPixelData> spNoPalette = new SgPixelData(4, 4, SgPixelFormat::PAL8, 1);
    // A palettised source without a palette gets no chain.
    EXPECT_EQ(m_spConverter->BuildMipmaps(*spNoPalette, nullptr), nullptr);
}

TEST_F(SgDevImageConverterTest, OfferedPixelDataIsReused) {
    SgPointer<SgPixelData> spSource = Make(4, 4, SgPixelFormat::RGB24, Bytes(48, 90));
    // A destination of the destination format with a chain takes the conversion.
    SgPointer<SgPixelData> spReuse = new SgPixelData(4, 4, SgPixelFormat::RGBA32, 0);
    // A level count of 0 makes a full chain, three levels for 4 x 4; level 2 holds 90s with opaque
    // alpha.
    EXPECT_EQ(m_spConverter->ConvertPixelData(*spSource, SgPixelFormat::RGBA32, spReuse, true), spReuse.Get());
    EXPECT_EQ(Bytes(spReuse->GetPixel(0, 0, 2), spReuse->GetPixel(0, 0, 2) + 4), (Bytes{90, 90, 90, 255}));

    // With mipmaps asked for, a one-level destination is not used.
    SgPointer<SgPixelData> spFlat = new SgPixelData(4, 4, SgPixelFormat::RGBA32, 1);
    SgPointer<SgPixelData> spNew = m_spConverter->ConvertPixelData(*spSource, SgPixelFormat::RGBA32, spFlat, true);
    ASSERT_NE(spNew, nullptr);
    EXPECT_NE(spNew.Get(), spFlat.Get());
    EXPECT_EQ(spNew->GetNumMipmapLevels(), 3u);
    // Without mipmaps the one-level destination fits and is returned.
    EXPECT_EQ(m_spConverter->ConvertPixelData(*spSource, SgPixelFormat::RGBA32, spFlat, false), spFlat.Get());

    // A destination in the chain's working format holds the chain and is returned as it is.
    SgPointer<SgPixelData> spWorking = new SgPixelData(4, 4, SgPixelFormat::RGB24, 0);
    EXPECT_EQ(m_spConverter->ConvertPixelData(*spSource, SgPixelFormat::RGB24, spWorking, true), spWorking.Get());
    EXPECT_EQ(Level(spWorking, 2), (Bytes{90, 90, 90}));
    // Converting an object into itself returns it as it is.
    EXPECT_EQ(m_spConverter->ConvertPixelData(*spWorking, SgPixelFormat::RGB24, spWorking, true), spWorking.Get());

    // A destination of another size is left alone.
    SgPointer<SgPixelData> spOther = new SgPixelData(8, 8, SgPixelFormat::RGBA32, 1);
    spNew = m_spConverter->ConvertPixelData(*spSource, SgPixelFormat::RGBA32, spOther, false);
    ASSERT_NE(spNew, nullptr);
    EXPECT_NE(spNew.Get(), spOther.Get());
}

TEST_F(SgDevImageConverterTest, BumpMapsFromHeights) {
    // Heights by row: 10 20 5 / 0 30 250; differences wrap modulo 256.
    SgPointer<SgPixelData> spHeights =
        Make(3, 2, SgPixelFormat::RGB24, {10, 0, 0, 20, 0, 0, 5, 0, 0, 0, 0, 0, 30, 0, 0, 250, 0, 0});
    SgPointer<SgPixelData> spBump = m_spConverter->ConvertPixelData(*spHeights, SgPixelFormat::BUMP16, nullptr, false);
    ASSERT_NE(spBump, nullptr);
    EXPECT_EQ(spBump->GetPixelFormat(), SgPixelFormat::BUMP16);
    // du: right neighbour minus this one, the last column from the left one; dv likewise downwards.
    EXPECT_EQ(Level(spBump), (Bytes{10, 246, 241, 10, 241, 245, 30, 246, 220, 10, 220, 245}));

    SgPointer<SgPixelData> spLuma = m_spConverter->ConvertPixelData(*spHeights, SgPixelFormat::BUMPLUMA32, nullptr, false);
    ASSERT_NE(spLuma, nullptr);
    // du 220 and dv 10 for texel (1, 1), luminance 255 because RGB24 has no alpha, and its height
    // of 30 last.
    EXPECT_EQ(Bytes(spLuma->GetPixel(1, 1), spLuma->GetPixel(1, 1) + 4), (Bytes{220, 10, 255, 30}));

    // From RGBA32 the luminance is the source's alpha.
    SgPointer<SgPixelData> spAlpha = Make(2, 1, SgPixelFormat::RGBA32, {1, 0, 0, 77, 3, 0, 0, 99});
    spLuma = m_spConverter->ConvertPixelData(*spAlpha, SgPixelFormat::BUMPLUMA32, nullptr, false);
    ASSERT_NE(spLuma, nullptr);
    // Each texel is du, dv, alpha, height: 3 - 1 = 2 for both texels (the second from its left
    // neighbour), dv 0 in a one-row image, and alpha 77 and 99.
    EXPECT_EQ(Level(spLuma), (Bytes{2, 0, 77, 1, 2, 0, 99, 3}));
    SgPointer<SgPixelData> spIntermediate = m_spConverter->BuildBumpMap(*spAlpha, SgPixelFormat::BUMP16);
    ASSERT_NE(spIntermediate, nullptr);
    // BuildBumpMap gives the same four-byte texels even when BUMP16 is named.
    EXPECT_EQ(Level(spIntermediate), (Bytes{2, 0, 77, 1, 2, 0, 99, 3}));

    // A one-texel image has no slope.
    SgPointer<SgPixelData> spDot = Make(1, 1, SgPixelFormat::RGB24, {200, 0, 0});
    spBump = m_spConverter->ConvertPixelData(*spDot, BUMP88_32, nullptr, false);
    ASSERT_NE(spBump, nullptr);
    EXPECT_EQ(Level(spBump), (Bytes{0, 0, 0, 0}));

    // Bump maps of every level of a chain.
    SgPointer<SgPixelData> spRamp = new SgPixelData(4, 4, SgPixelFormat::RGB24, 1);
    for (unsigned int x = 0; x < 4; ++x)
        for (unsigned int y = 0; y < 4; ++y) spRamp->GetPixel(x, y)[0] = static_cast<unsigned char>(x * 8);
    spBump = m_spConverter->ConvertPixelData(*spRamp, SgPixelFormat::BUMP16, nullptr, true);
    ASSERT_NE(spBump, nullptr);
    ASSERT_EQ(spBump->GetNumMipmapLevels(), 3u);
    // Level 1 heights are the means 4 and 20, so du is 16; level 2 has a single texel and no
    // slope.
    EXPECT_EQ(Level(spBump, 1), (Bytes{16, 0, 16, 0, 16, 0, 16, 0}));
    EXPECT_EQ(Level(spBump, 2), (Bytes{0, 0}));
}

TEST_F(SgDevImageConverterTest, FailedConversionsLeaveNoIntermediates) {
    SgPointer<SgPixelData> spDxt = new SgPixelData(8, 8, Compressed(SgPixelFormat::FMT_DXT3), 1);
    const unsigned int uiLive = SgRefObject::GetLiveObjectCount();
    // A DXT3 source cannot end as PAL8 or as 8-bit colour; both calls fail and leave no decoded
    // intermediate alive.
    EXPECT_EQ(m_spConverter->ConvertPixelData(*spDxt, SgPixelFormat::PAL8, nullptr, true), nullptr);
    EXPECT_EQ(m_spConverter->ConvertPixelData(*spDxt, RGB332, nullptr, true), nullptr);
    EXPECT_EQ(SgRefObject::GetLiveObjectCount(), uiLive);
}

}  // namespace SgDevImageConverterTestFile
