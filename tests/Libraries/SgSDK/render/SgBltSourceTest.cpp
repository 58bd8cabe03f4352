// Blit sources: their records, the preparation on every renderer when a file links them, their
// size, the renderer data chain and the global list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgBltSource.h"
#include "Libraries/SgSDK/render/SgFadeProperty.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgRenderStateGlobals.h"
#include "Libraries/SgSDK/render/SgScreenTexture.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace {

class SgBltSourceTest : public ::testing::Test {
protected:
    // Both globals are reset before and after each test, so state one test leaves in them cannot
    // reach the next.
    void SetUp() override {
        SgRenderStateGlobals::ResetForTests();
        SgTextureGlobals::ResetForTests();
    }
    void TearDown() override {
        SgRenderStateGlobals::ResetForTests();
        SgTextureGlobals::ResetForTests();
    }
};

// Device data of a test renderer: a fixed size, and a note when it is deleted.
class SizedData : public SgBltSource::RendererData {
public:
    // The base is built with no source. It is linked to its blit source once added, which the size
    // test checks through GetSource.
    SizedData(unsigned int uiWidth, unsigned int uiHeight, std::vector<std::string>* pkDeleted = nullptr,
              const char* pcName = "")
        : RendererData(nullptr), m_uiWidth(uiWidth), m_uiHeight(uiHeight), m_pkDeleted(pkDeleted), m_pcName(pcName) {}
    // Appends the name to the log, so tests see which entries the chain deleted and in what order.
    ~SizedData() override {
        if (m_pkDeleted) m_pkDeleted->push_back(m_pcName);
    }
    // These sizes are what the blit source reports while this entry heads its chain.
    unsigned int GetWidth() const override { return m_uiWidth; }
    unsigned int GetHeight() const override { return m_uiHeight; }

    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
    // Not owned. It may be null, in which case deletion goes unlogged.
    std::vector<std::string>* m_pkDeleted;
    // Holds a string literal's address only.
    const char* m_pcName;
};

// A stream whose texture search notes every name it is asked about and "finds" each one in a
// folder of its own.
class SearchingStream : public SgStream {
public:
    bool ResolveTexturePath(char*& rpcFileName) override {
        m_kAsked.emplace_back(rpcFileName);
        const std::string kFound = "found\\" + std::string(rpcFileName);
        SgFreeCString(rpcFileName);
        rpcFileName = SgCopyCString(kFound.c_str());
        return true;
    }
    // Names in the order they were asked, before the prefix was added.
    std::vector<std::string> m_kAsked;
};

// Walks the global list from its head through the next links.
std::vector<SgBltSource*> ListedSources() {
    std::vector<SgBltSource*> kListed;
    for (SgBltSource* pkSource = SgBltSource::GetListHead(); pkSource; pkSource = pkSource->GetListNext()) {
        kListed.push_back(pkSource);
    }
    return kListed;
}

}  // namespace

TEST_F(SgBltSourceTest, RecordsOfTheThreeKinds) {
    SgPointer<SgBltSource> spFile = new SgBltSource("art\\Logo.bmp");
    // A file source writes its class name, a byte 1 and then the file name.
    EXPECT_EQ(SgRecordBytes(*spFile), SgBytesString("SgBltSource") + std::string(1, '\1') + SgBytesString("art\\Logo.bmp"));

    // Unregistered pixel data is written as -1.
    SgPointer<SgBltSource> spMemory = new SgBltSource(new SgPixelData(4, 2, SgPixelFormat::RGBA32, 1));
    // A byte 0 for no file, a byte 1 for pixel data present, then the link id.
    EXPECT_EQ(SgRecordBytes(*spMemory),
              SgBytesString("SgBltSource") + std::string(1, '\0') + std::string(1, '\1') + SgBytesU32(0xFFFFFFFF));

    // FindLoader gives the creation function registered under the class name, and calling it makes
    // a default blit source.
    SgPointer<SgBltSource> spEmpty = static_cast<SgBltSource*>(SgStream::FindLoader("SgBltSource")());
    // With neither a file nor pixel data, the record is the class name and two zero bytes.
    EXPECT_EQ(SgRecordBytes(*spEmpty), SgBytesString("SgBltSource") + std::string(2, '\0'));
    EXPECT_EQ(spEmpty->GetFileName(), nullptr);
    EXPECT_EQ(spEmpty->GetPixelData(), nullptr);
    EXPECT_EQ(spEmpty->GetRendererData(), nullptr);
}

