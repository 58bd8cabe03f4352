/*
 * Checks the DDS reader against files that the image builders assemble in memory. It covers each
 * block-compressed code it accepts, mipmap chains and the caps bits that allow them, and a list of
 * header damages that both the header read and the full read must refuse. It also covers reuse of
 * an offered pixel object and block data cut one byte short. Payloads come from Counting, so a
 * shifted or dropped byte changes the compared data.
 */
#include <gtest/gtest.h>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgDDSReader.h"
#include "tests/Libraries/SgSDK/support/ImageBuilders.h"

namespace SgDDSReaderTestFile {

using namespace ImageBuilders;

namespace {

// Caps for a file with a chain; the single-level test shows that 0x1000, 0x1008 and 0x400000 on
// their own each give only one level.
const uint32_t MIPMAP_CAPS = 0x401008;

Bytes Counting(size_t uiSize) {
    Bytes kBytes(uiSize);
    // Bytes 1, 8, 15, ... wrapping at 256, so neighbouring bytes differ and an offset slip shows.
    for (size_t i = 0; i < uiSize; ++i) kBytes[i] = static_cast<uint8_t>(i * 7 + 1);
    return kBytes;
}

// A fresh reader and stream for each call; the result may be pkReuse itself, a new object or null.
SgPixelData* Read(const Bytes& kFile, SgPixelData* pkReuse = nullptr) {
    SgDDSReader kReader;
    MemoryStream kStream(kFile);
    return kReader.ReadFile(kStream, pkReuse);
}

bool ReadHeader(const Bytes& kFile, unsigned int& uiWidth, unsigned int& uiHeight, SgPixelFormat& kFormat,
                bool& bMipmaps) {
    SgDDSReader kReader;
    MemoryStream kStream(kFile);
    return kReader.ReadHeader(kStream, uiWidth, uiHeight, kFormat, bMipmaps);
}

}  // namespace

TEST(SgDDSReader, ReadsEachBlockFormat) {
    const struct {
        const char* pcFourCC;
        unsigned int uiCode;
        size_t uiBlockBytes;
    } akCases[] = {{"DXT1", SgPixelFormat::FMT_DXT1, 8}, {"DXT3", SgPixelFormat::FMT_DXT3, 16},
                   {"DXT5", SgPixelFormat::FMT_DXT5, 16}};
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcFourCC);
        DdsLayout kLayout;
        kLayout.uiWidth = 8;
        kLayout.uiHeight = 5;
        kLayout.kFourCC = kCase.pcFourCC;
        // 8 x 5 texels need 2 x 2 blocks of 4 x 4, because the height of 5 rounds up to two block
        // rows, so the payload is four blocks.
        kLayout.kData = Counting(4 * kCase.uiBlockBytes);
        SgPointer<SgPixelData> spData = Read(BuildDds(kLayout));
        ASSERT_NE(spData, nullptr);
        EXPECT_EQ(spData->GetPixelFormat().GetFormat(), kCase.uiCode);
        EXPECT_EQ(spData->GetWidth(), 8u);
        EXPECT_EQ(spData->GetHeight(), 5u);
        EXPECT_EQ(spData->GetNumMipmapLevels(), 1u);
        EXPECT_EQ(Bytes(spData->GetPixels(), spData->GetPixels() + spData->GetTotalSize()), kLayout.kData);
    }
}

TEST(SgDDSReader, MipmapChainOfTheFile) {
    DdsLayout kLayout;
    kLayout.uiWidth = 256;
    kLayout.uiHeight = 256;
    kLayout.uiMipmapCount = 9;
    kLayout.uiCaps1 = MIPMAP_CAPS;
    size_t uiTotal = 0;
    // Each level takes ceil(side / 4) squared blocks of 8 bytes: 32768 for 256, then 8192, 2048,
    // 512, 128, 32, and one block each for 4, 2 and 1, making nine levels and 43704 bytes. The
    // loop ends when the side halves to 0.
    for (unsigned int uiSide = 256; uiSide >= 1; uiSide /= 2) uiTotal += ((uiSide + 3) / 4) * ((uiSide + 3) / 4) * 8;
    kLayout.kData = Counting(uiTotal);
    const Bytes kFile = BuildDds(kLayout);

    unsigned int uiWidth, uiHeight;
    SgPixelFormat kFormat;
    bool bMipmaps = false;
    ASSERT_TRUE(ReadHeader(kFile, uiWidth, uiHeight, kFormat, bMipmaps));
    EXPECT_TRUE(bMipmaps);
    EXPECT_EQ(uiWidth, 256u);

    SgPointer<SgPixelData> spData = Read(kFile);
    ASSERT_NE(spData, nullptr);
    ASSERT_EQ(spData->GetNumMipmapLevels(), 9u);
    EXPECT_EQ(spData->GetWidth(8), 1u);
    EXPECT_EQ(spData->GetLevelSize(8), 8u);
    EXPECT_EQ(spData->GetTotalSize(), uiTotal);
    // Level 8 is one 8-byte block whose last byte is the file's last byte, so every level was read
    // in order with nothing dropped.
    EXPECT_EQ(spData->GetLevelPixels(8)[7], kLayout.kData.back());

    // A count of 0 asks for the full chain.
    kLayout.uiMipmapCount = 0;
    spData = Read(BuildDds(kLayout));
    ASSERT_NE(spData, nullptr);
    EXPECT_EQ(spData->GetNumMipmapLevels(), 9u);
}

