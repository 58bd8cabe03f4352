// Scene-file records of pixel data and palettes: round trips, the record layout, and damaged
// records refused by the loader.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Libraries/SgSDK/core/SgExtraData.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/render/SgPalette.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "tests/Libraries/SgSDK/render/RenderTestHooks.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace SgPixelDataStreamingTestFile {

namespace {

// Builds a format from its code alone through SetFromCode, which is how these tests reach the
// compressed formats; SgPixelFormatTest shows such a format has zero bits per pixel.
SgPixelFormat Compressed(unsigned int uiCode) {
    SgPixelFormat kFormat;
    kFormat.SetFromCode(uiCode);
    return kFormat;
}

// Writes byte i as i*13 + seed, keeping the low 8 bits, over the whole total size, so every mip
// level is filled. With seed 3 the first bytes are 3, 16 and 29, so a shifted or dropped byte
// changes what IsEqual compares.
void Fill(SgPixelData* pkData, unsigned int uiSeed) {
    for (unsigned int i = 0; i < pkData->GetTotalSize(); ++i)
        pkData->GetPixels()[i] = static_cast<unsigned char>(i * 13 + uiSeed);
}

SgPalette* RampPalette(bool bAlpha) {
    unsigned char aucEntries[SgPalette::ENTRY_BYTES];
    // Entry byte i is i*7 truncated to a byte, so neighbouring entries differ and a misplaced run
    // of entries fails comparison.
    for (unsigned int i = 0; i < SgPalette::ENTRY_BYTES; ++i) aucEntries[i] = static_cast<unsigned char>(i * 7);
    return new SgPalette(bAlpha, aucEntries);
}

// Loads the bytes and returns the first top-level object, or null with the error in the stream's
// last error.
SgPointer<SgObject> LoadFirst(const std::string& kBytes) {
    SgStream kStream;
    // A load that succeeds but yields no top-level object also returns null.
    if (!SgLoadSceneBytes(kStream, kBytes) || kStream.GetTopLevelObjectCount() == 0) return nullptr;
    return kStream.GetTopLevelObjectAt(0);
}

// Header line of every hand-built file; File puts the version and object-count words right after
// it.
const std::string kHeader = "Vantrel File Format\n";

// Wraps records in a whole file: header line, newest version word, uiCount objects, the records,
// then one top-level entry whose index is uiTop. uiCount must match the number of records passed,
// and the default uiTop of 0 makes the first record the top object.
std::string File(unsigned int uiCount, const std::string& kRecords, unsigned int uiTop = 0) {
    return kHeader + SgBytesU32(SgStream::NEWEST_VERSION) + SgBytesU32(uiCount) + kRecords + SgBytesU32(1) +
           SgBytesU32(uiTop);
}

// Emits the eight stored words in this order: code, red, green, blue and alpha masks, bits per
// pixel, description word and shift word. This is the same order as the array FromWords takes
// below.
std::string FormatWords(const SgPixelFormat& kFormat) {
    return SgBytesU32(kFormat.GetFormat()) + SgBytesU32(kFormat.GetRedMask()) + SgBytesU32(kFormat.GetGreenMask()) +
           SgBytesU32(kFormat.GetBlueMask()) + SgBytesU32(kFormat.GetAlphaMask()) +
           SgBytesU32(kFormat.GetBitsPerPixel()) + SgBytesU32(kFormat.GetDescription()) +
           SgBytesU32(kFormat.GetShiftWord());
}

// One mip-level entry as written: width, height and byte offset into the pixel block.
struct Level {
    uint32_t uiWidth, uiHeight, uiOffset;
};

// Builds a pixel-data record: class name, format words, palette link (0xffffffff for none,
// otherwise the palette object's index in the file), level count, bytes per pixel, level entries,
// total size and raw pixels. The level count and total are passed separately from kLevels and
// kPixels so that damaged cases can make them disagree.
std::string PixelRecord(const SgPixelFormat& kFormat, uint32_t uiPalette, uint32_t uiLevelCount, uint32_t uiBytes,
                        const std::vector<Level>& kLevels, uint32_t uiTotal, const std::string& kPixels) {
    std::string k = SgBytesString("SgPixelData") + FormatWords(kFormat) + SgBytesU32(uiPalette) +
                    SgBytesU32(uiLevelCount) + SgBytesU32(uiBytes);
    for (const Level& kLevel : kLevels) k += SgBytesU32(kLevel.uiWidth) + SgBytesU32(kLevel.uiHeight) + SgBytesU32(kLevel.uiOffset);
    return k + SgBytesU32(uiTotal) + kPixels;
}

}  // namespace