TEST_F(SgBltSourceTest, RoundTripLinksPixelDataAndLeavesLaterLinksInStep) {
    // The pixel data is not a top-level object; it travels through the memory source's link.
    SgPointer<SgPixelData> spPixels = new SgPixelData(8, 4, SgPixelFormat::RGBA32, 1);
    SgPointer<SgBltSource> spMemory = new SgBltSource(spPixels);
    SgPointer<SgBltSource> spEmpty = new SgBltSource;
    SgPointer<SgBltSource> spFile = new SgBltSource("art\\logo.bmp");
    // A screen texture after the empty blit source: its property link must still reach it.
    SgPointer<SgScreenTexture> spAfter = new SgScreenTexture(new SgTexturingProperty);
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spMemory);
    kWriter.AddTopLevelObject(spEmpty);
    kWriter.AddTopLevelObject(spFile);
    kWriter.AddTopLevelObject(spAfter);

    SearchingStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write())) << SgStream::LastErrorText();
    // Top-level objects come back in the order they were added.
    ASSERT_EQ(kStream.GetTopLevelObjectCount(), 4u);
    auto* pkMemory = SgDynamicCast<SgBltSource>(kStream.GetTopLevelObjectAt(0));
    auto* pkEmpty = SgDynamicCast<SgBltSource>(kStream.GetTopLevelObjectAt(1));
    auto* pkFile = SgDynamicCast<SgBltSource>(kStream.GetTopLevelObjectAt(2));
    auto* pkAfter = SgDynamicCast<SgScreenTexture>(kStream.GetTopLevelObjectAt(3));
    ASSERT_TRUE(pkMemory && pkEmpty && pkFile && pkAfter);

    ASSERT_NE(pkMemory->GetPixelData(), nullptr);
    EXPECT_TRUE(pkMemory->GetPixelData()->IsEqual(spPixels));
    // The size comes from the linked pixel data, since no renderer data exists.
    EXPECT_EQ(pkMemory->GetWidth(), 8u);
    EXPECT_EQ(pkMemory->GetHeight(), 4u);
    EXPECT_EQ(pkMemory->GetFileName(), nullptr);

    EXPECT_EQ(pkEmpty->GetPixelData(), nullptr);
    // With no pixels and no renderer data, the size is 0.
    EXPECT_EQ(pkEmpty->GetWidth(), 0u);

    // The name is kept as written; the path is what the search found for it.
    EXPECT_STREQ(pkFile->GetFileName(), "art\\logo.bmp");
    EXPECT_STREQ(pkFile->GetPath(), "found\\art\\logo.bmp");
    EXPECT_EQ(pkFile->GetPixelData(), nullptr);
    // Only the file source asks the search, and it asks once.
    EXPECT_EQ(kStream.m_kAsked, (std::vector<std::string>{"art\\logo.bmp"}));

    ASSERT_NE(pkAfter->GetTexturingProperty(), nullptr);
    EXPECT_TRUE(pkAfter->IsEqual(spAfter));
    // Blit sources compare by class alone.
    EXPECT_TRUE(pkFile->IsEqual(pkMemory));
    EXPECT_FALSE(pkFile->IsEqual(pkAfter));
}

