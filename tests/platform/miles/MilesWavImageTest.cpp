// WAV images in memory: what is played and what is refused.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/miles/Miles.h"
#include "platform/miles/MilesWavImage.h"
#include "tests/platform/miles/MilesTestWav.h"

namespace MilesWavImageTestFile {

namespace {

// Filled with 0x40 by default, so bodies are not all zeros.
std::vector<uint8_t> Bytes(size_t uiCount, uint8_t ucValue = 0x40) { return std::vector<uint8_t>(uiCount, ucValue); }

// Mono 16-bit at 22050, for cases whose damage lies elsewhere.
std::vector<uint8_t> PcmFormat() { return MilesTestFormat(1, 1, 22050, 16); }

// Overwrites a little-endian 32-bit field in place, to plant a size the builder would not write.
void SetU32(std::vector<uint8_t>& rkImage, size_t uiOffset, uint32_t uiValue) {
    for (int i = 0; i < 4; ++i) rkImage[uiOffset + i] = uint8_t(uiValue >> (8 * i));
}

// Each damaged image must give its own reason from MilesWavImage::Read, and AIL_WAV_info must
// refuse every one by returning 0.
TEST(DamagedWavImage, NamedDamageIsRefused) {
    const struct {
        const char* szName;
        std::function<std::vector<uint8_t>()> fnImage;
        MilesWavImage::Result eExpected;
    } akCases[] = {
        {"cut data",
         [] {
             std::vector<uint8_t> kImage = MilesTestRiff({{"fmt ", PcmFormat()}, {"data", Bytes(400)}});
             // The data chunk still claims 400 bytes, but only 300 follow.
             kImage.resize(kImage.size() - 100);
             return kImage;
         },
         MilesWavImage::WAV_CHUNK_BEYOND_IMAGE},
        {"chunk size beyond the image",
         [] {
             std::vector<uint8_t> kImage = MilesTestRiff({{"LIST", Bytes(6)}, {"fmt ", PcmFormat()}, {"data", Bytes(8)}});
             // Offset 16 is the size field of the first chunk, LIST, after the 12-byte RIFF header
             // and its 4-byte id.
             SetU32(kImage, 16, 0xFFFFFFF0u);
             return kImage;
         },
         MilesWavImage::WAV_CHUNK_BEYOND_IMAGE},
        {"no fmt chunk", [] { return MilesTestRiff({{"data", Bytes(8)}}); }, MilesWavImage::WAV_NO_FORMAT},
        {"no data chunk", [] { return MilesTestRiff({{"fmt ", PcmFormat()}}); }, MilesWavImage::WAV_NO_DATA},
        {"24-bit samples",
         [] { return MilesTestRiff({{"fmt ", MilesTestFormat(1, 1, 22050, 24)}, {"data", Bytes(9)}}); },
         MilesWavImage::WAV_UNSUPPORTED_CODING},
        {"ADPCM data",
         [] { return MilesTestRiff({{"fmt ", MilesTestFormat(2, 1, 22050, 4)}, {"data", Bytes(64)}}); },
         MilesWavImage::WAV_UNSUPPORTED_CODING},
        {"six channels",
         [] { return MilesTestRiff({{"fmt ", MilesTestFormat(1, 6, 22050, 16)}, {"data", Bytes(24)}}); },
         MilesWavImage::WAV_UNSUPPORTED_CODING},
        {"fmt chunk too short", [] { return MilesTestRiff({{"fmt ", Bytes(14)}, {"data", Bytes(8)}}); },
         MilesWavImage::WAV_BAD_FORMAT},
        // OpenAL takes the rate as a signed int: 2^31 and above would turn negative there.
        {"rate zero", [] { return MilesTestRiff({{"fmt ", MilesTestFormat(1, 1, 0, 16)}, {"data", Bytes(8)}}); },
         MilesWavImage::WAV_UNSUPPORTED_RATE},
        {"rate above 384 kHz",
         [] { return MilesTestRiff({{"fmt ", MilesTestFormat(1, 1, 384001, 16)}, {"data", Bytes(8)}}); },
         MilesWavImage::WAV_UNSUPPORTED_RATE},
        {"rate 2^31", [] { return MilesTestRiff({{"fmt ", MilesTestFormat(1, 1, 0x80000000u, 16)}, {"data", Bytes(8)}}); },
         MilesWavImage::WAV_UNSUPPORTED_RATE},
        {"rate 2^32 - 1",
         [] { return MilesTestRiff({{"fmt ", MilesTestFormat(1, 1, 0xFFFFFFFFu, 16)}, {"data", Bytes(8)}}); },
         MilesWavImage::WAV_UNSUPPORTED_RATE},
        {"not RIFF",
         [] {
             std::vector<uint8_t> kImage = MilesTestRiff({{"fmt ", PcmFormat()}, {"data", Bytes(8)}});
             // Byte 8 is the first letter of WAVE.
             kImage[8] = 'X';
             return kImage;
         },
         MilesWavImage::WAV_NOT_RIFF},
        {"header cut", [] { return std::vector<uint8_t>{'R', 'I', 'F', 'F', 4, 0, 0, 0}; }, MilesWavImage::WAV_TRUNCATED},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.szName);
        const std::vector<uint8_t> kImage = kCase.fnImage();
        MilesWavInfo kInfo;
        // The image sits in storage of exactly its size, so a read past it is caught.
        EXPECT_EQ(MilesWavImage::Read(kImage.data(), uint32_t(kImage.size()), kInfo), kCase.eExpected);
        EXPECT_EQ(AIL_WAV_info(kImage.data(), &kInfo, uint32_t(kImage.size())), 0);
    }
    MilesWavInfo kInfo;
    // A null image is refused even with a nonzero size.
    EXPECT_EQ(AIL_WAV_info(nullptr, &kInfo, 100), 0);
}

TEST(WavImage, ChunksAreFoundInAnyOrderAndOddOnesArePadded) {
    // Seven bytes, an odd count, so the builder adds a pad byte.
    const std::vector<uint8_t> kData = {0x10, 0x80, 0xF0, 0x7F, 0x00, 0x01, 0x02};
    // Frames count whole frames only: 8 bytes of 16-bit mono give 4; rates 1 and 384000 are the
    // accepted bounds; 7 bytes of 8-bit stereo give 3 after a 5-byte LIST padded to 6.
    const struct {
        const char* szName;
        std::vector<uint8_t> kImage;
        uint16_t usChannels;
        uint16_t usBits;
        uint32_t uiFrames;
    } akCases[] = {
        {"fmt after data", MilesTestRiff({{"data", Bytes(8)}, {"fmt ", PcmFormat()}}), 1, 16, 4},
        {"lowest rate", MilesTestRiff({{"fmt ", MilesTestFormat(1, 1, 1, 16)}, {"data", Bytes(8)}}), 1, 16, 4},
        {"highest rate", MilesTestRiff({{"fmt ", MilesTestFormat(1, 1, 384000, 16)}, {"data", Bytes(8)}}), 1, 16, 4},
        {"odd chunk padded before fmt",
         MilesTestRiff({{"LIST", Bytes(5)}, {"fmt ", MilesTestFormat(1, 2, 11025, 8)}, {"data", kData}}), 2, 8, 3},
        {"odd data last, pad byte missing",
         [&] {
             std::vector<uint8_t> kImage = MilesTestRiff({{"fmt ", MilesTestFormat(1, 1, 8000, 8)}, {"data", kData}});
             // Dropping the pad leaves the odd data chunk ending the image, which must still read
             // as 7 mono 8-bit frames.
             kImage.pop_back();
             return kImage;
         }(),
         1, 8, 7},
        {"RIFF size beyond the image",
         [&] {
             std::vector<uint8_t> kImage = MilesTestRiff({{"fmt ", PcmFormat()}, {"data", Bytes(6)}});
             // A RIFF size past the image is not refused: the chunks inside are read, 6 bytes
             // giving 3 frames.
             SetU32(kImage, 4, 0xFFFFFFFFu);
             return kImage;
         }(),
         1, 16, 3},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.szName);
        MilesWavInfo kInfo;
        ASSERT_EQ(AIL_WAV_info(kCase.kImage.data(), &kInfo, uint32_t(kCase.kImage.size())), 1);
        EXPECT_EQ(kInfo.usChannels, kCase.usChannels);
        EXPECT_EQ(kInfo.usBits, kCase.usBits);
        EXPECT_EQ(kInfo.uiFrames, kCase.uiFrames);
        // The data size covers whole frames: 3 stereo 8-bit frames are 6 bytes, one less than the
        // chunk.
        EXPECT_EQ(kInfo.uiDataBytes, kCase.uiFrames * kCase.usChannels * kCase.usBits / 8);
        const uint8_t* pucData = static_cast<const uint8_t*>(kInfo.pData);
        // The data pointer must lie inside the caller's image at both start and end.
        ASSERT_GE(pucData, kCase.kImage.data());
        EXPECT_LE(pucData + kInfo.uiDataBytes, kCase.kImage.data() + kCase.kImage.size());
    }
}

}  // namespace

}  // namespace MilesWavImageTestFile