TEST(SgPixelDataStreaming, RoundTripWithAPalette) {
    RenderHookRecorder kHooks;
    // An 8x4 image asked for 0 levels gets a full chain with widths 8, 4, 2 and 1, hence four
    // levels.
    SgPointer<SgPixelData> spData = new SgPixelData(8, 4, SgPixelFormat::PALA8, 0);
    Fill(spData, 3);
    spData->SetPalette(RampPalette(true));
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spData);
    const std::string kBytes = kWriter.Write();

    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kBytes)) << SgStream::LastErrorText();
    SgPixelData* pkLoaded = SgDynamicCast<SgPixelData>(kStream.GetTopLevelObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    // Equality is checked in both directions because IsEqual compares only the receiver's palette.
    EXPECT_TRUE(pkLoaded->IsEqual(spData));
    EXPECT_TRUE(spData->IsEqual(pkLoaded));
    ASSERT_NE(pkLoaded->GetPalette(), nullptr);
    EXPECT_TRUE(pkLoaded->GetPalette()->GetAlpha());
    // A freshly loaded object starts at revision 1.
    EXPECT_EQ(pkLoaded->GetRevision(), 1u);
    EXPECT_EQ(pkLoaded->GetNumMipmapLevels(), 4u);
    // The loaded palette is prepared on the renderers.
    ASSERT_EQ(kHooks.m_kPrepared.size(), 1u);
    EXPECT_EQ(kHooks.m_kPrepared[0], pkLoaded->GetPalette());

    // Saved again, the records are the same bytes.
    SgSceneFileWriter kAgain;
    kAgain.AddTopLevelObject(pkLoaded);
    EXPECT_EQ(kAgain.Write(), kBytes);
}

TEST(SgPixelDataStreaming, RoundTripsOfOtherFormats) {
    // Covers compressed formats with sides that are not multiples of four, packed and bump
    // formats, and both fixed level counts and full chains; the last entry is default-constructed.
    // The loop hands each raw pointer to an SgPointer, which then owns it.
    SgPixelData* apkData[] = {
        new SgPixelData(5, 3, Compressed(SgPixelFormat::FMT_DXT1), 1),
        new SgPixelData(16, 16, Compressed(SgPixelFormat::FMT_DXT5), 0),
        new SgPixelData(3, 2, SgPixelFormat::RGB24, 1),
        new SgPixelData(4, 4, SgPixelFormat::BGRA16, 0),
        new SgPixelData(2, 2, SgPixelFormat::BUMPLUMA32, 1),
        new SgPixelData,
    };
    for (SgPixelData* pkData : apkData) {
        SgPointer<SgPixelData> spData = pkData;
        // The description word identifies the failing format in gtest output.
        SCOPED_TRACE(spData->GetPixelFormat().GetDescription());
        Fill(spData, 1);
        SgSceneFileWriter kWriter;
        kWriter.AddTopLevelObject(spData);
        SgPointer<SgObject> spLoaded = LoadFirst(kWriter.Write());
        ASSERT_NE(spLoaded, nullptr) << SgStream::LastErrorText();
        EXPECT_TRUE(spLoaded->IsEqual(spData));
        // None of these objects has a palette, so the link must load as none.
        EXPECT_EQ(static_cast<SgPixelData*>(spLoaded.Get())->GetPalette(), nullptr);
    }
}

TEST(SgPixelDataStreaming, RecordLayout) {
    SgPointer<SgPixelData> spData = new SgPixelData(2, 1, SgPixelFormat::RGB24, 1);
    Fill(spData, 0);
    // A 2x1 RGB24 image with one level holds 2*1*3 = 6 bytes.
    const std::string kPixels(reinterpret_cast<const char*>(spData->GetPixels()), 6);
    // Expected record: no palette (0xffffffff), one level, 3 bytes per pixel, level {2, 1, 0},
    // total 6, then those six bytes.
    EXPECT_EQ(SgRecordBytes(*spData),
              PixelRecord(SgPixelFormat::RGB24, 0xffffffffu, 1, 3, {{2, 1, 0}}, 6, kPixels));

    SgPointer<SgPalette> spPalette = RampPalette(true);
    const std::string kEntries(reinterpret_cast<const char*>(spPalette->GetEntries()), SgPalette::ENTRY_BYTES);
    // Palette record: class name, the alpha flag as one byte (1 here), the word 256, then all
    // ENTRY_BYTES entry bytes.
    EXPECT_EQ(SgRecordBytes(*spPalette), SgBytesString("SgPalette") + std::string(1, '\1') + SgBytesU32(256) + kEntries);
}

