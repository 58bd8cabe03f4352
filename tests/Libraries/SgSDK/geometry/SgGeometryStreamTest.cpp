// Scene-file records of model data and geometry, old and new forms, links between them, damaged
// records, and cloning of geometry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgSceneState.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/geometry/SgGeometryState.h"
#include "Libraries/SgSDK/geometry/SgParticleRecords.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "tests/Libraries/SgSDK/geometry/GeometryTestKinds.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace {

// A version this low makes TwoVertexRecord's old form the expected layout.
constexpr unsigned int OLD_VERSION = SgMakeVersion(4, 0, 0, 2);

class SgGeometryStreamTest : public ::testing::Test {
protected:
    // Registration lets the loader create GeomTestData and GeomTestShape from the class names in a
    // record.
    void SetUp() override { RegisterGeometryTestKinds(); }
    void TearDown() override {
        SgGeometryState::ResetForTests();
        SgSceneState::ResetForTests();
    }
};

// The byte forms of the floats are appended in order.
std::string Floats(std::initializer_list<float> kValues) {
    std::string kBytes;
    for (float f : kValues) kBytes += SgBytesF32(f);
    return kBytes;
}

// Two vertices with colours and one texture set, without normals, in the record's old form
// (4-byte presence fields, an unused word after the set count) or its new form.
std::string TwoVertexRecord(bool bOldForm) {
    // The old form writes 7 for present and 0 for absent in a 4-byte field. The new form uses one
    // byte.
    auto Presence = [bOldForm](bool bPresent) {
        return bOldForm ? SgBytesU32(bPresent ? 7u : 0u) : std::string(1, bPresent ? '\1' : '\0');
    };
    // The layout is: name, vertex count 2, vertices (1,2,3) and (4,5,6), no normals, bound centre
    // (9,9,9) with radius 0.5, two RGBA colours, set count 1, and texture coordinates (0,1) and
    // (1,0).
    return SgBytesString("GeomTestData") + SgBytesU16(2) + Presence(true) + Floats({1, 2, 3, 4, 5, 6}) +
           Presence(false) + Floats({9, 9, 9, 0.5f}) + Presence(true) + Floats({0.1f, 0.2f, 0.3f, 0.4f, 1, 1, 1, 1}) +
           SgBytesU16(1) + (bOldForm ? SgBytesU32(0xDEADBEEFu) : std::string()) + Floats({0, 1, 1, 0});
}

// The record of a shape without links, with the two link ids given in their place.
std::string ShapeRecord(unsigned int uiData, unsigned int uiSkin, unsigned int uiVersion = SgStream::NEWEST_VERSION) {
    SgPointer<GeomTestShape> spShape = new GeomTestShape;
    spShape->SetName("shape");
    std::string kBytes = SgRecordBytes(*spShape, uiVersion);
    // A shape with no links ends in two 4-byte link ids. Cutting 8 bytes and appending lets each
    // case name any data and skin ids.
    kBytes.resize(kBytes.size() - 8);
    return kBytes + SgBytesU32(uiData) + SgBytesU32(uiSkin);
}

}  // namespace

TEST_F(SgGeometryStreamTest, OldDataRecordIsReadAndSavedAgainInTheNewForm) {
    for (bool bOld : {true, false}) {
        SCOPED_TRACE(bOld ? "old form" : "new form");
        SgStream kStream;
        const unsigned int uiVersion = bOld ? OLD_VERSION : SgStream::NEWEST_VERSION;
        // Top-level id 0 is the first record in the list.
        ASSERT_TRUE(SgLoadSceneBytes(kStream, GeomSceneBytes(uiVersion, {TwoVertexRecord(bOld)}, {0})))
            << SgStream::LastErrorText();
        auto* pkData = SgDynamicCast<GeomTestData>(kStream.GetTopLevelObjectAt(0));
        ASSERT_NE(pkData, nullptr);
        EXPECT_EQ(pkData->GetVertexCount(), 2);
        EXPECT_EQ(pkData->GetVertices()[1], SgPoint3(4, 5, 6));
        EXPECT_EQ(pkData->GetNormals(), nullptr);
        // The bound is the stored one, not one computed from the vertices.
        EXPECT_EQ(pkData->GetBound().m_kCenter, SgPoint3(9, 9, 9));
        EXPECT_EQ(pkData->GetBound().m_fRadius, 0.5f);
        EXPECT_EQ(pkData->GetColors()[0].a, 0.4f);
        ASSERT_EQ(pkData->GetTextureSets(), 1);
        EXPECT_EQ(pkData->GetTextureSet(0)[1], SgPoint2(1, 0));
        // Saving always writes the new form, even for data read from the old one.
        EXPECT_EQ(SgRecordBytes(*pkData), TwoVertexRecord(false));
    }
}