TEST_F(SgBltSourceTest, AnExternalRecordWithoutANameLoadsWithoutOne) {
    const std::string kRecord = SgBytesString("SgBltSource") + std::string(1, '\1') + SgBytesU32(0);
    // A one-object file assembled by hand around the single record.
    const std::string kBytes = SgSceneFileWriter::DefaultHeaderLine(SgStream::NEWEST_VERSION) +
                               SgBytesU32(SgStream::NEWEST_VERSION) + SgBytesU32(1) + kRecord + SgBytesU32(1) +
                               SgBytesU32(0);
    SearchingStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kBytes)) << SgStream::LastErrorText();
    auto* pkLoaded = SgDynamicCast<SgBltSource>(kStream.GetTopLevelObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetFileName(), nullptr);
    EXPECT_EQ(pkLoaded->GetPath(), nullptr);
    // A missing name is never passed to the path search.
    EXPECT_TRUE(kStream.m_kAsked.empty());
}

TEST_F(SgBltSourceTest, LinkingPreparesOnEveryRendererUpToTheFirstFailure) {
    // All three renderers log into one vector, each line prefixed with its label, so their
    // relative order can be checked.
    std::vector<std::string> kShared;
    SgPointer<RecordingRenderer> spA = new RecordingRenderer;
    SgPointer<RecordingRenderer> spB = new RecordingRenderer;
    SgPointer<RecordingRenderer> spC = new RecordingRenderer;
    spA->SetSharedLog(&kShared, "A");
    spB->SetSharedLog(&kShared, "B");
    spC->SetSharedLog(&kShared, "C");

    SgPointer<SgBltSource> spFirst = new SgBltSource("first.bmp");
    SgPointer<SgBltSource> spSecond = new SgBltSource(new SgPixelData(2, 2, SgPixelFormat::RGBA32, 1));
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spFirst);
    kWriter.AddTopLevelObject(spSecond);
    const std::string kBytes = kWriter.Write();
    // Writing the file prepares nothing.
    EXPECT_TRUE(kShared.empty());

    // Every renderer in list order, once per blit source, whatever the preload switch says.
    SgSourceTexture::SetPreloadTextures(false);
    {
        SgStream kStream;
        ASSERT_TRUE(SgLoadSceneBytes(kStream, kBytes)) << SgStream::LastErrorText();
        EXPECT_EQ(kShared, (std::vector<std::string>{
                               "A: PrepareBltSource(obj1)", "B: PrepareBltSource(obj1)", "C: PrepareBltSource(obj1)",
                               "A: PrepareBltSource(obj2)", "B: PrepareBltSource(obj2)", "C: PrepareBltSource(obj2)"}));
    }
    // Restores the preload switch for the rest of the test.
    SgSourceTexture::SetPreloadTextures(true);

    // B cannot prepare: C is not asked, and the file loads all the same.
    kShared.clear();
    // From here on, B reports failure for PrepareBltSource.
    spB->SetResult("PrepareBltSource", false);
    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kBytes)) << SgStream::LastErrorText();
    EXPECT_EQ(kStream.GetTopLevelObjectCount(), 2u);
    std::vector<std::string> kPrepared;
    // Only PrepareBltSource lines are kept; the first two characters are the renderer's label.
    for (const std::string& kLine : kShared) {
        if (kLine.find("PrepareBltSource") != std::string::npos) kPrepared.push_back(kLine.substr(0, 2));
    }
    // Each source stops at B, and the load still succeeds with both objects.
    EXPECT_EQ(kPrepared, (std::vector<std::string>{"A:", "B:", "A:", "B:"}));

    // The same rule for the application's own call.
    kShared.clear();
    // Returns false after asking A and B, hence two log lines. Once B succeeds, it returns true.
    EXPECT_FALSE(spFirst->PrepareOnAllRenderers());
    EXPECT_EQ(kShared.size(), 2u);
    spB->SetResult("PrepareBltSource", true);
    EXPECT_TRUE(spFirst->PrepareOnAllRenderers());
}

