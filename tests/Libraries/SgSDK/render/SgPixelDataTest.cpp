/*
 * Checks SgPixelData's in-memory layout (mip chains, level offsets, block-compressed sizes and
 * pixel addressing), along with copying, equality, size limits for outside data, viewer strings
 * and object lifetimes. It then checks SgPalette's renderer data, revisions, equality and the
 * order of preparation. RenderHookRecorder collects the palettes that get prepared on renderers,
 * which lets the copy test see exactly one new palette prepared. CountedRendererData counts its
 * own destructions through an int the test owns, so a test can see when a palette frees its
 * renderer-data chain.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgPalette.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "tests/Libraries/SgSDK/render/RenderTestHooks.h"

namespace SgPixelDataTestFile {

namespace {

SgPixelFormat Compressed(unsigned int uiCode) {
    SgPixelFormat kFormat;
    kFormat.SetFromCode(uiCode);
    return kFormat;
}

// Renderer data that bumps a counter owned by the test when destroyed, showing when a palette
// deletes its chain.
class CountedRendererData : public SgPalette::RendererData {
public:
    explicit CountedRendererData(int& riDeleted) : m_riDeleted(riDeleted) {}
    ~CountedRendererData() override { ++m_riDeleted; }

private:
    int& m_riDeleted;
};

// Byte i holds i/4, so each group of four bytes repeats one value from 0 to 255. The buffer is
// static and refilled on each call, so every caller reads the same bytes.
unsigned char* GreyEntries() {
    static unsigned char s_aucEntries[SgPalette::ENTRY_BYTES];
    for (unsigned int i = 0; i < SgPalette::ENTRY_BYTES; ++i) s_aucEntries[i] = static_cast<unsigned char>(i / 4);
    return s_aucEntries;
}

}  // namespace

TEST(SgPixelData, FullChainOfAPowerOfTwoImage) {
    // A 256x64 image asked for 0 levels gets a full chain: widths 256 down to 1 make nine levels.
    SgPointer<SgPixelData> spData = new SgPixelData(256, 64, SgPixelFormat::RGB24, 0);
    ASSERT_EQ(spData->GetNumMipmapLevels(), 9u);
    unsigned int uiOffset = 0;
    for (unsigned int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const unsigned int uiWidth = 256u >> i;
        // 64 >> 6 is already 1, so levels 6 to 8 keep height 1 while the width keeps halving.
        const unsigned int uiHeight = i < 6 ? 64u >> i : 1u;
        EXPECT_EQ(spData->GetWidth(i), uiWidth);
        EXPECT_EQ(spData->GetHeight(i), uiHeight);
        EXPECT_EQ(spData->GetOffset(i), uiOffset);
        // Levels are packed back to back, so level 1 starts at 256*64*3 = 49152.
        uiOffset += uiWidth * uiHeight * 3;
    }
    EXPECT_EQ(spData->GetTotalSize(), uiOffset);
    EXPECT_EQ(spData->GetBytesPerPixel(), 3u);
    EXPECT_EQ(spData->GetRevision(), 1u);
    EXPECT_EQ(spData->GetPalette(), nullptr);
}

TEST(SgPixelData, OtherSizesGetOneLevelOrWhatIsAsked) {
    // 100 is not a power of two, so asking for 0 levels gives one level; a nonzero count is taken
    // as asked, and a 0x0 image has no levels and no bytes.
    EXPECT_EQ(SgPixelData(100, 64, SgPixelFormat::RGB24, 0).GetNumMipmapLevels(), 1u);
    EXPECT_EQ(SgPixelData(64, 64, SgPixelFormat::RGB24, 3).GetNumMipmapLevels(), 3u);
    const SgPixelData kEmpty(0, 0, SgPixelFormat::RGB24, 0);
    EXPECT_EQ(kEmpty.GetNumMipmapLevels(), 0u);
    EXPECT_EQ(kEmpty.GetTotalSize(), 0u);
}

TEST(SgPixelData, CompressedLevelsHoldWholeBlocks) {
    const SgPixelData kDxt1(5, 3, Compressed(SgPixelFormat::FMT_DXT1), 1);
    // 5x3 rounds up to 2x1 blocks, and the expected 16 bytes fit 8 bytes per DXT1 block; 1x1 DXT5
    // is one 16-byte block.
    EXPECT_EQ(kDxt1.GetTotalSize(), 16u);
    EXPECT_EQ(kDxt1.GetBytesPerPixel(), 0u);
    const SgPixelData kDxt5(1, 1, Compressed(SgPixelFormat::FMT_DXT5), 1);
    EXPECT_EQ(kDxt5.GetTotalSize(), 16u);
    const SgPixelData kChain(8, 8, Compressed(SgPixelFormat::FMT_DXT1), 0);
    ASSERT_EQ(kChain.GetNumMipmapLevels(), 4u);
    // 8x8 DXT1 is 2x2 blocks, or 32 bytes, so level 1 starts at 32. Levels of 4x4, 2x2 and 1x1
    // each take one 8-byte block, giving a total of 56.
    EXPECT_EQ(kChain.GetOffset(1), 32u);
    EXPECT_EQ(kChain.GetTotalSize(), 56u);
}

TEST(SgPixelData, GetPixelAddressesTheLevel) {
    SgPixelData kData(8, 4, SgPixelFormat::RGBA32, 0);
    EXPECT_EQ(kData.GetPixel(0, 0), kData.GetPixels());
    // The address is (x + y * width) * 4, here (3 + 16) * 4 = 76 bytes in.
    EXPECT_EQ(kData.GetPixel(3, 2), kData.GetPixels() + (3 + 2 * 8) * 4);
    // Level 1 starts after 8*4*4 = 128 bytes and is 4 pixels wide, so pixel (1,1) is at 128 + 20.
    EXPECT_EQ(kData.GetPixel(1, 1, 1), kData.GetPixels() + 8 * 4 * 4 + (1 + 1 * 4) * 4);
    SgPixelData kBlocks(8, 8, Compressed(SgPixelFormat::FMT_DXT3), 1);
    // Compressed data has no per-pixel address, so GetPixel returns null.
    EXPECT_EQ(kBlocks.GetPixel(0, 0), nullptr);
}

TEST(SgPixelData, CopyTakesPixelsAndANewPreparedPalette) {
    RenderHookRecorder kHooks;
    SgPointer<SgPixelData> spSource = new SgPixelData(4, 4, SgPixelFormat::PAL8, 0);
    for (unsigned int i = 0; i < spSource->GetTotalSize(); ++i) spSource->GetPixels()[i] = static_cast<unsigned char>(i);
    SgPointer<SgPalette> spPalette = new SgPalette(false, GreyEntries());
    spSource->SetPalette(spPalette);
    // Moves the source's revision past 1 before copying.
    spSource->MarkAsChanged();

    SgPointer<SgPixelData> spCopy = new SgPixelData(*spSource);
    // A 4x4 full chain has levels 4, 2 and 1.
    EXPECT_EQ(spCopy->GetNumMipmapLevels(), 3u);
    // The copy starts its own revision at 1 instead of taking the source's.
    EXPECT_EQ(spCopy->GetRevision(), 1u);
    ASSERT_NE(spCopy->GetPalette(), nullptr);
    // The palette is duplicated rather than shared, and the duplicate is prepared once on the
    // renderers.
    EXPECT_NE(spCopy->GetPalette(), spPalette.Get());
    EXPECT_TRUE(spCopy->GetPalette()->IsEqual(spPalette));
    EXPECT_EQ(spCopy->GetPalette()->GetRevision(), 1u);
    ASSERT_EQ(kHooks.m_kPrepared.size(), 1u);
    EXPECT_EQ(kHooks.m_kPrepared[0], spCopy->GetPalette());
    EXPECT_NE(spCopy->GetPixels(), spSource->GetPixels());
    EXPECT_TRUE(spCopy->IsEqual(spSource));
}

TEST(SgPixelData, Equality) {
    SgPointer<SgPixelData> spA = new SgPixelData(2, 2, SgPixelFormat::PAL8, 1);
    SgPointer<SgPixelData> spB = new SgPixelData(2, 2, SgPixelFormat::PAL8, 1);
    EXPECT_TRUE(spA->IsEqual(spB));
    // Only this object's palette is compared.
    spB->SetPalette(new SgPalette(false, GreyEntries()));
    EXPECT_TRUE(spA->IsEqual(spB));
    // B has a palette and A has none, so only B's check fails.
    EXPECT_FALSE(spB->IsEqual(spA));
    spA->SetPalette(new SgPalette(true, GreyEntries()));
    // Palettes that differ only in the alpha flag make the objects unequal.
    EXPECT_FALSE(spA->IsEqual(spB));
    spA->SetPalette(new SgPalette(false, GreyEntries()));
    EXPECT_TRUE(spA->IsEqual(spB));
    // Byte 3 lies inside level 0 of the 2x2 PAL8 image, so the pixel data now differs.
    spA->GetPixels()[3] = 1;
    EXPECT_FALSE(spA->IsEqual(spB));

    SgPointer<SgPixelData> spRgb = new SgPixelData(2, 2, SgPixelFormat::RGB24, 1);
    // The same bit depth with the red and blue masks swapped is a different format.
    SgPointer<SgPixelData> spBgr = new SgPixelData(2, 2, SgPixelFormat(0xff0000, 0xff00, 0xff, 0, 24), 1);
    EXPECT_FALSE(spRgb->IsEqual(spBgr));
    // Same size and format, but two levels instead of one.
    SgPointer<SgPixelData> spDeeper = new SgPixelData(2, 2, SgPixelFormat::RGB24, 2);
    EXPECT_FALSE(spRgb->IsEqual(spDeeper));
    EXPECT_FALSE(spRgb->IsEqual(nullptr));
    SgPointer<SgPalette> spPalette = new SgPalette;
    // An object of another class never compares equal.
    EXPECT_FALSE(spRgb->IsEqual(spPalette));
}

TEST(SgPixelData, AcceptableSizesForOutsideData) {
    // A 256-pixel side allows a chain of 9 levels, and 0 asks for the full chain; 10 is more
    // levels than the chain holds.
    EXPECT_TRUE(SgPixelData::IsAcceptableSize(256, 256, SgPixelFormat::RGBA32, 9));
    EXPECT_TRUE(SgPixelData::IsAcceptableSize(256, 256, SgPixelFormat::RGBA32, 0));
    EXPECT_FALSE(SgPixelData::IsAcceptableSize(256, 256, SgPixelFormat::RGBA32, 10));
    EXPECT_FALSE(SgPixelData::IsAcceptableSize(0, 4, SgPixelFormat::RGB24, 1));
    EXPECT_FALSE(SgPixelData::IsAcceptableSize(4, 0, SgPixelFormat::RGB24, 1));
    // Each side is capped at MAX_SIDE, and at that width an RGBA32 image 4096 high is still
    // accepted while 4097 is not.
    EXPECT_FALSE(SgPixelData::IsAcceptableSize(SgPixelData::MAX_SIDE + 1, 1, SgPixelFormat::RGB24, 1));
    EXPECT_TRUE(SgPixelData::IsAcceptableSize(SgPixelData::MAX_SIDE, 4096, SgPixelFormat::RGBA32, 1));
    EXPECT_FALSE(SgPixelData::IsAcceptableSize(SgPixelData::MAX_SIDE, 4097, SgPixelFormat::RGBA32, 1));
    // 4 bits per pixel is not a whole byte count, so the size is refused.
    EXPECT_FALSE(SgPixelData::IsAcceptableSize(4, 4, SgPixelFormat(0x3, 0xc, 0, 0, 4), 1));
    // A 4x4 DXT1 image has a full chain of 4, 2 and 1, so three levels fit.
    EXPECT_TRUE(SgPixelData::IsAcceptableSize(4, 4, Compressed(SgPixelFormat::FMT_DXT1), 3));
}

TEST(SgPixelData, ViewerStringsEndWithTheClassTitle) {
    SgPointer<SgPixelData> spData = new SgPixelData;
    SgTArray<char*> kLines(4, 4);
    spData->GetViewerStrings(kLines);
    // Four lines, with the SgObject title first and the class's own title last.
    ASSERT_EQ(kLines.GetSize(), 4u);
    EXPECT_STREQ(kLines.GetAt(0), "--- SgObject ---");
    EXPECT_STREQ(kLines.GetAt(3), "--- SgPixelData ---");
    // After SgDeleteViewerStrings the array is reused and again holds exactly the palette's four
    // lines.
    SgDeleteViewerStrings(kLines);
    SgPointer<SgPalette> spPalette = new SgPalette;
    spPalette->GetViewerStrings(kLines);
    ASSERT_EQ(kLines.GetSize(), 4u);
    EXPECT_STREQ(kLines.GetAt(3), "--- SgPalette ---");
    SgDeleteViewerStrings(kLines);
}

TEST(SgPixelData, LiveObjectsAreFreed) {
    const unsigned int uiBefore = SgRefObject::GetLiveObjectCount();
    {
        SgPointer<SgPixelData> spData = new SgPixelData(16, 16, SgPixelFormat::PAL8, 0);
        spData->SetPalette(new SgPalette);
        SgPointer<SgPixelData> spCopy = new SgPixelData(*spData);
        // The data, its palette, the copy and the copy's own palette make four objects.
        EXPECT_EQ(SgRefObject::GetLiveObjectCount(), uiBefore + 4);
        // The expected clone is the object itself, so no fifth object appears.
        EXPECT_EQ(spData->CreateClone(), spData.Get());
    }
    // Leaving the scope drops every reference, and all four objects are freed.
    EXPECT_EQ(SgRefObject::GetLiveObjectCount(), uiBefore);
}

TEST(SgPalette, ReplacingContentsDropsRendererDataAndRestartsTheRevision) {
    int iDeleted = 0;
    SgPointer<SgPalette> spPalette = new SgPalette;
    EXPECT_FALSE(spPalette->GetAlpha());
    EXPECT_EQ(spPalette->GetRevision(), 1u);
    auto* pkFirst = new CountedRendererData(iDeleted);
    // Two renderer-data entries linked through m_pkNext, handed to the palette together.
    pkFirst->m_pkNext = new CountedRendererData(iDeleted);
    spPalette->SetRendererData(pkFirst);
    spPalette->MarkAsChanged();
    spPalette->MarkAsChanged();
    // Starting from 1, two changes give 3.
    EXPECT_EQ(spPalette->GetRevision(), 3u);

    spPalette->ReplaceContents(true, GreyEntries());
    // ReplaceContents deleted both entries of the chain and restarted the revision at 1.
    EXPECT_EQ(iDeleted, 2);
    EXPECT_EQ(spPalette->GetRendererData(), nullptr);
    EXPECT_EQ(spPalette->GetRevision(), 1u);
    EXPECT_TRUE(spPalette->GetAlpha());
    EXPECT_EQ(memcmp(spPalette->GetEntries(), GreyEntries(), SgPalette::ENTRY_BYTES), 0);

    spPalette->SetRendererData(new CountedRendererData(iDeleted));
    spPalette = nullptr;
    // Dropping the last reference deletes the palette and the renderer data it still holds.
    EXPECT_EQ(iDeleted, 3);
}

TEST(SgPalette, EqualityComparesAlphaFlagAndEntries) {
    SgPointer<SgPalette> spA = new SgPalette(false, GreyEntries());
    SgPointer<SgPalette> spB = new SgPalette(false, GreyEntries());
    EXPECT_TRUE(spA->IsEqual(spB));
    // Flipping the lowest bit of the last entry byte is enough to make the palettes unequal.
    spB->GetEntries()[1023] ^= 1;
    EXPECT_FALSE(spA->IsEqual(spB));
    SgPointer<SgPalette> spC = new SgPalette(true, GreyEntries());
    EXPECT_FALSE(spA->IsEqual(spC));
    EXPECT_FALSE(spA->IsEqual(nullptr));
}

TEST(SgPalette, PreparedOnEveryRendererInListOrder) {
    SgPointer<SgPalette> spPalette = new SgPalette;
    // No renderer exists yet, so this call prepares nothing and must not fail.
    spPalette->PrepareOnAllRenderers();
    std::vector<std::string> kShared;
    SgPointer<RecordingRenderer> spFirst = new RecordingRenderer;
    SgPointer<RecordingRenderer> spSecond = new RecordingRenderer;
    spFirst->SetSharedLog(&kShared, "first");
    spSecond->SetSharedLog(&kShared, "second");
    spFirst->Label(spPalette, "pal");
    spSecond->Label(spPalette, "pal");
    spPalette->PrepareOnAllRenderers();
    // Renderers are visited in the order they were created, and each prepares the palette once.
    EXPECT_EQ(kShared, (std::vector<std::string>{"first: PreparePalette(pal)", "second: PreparePalette(pal)"}));
}

}  // namespace SgPixelDataTestFile
