/*
 * Builds SGI images in memory with ImageBuilders and checks what SgSGIReader makes of them. The
 * cases are plain and run-length channel data, one- and two-byte channels, rows sharing run data,
 * and the header alone. Read wraps the bytes in a MemoryStream and returns the pixel data, and All
 * copies out every byte of it so whole images are compared at once.
 */
#include <gtest/gtest.h>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgSGIReader.h"
#include "tests/Libraries/SgSDK/support/ImageBuilders.h"

namespace SgSGIReaderTestFile {

using namespace ImageBuilders;

namespace {

// Returns null when the reader rejects the file; callers hold the result in an SgPointer.
SgPixelData* Read(const Bytes& kFile) {
    SgSGIReader kReader;
    MemoryStream kStream(kFile);
    return kReader.ReadFile(kStream, nullptr);
}

Bytes All(const SgPixelData* pkData) {
    return Bytes(pkData->GetPixels(), pkData->GetPixels() + pkData->GetTotalSize());
}

}  // namespace

TEST(SgSGIReader, VerbatimChannelsBottomRowFirst) {
    SgiLayout kLayout;
    kLayout.usWidth = 2;
    kLayout.usHeight = 2;
    kLayout.usChannels = 3;
    // Channel planes, each bottom row first.
    kLayout.kPayload = {10, 11, 20, 21, /* green */ 30, 31, 40, 41, /* blue */ 50, 51, 60, 61};
    SgPointer<SgPixelData> spData = Read(BuildSgi(kLayout));
    ASSERT_NE(spData, nullptr);
    EXPECT_EQ(spData->GetPixelFormat(), SgPixelFormat::RGB24);
    // The reader flips rows and interleaves planes. The top row (red 20, 21; green 40, 41; blue
    // 60, 61) comes first, so the first pixel is 20, 40, 60.
    EXPECT_EQ(All(spData), (Bytes{20, 40, 60, 21, 41, 61, 10, 30, 50, 11, 31, 51}));
}

TEST(SgSGIReader, ChannelCountsChooseTheFormat) {
    const struct {
        uint16_t usChannels;
        Bytes kPayload;
        SgPixelFormat kFormat;
        Bytes kPixel;
    } akCases[] = {
        {1, {7}, SgPixelFormat::RGB24, {7, 7, 7}},
        {2, {7, 200}, SgPixelFormat::RGBA32, {7, 7, 7, 200}},
        {4, {1, 2, 3, 4}, SgPixelFormat::RGBA32, {1, 2, 3, 4}},
    };
    // Each payload holds one pixel. One channel is repeated into red, green and blue, two channels
    // become grey plus alpha, and four are copied as they are.
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.usChannels);
        SgiLayout kLayout;
        kLayout.usChannels = kCase.usChannels;
        kLayout.kPayload = kCase.kPayload;
        SgPointer<SgPixelData> spData = Read(BuildSgi(kLayout));
        ASSERT_NE(spData, nullptr);
        EXPECT_EQ(spData->GetPixelFormat(), kCase.kFormat);
        EXPECT_EQ(All(spData), kCase.kPixel);
    }
}

TEST(SgSGIReader, TwoByteChannelsKeepTheirHighByte) {
    SgiLayout kLayout;
    kLayout.ucBytesPerChannel = 2;
    kLayout.usWidth = 2;
    kLayout.usChannels = 1;
    kLayout.kPayload = {0x12, 0x34, 0xAB, 0xCD};
    SgPointer<SgPixelData> spData = Read(BuildSgi(kLayout));
    ASSERT_NE(spData, nullptr);
    // 0x1234 and 0xABCD are stored big-endian, so their first bytes, 0x12 and 0xAB, become the
    // grey values.
    EXPECT_EQ(All(spData), (Bytes{0x12, 0x12, 0x12, 0xAB, 0xAB, 0xAB}));
}

