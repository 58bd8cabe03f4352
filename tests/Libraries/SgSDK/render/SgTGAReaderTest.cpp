/*
 * Tests the TGA reader by building TGA files in memory with BuildTga from a TgaLayout, reading
 * them back through a MemoryStream, and comparing the decoded pixel bytes, format and palette.
 * Helpers in the anonymous namespace wrap one read, copy out every pixel byte, and make a
 * 256-entry colour-mapped layout whose entries follow a fixed formula, so each palette entry can
 * be predicted. The cases cover row order, pixel depths, palettes, run-length packets, skipped
 * colour maps, refused headers and reuse of one reader across files. A refused file shows up as a
 * null result from ReadFile or false from ReadHeader.
 */
#include <gtest/gtest.h>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgTGAReader.h"
#include "tests/Libraries/SgSDK/render/RenderTestHooks.h"
#include "tests/Libraries/SgSDK/support/ImageBuilders.h"

namespace SgTGAReaderTestFile {

using namespace ImageBuilders;

namespace {

// Uses a fresh reader on each call, so no reader state carries between files. The result comes
// back as a raw pointer; the tests either wrap it in SgPointer or only compare it with null.
SgPixelData* Read(const Bytes& kFile) {
    SgTGAReader kReader;
    MemoryStream kStream(kFile);
    return kReader.ReadFile(kStream, nullptr);
}

// Copies exactly GetTotalSize bytes from the start of the pixel buffer, so the comparisons cover
// the whole image, every row included.
Bytes All(const SgPixelData* pkData) {
    return Bytes(pkData->GetPixels(), pkData->GetPixels() + pkData->GetTotalSize());
}

// 256 colour-map entries of the given size; entry i has blue i, green 255 - i, red i / 2, alpha i ^ 0x55.
Bytes ColorMap(unsigned int uiBits) {
    Bytes kMap;
    for (unsigned int i = 0; i < 256; ++i) {
        // 24- and 32-bit entries are stored blue, green, red, then alpha, as TGA keeps them. 16
        // bits store one little-endian 5-5-5 value, and any other size stores one byte per entry.
        // For 16 bits, entry 3 is 3 * 129 = 387.
        if (uiBits == 24 || uiBits == 32) {
            PutU8(kMap, i);
            PutU8(kMap, 255 - i);
            PutU8(kMap, i / 2);
            if (uiBits == 32) PutU8(kMap, i ^ 0x55);
        } else if (uiBits == 16) {
            PutU16LE(kMap, i * 129);
        } else {
            PutU8(kMap, i);
        }
    }
    return kMap;
}

// Type 1 is colour-mapped, with 8-bit indices into 256 entries. A single pixel of index 0 is the
// default, so callers only set the fields they test.
TgaLayout ColorMapped(uint8_t ucMapBits) {
    TgaLayout kLayout;
    kLayout.ucColorMapType = 1;
    kLayout.ucImageType = 1;
    kLayout.usColorMapLength = 256;
    kLayout.ucColorMapBits = ucMapBits;
    kLayout.ucDepth = 8;
    kLayout.kColorMap = ColorMap(ucMapBits);
    kLayout.kPixels = {0};
    return kLayout;
}

}  // namespace

TEST(SgTGAReader, TrueColourRowsBottomUpOrTopDown) {
    TgaLayout kLayout;
    kLayout.usWidth = 2;
    kLayout.usHeight = 2;
    kLayout.kId = {'i', 'd'};
    kLayout.kPixels = {3, 2, 1, 6, 5, 4, 13, 12, 11, 16, 15, 14};
    // With the default descriptor the rows are stored bottom-up, so the second stored row (11 to
    // 16) comes out first. Each stored blue-green-red triple is turned into red-green-blue.
    SgPointer<SgPixelData> spData = Read(BuildTga(kLayout));
    ASSERT_NE(spData, nullptr);
    EXPECT_EQ(spData->GetPixelFormat(), SgPixelFormat::RGB24);
    EXPECT_EQ(All(spData), (Bytes{11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6}));

    // Bit 0x20 is the top-down origin flag of the descriptor, so the stored row order is kept.
    // 0x10 and 0x08 are set to show that they change nothing here.
    kLayout.ucDescriptor = 0x20 | 0x10 | 0x08;  // only bit 0x20 matters
    spData = Read(BuildTga(kLayout));
    ASSERT_NE(spData, nullptr);
    EXPECT_EQ(All(spData), (Bytes{1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16}));
}

TEST(SgTGAReader, PixelDepths) {
    const struct {
        const char* pcName;
        uint8_t ucType;
        uint8_t ucDepth;
        Bytes kStored;
        SgPixelFormat kFormat;
        Bytes kPixel;
    } akCases[] = {
        {"32-bit", 2, 32, {3, 2, 1, 4}, SgPixelFormat::RGBA32, {1, 2, 3, 4}},
        // 0x7fff without the top bit: every channel 0xf8.
        {"16-bit", 2, 16, {0xff, 0xff}, SgPixelFormat::RGB24, {0xf8, 0xf8, 0xf8}},
        {"15-bit", 2, 15, {0x21, 0x04}, SgPixelFormat::RGB24, {0x08, 0x08, 0x08}},
        {"5-5-5 channels apart", 2, 16, {0x1f, 0x7c}, SgPixelFormat::RGB24, {0xf8, 0x00, 0xf8}},
        {"green", 2, 16, {0xe0, 0x03}, SgPixelFormat::RGB24, {0x00, 0xf8, 0x00}},
        {"grey", 3, 8, {77}, SgPixelFormat::RGB24, {77, 77, 77}},
        {"8-bit true colour as grey", 2, 8, {9}, SgPixelFormat::RGB24, {9, 9, 9}},
    };
    // Each case is a 1x1 image. The 16-bit cases read a little-endian value whose low five bits
    // are blue, the next five green and the next five red, each shifted left by three. For example
    // {0x21, 0x04} is 0x0421, which is one in each channel and gives 0x08 each.
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        TgaLayout kLayout;
        kLayout.ucImageType = kCase.ucType;
        kLayout.ucDepth = kCase.ucDepth;
        kLayout.kPixels = kCase.kStored;
        SgPointer<SgPixelData> spData = Read(BuildTga(kLayout));
        ASSERT_NE(spData, nullptr);
        // 8-bit data, whether grey type 3 or type 2 at depth 8, is widened to RGB24 by repeating
        // the byte in all three channels.
        EXPECT_EQ(spData->GetPixelFormat(), kCase.kFormat);
        EXPECT_EQ(All(spData), kCase.kPixel);
    }
}

