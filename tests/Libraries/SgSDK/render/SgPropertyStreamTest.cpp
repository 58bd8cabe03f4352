/*
 * Checks that every render property kind in the fixture list can be created by class name, is
 * written field by field, loads back unchanged across stream versions, and makes the load fail
 * when its record is cut short. SgPropertyFixtures supplies each kind's class name, a maker, and
 * the record bytes that follow the common unnamed header. The tests write objects with
 * SgSceneFileWriter and read them back through SgLoadSceneBytes into an SgStream. The depth-buffer
 * property's record changes with version, so its older layout has a test of its own, built partly
 * from hand-written bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgStencilProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "tests/Libraries/SgSDK/render/SgPropertyFixtures.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"
#include "tests/Libraries/SgSDK/support/TestController.h"

namespace {

class SgPropertyStreamTest : public ::testing::Test {
protected:
    // Registers the TestController loader before each test, because the round-trip test writes a
    // controller attached to each property.
    void SetUp() override { TestController::RegisterLoader(); }
};

// Loads the bytes and returns the first top-level object as a property (null on failure).
SgPointer<SgProperty> LoadFirst(const std::string& kBytes, SgStream& kStream) {
    // A failed load and an empty top-level list both give null, and the cast below also gives null
    // when the first object is not a property.
    if (!SgLoadSceneBytes(kStream, kBytes) || kStream.GetTopLevelObjectCount() == 0) return nullptr;
    return SgDynamicCast<SgProperty>(kStream.GetTopLevelObjectAt(0));
}

}  // namespace

TEST_F(SgPropertyStreamTest, EveryKindIsRegisteredUnderItsClassName) {
    for (const SgPropertyFixture& kFixture : SgPropertyFixtures()) {
        // The loader is looked up by the fixture's name, so a kind registered under any other name
        // fails here before the object checks run.
        SgCreateFunction pfnCreate = SgStream::FindLoader(kFixture.pcName);
        ASSERT_NE(pfnCreate, nullptr) << kFixture.pcName;
        SgPointer<SgObject> spMade = pfnCreate();
        // The created object must report the exact class it was looked up under, not only a base,
        // and must still derive from SgProperty.
        EXPECT_STREQ(spMade->GetRuntimeType()->GetName(), kFixture.pcName);
        EXPECT_TRUE(spMade->IsKindOf(&SgProperty::ms_RTTI));
    }
    // The abstract base is not a class that files may name.
    EXPECT_EQ(SgStream::FindLoader("SgProperty"), nullptr);
}

TEST_F(SgPropertyStreamTest, RecordsAreWrittenFieldByField) {
    for (const SgPropertyFixture& kFixture : SgPropertyFixtures()) {
        SCOPED_TRACE(kFixture.pcName);
        SgPointer<SgProperty> spProperty = kFixture.pfnMake();
        // Without a version argument the record is written in the writer's default version. The
        // expected bytes are the unnamed-object header for the class followed by the fixture's own
        // field bytes, so an extra, missing or reordered field shows up as a byte mismatch.
        EXPECT_EQ(SgRecordBytes(*spProperty), SgUnnamedRecordBytes(kFixture.pcName) + kFixture.kTail);
    }
}

TEST_F(SgPropertyStreamTest, EveryKindSurvivesARoundTripInEveryVersion) {
    const unsigned int auiVersions[] = {SgStream::OLDEST_VERSION, SgMakeVersion(4, 1, 0, 4), SgMakeVersion(4, 1, 0, 5),
                                        SgStream::SELECTIVE_UPDATE_VERSION, SgStream::NEWEST_VERSION};
    for (const SgPropertyFixture& kFixture : SgPropertyFixtures()) {
        for (const unsigned int uiVersion : auiVersions) {
            SCOPED_TRACE(std::string(kFixture.pcName) + " " + std::to_string(uiVersion));
            // Named, with extra data and a controller, and a default-constructed one beside it.
            SgPointer<SgProperty> spProperty = kFixture.pfnMake();
            spProperty->SetName("state");
            spProperty->AddExtraData(new SgStringExtraData("[Render]"));
            SgPointer<TestController> spController = new TestController;
            spController->SetTarget(spProperty);
            // This object is created through the registered loader rather than the fixture maker,
            // so it carries the class defaults and checks that defaults survive the round trip
            // too.
            SgPointer<SgProperty> spDefault = static_cast<SgProperty*>(SgStream::FindLoader(kFixture.pcName)());

            SgSceneFileWriter kWriter(uiVersion);
            kWriter.AddTopLevelObject(spProperty);
            kWriter.AddTopLevelObject(spDefault);
            SgStream kStream;
            ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write())) << SgStream::LastErrorText();
            ASSERT_EQ(kStream.GetTopLevelObjectCount(), 2u);
            auto* pkLoaded = SgDynamicCast<SgProperty>(kStream.GetTopLevelObjectAt(0));
            auto* pkLoadedDefault = SgDynamicCast<SgProperty>(kStream.GetTopLevelObjectAt(1));
            ASSERT_TRUE(pkLoaded && pkLoadedDefault);
            EXPECT_TRUE(pkLoaded->IsExactKindOf(spProperty->GetRuntimeType()));
            EXPECT_EQ(pkLoaded->Type(), spProperty->Type());
            EXPECT_STREQ(pkLoaded->GetName(), "state");
            EXPECT_EQ(pkLoaded->GetFlags(), spProperty->GetFlags());
            ASSERT_NE(pkLoaded->GetControllers(), nullptr);
            // The loaded controller must point back at the loaded object, not the original, which
            // shows the link between the two records was resolved on load.
            EXPECT_EQ(pkLoaded->GetControllers()->GetTarget(), pkLoaded);
            EXPECT_TRUE(pkLoadedDefault->IsEqual(spDefault));
            EXPECT_EQ(pkLoadedDefault->GetFlags(), spDefault->GetFlags());

            // Only the depth-buffer function is missing from records older than 4.1.0.5.
            auto* pkZBuffer = SgDynamicCast<SgZBufferProperty>(pkLoaded);
            if (pkZBuffer && uiVersion < SgZBufferProperty::TEST_FUNCTION_VERSION) {
                // An older record has no function, so loading leaves TEST_LESSEQUAL. The fixture's
                // property differs from that value, which is why IsEqual is expected to fail here.
                EXPECT_EQ(pkZBuffer->GetTestFunction(), SgZBufferProperty::TEST_LESSEQUAL);
                EXPECT_FALSE(pkLoaded->IsEqual(spProperty));
            } else {
                EXPECT_TRUE(pkLoaded->IsEqual(spProperty));
            }
        }
    }
}

TEST_F(SgPropertyStreamTest, OldDepthBufferRecordEndsAfterTheFlags) {
    SgZBufferProperty kProperty;
    kProperty.SetTestFunction(SgZBufferProperty::TEST_NEVER);
    EXPECT_EQ(SgRecordBytes(kProperty, SgMakeVersion(4, 1, 0, 4)),
              SgUnnamedRecordBytes("SgZBufferProperty") + SgBytesU16(3));
    EXPECT_EQ(SgRecordBytes(kProperty, SgMakeVersion(4, 1, 0, 5)),
              SgUnnamedRecordBytes("SgZBufferProperty") + SgBytesU16(3) + SgBytesU32(7));

    // A hand-made file of 4.1.0.4: two bytes of flags, then the top-level list.
    const std::string kFile = std::string("Vantrel File Format\n") + SgBytesU32(SgMakeVersion(4, 1, 0, 4)) +
                              SgBytesU32(1) + SgUnnamedRecordBytes("SgZBufferProperty") + SgBytesU16(2) +
                              SgBytesU32(1) + SgBytesU32(0);
    SgStream kStream;
    SgPointer<SgProperty> spLoaded = LoadFirst(kFile, kStream);
    auto* pkZBuffer = SgDynamicCast<SgZBufferProperty>(spLoaded.Get());
    ASSERT_NE(pkZBuffer, nullptr) << SgStream::LastErrorText();
    // Flags value 2 loads with the test off and writing on. The function falls back to
    // TEST_LESSEQUAL because the record has no field for it.
    EXPECT_FALSE(pkZBuffer->GetZBufferTest());
    EXPECT_TRUE(pkZBuffer->GetZBufferWrite());
    EXPECT_EQ(pkZBuffer->GetTestFunction(), SgZBufferProperty::TEST_LESSEQUAL);
}

TEST_F(SgPropertyStreamTest, LoadedValuesAreKeptAsRead) {
    // Enumerations out of range and flag bits without a meaning come back unchanged; the alpha
    // property's sorter priority is not in the record and loads as 1.
    SgPointer<SgStencilProperty> spStencil = new SgStencilProperty;
    spStencil->SetStencilFunction(99);
    spStencil->SetDrawMode(0xFFFFFFFF);
    // The flags are stored and reloaded as a whole, so bits that no accessor reads still come back
    // as set.
    spStencil->SetFlags(0x8001);
    SgPointer<SgVertexColorProperty> spVertexColor = new SgVertexColorProperty;
    spVertexColor->SetSourceMode(17);
    SgPointer<SgAlphaProperty> spAlpha = new SgAlphaProperty;
    spAlpha->SetNoSorter(true);
    spAlpha->SetSorterPriority(3);

    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spStencil);
    kWriter.AddTopLevelObject(spVertexColor);
    kWriter.AddTopLevelObject(spAlpha);
    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write())) << SgStream::LastErrorText();
    auto* pkStencil = SgDynamicCast<SgStencilProperty>(kStream.GetTopLevelObjectAt(0));
    auto* pkVertexColor = SgDynamicCast<SgVertexColorProperty>(kStream.GetTopLevelObjectAt(1));
    auto* pkAlpha = SgDynamicCast<SgAlphaProperty>(kStream.GetTopLevelObjectAt(2));
    ASSERT_TRUE(pkStencil && pkVertexColor && pkAlpha);
    EXPECT_EQ(pkStencil->GetStencilFunction(), 99u);
    EXPECT_EQ(pkStencil->GetDrawMode(), 0xFFFFFFFFu);
    EXPECT_EQ(pkStencil->GetFlags(), 0x8001);
    EXPECT_EQ(pkVertexColor->GetSourceMode(), 17u);
    EXPECT_TRUE(pkAlpha->GetNoSorter());
    // The writer does not store the sorter priority, so the loaded alpha property gets 1 instead
    // of the 3 set above, and IsEqual therefore reports a difference.
    EXPECT_EQ(pkAlpha->GetSorterPriority(), 1);
    EXPECT_FALSE(pkAlpha->IsEqual(spAlpha));
}

TEST_F(SgPropertyStreamTest, TruncatedRecordsFailTheLoad) {
    for (const SgPropertyFixture& kFixture : SgPropertyFixtures()) {
        SCOPED_TRACE(kFixture.pcName);
        SgPointer<SgProperty> spProperty = kFixture.pfnMake();
        SgSceneFileWriter kWriter;
        kWriter.AddTopLevelObject(spProperty);
        const std::string kBytes = kWriter.Write();
        // The top-level list (8 bytes) and the record's last byte go.
        SgStream kStream;
        // Dropping nine bytes removes the 8-byte top-level list and the last byte of the single
        // record, so the reader runs out of data inside the record.
        EXPECT_FALSE(SgLoadSceneBytes(kStream, kBytes.substr(0, kBytes.size() - 9)));
        EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_TRUNCATED);
        // A failed load keeps no partial objects: the stream's top-level list stays empty.
        EXPECT_EQ(kStream.GetTopLevelObjectCount(), 0u);
    }
}