TEST(SgPixelDataStreaming, FormatWordsAreKeptAsStored) {
    // Packed words that do not follow from the masks are kept, not recomputed.
    unsigned int auiWords[8] = {1, 0xff, 0xff00, 0xff0000, 0xff000000, 32, 0x12345681, 0x3};
    const SgPixelFormat kOdd = SgPixelFormat::FromWords(auiWords);
    SgPointer<SgObject> spLoaded =
        LoadFirst(File(1, PixelRecord(kOdd, 0xffffffffu, 1, 4, {{1, 1, 0}}, 4, "abcd")));
    ASSERT_NE(spLoaded, nullptr) << SgStream::LastErrorText();
    const SgPixelFormat& kFormat = static_cast<SgPixelData*>(spLoaded.Get())->GetPixelFormat();
    EXPECT_EQ(kFormat.GetDescription(), 0x12345681u);
    EXPECT_EQ(kFormat.GetShiftWord(), 3u);
}

TEST(SgPixelDataStreaming, PaletteEntryCountIsNotUsed) {
    std::string kEntries(SgPalette::ENTRY_BYTES, '\x11');
    // Writes an entry count of 16 and an alpha byte of 0x7f; the load still reads the full
    // ENTRY_BYTES and treats any nonzero alpha byte as set.
    const std::string kRecord = SgBytesString("SgPalette") + std::string(1, '\x7f') + SgBytesU32(16) + kEntries;
    // An extra-data record after the palette shows that exactly 1024 entry bytes were read.
    const std::string kBytes = File(2, kRecord + SgBytesString("SgExtraData") + SgBytesU32(0xffffffffu) + SgBytesU32(0), 0);
    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kBytes)) << SgStream::LastErrorText();
    const SgPalette* pkPalette = SgDynamicCast<SgPalette>(kStream.GetTopLevelObjectAt(0));
    ASSERT_NE(pkPalette, nullptr);
    EXPECT_TRUE(pkPalette->GetAlpha());
    // Byte 1023 is the last entry byte, so it was read from the file despite the count of 16.
    EXPECT_EQ(pkPalette->GetEntries()[1023], 0x11);
    EXPECT_EQ(pkPalette->GetRevision(), 1u);
}

TEST(SgPixelDataStreaming, PaletteLinkAndRegistration) {
    SgPointer<SgPixelData> spData = new SgPixelData(2, 2, SgPixelFormat::PAL8, 1);
    SgPointer<SgPalette> spPalette = RampPalette(false);
    spData->SetPalette(spPalette);
    SgStream kStream;
    // Registration returns true the first time and false once the object is already in the stream.
    EXPECT_TRUE(spData->RegisterStreamables(kStream));
    EXPECT_FALSE(spData->RegisterStreamables(kStream));
    ASSERT_EQ(kStream.GetObjectCount(), 2u);
    // The palette is registered after its pixel data, at index 1.
    EXPECT_EQ(kStream.GetObjectAt(1), spPalette.Get());

    // The palette comes after its pixel data in the file and still links.
    const std::string kPalette = SgBytesString("SgPalette") + std::string(1, '\0') + SgBytesU32(256) +
                                 std::string(SgPalette::ENTRY_BYTES, '\x22');
    // Palette link 1 points at the palette record, which is the second object in the file and
    // comes after the pixel data.
    const std::string kBytes = File(2, PixelRecord(SgPixelFormat::PAL8, 1, 1, 1, {{1, 1, 0}}, 1, "\x05") + kPalette);
    SgPointer<SgObject> spLoaded = LoadFirst(kBytes);
    ASSERT_NE(spLoaded, nullptr) << SgStream::LastErrorText();
    const SgPalette* pkLinked = static_cast<SgPixelData*>(spLoaded.Get())->GetPalette();
    ASSERT_NE(pkLinked, nullptr);
    // Every entry byte in the file is 0x22, so any index shows that the linked palette carries the
    // file's contents.
    EXPECT_EQ(pkLinked->GetEntries()[5], 0x22);
}