TEST(SgTGAReader, ColourMappedImagesGetAPreparedPalette) {
    RenderHookRecorder kHooks;
    TgaLayout kLayout = ColorMapped(24);
    kLayout.usWidth = 3;
    kLayout.kPixels = {0, 1, 255};
    // Indices are kept as stored. The palette holds four bytes per entry in red, green, blue,
    // alpha order, with alpha 255 when the map has none. So entry 1 (stored blue 1, green 254, red
    // 0) reads back as 0, 254, 1, 255.
    SgPointer<SgPixelData> spData = Read(BuildTga(kLayout));
    ASSERT_NE(spData, nullptr);
    EXPECT_EQ(spData->GetPixelFormat(), SgPixelFormat::PAL8);
    EXPECT_EQ(All(spData), (Bytes{0, 1, 255}));
    const SgPalette* pkPalette = spData->GetPalette();
    ASSERT_NE(pkPalette, nullptr);
    EXPECT_FALSE(pkPalette->GetAlpha());
    EXPECT_EQ(Bytes(pkPalette->GetEntries() + 4, pkPalette->GetEntries() + 8), (Bytes{0, 254, 1, 255}));
    // The recorder sees each palette the reader prepares: exactly one is prepared, and it is the
    // one attached to the pixel data.
    ASSERT_EQ(kHooks.m_kPrepared.size(), 1u);
    EXPECT_EQ(kHooks.m_kPrepared[0], pkPalette);

    // A 32-bit map gives PALA8 and keeps each entry's alpha, so entry 200 has alpha 200 ^ 0x55.
    SgPointer<SgPixelData> spAlpha = Read(BuildTga(ColorMapped(32)));
    ASSERT_NE(spAlpha, nullptr);
    EXPECT_EQ(spAlpha->GetPixelFormat(), SgPixelFormat::PALA8);
    EXPECT_TRUE(spAlpha->GetPalette()->GetAlpha());
    EXPECT_EQ(spAlpha->GetPalette()->GetEntries()[200 * 4 + 3], 200 ^ 0x55);

    const struct {
        uint8_t ucBits;
        Bytes kEntry3;
    } akEntries[] = {{8, {3, 3, 3, 255}}, {16, {0x00, 0x60, 0x18, 255}}};
    // Narrower maps are widened. An 8-bit entry repeats its byte and adds alpha 255. The 16-bit
    // entry 387 splits into blue 3, green 12 and red 0, each shifted left by three, giving red
    // 0x00, green 0x60 and blue 0x18.
    for (const auto& kCase : akEntries) {
        SCOPED_TRACE(kCase.ucBits);
        SgPointer<SgPixelData> spOther = Read(BuildTga(ColorMapped(kCase.ucBits)));
        ASSERT_NE(spOther, nullptr);
        EXPECT_EQ(spOther->GetPixelFormat(), SgPixelFormat::PAL8);
        const unsigned char* pucEntry = spOther->GetPalette()->GetEntries() + 3 * 4;
        EXPECT_EQ(Bytes(pucEntry, pucEntry + 4), kCase.kEntry3);
    }
}

