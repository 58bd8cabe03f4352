/*
 * Feeds hand-built compressed blocks through the block decoder and checks the RGBA32 texels it
 * produces. Helpers pack 5-6-5 colour blocks and wrap them in one-level pixel data of a compressed
 * format. DecodeOne runs the decoder on a single 4 x 4 block, and Texel reads back four-byte
 * results. The expected values trace the decoder's rules: endpoints widened by a plain shift,
 * in-between colours and alphas truncated after division, the three-colour rule, explicit four-bit
 * alpha, and interpolated alpha with eight or six values. Further cases cover partial edge blocks,
 * every mip level and uncompressed input.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgBlockDecoder.h"
#include "tests/Libraries/SgSDK/support/ImageBuilders.h"

using ImageBuilders::Bytes;
using ImageBuilders::PutU16LE;
using ImageBuilders::PutU32LE;

namespace {

// SetFromCode picks the format by its code; here those are FMT_DXT1, FMT_DXT3 and FMT_DXT5.
SgPixelFormat Compressed(unsigned int uiCode) {
    SgPixelFormat kFormat;
    kFormat.SetFromCode(uiCode);
    return kFormat;
}

// A colour block: two 5-6-5 endpoints and sixteen 2-bit indices, texel 0 in the low bits.
Bytes ColorBlock(uint16_t usColor0, uint16_t usColor1, uint32_t uiIndices) {
    Bytes kBlock;
    PutU16LE(kBlock, usColor0);
    PutU16LE(kBlock, usColor1);
    PutU32LE(kBlock, uiIndices);
    return kBlock;
}

// Repeats one 2-bit index in all sixteen slots, so 3 gives 0xFFFFFFFF.
uint32_t SameIndex(uint32_t uiIndex) {
    uint32_t ui = 0;
    for (int i = 0; i < 16; ++i) ui |= uiIndex << (2 * i);
    return ui;
}

// Makes one-level data of the given size and format and copies the blocks in. The size check flags
// a test that supplies the wrong number of block bytes. Callers wrap the result in SgPointer.
SgPixelData* Blocks(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiCode, const Bytes& kBlocks) {
    SgPixelData* pkData = new SgPixelData(uiWidth, uiHeight, Compressed(uiCode), 1);
    EXPECT_EQ(pkData->GetTotalSize(), kBlocks.size());
    memcpy(pkData->GetPixels(), kBlocks.data(), kBlocks.size());
    return pkData;
}

// Always takes four bytes, so it only fits RGBA32 results.
Bytes Texel(SgPixelData* pkData, unsigned int x, unsigned int y, unsigned int uiLevel = 0) {
    const unsigned char* puc = pkData->GetPixel(x, y, uiLevel);
    return Bytes(puc, puc + 4);
}

// Decodes one 4 x 4 block.
SgPointer<SgPixelData> DecodeOne(unsigned int uiCode, const Bytes& kBlock) {
    SgBlockDecoder kDecoder;
    SgPointer<SgPixelData> spSource = Blocks(4, 4, uiCode, kBlock);
    SgPointer<SgPixelData> spResult = kDecoder.Decode(*spSource);
    EXPECT_NE(spResult, nullptr);
    return spResult;
}

}  // namespace

TEST(SgBlockDecoder, EdgeBlocksGiveOnlyTheTexelsInsideTheImage) {
    // Four solid blocks of different colours for a 6 x 5 image.
    const uint16_t ausColors[4] = {0xf800, 0x07e0, 0x001f, 0xffff};
    // A 6 x 5 image needs two blocks across and two down: 32 bytes, in row order red, green, blue,
    // white.
    Bytes kBlocks;
    for (uint16_t us : ausColors) {
        const Bytes kBlock = ColorBlock(us, us, 0);
        kBlocks.insert(kBlocks.end(), kBlock.begin(), kBlock.end());
    }
    SgBlockDecoder kDecoder;
    SgPointer<SgPixelData> spSource = Blocks(6, 5, SgPixelFormat::FMT_DXT1, kBlocks);
    SgPointer<SgPixelData> spResult = kDecoder.Decode(*spSource);
    ASSERT_NE(spResult, nullptr);
    EXPECT_EQ(spResult->GetPixelFormat(), SgPixelFormat::RGBA32);
    EXPECT_EQ(spResult->GetWidth(), 6u);
    EXPECT_EQ(spResult->GetHeight(), 5u);
    // Only the 6 x 5 texels are kept, 120 bytes, not the 8 x 8 the blocks cover.
    EXPECT_EQ(spResult->GetTotalSize(), 6u * 5 * 4);
    // Endpoints widen by a shift alone: red 31 becomes 248 and green 63 becomes 252, not 255.
    const Bytes kRed{248, 0, 0, 255}, kGreen{0, 252, 0, 255}, kBlue{0, 0, 248, 255}, kWhite{248, 252, 248, 255};
    for (unsigned int y = 0; y < 5; ++y) {
        for (unsigned int x = 0; x < 6; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            // Columns 4 and 5 come from the right-hand blocks and row 4 from the lower ones. The
            // rest of those blocks is dropped.
            const Bytes& kExpected = y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite);
            EXPECT_EQ(Texel(spResult, x, y), kExpected);
        }
    }
}

TEST(SgBlockDecoder, FourColourRuleWhenTheFirstEndpointIsGreater) {
    // Endpoints (248, 0, 0) and (0, 0, 8); texel i uses index i % 4.
    SgPointer<SgPixelData> spResult = DecodeOne(SgPixelFormat::FMT_DXT1, ColorBlock(0xf800, 0x0001, 0xe4e4e4e4));
    ASSERT_NE(spResult, nullptr);
    EXPECT_EQ(Texel(spResult, 0, 0), (Bytes{248, 0, 0, 255}));
    EXPECT_EQ(Texel(spResult, 1, 0), (Bytes{0, 0, 8, 255}));
    // Index 2 is (2 x c0 + c1) / 3, truncated: R 496 / 3 = 165, B 8 / 3 = 2.
    EXPECT_EQ(Texel(spResult, 2, 0), (Bytes{165, 0, 2, 255}));
    // Index 3 is (c0 + 2 x c1) / 3: R 248 / 3 = 82, B 16 / 3 = 5.
    EXPECT_EQ(Texel(spResult, 3, 0), (Bytes{82, 0, 5, 255}));
    EXPECT_EQ(Texel(spResult, 3, 3), (Bytes{82, 0, 5, 255}));
}

TEST(SgBlockDecoder, ThreeColourRuleGivesATransparentMeanColour) {
    // Here c0 (0x0001) is not greater than c1 (0xf800), so the three-colour rule applies.
    SgPointer<SgPixelData> spResult = DecodeOne(SgPixelFormat::FMT_DXT1, ColorBlock(0x0001, 0xf800, 0xe4e4e4e4));
    ASSERT_NE(spResult, nullptr);
    // Index 2 is the mean, R 248 / 2 = 124 and B 8 / 2 = 4, fully opaque.
    EXPECT_EQ(Texel(spResult, 2, 0), (Bytes{124, 0, 4, 255}));
    // Index 3 repeats that mean colour with alpha 0.
    EXPECT_EQ(Texel(spResult, 3, 0), (Bytes{124, 0, 4, 0}));

    // Equal endpoints: index 3 is the endpoint colour with alpha 0.
    spResult = DecodeOne(SgPixelFormat::FMT_DXT1, ColorBlock(0x1234, 0x1234, SameIndex(3)));
    ASSERT_NE(spResult, nullptr);
    // 0x1234 splits into R 2, G 17, B 20, which widen to 0x10, 0x44 and 0xa0.
    EXPECT_EQ(Texel(spResult, 1, 2), (Bytes{0x10, 0x44, 0xa0, 0}));
}

TEST(SgBlockDecoder, ExplicitAlphaExpandsNibblesLowFirst) {
    SgBlockDecoder kDecoder;
    for (unsigned int i = 0; i < 256; ++i) {
        // Multiplying each nibble by 17 maps 0 to 15 onto 0 to 255. The low nibble gives the first
        // texel.
        EXPECT_EQ(kDecoder.GetAlphaPair(static_cast<uint8_t>(i))[0], (i & 0xf) * 17) << i;
        EXPECT_EQ(kDecoder.GetAlphaPair(static_cast<uint8_t>(i))[1], (i >> 4) * 17) << i;
    }
    // There are eight alpha bytes, two texels each. 0xF0 gives texels 0 and 1 alphas 0 and 255,
    // and 0x5A gives 170 and 85. The zero bytes give 0 to texels 4 to 13, and 0xFF gives 255 to
    // texels 14 and 15.
    Bytes kBlock{0xF0, 0x5A, 0, 0, 0, 0, 0, 0xFF};
    // The colour block uses the four-colour rule even when its first endpoint is not greater.
    const Bytes kColor = ColorBlock(0x0001, 0xf800, 0xe4e4e4e4);
    kBlock.insert(kBlock.end(), kColor.begin(), kColor.end());
    SgPointer<SgPixelData> spResult = DecodeOne(SgPixelFormat::FMT_DXT3, kBlock);
    ASSERT_NE(spResult, nullptr);
    // Index 0 is c0 (0, 0, 8) and index 1 is c1, each with its alpha from the explicit block.
    EXPECT_EQ(Texel(spResult, 0, 0), (Bytes{0, 0, 8, 0}));
    EXPECT_EQ(Texel(spResult, 1, 0), (Bytes{248, 0, 0, 255}));
    EXPECT_EQ(Texel(spResult, 2, 0)[3], 170);
    // Index 3 is (c0 + 2 x c1) / 3, giving R 165 and B 2, as in the DXT1 four-colour case.
    EXPECT_EQ(Texel(spResult, 3, 0), (Bytes{165, 0, 2, 85}));
    EXPECT_EQ(Texel(spResult, 3, 3)[3], 255);
    // Texel (2, 2) is number 10, which lies under a zero byte; (3, 3) is number 15.
    EXPECT_EQ(Texel(spResult, 2, 2)[3], 0);
}

TEST(SgBlockDecoder, InterpolatedAlphaWithEightAndSixValues) {
    // Alpha indices: texel i uses index i % 8, three bits each, little-endian over six bytes.
    uint64_t uiIndices = 0;
    // Texel i takes bits 3i to 3i + 2.
    for (unsigned int i = 0; i < 16; ++i) uiIndices |= uint64_t(i % 8) << (3 * i);
    auto AlphaBlock = [&](uint8_t a0, uint8_t a1) {
        Bytes kBlock{a0, a1};
        // The 48 index bits go out as six little-endian bytes.
        for (int i = 0; i < 6; ++i) kBlock.push_back(static_cast<uint8_t>(uiIndices >> (8 * i)));
        // White endpoints fix the colour at (248, 252, 248), so only alpha varies.
        const Bytes kColor = ColorBlock(0xffff, 0xffff, 0);
        kBlock.insert(kBlock.end(), kColor.begin(), kColor.end());
        return kBlock;
    };
    SgPointer<SgPixelData> spResult = DecodeOne(SgPixelFormat::FMT_DXT5, AlphaBlock(255, 0));
    ASSERT_NE(spResult, nullptr);
    // With a0 > a1 there are eight values. Index k, for k from 2 to 7, is ((8 - k) x a0 + (k - 1)
    // x a1) / 7, truncated, so index 2 is 1530 / 7 = 218.
    const unsigned int auiEight[8] = {255, 0, 218, 182, 145, 109, 72, 36};
    for (unsigned int i = 0; i < 16; ++i) {
        EXPECT_EQ(Texel(spResult, i % 4, i / 4), (Bytes{248, 252, 248, static_cast<uint8_t>(auiEight[i % 8])})) << i;
    }
    spResult = DecodeOne(SgPixelFormat::FMT_DXT5, AlphaBlock(0, 255));
    ASSERT_NE(spResult, nullptr);
    // With a0 not greater than a1 there are six values. Index k, for k from 2 to 5, is ((6 - k) x
    // a0 + (k - 1) x a1) / 5, so index 2 is 255 / 5 = 51. Indices 6 and 7 are fixed at 0 and 255.
    const unsigned int auiSix[8] = {0, 255, 51, 102, 153, 204, 0, 255};
    for (unsigned int i = 0; i < 8; ++i) EXPECT_EQ(Texel(spResult, i % 4, i / 4)[3], auiSix[i]) << i;
    spResult = DecodeOne(SgPixelFormat::FMT_DXT5, AlphaBlock(100, 100));
    ASSERT_NE(spResult, nullptr);
    // Equal endpoints take the six-value rule. Index 2 is (4 x 100 + 100) / 5 = 100, and texel (3,
    // 1), number 7, has index 7, which is 255.
    EXPECT_EQ(Texel(spResult, 2, 0)[3], 100);
    EXPECT_EQ(Texel(spResult, 3, 1)[3], 255);
}

TEST(SgBlockDecoder, EveryLevelIsDecoded) {
    // Passing 0 levels gives the full chain: 8 x 4, 4 x 2, 2 x 1, 1 x 1.
    SgPointer<SgPixelData> spSource = new SgPixelData(8, 4, Compressed(SgPixelFormat::FMT_DXT1), 0);
    ASSERT_EQ(spSource->GetNumMipmapLevels(), 4u);
    // Level 0 red, level 1 green, levels 2 and 3 blue.
    const uint16_t ausColors[4] = {0xf800, 0x07e0, 0x001f, 0x001f};
    for (unsigned int i = 0; i < 4; ++i) {
        // GetOffset(i + 1) marks where level i ends. Level 0 holds two 8-byte blocks, and each
        // smaller level holds one.
        for (unsigned int uiOffset = spSource->GetOffset(i); uiOffset < spSource->GetOffset(i + 1); uiOffset += 8) {
            const Bytes kBlock = ColorBlock(ausColors[i], ausColors[i], 0);
            memcpy(spSource->GetPixels() + uiOffset, kBlock.data(), 8);
        }
    }
    SgBlockDecoder kDecoder;
    SgPointer<SgPixelData> spResult = kDecoder.Decode(*spSource);
    ASSERT_NE(spResult, nullptr);
    ASSERT_EQ(spResult->GetNumMipmapLevels(), 4u);
    EXPECT_EQ(Texel(spResult, 7, 3, 0), (Bytes{248, 0, 0, 255}));
    EXPECT_EQ(Texel(spResult, 3, 1, 1), (Bytes{0, 252, 0, 255}));
    // This reads level 3 of the result, which is 1 x 1.
    EXPECT_EQ(Texel(spResult, 0, 0, 3), (Bytes{0, 0, 248, 255}));
    EXPECT_EQ(spResult->GetWidth(3), 1u);
}

TEST(SgBlockDecoder, RefusesUncompressedData) {
    SgBlockDecoder kDecoder;
    // The data is already RGBA32, so there is nothing to decode.
    SgPointer<SgPixelData> spData = new SgPixelData(4, 4, SgPixelFormat::RGBA32, 1);
    EXPECT_EQ(kDecoder.Decode(*spData), nullptr);
    // Default-constructed data is refused too.
    SgPointer<SgPixelData> spEmpty = new SgPixelData;
    EXPECT_EQ(kDecoder.Decode(*spEmpty), nullptr);
}