TEST(SgSGIReader, RunLengthRowsOfLiteralsAndRepeats) {
    SgiLayout kLayout;
    kLayout.ucStorage = 1;
    kLayout.usWidth = 5;
    kLayout.usHeight = 2;
    kLayout.usChannels = 2;
    // A control byte's high bit marks literals and its low seven bits give the count; without the
    // high bit, one value is repeated; 0 ends the row. Output never goes past the width.
    kLayout.kPayload = SgiRunLengthPayload({
        // grey: bottom row a repeat of 3 and two literals; top row one repeat longer than the row
        {{0x03, 9, 0x82, 1, 2, 0}, {0x7f, 4}},
        // alpha: bottom row ends early (the rest stays 0); top row literals cut at the width
        {{0x02, 255, 0}, {0x86, 1, 2, 3, 4, 5, 6, 0}},
    });
    SgPointer<SgPixelData> spData = Read(BuildSgi(kLayout));
    ASSERT_NE(spData, nullptr);
    EXPECT_EQ(spData->GetPixelFormat(), SgPixelFormat::RGBA32);
    // Top row first: grey 4 over all five pixels with alpha 1 to 5. Then the bottom row: grey 9,
    // 9, 9, 1, 2 with alpha 255, 255 and three zeros.
    EXPECT_EQ(All(spData), (Bytes{4, 4, 4, 1, 4, 4, 4, 2, 4, 4, 4, 3, 4, 4, 4, 4, 4, 4, 4, 5,
                                  9, 9, 9, 255, 9, 9, 9, 255, 9, 9, 9, 0, 1, 1, 1, 0, 2, 2, 2, 0}));
}

TEST(SgSGIReader, RunLengthWithTwoByteValues) {
    SgiLayout kLayout;
    kLayout.ucStorage = 1;
    kLayout.ucBytesPerChannel = 2;
    kLayout.usWidth = 3;
    kLayout.usChannels = 1;
    // Control units are 16-bit with the count in the low byte.
    kLayout.kPayload = SgiRunLengthPayload({{{0x00, 0x81, 0xAA, 0x00, 0x00, 0x02, 0xBB, 0x01, 0x00, 0x00}}});
    SgPointer<SgPixelData> spData = Read(BuildSgi(kLayout));
    ASSERT_NE(spData, nullptr);
    // 0x0081 gives one literal, 0xAA00, kept as 0xAA. 0x0002 repeats 0xBB01 twice as 0xBB. 0x0000
    // ends the row.
    EXPECT_EQ(All(spData), (Bytes{0xAA, 0xAA, 0xAA, 0xBB, 0xBB, 0xBB, 0xBB, 0xBB, 0xBB}));
}

TEST(SgSGIReader, RowsMayShareRunData) {
    SgiLayout kLayout;
    kLayout.ucStorage = 1;
    kLayout.usWidth = 2;
    kLayout.usHeight = 2;
    kLayout.usChannels = 1;
    Bytes kPayload;
    // The 512-byte header plus two 4-byte start offsets and two 4-byte lengths puts the run data
    // at 528.
    const uint32_t uiData = 512 + 16;
    PutU32BE(kPayload, uiData);
    PutU32BE(kPayload, uiData);
    PutU32BE(kPayload, 3);
    // Both rows start at the same offset, and the second row also decodes to 77s even though its
    // length entry is 0.
    PutU32BE(kPayload, 0);
    PutBytes(kPayload, {0x02, 77, 0});
    kLayout.kPayload = kPayload;
    SgPointer<SgPixelData> spData = Read(BuildSgi(kLayout));
    ASSERT_NE(spData, nullptr);
    // Two by two grey pixels, each expanded to three bytes, give twelve bytes of 77.
    EXPECT_EQ(All(spData), Bytes(12, 77));
}

TEST(SgSGIReader, HeaderReportsSizeAndFormat) {
    SgiLayout kLayout;
    kLayout.usWidth = 300;
    kLayout.usHeight = 2;
    kLayout.usChannels = 4;
    SgSGIReader kReader;
    MemoryStream kStream(BuildSgi(kLayout));
    unsigned int uiWidth, uiHeight;
    SgPixelFormat kFormat;
    bool bMipmaps = true;
    ASSERT_TRUE(kReader.ReadHeader(kStream, uiWidth, uiHeight, kFormat, bMipmaps));
    EXPECT_EQ(uiWidth, 300u);
    EXPECT_EQ(uiHeight, 2u);
    EXPECT_EQ(kFormat, SgPixelFormat::RGBA32);
    // ReadHeader clears the mipmap flag that was set to true above.
    EXPECT_FALSE(bMipmaps);
    // Reading the header stops at its end, 512 bytes in.
    EXPECT_EQ(kStream.GetPosition(), 512u);
    // Extensions are matched regardless of case.
    for (const char* pc : {".sgi", ".RGB", ".rgba", ".Int", ".inta"}) EXPECT_TRUE(kReader.CanRead(pc)) << pc;
    EXPECT_FALSE(kReader.CanRead(".bw"));
}

}  // namespace SgSGIReaderTestFile