TEST_F(SgGeometryStreamTest, DataRecordEdgeCases) {
    struct Case {
        const char* pcName;
        unsigned short usVertices;
        std::string kBody;  // after the vertex count
        unsigned short usSets;
        bool bVertices;
    };
    // The bound is centred at the origin with radius 1.
    const std::string kBound = Floats({0, 0, 0, 1});
    const Case akCases[] = {
        // Present arrays of no vertices hold no elements; the set count is kept.
        {"no vertices", 0, std::string("\1\1") + kBound + "\1" + std::string("\3\0", 2), 3, false},
        // Every array absent.
        {"nothing present", 1, std::string("\0\0", 2) + kBound + std::string("\0\0\0", 3), 0, false},
        {"vertices only", 1, "\1" + Floats({1, 1, 1}) + std::string("\0", 1) + kBound + std::string("\0\0\0", 3), 0,
         true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        SgStream kStream;
        const std::string kRecord = SgBytesString("GeomTestData") + SgBytesU16(kCase.usVertices) + kCase.kBody;
        ASSERT_TRUE(SgLoadSceneBytes(kStream, GeomSceneBytes(SgStream::NEWEST_VERSION, {kRecord}, {0})))
            << SgStream::LastErrorText();
        auto* pkData = SgDynamicCast<GeomTestData>(kStream.GetTopLevelObjectAt(0));
        ASSERT_NE(pkData, nullptr);
        EXPECT_EQ(pkData->GetVertices() != nullptr, kCase.bVertices);
        EXPECT_EQ(pkData->GetNormals(), nullptr);
        EXPECT_EQ(pkData->GetTextures(), nullptr);
        EXPECT_EQ(pkData->GetTextureSets(), kCase.usSets);
        // None of these cases leaves any texture set in place.
        EXPECT_EQ(pkData->GetTextureSet(0), nullptr);
        // Saved again, the record reads back as the same data.
        SgSceneFileWriter kWriter;
        kWriter.AddTopLevelObject(pkData);
        SgStream kAgain;
        ASSERT_TRUE(SgLoadSceneBytes(kAgain, kWriter.Write()));
        EXPECT_TRUE(pkData->IsEqual(kAgain.GetTopLevelObjectAt(0)));
    }
}

TEST_F(SgGeometryStreamTest, GeometryTreeRoundTripsAtEveryVersionSharingItsData) {
    // The same tree is written at four versions, from newest to oldest.
    const unsigned int auiVersions[] = {SgStream::NEWEST_VERSION, SgMakeVersion(4, 1, 0, 0), OLD_VERSION,
                                        SgStream::OLDEST_VERSION};
    SgPointer<SgNode> spRoot = new SgNode;
    spRoot->SetName("root");
    // Two shapes share one data object. It must load back as a single object, while the third
    // shape's data stays separate.
    SgPointer<GeomTestData> spShared = NewFullTestData(5);
    GeomTestShape* pkFirst = new GeomTestShape(spShared);
    pkFirst->SetName("first");
    pkFirst->SetTranslate(SgPoint3(1, 2, 3));
    SgMaterialProperty* pkMaterial = new SgMaterialProperty;
    pkMaterial->SetAlpha(0.25f);
    pkFirst->AttachProperty(pkMaterial);
    GeomTestShape* pkSecond = new GeomTestShape(spShared);
    pkSecond->SetName("second");
    GeomTestShape* pkOther = new GeomTestShape(NewFullTestData(3));
    spRoot->AttachChild(pkFirst);
    spRoot->AttachChild(pkSecond);
    spRoot->AttachChild(pkOther);

    for (unsigned int uiVersion : auiVersions) {
        SCOPED_TRACE(uiVersion);
        SgSceneFileWriter kWriter(uiVersion);
        kWriter.AddTopLevelObject(spRoot);
        const std::string kBytes = kWriter.Write();
        SgStream kStream;
        ASSERT_TRUE(SgLoadSceneBytes(kStream, kBytes)) << SgStream::LastErrorText();
        auto* pkRoot = SgDynamicCast<SgNode>(kStream.GetTopLevelObjectAt(0));
        ASSERT_NE(pkRoot, nullptr);
        EXPECT_TRUE(spRoot->IsEqual(pkRoot));
        auto* pkLoadedFirst = SgDynamicCast<GeomTestShape>(pkRoot->GetAt(0));
        auto* pkLoadedSecond = SgDynamicCast<GeomTestShape>(pkRoot->GetAt(1));
        auto* pkLoadedOther = SgDynamicCast<GeomTestShape>(pkRoot->GetAt(2));
        ASSERT_TRUE(pkLoadedFirst && pkLoadedSecond && pkLoadedOther);
        EXPECT_EQ(pkLoadedFirst->GetModelData(), pkLoadedSecond->GetModelData());
        EXPECT_NE(pkLoadedFirst->GetModelData(), pkLoadedOther->GetModelData());
        // NewFullTestData gives two texture sets.
        EXPECT_EQ(pkLoadedFirst->GetModelData()->GetTextureSets(), 2);
        EXPECT_EQ(pkLoadedFirst->GetSkinInstance(), nullptr);

        SgSceneFileWriter kAgain(uiVersion);
        kAgain.AddTopLevelObject(pkRoot);
        // Writing the loaded tree again at the same version must give the very same bytes.
        EXPECT_EQ(kAgain.Write(), kBytes);
    }
}

TEST_F(SgGeometryStreamTest, EqualityNeedsEqualModelData) {
    SgPointer<GeomTestShape> spA = new GeomTestShape(NewFullTestData(4));
    SgPointer<GeomTestShape> spB = new GeomTestShape(NewFullTestData(4));
    EXPECT_TRUE(spA->IsEqual(spB));
    // Changing one coordinate of the second texture set is enough to make the shapes unequal. So
    // is having a different vertex count.
    spB->GetModelData()->GetTextureSet(1)[3].x = 42.0f;
    EXPECT_FALSE(spA->IsEqual(spB));
    SgPointer<GeomTestShape> spC = new GeomTestShape(NewFullTestData(3));
    EXPECT_FALSE(spA->IsEqual(spC));
}

TEST_F(SgGeometryStreamTest, DamagedRecordsAreRefused) {
    const std::string kData = TwoVertexRecord(false);
    // A plain node record, used as a link target of the wrong kind.
    const std::string kNode = [] {
        SgPointer<SgNode> spNode = new SgNode;
        return SgRecordBytes(*spNode);
    }();
    struct Case {
        const char* pcName;
        std::vector<std::string> kRecords;
        int iError;
    };
    const Case akCases[] = {
        {"geometry without model data", {ShapeRecord(SgStream::NULL_LINK_ID, SgStream::NULL_LINK_ID)},
         SgStream::ERROR_DAMAGED},
        {"model data link names a node", {ShapeRecord(1, SgStream::NULL_LINK_ID), kNode}, SgStream::ERROR_DAMAGED},
        {"skin link names model data", {ShapeRecord(1, 1), kData}, SgStream::ERROR_DAMAGED},
        {"vertices beyond the file",
         {SgBytesString("GeomTestData") + SgBytesU16(60000) + "\1" + Floats({1, 2, 3})},
         SgStream::ERROR_TRUNCATED},
        {"texture sets beyond the file",
         {SgBytesString("GeomTestData") + SgBytesU16(2) + std::string("\0\0", 2) + Floats({0, 0, 0, 1}) +
          std::string("\0", 1) + SgBytesU16(65535) + Floats({1, 2, 3, 4})},
         SgStream::ERROR_TRUNCATED},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        SgStream kStream;
        EXPECT_FALSE(SgLoadSceneBytes(kStream, GeomSceneBytes(SgStream::NEWEST_VERSION, kCase.kRecords, {0})));
        EXPECT_EQ(SgStream::LastErrorCode(), kCase.iError);
        // A failed load leaves no top-level objects behind.
        EXPECT_EQ(kStream.GetTopLevelObjectCount(), 0u);
    }
}

TEST_F(SgGeometryStreamTest, ClonesShareTheModelData) {
    // Exact name copying keeps the clone's name "shape", which is checked below.
    SgObject::SetNameCopyMode(SgObject::NAME_COPY_EXACT);
    SgPointer<SgNode> spRoot = new SgNode;
    GeomTestShape* pkShape = new GeomTestShape(NewFullTestData(3));
    pkShape->SetName("shape");
    pkShape->SetTranslate(SgPoint3(0, 0, 7));
    pkShape->AttachProperty(new SgMaterialProperty);
    spRoot->AttachChild(pkShape);

    SgPointer<SgNode> spFirst = SgDynamicCast<SgNode>(spRoot->Clone());
    SgPointer<SgNode> spSecond = SgDynamicCast<SgNode>(spRoot->Clone());
    auto* pkFirst = SgDynamicCast<GeomTestShape>(spFirst->GetAt(0));
    auto* pkSecond = SgDynamicCast<GeomTestShape>(spSecond->GetAt(0));
    ASSERT_TRUE(pkFirst && pkSecond);
    EXPECT_NE(pkFirst, pkShape);
    // Cloning copies the shape's name, transform and properties, but every clone points to the
    // original's model data.
    EXPECT_EQ(pkFirst->GetModelData(), pkShape->GetModelData());
    EXPECT_EQ(pkSecond->GetModelData(), pkShape->GetModelData());
    EXPECT_STREQ(pkFirst->GetName(), "shape");
    EXPECT_EQ(pkFirst->GetTranslate(), SgPoint3(0, 0, 7));
    EXPECT_NE(pkFirst->GetProperty(SgProperty::MATERIAL), nullptr);
    EXPECT_TRUE(pkShape->IsEqual(pkFirst));

    // The transform goes into the shared data, so the second clone and the original see the same
    // moved vertex.
    pkFirst->ApplyTransform(SgMatrix3::IDENTITY, SgPoint3(10, 0, 0), false);
    EXPECT_EQ(pkSecond->GetVertices()[2], SgPoint3(12, 4, -2));
    EXPECT_EQ(pkShape->GetVertices()[2], SgPoint3(12, 4, -2));
}

TEST_F(SgGeometryStreamTest, ParticleKindsAreClassRecordsOnly) {
    // The particle kinds are checked only through their RTTI base chains. SgParticles is a
    // geometry kind, not a model-data kind.
    EXPECT_STREQ(SgParticleMeshesData::ms_RTTI.GetName(), "SgParticleMeshesData");
    EXPECT_EQ(SgParticleMeshesData::ms_RTTI.GetBaseType(), &SgRotatingParticlesData::ms_RTTI);
    EXPECT_EQ(SgRotatingParticlesData::ms_RTTI.GetBaseType(), &SgParticlesData::ms_RTTI);
    EXPECT_TRUE(SgAutoNormalParticlesData::ms_RTTI.IsKindOf(&SgGeometryData::ms_RTTI));
    EXPECT_EQ(SgParticleMeshes::ms_RTTI.GetBaseType(), &SgRotatingParticles::ms_RTTI);
    EXPECT_TRUE(SgAutoNormalParticles::ms_RTTI.IsKindOf(&SgParticles::ms_RTTI));
    EXPECT_EQ(SgParticles::ms_RTTI.GetBaseType(), &SgGeometry::ms_RTTI);
    EXPECT_FALSE(SgParticles::ms_RTTI.IsKindOf(&SgGeometryData::ms_RTTI));

    SgStream kStream;
    // A record that is just the class name fails because the loader has no create function for
    // SgParticles.
    EXPECT_FALSE(SgLoadSceneBytes(kStream, GeomSceneBytes(SgStream::NEWEST_VERSION, {SgBytesString("SgParticles")}, {0})));
    EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_NO_CREATE_FUNCTION);
}