TEST_F(SgBltSourceTest, SizeComesFromTheFirstRendererDataThenThePixels) {
    SgPointer<SgBltSource> spSource = new SgBltSource(new SgPixelData(16, 8, SgPixelFormat::RGBA32, 1));
    EXPECT_EQ(spSource->GetWidth(), 16u);
    EXPECT_EQ(spSource->GetHeight(), 8u);
    // Entries are added at the end of the chain.
    spSource->AddRendererData(new SizedData(64, 32));
    spSource->AddRendererData(new SizedData(128, 128));
    // The first entry, not the larger second one, now decides the size.
    EXPECT_EQ(spSource->GetWidth(), 64u);
    EXPECT_EQ(spSource->GetHeight(), 32u);
    // Every added entry points back to this blit source.
    EXPECT_EQ(spSource->GetRendererData()->GetSource(), spSource.Get());
    EXPECT_EQ(spSource->GetRendererData()->GetNext()->GetSource(), spSource.Get());

    SgPointer<SgBltSource> spNothing = new SgBltSource("missing.bmp");
    // The file was never read, so there are neither pixels nor renderer data, and the size is 0 by
    // 0.
    EXPECT_EQ(spNothing->GetWidth(), 0u);
    EXPECT_EQ(spNothing->GetHeight(), 0u);
}

TEST_F(SgBltSourceTest, RendererDataChainIsOwnedByTheBltSource) {
    std::vector<std::string> kDeleted;
    SgPointer<SgBltSource> spSource = new SgBltSource;
    SizedData* pkFirst = new SizedData(1, 1, &kDeleted, "first");
    SizedData* pkMiddle = new SizedData(2, 2, &kDeleted, "middle");
    SizedData* pkLast = new SizedData(3, 3, &kDeleted, "last");
    spSource->AddRendererData(pkFirst);
    spSource->AddRendererData(pkMiddle);
    spSource->AddRendererData(pkLast);

    // A renderer dropping its own entry leaves the others chained.
    EXPECT_TRUE(spSource->RemoveRendererData(pkMiddle));
    EXPECT_EQ(kDeleted, (std::vector<std::string>{"middle"}));
    EXPECT_EQ(spSource->GetRendererData(), pkFirst);
    EXPECT_EQ(pkFirst->GetNext(), pkLast);
    // An entry that was never added is refused and left alone. It lives on the stack, so it must
    // not be deleted.
    SizedData kStranger(4, 4);
    EXPECT_FALSE(spSource->RemoveRendererData(&kStranger));
    EXPECT_FALSE(spSource->RemoveRendererData(nullptr));

    EXPECT_TRUE(spSource->RemoveRendererData(pkFirst));
    EXPECT_EQ(spSource->GetRendererData(), pkLast);
    // With the head removed, the size comes from the new head, 3 by 3.
    EXPECT_EQ(spSource->GetWidth(), 3u);

    spSource->AddRendererData(new SizedData(5, 5, &kDeleted, "again"));
    // Dropping the last reference deletes the blit source, which deletes the rest of its chain in
    // order: last, then again. First was already deleted on removal.
    spSource = nullptr;
    EXPECT_EQ(kDeleted, (std::vector<std::string>{"middle", "first", "last", "again"}));
}

