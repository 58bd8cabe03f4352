/*
 * Checks how the BMP reader turns in-memory files, built by the image helpers, into pixel data.
 * Each case builds a layout, serialises it with BuildBmp, reads it back through a memory stream
 * and then inspects the format, pixels and palette. File rows store blue before red, so every
 * expected value shows the channels swapped. The cases cover 24- and 32-bit rows, 4- and 8-bit
 * palettes with short, full and overlong colour tables, odd pixel offsets, the header-only path,
 * refused encodings, reuse of an existing pixel object and the extension check.
 */
#include <gtest/gtest.h>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgBMPReader.h"
#include "tests/Libraries/SgSDK/render/RenderTestHooks.h"
#include "tests/Libraries/SgSDK/support/ImageBuilders.h"

using namespace ImageBuilders;

namespace {

// Runs one read with a fresh reader and hands pkReuse on unchanged, so the reuse test can pass an
// existing object. The result comes back as a raw pointer, which most callers wrap in SgPointer.
SgPixelData* Read(const Bytes& kFile, SgPixelData* pkReuse = nullptr) {
    SgBMPReader kReader;
    MemoryStream kStream(kFile);
    return kReader.ReadFile(kStream, pkReuse);
}

// Copies one pixel's bytes, as many as the format holds per pixel. The cast is there because
// GetPixel is called on a non-const object.
Bytes Pixel(const SgPixelData* pkData, unsigned int x, unsigned int y) {
    const unsigned char* puc = const_cast<SgPixelData*>(pkData)->GetPixel(x, y);
    return Bytes(puc, puc + pkData->GetBytesPerPixel());
}

// Colour i is 0x010203 times i, read as red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7,
// so entry 15 is R 15, G 30, B 45. At i = 255 the product overflows 24 bits (0x010100FD).
std::vector<uint32_t> Ramp(unsigned int uiCount) {
    std::vector<uint32_t> kColors;
    for (unsigned int i = 0; i < uiCount; ++i) kColors.push_back(0x010203u * i);
    return kColors;
}

}  // namespace

TEST(SgBMPReader, BottomUp24BitRowsArePaddedAndSwappedToRgb) {
    BmpLayout kLayout;
    kLayout.iWidth = 3;
    kLayout.iHeight = 2;
    // File rows are B, G, R; the first one is the bottom row.
    kLayout.kPixels = PadRows({{3, 2, 1, 6, 5, 4, 9, 8, 7}, {13, 12, 11, 16, 15, 14, 19, 18, 17}});
    // Three BGR pixels take nine bytes, padded to twelve per row, so two rows come to 24 bytes.
    ASSERT_EQ(kLayout.kPixels.size(), 24u);
    SgPointer<SgPixelData> spData = Read(BuildBmp(kLayout));
    ASSERT_NE(spData, nullptr);
    EXPECT_EQ(spData->GetPixelFormat(), SgPixelFormat::RGB24);
    EXPECT_EQ(spData->GetWidth(), 3u);
    EXPECT_EQ(spData->GetHeight(), 2u);
    // A BMP always reads as a single mip level.
    EXPECT_EQ(spData->GetNumMipmapLevels(), 1u);
    // The output is R, G, B, so file bytes 3, 2, 1 read as 1, 2, 3 at y = 1.
    EXPECT_EQ(Pixel(spData, 0, 1), (Bytes{1, 2, 3}));
    EXPECT_EQ(Pixel(spData, 2, 1), (Bytes{7, 8, 9}));
    EXPECT_EQ(Pixel(spData, 0, 0), (Bytes{11, 12, 13}));
    EXPECT_EQ(Pixel(spData, 2, 0), (Bytes{17, 18, 19}));
}