// Each case is a file that must fail with the given code and leave no top-level object. Traces: a
// 2x2 RGB24 level needs 12 bytes but the total is 11. Levels of 6 and 3 bytes end at byte 9, past
// a total of 8. 0xffffffff squared times 3 does not fit in 32 bits and must be refused, not
// wrapped. An 8x8 DXT1 level needs 2x2 blocks of 8 bytes, 32 in all, which is more than 24. Counts
// and sizes that run past the end of the file are reported as truncation, not damage.
TEST(SgPixelDataStreaming, DamagedRecordsAreRefused) {
    const SgPixelFormat kDxt1 = Compressed(SgPixelFormat::FMT_DXT1);
    const std::string k12(12, 'p');
    const std::string kExtra = SgBytesString("SgExtraData") + SgBytesU32(0xffffffffu) + SgBytesU32(0);
    const struct {
        const char* pcName;
        std::string kRecords;
        unsigned int uiCount;
        int iError;
    } akCases[] = {
        {"level past the total size", PixelRecord(SgPixelFormat::RGB24, ~0u, 1, 3, {{2, 2, 0}}, 11, std::string(11, 'p')), 1, SgStream::ERROR_DAMAGED},
        {"second level past the total size", PixelRecord(SgPixelFormat::RGB24, ~0u, 2, 3, {{2, 1, 0}, {1, 1, 6}}, 8, std::string(8, 'p')), 1, SgStream::ERROR_DAMAGED},
        {"offsets out of order", PixelRecord(SgPixelFormat::RGB24, ~0u, 2, 3, {{1, 1, 6}, {1, 1, 0}}, 12, k12), 1, SgStream::ERROR_DAMAGED},
        {"offset past the total size", PixelRecord(SgPixelFormat::RGB24, ~0u, 1, 3, {{1, 1, 0x7fffffff}}, 12, k12), 1, SgStream::ERROR_DAMAGED},
        {"huge level", PixelRecord(SgPixelFormat::RGB24, ~0u, 1, 3, {{0xffffffffu, 0xffffffffu, 0}}, 12, k12), 1, SgStream::ERROR_DAMAGED},
        {"zero width", PixelRecord(SgPixelFormat::RGB24, ~0u, 1, 3, {{0, 4, 0}}, 12, k12), 1, SgStream::ERROR_DAMAGED},
        {"too few blocks", PixelRecord(kDxt1, ~0u, 1, 0, {{8, 8, 0}}, 24, std::string(24, 'p')), 1, SgStream::ERROR_DAMAGED},
        {"bytes per pixel not the format's", PixelRecord(SgPixelFormat::RGBA32, ~0u, 1, 1, {{2, 2, 0}}, 16, std::string(16, 'p')), 1, SgStream::ERROR_DAMAGED},
        {"bytes per pixel of a compressed format", PixelRecord(kDxt1, ~0u, 1, 4, {{4, 4, 0}}, 8, std::string(8, 'p')), 1, SgStream::ERROR_DAMAGED},
        {"bits per pixel not whole bytes", PixelRecord(SgPixelFormat(0x3, 0xc, 0x30, 0, 12), ~0u, 1, 1, {{1, 1, 0}}, 1, "p"), 1, SgStream::ERROR_DAMAGED},
        {"level count past the end", PixelRecord(SgPixelFormat::RGB24, ~0u, 0x10000000, 3, {}, 0, ""), 1, SgStream::ERROR_TRUNCATED},
        {"total size past the end", PixelRecord(SgPixelFormat::RGB24, ~0u, 1, 3, {{1, 1, 0}}, 0xfffffff0u, "ppp"), 1, SgStream::ERROR_TRUNCATED},
        {"palette link to another class", PixelRecord(SgPixelFormat::PAL8, 1, 1, 1, {{1, 1, 0}}, 1, "p") + kExtra, 2, SgStream::ERROR_DAMAGED},
        {"palette record cut short", SgBytesString("SgPalette") + std::string(1, '\0') + SgBytesU32(256) + std::string(1000, 'p'), 1, SgStream::ERROR_TRUNCATED},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        SgStream kStream;
        // The default uiTop of 0 makes the first record the top object.
        EXPECT_FALSE(SgLoadSceneBytes(kStream, File(kCase.uiCount, kCase.kRecords)));
        EXPECT_EQ(SgStream::LastErrorCode(), kCase.iError) << SgStream::LastErrorText();
        // A refused load keeps no half-read top-level object.
        EXPECT_EQ(kStream.GetTopLevelObjectCount(), 0u);
    }
}

TEST(SgPixelDataStreaming, EveryTruncationIsRefused) {
    SgPointer<SgPixelData> spData = new SgPixelData(4, 2, SgPixelFormat::PAL8, 0);
    Fill(spData, 9);
    // Includes a palette so that truncation hits both record kinds.
    spData->SetPalette(RampPalette(false));
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spData);
    const std::string kBytes = kWriter.Write();
    // The header line plus 8 bytes for the version and object-count words. Every prefix from there
    // up to one byte short of the whole file must fail as truncated.
    const size_t uiHeader = SgSceneFileWriter::DefaultHeaderLine(SgStream::NEWEST_VERSION).size() + 8;
    for (size_t uiSize = uiHeader; uiSize < kBytes.size(); ++uiSize) {
        SgStream kStream;
        EXPECT_FALSE(SgLoadSceneBytes(kStream, kBytes.substr(0, uiSize))) << uiSize;
        EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_TRUNCATED) << uiSize;
    }
}

}  // namespace SgPixelDataStreamingTestFile
