#include <gtest/gtest.h>

#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/SgSDK/geometry/SgGeometryState.h"
#include "Libraries/SgSDK/render/SgRendererList.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"

namespace {

template <class T>
T* NewArray(unsigned int uiCount) {
    auto* pkArray = static_cast<T*>(VeskMem::AllocObject(sizeof(T) * uiCount));
    for (unsigned int i = 0; i < uiCount; ++i) pkArray[i] = T();
    return pkArray;
}

class TestData : public SgGeometryData {
public:
    TestData(unsigned short usCount, SgPoint3* pkVertex, SgPoint3* pkNormal = nullptr, SgPoint2* pkTexture = nullptr)
        : SgGeometryData(usCount, pkVertex, pkNormal, nullptr, pkTexture) {}
    void CalculateNormals() override {}
};

class TestShape : public SgGeometry {
public:
    explicit TestShape(SgGeometryData* pkData) : SgGeometry(pkData) {}
};

SgPoint3* Line(unsigned short usCount) {
    SgPoint3* pkPoints = NewArray<SgPoint3>(usCount);
    for (unsigned int i = 0; i < usCount; ++i) pkPoints[i] = SgPoint3(static_cast<float>(i), 0.0f, 0.0f);
    return pkPoints;
}

class SgGeometryTest : public ::testing::Test {
protected:
    void TearDown() override { SgGeometryState::ResetForTests(); }
};

}  // namespace

TEST_F(SgGeometryTest, DataIdentitiesNeverRepeatPastSixteenBits) {
    // The counter is past where a 16-bit one would have wrapped: identities stay distinct.
    SgGeometryState::Get().m_ullNextDataID = 65535;
    SgPointer<TestData> spFirst = new TestData(0, nullptr);
    SgPointer<TestData> spSecond = new TestData(0, nullptr);
    EXPECT_EQ(spFirst->GetID(), 65535u);
    EXPECT_EQ(spSecond->GetID(), 65536u);
    EXPECT_NE(spSecond->GetID() & 0xFFFFu, spSecond->GetID());
}

TEST_F(SgGeometryTest, ConstructionBoundAndTextureSets) {
    SgPointer<TestData> spData = new TestData(3, Line(3));
    EXPECT_EQ(spData->GetBound().m_kCenter, SgPoint3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(spData->GetBound().m_fRadius, 1.0f);
    EXPECT_EQ(spData->GetTextureSets(), 0);
    EXPECT_EQ(spData->GetTextureSet(0), nullptr);
    EXPECT_EQ(spData->GetChangedFlags(), 0);

    SgPoint2 akFirst[3] = {{0, 0}, {1, 0}, {1, 1}};
    SgPoint2 akSecond[3] = {{5, 5}, {6, 6}, {7, 7}};
    ASSERT_TRUE(spData->AppendTextureSet(akFirst));
    EXPECT_EQ(spData->GetTextureSets(), 1);
    ASSERT_TRUE(spData->AppendTextureSet(akSecond));
    EXPECT_EQ(spData->GetTextureSets(), 2);
    EXPECT_EQ(spData->GetTextureSet(1), spData->GetTextureSet(0) + 3);
    EXPECT_EQ(spData->GetTextureSet(0)[2], akFirst[2]);
    EXPECT_EQ(spData->GetTextureSet(1)[0], akSecond[0]);
    EXPECT_EQ(spData->GetTextureSet(2), nullptr);

    spData->EnsureNormals(true);
    ASSERT_NE(spData->GetNormals(), nullptr);
    EXPECT_EQ(spData->GetNormals()[2], SgPoint3());

    // Replacing frees the old arrays (the sanitizer build sees a leak otherwise).
    spData->ReplaceData(4, Line(4), nullptr, nullptr, nullptr);
    EXPECT_EQ(spData->GetVertexCount(), 4);
    EXPECT_EQ(spData->GetTextureSets(), 0);
    EXPECT_EQ(spData->GetBound().m_fRadius, 1.5f);
}

TEST_F(SgGeometryTest, DyingDataIsPurgedFromEveryRenderer) {
    SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    TestData* pkData = new TestData(1, Line(1));
    spRenderer->Label(pkData, "data");
    { SgPointer<TestData> spData = pkData; }
    EXPECT_EQ(spRenderer->Log(), (std::vector<std::string>{"PurgeGeometryData(data)"}));
}

TEST_F(SgGeometryTest, WorldCachesFollowTransformAndData) {
    SgPointer<TestShape> spShape = new TestShape(new TestData(2, Line(2)));
    spShape->SetTranslate(SgPoint3(0.0f, 5.0f, 0.0f));
    spShape->SetScale(2.0f);
    spShape->Update(SgAVObject::NO_CONTROLLER_TIME);
    EXPECT_EQ(spShape->GetWorldBound().m_kCenter, SgPoint3(1.0f, 5.0f, 0.0f));
    EXPECT_EQ(spShape->GetWorldBound().m_fRadius, 1.0f);

    EXPECT_EQ(spShape->GetWorldVertices(), nullptr);
    spShape->CreateWorldVertices();
    spShape->UpdateWorldVertices();
    EXPECT_EQ(spShape->GetWorldVertices()[1], SgPoint3(2.0f, 5.0f, 0.0f));

    // New data with more vertices grows the cache and refreshes it.
    spShape->SetModelData(new TestData(4, Line(4)));
    EXPECT_EQ(spShape->GetWorldVertices()[3], SgPoint3(6.0f, 5.0f, 0.0f));
    spShape->SetModelData(nullptr);
    EXPECT_EQ(spShape->GetModelData()->GetVertexCount(), 4);

    spShape->DestroyWorldVertices();
    EXPECT_EQ(spShape->GetWorldVertices(), nullptr);
}

TEST_F(SgGeometryTest, ApplyTransformChangesTheSharedData) {
    SgPointer<TestData> spData = new TestData(2, Line(2), NewArray<SgPoint3>(2));
    spData->GetNormals()[0] = SgPoint3(0.0f, 1.0f, 0.0f);
    SgPointer<TestShape> spFirst = new TestShape(spData);
    SgPointer<TestShape> spSecond = new TestShape(spData);

    SgMatrix3 kScale;
    kScale.MakeDiagonal(2.0f, 4.0f, 1.0f);
    spFirst->ApplyTransform(kScale, SgPoint3(1.0f, 0.0f, 0.0f), false);
    EXPECT_EQ(spSecond->GetVertices()[1], SgPoint3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(spSecond->GetNormals()[0], SgPoint3(0.0f, 0.25f, 0.0f));
    EXPECT_EQ(spData->GetBound().m_kCenter, SgPoint3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(spData->GetChangedFlags(), 0);
}