TEST(SgBMPReader, TopDown32BitImageStartsAtThePixelOffset) {
    BmpLayout kLayout;
    kLayout.iWidth = 2;
    // A negative height marks top-down rows, so the first file row becomes y = 0.
    kLayout.iHeight = -2;
    kLayout.usBits = 32;
    kLayout.uiGap = 10;  // no colour table: the gap is skipped by the offset
    // Each pixel is four bytes, B, G, R, A. Two pixels fill eight bytes, so no row padding is
    // needed.
    kLayout.kPixels = {3, 2, 1, 4, 7, 6, 5, 8, 13, 12, 11, 14, 17, 16, 15, 18};
    SgPointer<SgPixelData> spData = Read(BuildBmp(kLayout));
    ASSERT_NE(spData, nullptr);
    EXPECT_EQ(spData->GetPixelFormat(), SgPixelFormat::RGBA32);
    // Red and blue swap, while the fourth byte stays last.
    EXPECT_EQ(Pixel(spData, 0, 0), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(Pixel(spData, 1, 0), (Bytes{5, 6, 7, 8}));
    EXPECT_EQ(Pixel(spData, 0, 1), (Bytes{11, 12, 13, 14}));
    EXPECT_EQ(Pixel(spData, 1, 1), (Bytes{15, 16, 17, 18}));
}

TEST(SgBMPReader, EightBitImageWithAFullColourTable) {
    // The recorder is created before the read so that it catches the palette handed to the render
    // hooks.
    RenderHookRecorder kHooks;
    BmpLayout kLayout;
    kLayout.iWidth = 2;
    kLayout.iHeight = 1;
    kLayout.usBits = 8;
    kLayout.kColors = Ramp(256);
    kLayout.kPixels = PadRows({{255, 7}});
    // Indices stay one byte each, and the table becomes a palette of four-byte R, G, B, A entries
    // with alpha 255 and revision 1.
    SgPointer<SgPixelData> spData = Read(BuildBmp(kLayout));
    ASSERT_NE(spData, nullptr);
    EXPECT_EQ(spData->GetPixelFormat(), SgPixelFormat::PAL8);
    EXPECT_EQ(Pixel(spData, 0, 0), Bytes{255});
    EXPECT_EQ(Pixel(spData, 1, 0), Bytes{7});
    const SgPalette* pkPalette = spData->GetPalette();
    ASSERT_NE(pkPalette, nullptr);
    EXPECT_FALSE(pkPalette->GetAlpha());
    EXPECT_EQ(pkPalette->GetRevision(), 1u);
    // 0x010203 x 7 is R 7, G 14, B 21.
    EXPECT_EQ(Bytes(pkPalette->GetEntries() + 7 * 4, pkPalette->GetEntries() + 8 * 4), (Bytes{7, 14, 21, 255}));
    // Exactly one palette was prepared, and it is the one the image holds.
    ASSERT_EQ(kHooks.m_kPrepared.size(), 1u);
    EXPECT_EQ(kHooks.m_kPrepared[0], pkPalette);
}

TEST(SgBMPReader, ShortColourTableSkipsToThePixelsAndLeavesTheRestBlack) {
    BmpLayout kLayout;
    kLayout.iWidth = 1;
    kLayout.iHeight = 1;
    kLayout.usBits = 8;
    // With 16 colours used, only 16 entries are read. The six-byte gap after them is passed over
    // by the pixel offset.
    kLayout.uiColorsUsed = 16;
    kLayout.kColors = Ramp(16);
    kLayout.uiGap = 6;
    kLayout.kPixels = PadRows({{15}});
    SgPointer<SgPixelData> spData = Read(BuildBmp(kLayout));
    ASSERT_NE(spData, nullptr);
    EXPECT_EQ(Pixel(spData, 0, 0), Bytes{15});
    const unsigned char* pucEntries = spData->GetPalette()->GetEntries();
    EXPECT_EQ(Bytes(pucEntries + 15 * 4, pucEntries + 16 * 4), (Bytes{15, 30, 45, 255}));
    // Every entry past those read is opaque black, up to entry 255.
    EXPECT_EQ(Bytes(pucEntries + 16 * 4, pucEntries + 17 * 4), (Bytes{0, 0, 0, 255}));
    EXPECT_EQ(Bytes(pucEntries + 255 * 4, pucEntries + 256 * 4), (Bytes{0, 0, 0, 255}));
}

TEST(SgBMPReader, ColourTableLongerThanAPaletteIsSkippedPastEntry256) {
    BmpLayout kLayout;
    kLayout.usBits = 8;
    // The table has more entries than a palette holds: the first 256 are kept and the rest
    // skipped, so the pixel still reads as index 200.
    kLayout.uiColorsUsed = 300;
    kLayout.kColors = Ramp(300);
    kLayout.kPixels = PadRows({{200}});
    SgPointer<SgPixelData> spData = Read(BuildBmp(kLayout));
    ASSERT_NE(spData, nullptr);
    EXPECT_EQ(Pixel(spData, 0, 0), Bytes{200});
    // Ramp(256)[255] is 0x010100FD. The uint8 casts keep its low bytes, R 1, G 0, B 253, which is
    // what the entry must hold.
    const uint32_t uiLast = Ramp(256)[255];
    const unsigned char* pucEntry = spData->GetPalette()->GetEntries() + 255 * 4;
    EXPECT_EQ(Bytes(pucEntry, pucEntry + 4),
              (Bytes{uint8_t(uiLast >> 16), uint8_t(uiLast >> 8), uint8_t(uiLast), 255}));
}

TEST(SgBMPReader, PixelOffsetInsideTheColourTableIsNotFollowedBack) {
    BmpLayout kLayout;
    kLayout.usBits = 8;
    kLayout.uiColorsUsed = 2;
    kLayout.kColors = Ramp(2);
    // Offset 54 is where the headers end and the colour table starts (the header test finds the
    // stream there), so the offset points back into the table. The pixel still reads as index 1,
    // so the reader does not seek back to it.
    kLayout.iPixelOffset = 54;
    kLayout.kPixels = PadRows({{1}});
    SgPointer<SgPixelData> spData = Read(BuildBmp(kLayout));
    ASSERT_NE(spData, nullptr);
    EXPECT_EQ(Pixel(spData, 0, 0), Bytes{1});
}

TEST(SgBMPReader, FourBitRowsHoldTwoIndicesAByteHighNibbleFirst) {
    BmpLayout kLayout;
    kLayout.iWidth = 3;
    kLayout.iHeight = 2;
    kLayout.usBits = 4;
    kLayout.kColors = Ramp(16);
    // Width 3 at four bits fills two bytes per row, and the last nibble goes unused. So 0x12, 0x30
    // gives indices 1, 2, 3.
    kLayout.kPixels = PadRows({{0x12, 0x30}, {0xAB, 0xC0}});
    SgPointer<SgPixelData> spData = Read(BuildBmp(kLayout));
    ASSERT_NE(spData, nullptr);
    EXPECT_EQ(spData->GetPixelFormat(), SgPixelFormat::PAL8);
    const unsigned char* puc = spData->GetPixels();
    // Indices widen to one byte each with no row padding. The second file row, 0xAB 0xC0, is the
    // top row, so the six bytes start A, B, C.
    EXPECT_EQ(Bytes(puc, puc + 6), (Bytes{0xA, 0xB, 0xC, 0x1, 0x2, 0x3}));
    // Byte 2 of entry 15 is blue, 45 from the ramp.
    EXPECT_EQ(spData->GetPalette()->GetEntries()[15 * 4 + 2], 45);
}

TEST(SgBMPReader, HeaderReportsSizeAndFormat) {
    BmpLayout kLayout;
    kLayout.iWidth = 5;
    kLayout.iHeight = -7;
    kLayout.usBits = 32;
    SgBMPReader kReader;
    MemoryStream kStream(BuildBmp(kLayout));
    unsigned int uiWidth = 0, uiHeight = 0;
    SgPixelFormat kFormat;
    // Set to true first, so the test sees ReadHeader write false.
    bool bMipmaps = true;
    ASSERT_TRUE(kReader.ReadHeader(kStream, uiWidth, uiHeight, kFormat, bMipmaps));
    EXPECT_EQ(uiWidth, 5u);
    // The height is reported as 7, without the top-down sign.
    EXPECT_EQ(uiHeight, 7u);
    EXPECT_EQ(kFormat, SgPixelFormat::RGBA32);
    EXPECT_FALSE(bMipmaps);
    // ReadHeader leaves the stream at the first byte after the headers.
    EXPECT_EQ(kStream.GetPosition(), 54u);
}

TEST(SgBMPReader, RefusesRunLengthAndOtherDepths) {
    struct Case {
        const char* pcName;
        uint16_t usBits;
        uint32_t uiCompression;
    };
    // Compression 1 with eight bits and 2 with four bits are the run-length kinds. 16, 1 and 2
    // bits are depths the reader does not take.
    const Case akCases[] = {{"RLE8", 8, 1}, {"RLE4", 4, 2}, {"16-bit", 16, 0}, {"1-bit", 1, 0}, {"2-bit", 2, 0}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        BmpLayout kLayout;
        kLayout.usBits = kCase.usBits;
        kLayout.uiCompression = kCase.uiCompression;
        // Palette depths get a full table of 2^bits entries, and 16-bit gets none.
        kLayout.kColors = Ramp(kCase.usBits <= 8 ? 1u << kCase.usBits : 0);
        kLayout.kPixels = Bytes(4, 0);
        SgBMPReader kReader;
        MemoryStream kStream(BuildBmp(kLayout));
        unsigned int uiWidth, uiHeight;
        SgPixelFormat kFormat;
        bool bMipmaps;
        // Both the header-only path and the full read must refuse each case.
        EXPECT_FALSE(kReader.ReadHeader(kStream, uiWidth, uiHeight, kFormat, bMipmaps));
        EXPECT_EQ(Read(BuildBmp(kLayout)), nullptr);
    }
    // Bit fields are read as plain rows.
    BmpLayout kBitFields;
    kBitFields.usBits = 32;
    kBitFields.uiCompression = 3;
    kBitFields.kPixels = {1, 2, 3, 4};
    SgPointer<SgPixelData> spData = Read(BuildBmp(kBitFields));
    ASSERT_NE(spData, nullptr);
    // No masks are applied: bytes 1, 2, 3, 4 come out swapped exactly as with compression 0.
    EXPECT_EQ(Pixel(spData, 0, 0), (Bytes{3, 2, 1, 4}));
}

TEST(SgBMPReader, MatchingPixelDataIsWrittenOver) {
    BmpLayout kLayout;
    kLayout.iWidth = 2;
    kLayout.iHeight = 1;
    kLayout.kPixels = PadRows({{3, 2, 1, 6, 5, 4}});
    // This object has the file's size and format, so the read writes into it and returns it.
    SgPointer<SgPixelData> spReuse = new SgPixelData(2, 1, SgPixelFormat::RGB24, 1);
    EXPECT_EQ(Read(BuildBmp(kLayout), spReuse), spReuse.Get());
    EXPECT_EQ(Pixel(spReuse, 1, 0), (Bytes{4, 5, 6}));
    // The revision reads 2 after the overwrite.
    EXPECT_EQ(spReuse->GetRevision(), 2u);

    // Width and height are swapped, so a new object is returned instead of this one.
    SgPointer<SgPixelData> spOtherSize = new SgPixelData(1, 2, SgPixelFormat::RGB24, 1);
    SgPointer<SgPixelData> spNew = Read(BuildBmp(kLayout), spOtherSize);
    EXPECT_NE(spNew.Get(), spOtherSize.Get());
    // The size is right but the format is wrong, so this object is also replaced, and the new one
    // takes the file's format.
    SgPointer<SgPixelData> spOtherFormat = new SgPixelData(2, 1, SgPixelFormat::RGBA32, 1);
    spNew = Read(BuildBmp(kLayout), spOtherFormat);
    EXPECT_NE(spNew.Get(), spOtherFormat.Get());
    EXPECT_EQ(spNew->GetPixelFormat(), SgPixelFormat::RGB24);
}

TEST(SgBMPReader, ExtensionsIgnoreCase) {
    SgBMPReader kReader;
    // The extension must include its dot. Case is ignored, a longer extension fails, and a null
    // pointer gives false.
    EXPECT_TRUE(kReader.CanRead(".bmp"));
    EXPECT_TRUE(kReader.CanRead(".BMP"));
    EXPECT_TRUE(kReader.CanRead(".BmP"));
    EXPECT_FALSE(kReader.CanRead("bmp"));
    EXPECT_FALSE(kReader.CanRead(".bmpx"));
    EXPECT_FALSE(kReader.CanRead(nullptr));
}