TEST_F(SgBltSourceTest, EveryLiveBltSourceIsListedInCreationOrder) {
    // Sources created outside this test may already be listed, so ours are checked after them.
    const std::vector<SgBltSource*> kBefore = ListedSources();
    SgPointer<SgBltSource> spA = new SgBltSource;
    SgPointer<SgBltSource> spB = new SgBltSource("b.bmp");
    SgPointer<SgBltSource> spC = new SgBltSource;
    SgPointer<SgBltSource> spD = new SgBltSource;
    auto Expect = [&](std::vector<SgBltSource*> kOurs) {
        std::vector<SgBltSource*> kExpected = kBefore;
        kExpected.insert(kExpected.end(), kOurs.begin(), kOurs.end());
        EXPECT_EQ(ListedSources(), kExpected);
        // The backward links agree.
        for (size_t i = 1; i < kExpected.size(); ++i) EXPECT_EQ(kExpected[i]->GetListPrevious(), kExpected[i - 1]);
    };
    // New sources go to the tail, so the list follows creation order.
    Expect({spA, spB, spC, spD});
    // Releasing a source unlinks it from the middle of the list.
    spB = nullptr;
    Expect({spA, spC, spD});
    spD = nullptr;
    Expect({spA, spC});
    // A later source is appended after the survivors.
    SgPointer<SgBltSource> spE = new SgBltSource;
    Expect({spA, spC, spE});
    // The tests' reset keeps the list of objects that still exist.
    SgRenderStateGlobals::ResetForTests();
    Expect({spA, spC, spE});
    spA = nullptr;
    spC = nullptr;
    spE = nullptr;
    // Once all of ours are gone, the list is back to what it was.
    EXPECT_EQ(ListedSources(), kBefore);
}

TEST_F(SgBltSourceTest, DamagedRecordsFailTheLoad) {
    // The pixel-data link names a fade property.
    SgPointer<SgBltSource> spMemory = new SgBltSource(new SgPixelData(2, 2, SgPixelFormat::RGBA32, 1));
    SgPointer<SgFadeProperty> spFade = new SgFadeProperty;
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spMemory);
    kWriter.AddTopLevelObject(spFade);
    std::string kBytes = kWriter.Write();
    const std::string kName = SgBytesString("SgBltSource");
    // Skips the class name and the two flag bytes to reach the link id, which the writer set to 1.
    const size_t uiLink = kBytes.find(kName) + kName.size() + 2;
    ASSERT_EQ(kBytes.substr(uiLink, 4), SgBytesU32(1));
    const size_t uiFadeId = 2;
    // Id 2 is taken as the fade property in this file, so the link now names an object of the
    // wrong class.
    kBytes.replace(uiLink, 4, SgBytesU32(uiFadeId));
    {
        SgStream kStream;
        EXPECT_FALSE(SgLoadSceneBytes(kStream, kBytes));
        // A link to an object of the wrong class reports ERROR_DAMAGED.
        EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_DAMAGED);
    }

    // A name longer than the file.
    SgPointer<SgBltSource> spFile = new SgBltSource("art\\logo.bmp");
    SgSceneFileWriter kFileWriter;
    kFileWriter.AddTopLevelObject(spFile);
    kBytes = kFileWriter.Write();
    // After the class name and the one flag byte comes the name length, 12 for art\logo.bmp.
    const size_t uiLength = kBytes.find(kName) + kName.size() + 1;
    ASSERT_EQ(kBytes.substr(uiLength, 4), SgBytesU32(12));
    // A length near 2^31, far beyond the bytes present, makes the load report ERROR_TRUNCATED.
    kBytes.replace(uiLength, 4, SgBytesU32(0x7FFFFFF0));
    SgStream kStream;
    EXPECT_FALSE(SgLoadSceneBytes(kStream, kBytes));
    EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_TRUNCATED);
}

TEST_F(SgBltSourceTest, ViewerStringsEndWithTheTitle) {
    SgPointer<SgBltSource> spSource = new SgBltSource;
    SgTArray<char*> kStrings(4, 4);
    // The strings begin with the base class heading and end with this class's own.
    spSource->GetViewerStrings(kStrings);
    ASSERT_GT(kStrings.GetSize(), 1u);
    EXPECT_STREQ(kStrings.GetAt(0), "--- SgObject ---");
    EXPECT_STREQ(kStrings.GetAt(kStrings.GetSize() - 1), "--- SgBltSource ---");
    // The strings were allocated for the caller and are freed here.
    SgDeleteViewerStrings(kStrings);
}
