/*
 * Tests source textures from creation to loading: making them from a file name or from pixel data
 * and preparing them on every registered test renderer, point-sampled size reduction, the
 * texture-quality and pending-texture hooks run by a load, the record layout across file versions,
 * sharing of textures that name the same image, equality, and refusal of damaged records. Most
 * tests write objects with SgSceneFileWriter and read the bytes back through SgLoadSceneBytes into
 * an SgStream; the helpers build numbered pixels and hand-made records. The preload switch, the
 * hooks and the shared-texture map are global, so tests set the switch explicitly and the fixtures
 * reset the texture globals and hooks and purge the shared textures.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgSharedTextureMap.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/core/SgTextureHooks.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgDevImageConverter.h"
#include "Libraries/SgSDK/render/SgImageConverter.h"
#include "Libraries/SgSDK/render/SgPalette.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgTextureAccumulator.h"
#include "Libraries/SgSDK/render/SgTextureQuality.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "tests/Libraries/SgSDK/core/SgFileTestSupport.h"
#include "tests/Libraries/SgSDK/render/TextureTestRenderer.h"
#include "tests/Libraries/SgSDK/support/ImageBuilders.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"
#include "tests/Libraries/SgSDK/support/TestController.h"

namespace {

// SetUp registers the test controller's loader so a controller record can be read back; TearDown
// purges the shared textures, since one left shared by name would be returned by a later load of
// that name.
class SgSourceTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        SgTextureGlobals::ResetForTests();
        TestController::RegisterLoader();
    }
    void TearDown() override {
        SgTextureGlobals::ResetForTests();
        SgTextureHooks::Reset();
        SgPurgeSharedTextures();
    }
};

// Pixel (x, y) of level 0 holds x and y in its bytes, so that every pixel is told apart.
SgPixelData* NumberedPixels(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiLevels = 1) {
    // Only level 0 is filled; with 0 levels the round-trip test expects five levels for 16 x 8,
    // matching a full chain down to 1 x 1.
    SgPixelData* pkData = new SgPixelData(uiWidth, uiHeight, SgPixelFormat::RGBA32, uiLevels);
    for (unsigned int y = 0; y < uiHeight; ++y) {
        for (unsigned int x = 0; x < uiWidth; ++x) {
            unsigned char* pucPixel = pkData->GetPixel(x, y, 0);
            // Low bytes of x and y go in bytes 0 and 1, high bytes in 2 and 3, so coordinates up
            // to 65535 stay distinct; x = 300 is stored as 44 and 1.
            pucPixel[0] = static_cast<unsigned char>(x);
            pucPixel[1] = static_cast<unsigned char>(y);
            pucPixel[2] = static_cast<unsigned char>(x >> 8);
            pucPixel[3] = static_cast<unsigned char>(y >> 8);
        }
    }
    return pkData;
}

// The source pixel that a pixel of reduced data was taken from.
void SourceOf(SgPixelData& kData, unsigned int x, unsigned int y, unsigned int& ruiX, unsigned int& ruiY) {
    const unsigned char* pucPixel = kData.GetPixel(x, y, 0);
    // Inverse of NumberedPixels: 44 | (1 << 8) gives back 300.
    ruiX = pucPixel[0] | (pucPixel[2] << 8);
    ruiY = pucPixel[1] | (pucPixel[3] << 8);
}

// The texture part of a record after the class name and the named-object part.
std::string FileTail(const std::string& kName, uint32_t uiLayout, uint32_t uiMip, uint32_t uiAlpha) {
    // A leading 1 marks a record that carries a file name; other records start with 0 and then a
    // byte that is 1 when a pixel-data link follows and 0 when none does. The three load-option
    // words and a closing byte of 1 end the record.
    return std::string(1, '\1') + SgBytesString(kName) + SgBytesU32(uiLayout) + SgBytesU32(uiMip) +
           SgBytesU32(uiAlpha) + std::string(1, '\1');
}

std::string Head(const char* pcClass) {
    // The class name, then the named-object part left empty: a zero word and two 0xFFFFFFFF links.
    return SgBytesString(pcClass) + SgBytesU32(0) + SgBytesU32(0xFFFFFFFF) + SgBytesU32(0xFFFFFFFF);
}

std::string File(unsigned int uiVersion, unsigned int uiCount, const std::string& kRecords,
                 const std::string& kTopLevel) {
    // Header line, version and record count, then the records and the top-level part; callers pass
    // a top-level count of 1 and one record index.
    return std::string("Vantrel File Format\n") + SgBytesU32(uiVersion) + SgBytesU32(uiCount) + kRecords + kTopLevel;
}

}  // namespace

TEST_F(SgSourceTextureTest, CreationPreparesOnEveryRendererInListOrder) {
    std::vector<std::string> kShared;
    TextureTestRenderer kFirst;
    TextureTestRenderer kSecond;
    // Both renderers write into one log, which shows the order in which they are asked.
    kFirst.SetSharedLog(&kShared, "first");
    kSecond.SetSharedLog(&kShared, "second");
    kSecond.m_uiDeviceWidth = 64;

    SgPointer<SgSourceTexture> spFile = SgSourceTexture::CreateFromFile("maps\\wood.bmp", {2, 1, 0});
    ASSERT_NE(spFile, nullptr);
    EXPECT_EQ(kShared, (std::vector<std::string>{"first: PrepareTexture(obj1)", "second: PrepareTexture(obj1)"}));
    EXPECT_STREQ(spFile->GetFileName(), "maps\\wood.bmp");
    EXPECT_STREQ(spFile->GetPath(), "maps\\wood.bmp");
    // Same text but different pointers: the path is a separate string from the name.
    EXPECT_NE(spFile->GetPath(), spFile->GetFileName());
    EXPECT_EQ(spFile->GetSourcePixelData(), nullptr);
    EXPECT_EQ(spFile->GetLoadOptions(), (SgTexture::LoadOptions{2, 1, 0}));
    // The size is the first renderer's device size.
    EXPECT_EQ(spFile->GetWidth(), 32u);
    EXPECT_EQ(spFile->GetHeight(), 16u);
    ASSERT_NE(kSecond.FindData(spFile), nullptr);
    EXPECT_EQ(kSecond.FindData(spFile)->GetWidth(), 64u);

    // Pixel data is held; with no renderer the size is its level 0.
    kShared.clear();
    SgPointer<SgPixelData> spPixels = NumberedPixels(8, 4);
    SgPointer<SgSourceTexture> spMemory =
        SgSourceTexture::CreateFromPixelData(spPixels, SgTexture::GetDefaultLoadOptions());
    ASSERT_NE(spMemory, nullptr);
    // Both renderers were asked to prepare the pixel-data texture.
    EXPECT_EQ(kShared.size(), 2u);
    EXPECT_EQ(spMemory->GetSourcePixelData(), spPixels.Get());
    // Two references: spPixels and the texture's.
    EXPECT_EQ(spPixels->GetRefCount(), 2u);
    EXPECT_EQ(spMemory->GetFileName(), nullptr);
    EXPECT_EQ(spMemory->GetPath(), nullptr);
    // Called twice to remove both renderers' data; with none left the size falls back to level 0
    // of the pixels, 8 x 4.
    spMemory->RemoveRendererData(spMemory->GetRendererData());
    spMemory->RemoveRendererData(spMemory->GetRendererData());
    EXPECT_EQ(spMemory->GetWidth(), 8u);
    EXPECT_EQ(spMemory->GetHeight(), 4u);
    spMemory->ReleasePixelData();
    EXPECT_EQ(spPixels->GetRefCount(), 1u);
    // Once the pixels are released nothing gives a size, so the width is 0.
    EXPECT_EQ(spMemory->GetWidth(), 0u);

    // A renderer that fails stops the walk, and the texture is not kept.
    kShared.clear();
    kFirst.SetResult("PrepareTexture", false);
    const unsigned int uiLive = SgRefObject::GetLiveObjectCount();
    EXPECT_EQ(SgSourceTexture::CreateFromFile("sky.tga", SgTexture::GetDefaultLoadOptions()), nullptr);
    EXPECT_EQ(SgSourceTexture::CreateFromPixelData(spPixels, SgTexture::GetDefaultLoadOptions()), nullptr);
    // Two creations, two log lines: each stopped at the failing first renderer and never asked the
    // second.
    EXPECT_EQ(kShared.size(), 2u);
    // The live count is unchanged, so both failed textures were destroyed and the pixels lost
    // their extra reference.
    EXPECT_EQ(SgRefObject::GetLiveObjectCount(), uiLive);
    EXPECT_EQ(spPixels->GetRefCount(), 1u);
    kFirst.SetResult("PrepareTexture", true);
    kSecond.SetResult("PrepareTexture", false);
    // PrepareOnAllRenderers reports failure when any renderer fails.
    EXPECT_FALSE(spFile->PrepareOnAllRenderers());
    kSecond.SetResult("PrepareTexture", true);
    EXPECT_TRUE(spFile->PrepareOnAllRenderers());

    // Without preloading no renderer is asked, and a file texture nobody prepared has no size.
    kShared.clear();
    SgSourceTexture::SetPreloadTextures(false);
    SgPointer<SgSourceTexture> spLater =
        SgSourceTexture::CreateFromFile("later.bmp", SgTexture::GetDefaultLoadOptions());
    ASSERT_NE(spLater, nullptr);
    EXPECT_TRUE(kShared.empty());
    // No renderer prepared it and it holds no pixels, so the size is 0 x 0.
    EXPECT_EQ(spLater->GetWidth(), 0u);
    EXPECT_EQ(spLater->GetHeight(), 0u);
}

TEST_F(SgSourceTextureTest, ReductionPointSamplesLevelZero) {
    struct Reduction {
        unsigned int uiWidth, uiHeight, uiFactor;
        unsigned int uiNewWidth, uiNewHeight;
    };
    // Each case gives the size, the factor and the size expected afterwards; a case whose size
    // stays the same must keep the very same pixel object.
    const Reduction akCases[] = {
        {512, 512, 4, 128, 128},
        {512, 512, 2, 256, 256},
        {512, 256, 16, 32, 16},
        {64, 32, 8, 8, 4},
        // A side that would not stay above 1, and factors other than 2, 4, 8 and 16.
        {4, 64, 4, 4, 64},
        {64, 4, 2, 32, 2},
        {8, 8, 8, 8, 8},
        {64, 64, 3, 64, 64},
        {64, 64, 32, 64, 64},
        {64, 64, 1, 64, 64},
        {64, 64, 0, 64, 64},
    };
    for (const Reduction& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.uiWidth) + " x " + std::to_string(kCase.uiHeight) + " / " +
                     std::to_string(kCase.uiFactor));
        SgSourceTexture::SetPreloadTextures(false);
        SgPointer<SgPixelData> spPixels = NumberedPixels(kCase.uiWidth, kCase.uiHeight, 0);
        SgPointer<SgSourceTexture> spTexture =
            SgSourceTexture::CreateFromPixelData(spPixels, SgTexture::GetDefaultLoadOptions());
        spTexture->ReduceSize(kCase.uiFactor);
        SgPixelData* pkReduced = spTexture->GetSourcePixelData();
        EXPECT_EQ(pkReduced->GetWidth(0), kCase.uiNewWidth);
        EXPECT_EQ(pkReduced->GetHeight(0), kCase.uiNewHeight);
        // Unchanged when the factor is not 2, 4, 8 or 16 or when a side would fall to 1: 4 / 4 = 1
        // and 8 / 8 = 1 leave 4 x 64 and 8 x 8 alone, while 4 / 2 = 2 still lets 64 x 4 become 32
        // x 2.
        if (kCase.uiNewWidth == kCase.uiWidth && kCase.uiNewHeight == kCase.uiHeight) {
            EXPECT_EQ(pkReduced, spPixels.Get());
            continue;
        }
        // Reduced pixels have one level and keep the format, and the old pixels lose the texture's
        // reference.
        EXPECT_EQ(pkReduced->GetNumMipmapLevels(), 1u);
        EXPECT_EQ(pkReduced->GetPixelFormat(), SgPixelFormat::RGBA32);
        EXPECT_EQ(spPixels->GetRefCount(), 1u);
        // A new pixel comes from factor / 2 - 1 into its block: for 64 x 32 by 8 the offset is 3,
        // so new pixel (7, 3) comes from (59, 27).
        const unsigned int uiOffset = kCase.uiFactor / 2 - 1;
        // Steps of size minus one visit only the first and last row and column.
        for (unsigned int y = 0; y < kCase.uiNewHeight; y += kCase.uiNewHeight - 1) {
            for (unsigned int x = 0; x < kCase.uiNewWidth; x += kCase.uiNewWidth - 1) {
                unsigned int uiX, uiY;
                SourceOf(*pkReduced, x, y, uiX, uiY);
                EXPECT_EQ(uiX, uiOffset + kCase.uiFactor * x);
                EXPECT_EQ(uiY, uiOffset + kCase.uiFactor * y);
            }
        }
    }

    // Palettised and block-compressed pixels are never reduced.
    SgSourceTexture::SetPreloadTextures(false);
    SgPointer<SgPixelData> spPalettised = new SgPixelData(64, 64, SgPixelFormat::PAL8, 1);
    unsigned char aucEntries[SgPalette::ENTRY_BYTES] = {};
    spPalettised->SetPalette(new SgPalette(false, aucEntries));
    SgPointer<SgPixelData> spCompressed = new SgPixelData(64, 64, SgPixelFormat::RGBA32, 1);
    SgPixelFormat kDxt;
    kDxt.SetFromCode(SgPixelFormat::FMT_DXT5);
    spCompressed = new SgPixelData(64, 64, kDxt, 1);
    for (SgPixelData* pkPixels : {spPalettised.Get(), spCompressed.Get()}) {
        SgPointer<SgSourceTexture> spTexture =
            SgSourceTexture::CreateFromPixelData(pkPixels, SgTexture::GetDefaultLoadOptions());
        spTexture->ReduceSize(2);
        // Checked by pointer: the texture must keep the same pixel object even at a factor of 2.
        EXPECT_EQ(spTexture->GetSourcePixelData(), pkPixels);
    }
    // Nor is a texture without pixel data.
    SgPointer<SgSourceTexture> spFile = SgSourceTexture::CreateFromFile("wood.bmp", SgTexture::GetDefaultLoadOptions());
    spFile->ReduceSize(2);
    EXPECT_EQ(spFile->GetSourcePixelData(), nullptr);
}

TEST_F(SgSourceTextureTest, LoadedPixelsAreReducedByTheApplicationsTextureQuality) {
    SgSourceTexture::SetPreloadTextures(false);
    // Created with preloading off so no renderer is asked, then switched on for the loads.
    SgPointer<SgSourceTexture> spTexture =
        SgSourceTexture::CreateFromPixelData(NumberedPixels(512, 128), SgTexture::GetDefaultLoadOptions());
    SgSourceTexture::SetPreloadTextures(true);
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spTexture);
    const std::string kBytes = kWriter.Write();

    // The engine's rule: 512 comes down to 256.
    {
        SgStream kStream;
        ASSERT_TRUE(SgLoadSceneBytes(kStream, kBytes)) << SgStream::LastErrorText();
        auto* pkLoaded = SgDynamicCast<SgSourceTexture>(kStream.GetTopLevelObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr);
        // 512 x 128 halves to 256 x 64.
        EXPECT_EQ(pkLoaded->GetWidth(), 256u);
        EXPECT_EQ(pkLoaded->GetHeight(), 64u);
    }
    // The application's rule at quality level 3 with the normal override on.
    SgTextureQuality::Install([](unsigned int uiWidth, unsigned int uiHeight) {
        return SgTextureQuality::ComputeReductionFactor(uiWidth, uiHeight, 3, true, false);
    });
    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kBytes)) << SgStream::LastErrorText();
    auto* pkLoaded = SgDynamicCast<SgSourceTexture>(kStream.GetTopLevelObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetWidth(), 128u);
    EXPECT_EQ(pkLoaded->GetHeight(), 32u);
    unsigned int uiX, uiY;
    // With factor 4 the offset is 4 / 2 - 1 = 1, so pixel (1, 1) came from 1 + 4 = 5 on both axes.
    SourceOf(*pkLoaded->GetSourcePixelData(), 1, 1, uiX, uiY);
    EXPECT_EQ(uiX, 5u);
    EXPECT_EQ(uiY, 5u);
}

TEST_F(SgSourceTextureTest, LoadsPrepareTexturesOnlyAfterTheFileIsRead) {
    // The renderer exists throughout, so an empty log shows nothing was prepared while the file
    // was read.
    TextureTestRenderer kRenderer;
    SgSourceTexture::SetPreloadTextures(false);
    SgPointer<SgSourceTexture> spTexture = SgSourceTexture::CreateFromFile("maps/wood.bmp", {5, 2, 3});
    SgSourceTexture::SetPreloadTextures(true);
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spTexture);
    const std::string kBytes = kWriter.Write();

    // Statics, because the hook must be a lambda without captures to convert to a function
    // pointer, and it can still reach them.
    static bool s_bPreloadSeen;
    static int s_iCalls;
    s_iCalls = 0;
    SgTextureHooks::Table kHooks = {};
    kHooks.m_pfnLoadPendingTextures = []() {
        s_bPreloadSeen = SgSourceTexture::GetPreloadTextures();
        ++s_iCalls;
        return 0;
    };
    SgTextureHooks::Install(kHooks);
    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kBytes)) << SgStream::LastErrorText();
    // The load prepared nothing itself and ran the pending-texture hook once, with the preload
    // switch on.
    EXPECT_TRUE(kRenderer.Log().empty());
    EXPECT_EQ(s_iCalls, 1);
    EXPECT_TRUE(s_bPreloadSeen);
    EXPECT_TRUE(SgSourceTexture::GetPreloadTextures());

    // A switch that was off stays off, also after a file that fails.
    SgSourceTexture::SetPreloadTextures(false);
    SgStream kBroken;
    // Three bytes short, the load fails, yet the hook still runs once more and the switch stays
    // off.
    EXPECT_FALSE(SgLoadSceneBytes(kBroken, kBytes.substr(0, kBytes.size() - 3)));
    EXPECT_EQ(s_iCalls, 2);
    EXPECT_FALSE(s_bPreloadSeen);
    EXPECT_FALSE(SgSourceTexture::GetPreloadTextures());

    // The post-link pass itself prepares when preloading is on.
    SgSourceTexture::SetPreloadTextures(true);
    auto* pkLoaded = SgDynamicCast<SgSourceTexture>(kStream.GetTopLevelObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    // With preloading on, the pass prepares on the renderer and returns its result; with it off,
    // it returns false even though the renderer would succeed.
    EXPECT_TRUE(pkLoaded->PostLinkObject());
    EXPECT_EQ(kRenderer.TakeLog().size(), 1u);
    kRenderer.SetResult("PrepareTexture", false);
    EXPECT_FALSE(pkLoaded->PostLinkObject());
    SgSourceTexture::SetPreloadTextures(false);
    kRenderer.SetResult("PrepareTexture", true);
    EXPECT_FALSE(pkLoaded->PostLinkObject());
}

TEST_F(SgSourceTextureTest, RecordsAreWrittenFieldByField) {
    SgSourceTexture::SetPreloadTextures(false);
    SgPointer<SgSourceTexture> spFile = SgSourceTexture::CreateFromFile("maps\\Wood.bmp", {1, 0, 2});
    // Flag byte 1, the name, the options 1, 0, 2 and the closing byte.
    EXPECT_EQ(SgRecordBytes(*spFile), Head("SgSourceTexture") + FileTail("maps\\Wood.bmp", 1, 0, 2));

    SgPointer<SgSourceTexture> spEmpty = static_cast<SgSourceTexture*>(SgStream::FindLoader("SgSourceTexture")());
    // A default-made texture holds the options 5, 2, 3, written after two zero flag bytes: no file
    // name and no pixel link.
    EXPECT_EQ(spEmpty->GetLoadOptions(), SgTexture::LoadOptions());
    EXPECT_EQ(SgRecordBytes(*spEmpty), Head("SgSourceTexture") + std::string(2, '\0') + SgBytesU32(5) + SgBytesU32(2) +
                                           SgBytesU32(3) + std::string(1, '\1'));

    // Unregistered pixel data is written as -1.
    SgPointer<SgSourceTexture> spMemory =
        SgSourceTexture::CreateFromPixelData(NumberedPixels(2, 2), SgTexture::GetDefaultLoadOptions());
    // Flags 0 then 1: no file name, but a pixel-data link follows.
    EXPECT_EQ(SgRecordBytes(*spMemory), Head("SgSourceTexture") + std::string(1, '\0') + std::string(1, '\1') +
                                            SgBytesU32(0xFFFFFFFF) + SgBytesU32(5) + SgBytesU32(2) + SgBytesU32(3) +
                                            std::string(1, '\1'));
}

TEST_F(SgSourceTextureTest, TexturesSurviveARoundTripInEveryVersion) {
    SgSourceTexture::SetPreloadTextures(false);
    for (const unsigned int uiVersion :
         {SgStream::OLDEST_VERSION, SgMakeVersion(3, 3, 0, 12), SgMakeVersion(4, 1, 0, 0), SgStream::NEWEST_VERSION}) {
        SCOPED_TRACE(uiVersion);
        SgPointer<SgSourceTexture> spFile = SgSourceTexture::CreateFromFile("maps/brick.tga", {0, 1, 2});
        spFile->SetName("brick");
        spFile->AddExtraData(new SgStringExtraData("[Tex]"));
        SgPointer<TestController> spController = new TestController;
        // The controller targets the file texture; after loading its target must be the loaded
        // copy.
        spController->SetTarget(spFile);
        SgPointer<SgSourceTexture> spMemory = SgSourceTexture::CreateFromPixelData(NumberedPixels(16, 8, 0), {3, 0, 1});
        SgPointer<SgSourceTexture> spEmpty = static_cast<SgSourceTexture*>(SgSourceTexture::CreateObject());

        SgSceneFileWriter kWriter(uiVersion);
        kWriter.AddTopLevelObject(spFile);
        kWriter.AddTopLevelObject(spMemory);
        kWriter.AddTopLevelObject(spEmpty);
        SgStream kStream;
        ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write())) << SgStream::LastErrorText();
        ASSERT_EQ(kStream.GetTopLevelObjectCount(), 3u);
        auto* pkFile = SgDynamicCast<SgSourceTexture>(kStream.GetTopLevelObjectAt(0));
        auto* pkMemory = SgDynamicCast<SgSourceTexture>(kStream.GetTopLevelObjectAt(1));
        auto* pkEmpty = SgDynamicCast<SgSourceTexture>(kStream.GetTopLevelObjectAt(2));
        ASSERT_TRUE(pkFile && pkMemory && pkEmpty);
        EXPECT_TRUE(pkFile->IsEqual(spFile));
        EXPECT_STREQ(pkFile->GetFileName(), "maps/brick.tga");
        // Nothing of that name exists, so the path stays the name.
        EXPECT_STREQ(pkFile->GetPath(), "maps/brick.tga");
        ASSERT_NE(pkFile->GetControllers(), nullptr);
        EXPECT_EQ(pkFile->GetControllers()->GetTarget(), pkFile);
        EXPECT_TRUE(pkMemory->IsEqual(spMemory));
        ASSERT_NE(pkMemory->GetSourcePixelData(), nullptr);
        // The pixels load as an object of their own, with all five levels from 16 x 8 down to 1 x
        // 1.
        EXPECT_NE(pkMemory->GetSourcePixelData(), spMemory->GetSourcePixelData());
        EXPECT_EQ(pkMemory->GetSourcePixelData()->GetNumMipmapLevels(), 5u);
        EXPECT_TRUE(pkEmpty->IsEqual(spEmpty));
        EXPECT_EQ(pkEmpty->GetSourcePixelData(), nullptr);
        EXPECT_EQ(pkEmpty->GetFileName(), nullptr);
        // Purged each pass, or the next version's load would return this pass's shared texture for
        // the same name.
        SgPurgeSharedTextures();
    }
}

TEST_F(SgSourceTextureTest, PixelLayoutFourMeansAsTheImageInOldFiles) {
    const struct {
        unsigned int uiVersion;
        uint32_t uiStored;
        uint32_t uiLoaded;
    } akCases[] = {
        {SgMakeVersion(3, 3, 0, 11), 4, 5},
        {SgMakeVersion(3, 3, 0, 11), 3, 3},
        {SgMakeVersion(3, 3, 0, 12), 4, 4},
        {SgStream::NEWEST_VERSION, 4, 4},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.uiVersion);
        // No file name and no pixel link, then the layout under test, 1 and 0, and a closing byte
        // of 7.
        const std::string kRecord = Head("SgSourceTexture") + std::string(2, '\0') + SgBytesU32(kCase.uiStored) +
                                    SgBytesU32(1) + SgBytesU32(0) + std::string(1, '\7');
        SgStream kStream;
        // Top-level part: one object, record 0.
        ASSERT_TRUE(SgLoadSceneBytes(kStream, File(kCase.uiVersion, 1, kRecord, SgBytesU32(1) + SgBytesU32(0))))
            << SgStream::LastErrorText();
        auto* pkTexture = SgDynamicCast<SgSourceTexture>(kStream.GetTopLevelObjectAt(0));
        ASSERT_NE(pkTexture, nullptr);
        EXPECT_EQ(pkTexture->GetLoadOptions(), (SgTexture::LoadOptions{kCase.uiLoaded, 1, 0}));
        // The flag byte is read and not kept.
        EXPECT_EQ(SgRecordBytes(*pkTexture).back(), '\1');
    }
}

TEST_F(SgSourceTextureTest, FilesNamingTheSameImageShareOneTexture) {
    SgSourceTexture::SetPreloadTextures(false);
    // Writes a property whose base texture names the file, with the given texture name and filter,
    // followed by a string record of its own.
    auto SceneWith = [](const char* pcName, const char* pcTextureName, unsigned int uiFilter) {
        SgPointer<SgSourceTexture> spTexture = SgSourceTexture::CreateFromFile(pcName, {5, 2, 3});
        spTexture->SetName(pcTextureName);
        SgPointer<SgTexturingProperty> spProperty = new SgTexturingProperty;
        spProperty->SetBaseTexture(spTexture);
        spProperty->SetBaseFilterMode(static_cast<SgTexturingProperty::FilterMode>(uiFilter));
        // A second record of another file after the texture, read as usual.
        SgSceneFileWriter kWriter;
        kWriter.AddTopLevelObject(spProperty);
        kWriter.AddTopLevelObject(new SgStringExtraData("after"));
        return kWriter.Write();
    };
    SgSourceTexture::SetPreloadTextures(true);

    SgStream kFirst;
    ASSERT_TRUE(SgLoadSceneBytes(kFirst, SceneWith("Maps\\Wood.bmp", "first", 1))) << SgStream::LastErrorText();
    auto* pkFirst = SgDynamicCast<SgTexturingProperty>(kFirst.GetTopLevelObjectAt(0));
    ASSERT_NE(pkFirst, nullptr);
    SgTexture* pkShared = pkFirst->GetBaseTexture();
    ASSERT_NE(pkShared, nullptr);
    // The lookup ignores case and slash direction: the file wrote Maps\Wood.bmp and maps/wood.BMP
    // finds it.
    EXPECT_EQ(SgFindSharedTexture("maps/wood.BMP"), pkShared);

    const unsigned int uiLive = SgRefObject::GetLiveObjectCount();
    SgStream kSecond;
    ASSERT_TRUE(SgLoadSceneBytes(kSecond, SceneWith("maps/wood.bmp", "second", 2))) << SgStream::LastErrorText();
    auto* pkSecond = SgDynamicCast<SgTexturingProperty>(kSecond.GetTopLevelObjectAt(0));
    auto* pkAfter = SgDynamicCast<SgStringExtraData>(kSecond.GetTopLevelObjectAt(1));
    ASSERT_TRUE(pkSecond && pkAfter);
    EXPECT_STREQ(pkAfter->GetValue(), "after");
    // The second file gets the first file's texture, while its property keeps its own filter mode
    // of 2.
    EXPECT_EQ(pkSecond->GetBaseTexture(), pkShared);
    EXPECT_EQ(pkSecond->GetBaseMap()->GetFilterMode(), 2u);
    // The shared texture keeps its own name; the second file's texture object is gone.
    EXPECT_STREQ(pkShared->GetName(), "first");
    // Two new live objects, the second file's property and string record; its texture object was
    // not kept.
    EXPECT_EQ(SgRefObject::GetLiveObjectCount(), uiLive + 2);
    EXPECT_EQ(SgGetSharedTextureMap().GetCount(), 1u);

    // Two records of one file naming the same image become one texture too.
    SgSceneFileWriter kTwice;
    // Two spellings with different options in one file; both top-level slots hold one object.
    kTwice.AddTopLevelObject(SgSourceTexture::CreateFromFile("a.bmp", {5, 2, 3}));
    kTwice.AddTopLevelObject(SgSourceTexture::CreateFromFile("A.BMP", {1, 1, 1}));
    SgStream kThird;
    ASSERT_TRUE(SgLoadSceneBytes(kThird, kTwice.Write())) << SgStream::LastErrorText();
    ASSERT_NE(kThird.GetTopLevelObjectAt(0), nullptr);
    EXPECT_EQ(kThird.GetTopLevelObjectAt(0), kThird.GetTopLevelObjectAt(1));
}

TEST_F(SgSourceTextureTest, EqualityAndViewerLines) {
    SgSourceTexture::SetPreloadTextures(false);
    SgPointer<SgPixelData> spPixels = NumberedPixels(4, 4);
    // IsEqual compares the file name with case (A.bmp differs though sharing ignores case), the
    // load options, and whether the texture has a file or pixels.
    SgPointer<SgSourceTexture> spA = SgSourceTexture::CreateFromFile("a.bmp", {5, 2, 3});
    const struct {
        const char* pcWhat;
        SgSourceTexture* pkOther;
        bool bEqual;
    } akCases[] = {
        {"same file", SgSourceTexture::CreateFromFile("a.bmp", {5, 2, 3}), true},
        {"other case", SgSourceTexture::CreateFromFile("A.bmp", {5, 2, 3}), false},
        {"other options", SgSourceTexture::CreateFromFile("a.bmp", {5, 2, 2}), false},
        {"pixels", SgSourceTexture::CreateFromPixelData(spPixels, {5, 2, 3}), false},
        {"nothing", SgSourceTexture::CreateFromPixelData(nullptr, {5, 2, 3}), false},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        SgPointer<SgSourceTexture> spOther = kCase.pkOther;
        EXPECT_EQ(spA->IsEqual(spOther), kCase.bEqual);
        EXPECT_EQ(spOther->IsEqual(spA), kCase.bEqual);
    }
    SgPointer<SgSourceTexture> spPixelsA = SgSourceTexture::CreateFromPixelData(spPixels, {5, 2, 3});
    // A copy with equal content compares equal; flipping the low bit of one byte of the last pixel
    // breaks it, so pixels are compared by content.
    SgPointer<SgSourceTexture> spPixelsB = SgSourceTexture::CreateFromPixelData(new SgPixelData(*spPixels), {5, 2, 3});
    SgPointer<SgSourceTexture> spNone = SgSourceTexture::CreateFromPixelData(nullptr, {5, 2, 3});
    EXPECT_TRUE(spPixelsA->IsEqual(spPixelsB));
    spPixelsB->GetSourcePixelData()->GetPixel(3, 3, 0)[0] ^= 1;
    EXPECT_FALSE(spPixelsA->IsEqual(spPixelsB));
    EXPECT_FALSE(spPixelsA->IsEqual(spNone));
    EXPECT_FALSE(spNone->IsEqual(spPixelsA));

    SgTArray<char*> kLines(8, 8);
    spA->GetViewerStrings(kLines);
    ASSERT_GE(kLines.GetSize(), 3u);
    // The last two lines are section headers, base class before derived class.
    EXPECT_STREQ(kLines.GetAt(kLines.GetSize() - 2), "--- SgTexture ---");
    EXPECT_STREQ(kLines.GetAt(kLines.GetSize() - 1), "--- SgSourceTexture ---");
    SgDeleteViewerStrings(kLines);

    // Cube maps derive from source textures, and accumulators from alpha accumulators.
    EXPECT_EQ(SgSourceCubeMap::ms_RTTI.GetBaseType(), &SgSourceTexture::ms_RTTI);
    EXPECT_STREQ(SgSourceCubeMap::ms_RTTI.GetName(), "SgSourceCubeMap");
    EXPECT_EQ(SgTextureAccumulator::ms_RTTI.GetBaseType(), &SgAlphaAccumulator::ms_RTTI);
    EXPECT_STREQ(SgTextureAccumulator::ms_RTTI.GetName(), "SgTextureAccumulator");
}

TEST_F(SgSourceTextureTest, DamagedRecordsAreRefused) {
    const unsigned int uiVersion = SgStream::NEWEST_VERSION;
    const std::string kOptions = SgBytesU32(5) + SgBytesU32(2) + SgBytesU32(3) + std::string(1, '\1');
    const std::string kTexture = Head("SgSourceTexture");
    // A record of another class placed first, so record 0 is not a source texture.
    const std::string kNamed =
        SgBytesString("SgStringExtraData") + SgBytesU32(0xFFFFFFFF) + SgBytesU32(0) + SgBytesString("x");
    // The top-level part names the last record, the texture. A name length near 2^31 with three
    // bytes after it, options ending after one word and a two-byte pixel link are truncated; a
    // pixel link to record 0 is damaged whether that record is string extra data or the texture
    // itself.
    const struct {
        const char* pcWhat;
        unsigned int uiCount;
        std::string kRecords;
        int iError;
    } akCases[] = {
        {"name longer than the file", 1, kTexture + std::string(1, '\1') + SgBytesU32(0x7FFFFFF0) + "abc" + kOptions,
         SgStream::ERROR_TRUNCATED},
        {"options cut short", 1, kTexture + std::string(2, '\0') + SgBytesU32(5), SgStream::ERROR_TRUNCATED},
        {"pixel link cut short", 1, kTexture + std::string(1, '\0') + std::string(1, '\1') + "\1\0",
         SgStream::ERROR_TRUNCATED},
        {"pixel data link to extra data", 2,
         kNamed + kTexture + std::string(1, '\0') + std::string(1, '\1') + SgBytesU32(0) + kOptions,
         SgStream::ERROR_DAMAGED},
        {"pixel data link to itself", 1,
         kTexture + std::string(1, '\0') + std::string(1, '\1') + SgBytesU32(0) + kOptions, SgStream::ERROR_DAMAGED},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        SgStream kStream;
        EXPECT_FALSE(SgLoadSceneBytes(
            kStream, File(uiVersion, kCase.uiCount, kCase.kRecords, SgBytesU32(1) + SgBytesU32(kCase.uiCount - 1))));
        EXPECT_EQ(SgStream::LastErrorCode(), kCase.iError);
        EXPECT_EQ(kStream.GetTopLevelObjectCount(), 0u);
    }

    // Every cut of a file with each kind of record is refused.
    SgSourceTexture::SetPreloadTextures(false);
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(SgSourceTexture::CreateFromFile("maps/wood.bmp", {5, 2, 3}));
    kWriter.AddTopLevelObject(SgSourceTexture::CreateFromPixelData(NumberedPixels(4, 2), {5, 2, 3}));
    kWriter.AddTopLevelObject(SgSourceTexture::CreateObject());
    const std::string kBytes = kWriter.Write();
    // Every prefix, from empty to one byte short, must fail.
    for (size_t uiCut = 0; uiCut < kBytes.size(); ++uiCut) {
        SgStream kStream;
        EXPECT_FALSE(SgLoadSceneBytes(kStream, kBytes.substr(0, uiCut))) << uiCut;
    }
}

TEST_F(SgSourceTextureTest, ATexturingPropertyFromPixelDataHoldsANewBaseTexture) {
    TextureTestRenderer kRenderer;
    SgPointer<SgPixelData> spPixels = NumberedPixels(8, 8);
    // Built from pixel data, the base map gets a source texture with default options, wrapping in
    // both directions, a bilinear filter and texture index 0, and the texture is prepared on the
    // renderer once.
    SgPointer<SgTexturingProperty> spProperty = new SgTexturingProperty(spPixels);
    const SgTexturingProperty::Map* pkBase = spProperty->GetBaseMap();
    ASSERT_NE(pkBase, nullptr);
    auto* pkTexture = SgDynamicCast<SgSourceTexture>(pkBase->GetTexture());
    ASSERT_NE(pkTexture, nullptr);
    EXPECT_EQ(pkTexture->GetSourcePixelData(), spPixels.Get());
    EXPECT_EQ(pkTexture->GetLoadOptions(), SgTexture::GetDefaultLoadOptions());
    EXPECT_EQ(pkBase->GetClampMode(), SgTexturingProperty::WRAP_S_WRAP_T);
    EXPECT_EQ(pkBase->GetFilterMode(), SgTexturingProperty::FILTER_BILERP);
    EXPECT_EQ(pkBase->GetTextureIndex(), 0u);
    EXPECT_EQ(kRenderer.TakeLog().size(), 1u);
    EXPECT_FALSE(spProperty->IsMultiTexture());
    // 7 map slots are counted even with only the base map set.
    EXPECT_EQ(spProperty->GetMapCount(), 7u);

    kRenderer.SetResult("PrepareTexture", false);
    // When preparing fails the base map is still made with its settings, but holds no texture.
    SgPointer<SgTexturingProperty> spFailed = new SgTexturingProperty(spPixels);
    ASSERT_NE(spFailed->GetBaseMap(), nullptr);
    EXPECT_EQ(spFailed->GetBaseTexture(), nullptr);
    EXPECT_EQ(spFailed->GetBaseMap()->GetFilterMode(), SgTexturingProperty::FILTER_BILERP);
}

namespace {

// Adds a development image converter to the file roots so images on disk can be decoded; teardown
// puts a plain converter back before the roots go away.
class SgSourceTextureFileTest : public SgFileTestRoots {
protected:
    void SetUp() override {
        SgFileTestRoots::SetUp();
        SgTextureGlobals::ResetForTests();
        SgImageConverter::SetImageConverter(new SgDevImageConverter);
    }
    void TearDown() override {
        SgImageConverter::SetImageConverter(new SgImageConverter);
        SgPurgeSharedTextures();
        SgFileTestRoots::TearDown();
    }
};

}  // namespace

TEST_F(SgSourceTextureFileTest, PixelsAreReadFromTheImageFileOnRequest) {
    using namespace ImageBuilders;
    BmpLayout kBmp;
    kBmp.iWidth = 2;
    kBmp.iHeight = 1;
    // BMP stores each pixel blue first and pads each row to four bytes, so these read back as RGB
    // 1, 2, 3 and 4, 5, 6.
    kBmp.kPixels = PadRows({{3, 2, 1, 6, 5, 4}});
    const Bytes kBytes = BuildBmp(kBmp);
    // The image sits under data/maps, beside the scene saved as data/city.vrf below.
    Put(game + "/data/maps/wood.bmp", std::string(kBytes.begin(), kBytes.end()));

    // A scene file beside the image's folder names it relative to itself.
    SgSourceTexture::SetPreloadTextures(false);
    SgSceneFileWriter kWriter;
    // This name differs from the file on disk in case and slash direction.
    kWriter.AddTopLevelObject(SgSourceTexture::CreateFromFile("Maps\\Wood.bmp", {5, 2, 3}));
    kWriter.AddTopLevelObject(SgSourceTexture::CreateFromFile("maps/missing.bmp", {5, 2, 3}));
    kWriter.AddTopLevelObject(SgSourceTexture::CreateFromPixelData(NumberedPixels(4, 4), {5, 2, 3}));
    ASSERT_TRUE(kWriter.Save("data/city.vrf"));
    SgSourceTexture::SetPreloadTextures(true);
    SgStream kStream;
    ASSERT_TRUE(kStream.Load("data/city.vrf")) << SgStream::LastErrorText();
    auto* pkWood = SgDynamicCast<SgSourceTexture>(kStream.GetTopLevelObjectAt(0));
    auto* pkMissing = SgDynamicCast<SgSourceTexture>(kStream.GetTopLevelObjectAt(1));
    auto* pkMemory = SgDynamicCast<SgSourceTexture>(kStream.GetTopLevelObjectAt(2));
    ASSERT_TRUE(pkWood && pkMissing && pkMemory);
    EXPECT_STREQ(pkWood->GetFileName(), "Maps\\Wood.bmp");
    // Once the image is found, the path is the resolved one, not the name as written.
    EXPECT_STRNE(pkWood->GetPath(), pkWood->GetFileName());
    // Even with preloading on, the load read no pixels and no renderer gave a size.
    EXPECT_EQ(pkWood->GetSourcePixelData(), nullptr);
    EXPECT_EQ(pkWood->GetWidth(), 0u);

    pkWood->LoadPixelDataFromFile();
    SgPixelData* pkPixels = pkWood->GetSourcePixelData();
    ASSERT_NE(pkPixels, nullptr);
    EXPECT_EQ(pkPixels->GetPixelFormat(), SgPixelFormat::RGB24);
    EXPECT_EQ(pkWood->GetWidth(), 2u);
    EXPECT_EQ(pkWood->GetHeight(), 1u);
    EXPECT_EQ(std::vector<unsigned char>(pkPixels->GetPixels(), pkPixels->GetPixels() + 6),
              (std::vector<unsigned char>{1, 2, 3, 4, 5, 6}));
    // A second read writes over the pixels it is offered.
    pkWood->LoadPixelDataFromFile();
    // The second read reuses the same pixel object.
    EXPECT_EQ(pkWood->GetSourcePixelData(), pkPixels);
    pkWood->ReleasePixelData();
    EXPECT_EQ(pkWood->GetSourcePixelData(), nullptr);

    // A missing image leaves no pixels, and a pixel-data texture with no file name keeps the
    // pixels it has.
    pkMissing->LoadPixelDataFromFile();
    EXPECT_EQ(pkMissing->GetSourcePixelData(), nullptr);
    SgPixelData* pkOwn = pkMemory->GetSourcePixelData();
    pkMemory->LoadPixelDataFromFile();
    EXPECT_EQ(pkMemory->GetSourcePixelData(), pkOwn);
}