TEST(SgDDSReader, OneLevelUnlessBothMipmapCapsAreSet) {
    const struct {
        uint32_t uiCaps1;
        uint32_t uiCount;
    } akCases[] = {{0x1000, 3}, {0x1008, 3}, {0x400000, 3}, {MIPMAP_CAPS, 1}};
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.uiCaps1);
        DdsLayout kLayout;
        kLayout.uiWidth = 4;
        kLayout.uiHeight = 4;
        kLayout.uiCaps1 = kCase.uiCaps1;
        kLayout.uiMipmapCount = kCase.uiCount;
        kLayout.kData = Counting(8);
        unsigned int uiWidth, uiHeight;
        SgPixelFormat kFormat;
        // Starts true so the expectation shows that the header read writes false.
        bool bMipmaps = true;
        ASSERT_TRUE(ReadHeader(BuildDds(kLayout), uiWidth, uiHeight, kFormat, bMipmaps));
        EXPECT_FALSE(bMipmaps);
        SgPointer<SgPixelData> spData = Read(BuildDds(kLayout));
        ASSERT_NE(spData, nullptr);
        EXPECT_EQ(spData->GetNumMipmapLevels(), 1u);
    }
}

TEST(SgDDSReader, RefusedHeaders) {
    struct Case {
        const char* pcName;
        void (*pfnDamage)(DdsLayout&);
    };
    // Each case damages one field of a default layout that otherwise reads, and both the header
    // read and the full read must refuse the result.
    const Case akCases[] = {
        {"magic", [](DdsLayout& k) { k.uiMagic = 0x20534443; }},
        {"flags without 0x80000", [](DdsLayout& k) { k.uiFlags = 0x1007; }},
        {"flags without width", [](DdsLayout& k) { k.uiFlags = 0x81003; }},
        {"depth", [](DdsLayout& k) { k.uiFlags |= 0x20; k.uiDepth = 2; }},
        {"no four-character code", [](DdsLayout& k) { k.uiPixelFlags = 0x40; }},
        {"DXT2", [](DdsLayout& k) { k.kFourCC = "DXT2"; }},
        {"lower-case code", [](DdsLayout& k) { k.kFourCC = "dxt1"; }},
        {"caps 0x2", [](DdsLayout& k) { k.uiCaps1 |= 0x2; }},
        {"caps 0x100", [](DdsLayout& k) { k.uiCaps1 |= 0x100; }},
        {"cube map", [](DdsLayout& k) { k.uiCaps2 = 0xfe00; }},
        {"zero width", [](DdsLayout& k) { k.uiWidth = 0; }},
        {"huge size", [](DdsLayout& k) { k.uiWidth = k.uiHeight = 0x80000000u; }},
        {"mipmap count deeper than the chain", [](DdsLayout& k) { k.uiCaps1 = MIPMAP_CAPS; k.uiMipmapCount = 4; }},
        {"mipmap count far too large", [](DdsLayout& k) { k.uiCaps1 = MIPMAP_CAPS; k.uiMipmapCount = 0xffffffffu; }},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        DdsLayout kLayout;
        kLayout.kData = Counting(64);
        kCase.pfnDamage(kLayout);
        unsigned int uiWidth, uiHeight;
        SgPixelFormat kFormat;
        bool bMipmaps;
        EXPECT_FALSE(ReadHeader(BuildDds(kLayout), uiWidth, uiHeight, kFormat, bMipmaps));
        EXPECT_EQ(Read(BuildDds(kLayout)), nullptr);
    }
    // The depth only matters with flag 0x20.
    DdsLayout kDepth;
    kDepth.uiDepth = 5;
    kDepth.kData = Counting(8);
    SgPointer<SgPixelData> spData = Read(BuildDds(kDepth));
    EXPECT_NE(spData, nullptr);
}

TEST(SgDDSReader, ReuseNeedsTheSameLevelCount) {
    DdsLayout kLayout;
    kLayout.uiWidth = 8;
    kLayout.uiHeight = 8;
    kLayout.uiCaps1 = MIPMAP_CAPS;
    kLayout.uiMipmapCount = 2;
    // 8 x 8 at 8-byte blocks: level 0 is four blocks (32 bytes) and level 1 one block, so byte 32
    // starts level 1.
    kLayout.kData = Counting(32 + 8);
    SgPixelFormat kDxt1;
    kDxt1.SetFromCode(SgPixelFormat::FMT_DXT1);
    SgPointer<SgPixelData> spTwo = new SgPixelData(8, 8, kDxt1, 2);
    EXPECT_EQ(Read(BuildDds(kLayout), spTwo), spTwo.Get());
    EXPECT_EQ(spTwo->GetLevelPixels(1)[0], kLayout.kData[32]);
    // A level count of 0 gives the full chain of four levels for 8 x 8, not the file's two, so
    // this object must not be taken.
    SgPointer<SgPixelData> spFull = new SgPixelData(8, 8, kDxt1, 0);
    SgPointer<SgPixelData> spNew = Read(BuildDds(kLayout), spFull);
    ASSERT_NE(spNew, nullptr);
    EXPECT_NE(spNew.Get(), spFull.Get());
    EXPECT_EQ(spNew->GetNumMipmapLevels(), 2u);
}

TEST(SgDDSReader, TruncatedBlockDataIsRefused) {
    DdsLayout kLayout;
    kLayout.uiWidth = 8;
    kLayout.uiHeight = 8;
    // An 8 x 8 block image needs 32 bytes; one is missing.
    kLayout.kData = Counting(31);
    EXPECT_EQ(Read(BuildDds(kLayout)), nullptr);
    SgPixelFormat kDxt1;
    kDxt1.SetFromCode(SgPixelFormat::FMT_DXT1);
    SgPointer<SgPixelData> spReuse = new SgPixelData(8, 8, kDxt1, 1);
    EXPECT_EQ(Read(BuildDds(kLayout), spReuse), nullptr);
    // A failed read keeps no extra reference on the offered object.
    EXPECT_EQ(spReuse->GetRefCount(), 1u);
}

}  // namespace SgDDSReaderTestFile