TEST(SgTGAReader, IndicesCountFromTheFirstColourMapEntry) {
    TgaLayout kLayout = ColorMapped(24);
    kLayout.usColorMapFirst = 10;
    kLayout.usWidth = 2;
    kLayout.kPixels = {10, 42};
    // With the map starting at 10, index 10 becomes palette entry 0 and index 42 becomes 32,
    // because the first entry is subtracted from each stored index.
    SgPointer<SgPixelData> spData = Read(BuildTga(kLayout));
    ASSERT_NE(spData, nullptr);
    EXPECT_EQ(All(spData), (Bytes{0, 32}));
    // An index below the first entry names no entry of the map.
    kLayout.kPixels = {10, 9};
    EXPECT_EQ(Read(BuildTga(kLayout)), nullptr);
}

TEST(SgTGAReader, RunPacketsCarryAcrossRows) {
    TgaLayout kLayout;
    kLayout.ucImageType = 10;
    kLayout.usWidth = 3;
    kLayout.usHeight = 2;
    kLayout.ucDescriptor = 0x20;
    // A run of 4 and a raw packet of 2: the run ends one pixel into the second row.
    kLayout.kPixels = {0x83, 3, 2, 1, 0x01, 6, 5, 4, 9, 8, 7};
    // Header 0x83 has the top bit set, so it is a run of (0x83 & 0x7f) + 1 = 4 copies of one
    // pixel. 0x01 has the bit clear, so two raw pixels follow. With width 3, the run fills row one
    // and the first pixel of row two.
    SgPointer<SgPixelData> spData = Read(BuildTga(kLayout));
    ASSERT_NE(spData, nullptr);
    EXPECT_EQ(All(spData), (Bytes{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // A raw packet across the row end.
    kLayout.kPixels = {0x04, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 0x80, 6, 6, 6};
    // 0x04 is five raw pixels, three in row one and two in row two. 0x80 then repeats the last
    // pixel once to finish the image.
    spData = Read(BuildTga(kLayout));
    ASSERT_NE(spData, nullptr);
    EXPECT_EQ(All(spData), (Bytes{1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6}));
}

TEST(SgTGAReader, RunLengthColourMappedAndGrey) {
    TgaLayout kMapped = ColorMapped(32);
    kMapped.ucImageType = 9;
    kMapped.usWidth = 4;
    kMapped.kPixels = {0x81, 5, 0x01, 6, 7};
    // Type 9 packets carry one index byte per pixel: a run of two 5s, then raw 6 and 7.
    SgPointer<SgPixelData> spData = Read(BuildTga(kMapped));
    ASSERT_NE(spData, nullptr);
    EXPECT_EQ(All(spData), (Bytes{5, 5, 6, 7}));

    TgaLayout kGrey;
    kGrey.ucImageType = 11;
    kGrey.ucDepth = 8;
    kGrey.usWidth = 2;
    kGrey.kPixels = {0x81, 50};
    // Type 11 grey runs expand like type 3 pixels, so two pixels of 50 give six bytes of RGB24.
    spData = Read(BuildTga(kGrey));
    ASSERT_NE(spData, nullptr);
    EXPECT_EQ(All(spData), (Bytes{50, 50, 50, 50, 50, 50}));
}

TEST(SgTGAReader, ColourMapOfATrueColourImageIsPassedOver) {
    // For a true-colour image the map is only stepped over. Its byte size is the entry count times
    // the entry bits rounded up to whole bytes, so 3 * 2 for 12 bits. That entry size is refused
    // as a palette in RefusedHeaders but is accepted here.
    for (uint8_t ucBits : {uint8_t(16), uint8_t(24), uint8_t(12)}) {
        SCOPED_TRACE(ucBits);
        TgaLayout kLayout;
        kLayout.ucColorMapType = 1;
        kLayout.usColorMapLength = 3;
        kLayout.ucColorMapBits = ucBits;
        kLayout.kColorMap = Bytes(3 * ((ucBits + 7) / 8), 0xEE);
        kLayout.kPixels = {3, 2, 1};
        SgPointer<SgPixelData> spData = Read(BuildTga(kLayout));
        ASSERT_NE(spData, nullptr);
        EXPECT_EQ(All(spData), (Bytes{1, 2, 3}));
        EXPECT_EQ(spData->GetPalette(), nullptr);
    }
}

TEST(SgTGAReader, RefusedHeaders) {
    struct Case {
        const char* pcName;
        void (*pfnDamage)(TgaLayout&);
    };
    // Every case starts from a valid 1x1 colour-mapped image and changes one header field, so a
    // refusal can only come from that field. Both ReadHeader and ReadFile must refuse it.
    const Case akCases[] = {
        {"no image data", [](TgaLayout& k) { k.ucImageType = 0; }},
        {"type 4", [](TgaLayout& k) { k.ucImageType = 4; }},
        {"type 8", [](TgaLayout& k) { k.ucImageType = 8; }},
        {"type 12", [](TgaLayout& k) { k.ucImageType = 12; }},
        {"type 32", [](TgaLayout& k) { k.ucImageType = 32; }},
        {"255 colour-map entries", [](TgaLayout& k) { k.usColorMapLength = 255; k.kColorMap.resize(255 * 3); }},
        {"257 colour-map entries", [](TgaLayout& k) { k.usColorMapLength = 257; k.kColorMap.resize(257 * 3); }},
        {"colour-mapped without a map", [](TgaLayout& k) { k.ucColorMapType = 0; k.kColorMap.clear(); }},
        {"16-bit indices", [](TgaLayout& k) { k.ucDepth = 16; }},
        {"12-bit entries", [](TgaLayout& k) { k.ucColorMapBits = 12; }},
        {"colour map past 16382", [](TgaLayout& k) { k.usColorMapFirst = 16127; }},
        {"depth 12", [](TgaLayout& k) { k.ucImageType = 2; k.ucDepth = 12; }},
        {"depth 64", [](TgaLayout& k) { k.ucImageType = 2; k.ucDepth = 64; }},
        {"zero width", [](TgaLayout& k) { k.usWidth = 0; }},
        {"zero height", [](TgaLayout& k) { k.usHeight = 0; }},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        TgaLayout kLayout = ColorMapped(24);
        kLayout.kPixels = {0};
        kCase.pfnDamage(kLayout);
        SgTGAReader kReader;
        MemoryStream kStream(BuildTga(kLayout));
        // These are outputs of ReadHeader. They are left unset because only its return value is
        // checked.
        unsigned int uiWidth, uiHeight;
        SgPixelFormat kFormat;
        bool bMipmaps;
        EXPECT_FALSE(kReader.ReadHeader(kStream, uiWidth, uiHeight, kFormat, bMipmaps));
        EXPECT_EQ(Read(BuildTga(kLayout)), nullptr);
    }
    // 16126 + 256 is exactly the limit.
    TgaLayout kEdge = ColorMapped(24);
    kEdge.usColorMapFirst = 16126;
    // First entry 16126 plus 256 entries gives 16382, which is accepted. The 16127 in the table
    // above gives 16383 and is refused.
    SgPointer<SgPixelData> spData = Read(BuildTga(kEdge));
    // Every 8-bit index is below the first entry, so the pixels are refused, not the header.
    SgTGAReader kReader;
    MemoryStream kStream(BuildTga(kEdge));
    unsigned int uiWidth, uiHeight;
    SgPixelFormat kFormat;
    bool bMipmaps;
    EXPECT_TRUE(kReader.ReadHeader(kStream, uiWidth, uiHeight, kFormat, bMipmaps));
    EXPECT_EQ(spData, nullptr);
}

TEST(SgTGAReader, BuffersAreKeptBetweenFiles) {
    SgTGAReader kReader;
    TgaLayout kWide;
    kWide.usWidth = 64;
    kWide.kPixels = Bytes(64 * 3, 9);
    TgaLayout kNarrow;
    kNarrow.kPixels = {3, 2, 1};
    // One reader reads a 64-pixel row, then a 1-pixel row, then the 64-pixel row again. This
    // checks that whatever the reader keeps between files fits each new width.
    for (const TgaLayout* pkLayout : {&kWide, &kNarrow, &kWide}) {
        MemoryStream kStream(BuildTga(*pkLayout));
        SgPointer<SgPixelData> spData = kReader.ReadFile(kStream, nullptr);
        ASSERT_NE(spData, nullptr);
        EXPECT_EQ(spData->GetWidth(), pkLayout->usWidth);
    }
    // Both extension spellings are accepted, and the upper-case .TARGA shows the check is not
    // limited to lower case.
    EXPECT_TRUE(kReader.CanRead(".TARGA"));
    EXPECT_TRUE(kReader.CanRead(".tga"));
}

}  // namespace SgTGAReaderTestFile
