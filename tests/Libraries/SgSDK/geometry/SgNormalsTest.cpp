// Recomputed vertex normals of the triangle data kinds.
#include <gtest/gtest.h>

#include <cmath>

#include "Libraries/SgSDK/geometry/SgGeometryState.h"
#include "Libraries/SgSDK/geometry/SgLinesData.h"
#include "Libraries/SgSDK/geometry/SgTriShapeDynamicData.h"
#include "Libraries/SgSDK/geometry/SgTriStripData.h"
#include "Libraries/SgSDK/geometry/SgTriStripsData.h"
#include "Libraries/SgSDK/geometry/SgTrianglesData.h"
#include "tests/Libraries/SgSDK/geometry/TriKindsFixtures.h"

namespace SgNormalsTestFile {

namespace {

class SgNormalsTest : public ::testing::Test {
protected:
    void TearDown() override {
        SgTriStripsData::ResetStripWalk();
        SgGeometryState::ResetForTests();
    }
};

// The fast normalisation keeps seven mantissa bits of the square root.
constexpr float FAST_UNIT = 1.0f / 64.0f;

void ExpectNear(const SgPoint3& kActual, const SgPoint3& kExpected, float fTolerance = FAST_UNIT) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

const SgPoint3 UP(0, 0, 1);

// A unit square in the xy plane, wound counter-clockwise seen from +z.
SgPoint3* Square() { return OwnedArray({SgPoint3(0, 0, 0), SgPoint3(1, 0, 0), SgPoint3(1, 1, 0), SgPoint3(0, 1, 0)}); }

}  // namespace

TEST_F(SgNormalsTest, FlatSquareHasOneNormalAndMissingNormalsAreMade) {
    SgPointer<SgTriShapeData> spData =
        new SgTriShapeData(4, Square(), nullptr, nullptr, nullptr, 2, OwnedIndices({0, 1, 2, 0, 2, 3}));
    ASSERT_EQ(spData->GetNormals(), nullptr);
    spData->CalculateNormals();
    ASSERT_NE(spData->GetNormals(), nullptr);
    for (int v = 0; v < 4; ++v) ExpectNear(spData->GetNormals()[v], UP);
    EXPECT_EQ(spData->GetChangedFlags(), SgGeometryData::CHANGED_NORMALS);
}

TEST_F(SgNormalsTest, FaceNormalsAreNotWeightedByArea) {
    // Vertex 0 is shared by a large triangle facing +z and a tiny one facing -y.
    SgPoint3* pkVertex = OwnedArray(
        {SgPoint3(0, 0, 0), SgPoint3(100, 0, 0), SgPoint3(0, 100, 0), SgPoint3(0.01f, 0, 0), SgPoint3(0, 0, 0.01f)});
    SgPointer<SgTriShapeData> spData =
        new SgTriShapeData(5, pkVertex, nullptr, nullptr, nullptr, 2, OwnedIndices({0, 1, 2, 0, 3, 4}));
    spData->CalculateNormals();
    const float h = std::sqrt(0.5f);
    ExpectNear(spData->GetNormals()[0], SgPoint3(0, -h, h));
    ExpectNear(spData->GetNormals()[1], UP);
    ExpectNear(spData->GetNormals()[4], SgPoint3(0, -1, 0));
}

TEST_F(SgNormalsTest, SeamCopiesShareNormalsThroughTheirGroups) {
    // Two faces folded along the edge 1-2 (the x axis at y = 1 is the ridge); vertex 4 is a seam
    // copy of vertex 1 used by the second face instead of it.
    auto MakeData = [] {
        SgPoint3* pkVertex =
            OwnedArray({SgPoint3(0, 0, 0), SgPoint3(0, 1, 0), SgPoint3(1, 1, 0), SgPoint3(0, 2, 1), SgPoint3(0, 1, 0)});
        return new SgTriShapeData(5, pkVertex, nullptr, nullptr, nullptr, 2, OwnedIndices({0, 2, 1, 4, 2, 3}));
    };
    // Group per vertex; 1 and 4 list each other.
    const unsigned short ausCounts[5] = {0, 1, 0, 0, 1};
    const unsigned short ausIndices[2] = {4, 1};

    SgPointer<SgTriShapeData> spGrouped = MakeData();
    ASSERT_TRUE(spGrouped->SetSharedNormals(5, ausCounts, ausIndices));
    spGrouped->CalculateNormals();
    EXPECT_EQ(spGrouped->GetNormals()[1], spGrouped->GetNormals()[4]);
    ExpectNear(spGrouped->GetNormals()[1], spGrouped->GetNormals()[2]);

    // With fewer groups than vertices the groups are ignored and the copies keep their own faces.
    SgPointer<SgTriShapeData> spIgnored = MakeData();
    ASSERT_TRUE(spIgnored->SetSharedNormals(2, ausCounts, ausIndices));
    spIgnored->CalculateNormals();
    EXPECT_NE(spIgnored->GetNormals()[1], spIgnored->GetNormals()[4]);
    ExpectNear(spIgnored->GetNormals()[1], spIgnored->GetNormals()[0]);

    // Groups naming a vertex that does not exist are refused.
    const unsigned short ausBad[2] = {5, 1};
    EXPECT_FALSE(spIgnored->SetSharedNormals(5, ausCounts, ausBad));
    EXPECT_EQ(spIgnored->GetSharedNormalsCount(), 2);
}

TEST_F(SgNormalsTest, PlainTrianglesAreFlatShaded) {
    // Two triangles meet at a right angle and share the positions of their common edge.
    SgPoint3* pkVertex = OwnedArray({SgPoint3(0, 0, 0), SgPoint3(1, 0, 0), SgPoint3(0, 1, 0), SgPoint3(0, 0, 0),
                                     SgPoint3(0, 0, 1), SgPoint3(1, 0, 0)});
    SgPointer<SgTrianglesData> spData = new SgTrianglesData(6, pkVertex, nullptr, nullptr, nullptr, 2);
    spData->SetActiveTriangleCount(1);
    spData->CalculateNormals();
    for (int v = 0; v < 3; ++v) ExpectNear(spData->GetNormals()[v], UP);
    // The inactive triangle is shaded too.
    for (int v = 3; v < 6; ++v) ExpectNear(spData->GetNormals()[v], SgPoint3(0, 1, 0));
    EXPECT_EQ(spData->GetChangedFlags(), SgGeometryData::CHANGED_NORMALS);
}

TEST_F(SgNormalsTest, DynamicShapeTouchesOnlyItsActivePart) {
    // Ten triangles, each a 2-unit right triangle over its own three vertices; normals that are
    // summed but not normalised keep length 1 per face, so a normalised one differs only when
    // two faces meet. Triangles 0 and 1 share vertices 1 and 2.
    std::vector<SgPoint3> kVertex;
    std::vector<unsigned short> kList;
    for (unsigned short t = 0; t < 10; ++t) {
        const float x = 3.0f * t;
        kVertex.insert(kVertex.end(), {SgPoint3(x, 0, 0), SgPoint3(x + 2, 0, 0), SgPoint3(x, 2, 0)});
        kList.insert(kList.end(), {static_cast<unsigned short>(3 * t), static_cast<unsigned short>(3 * t + 1),
                                   static_cast<unsigned short>(3 * t + 2)});
    }
    // Triangle 1 becomes (1, 2, 5), tilted against triangle 0 along their shared edge.
    kList[3] = 1;
    kList[4] = 2;
    kVertex[5] = SgPoint3(0, 0, 2);
    SgPointer<SgTriShapeDynamicData> spData =
        new SgTriShapeDynamicData(30, OwnedArray(kVertex), nullptr, nullptr, nullptr, 10, OwnedArray(kList));
    spData->SetActiveTriangleCount(2);
    spData->SetActiveVertexCount(2);
    spData->CalculateNormals();
    const SgPoint3* pkNormal = spData->GetNormals();
    const SgPoint3 kSecondFace = SgTriBasedGeomData::FaceNormal(kVertex[1], kVertex[2], kVertex[5]);
    // Vertices 0 and 1 are normalised; 2 holds the raw sum of two faces; 5 one face.
    ExpectNear(pkNormal[0], UP);
    const SgPoint3 kSum = UP + kSecondFace;
    SgPoint3 kUnit = kSum;
    kUnit.Unitize();
    ExpectNear(pkNormal[1], kUnit);
    ExpectNear(pkNormal[2], kSum);
    ExpectNear(pkNormal[5], kSecondFace);
    for (int v : {3, 4, 6, 29}) EXPECT_EQ(pkNormal[v], SgPoint3()) << v;
}

TEST_F(SgNormalsTest, StripNormalisesOnlyItsActiveVertices) {
    // A zigzag strip in the xy plane; odd triangles are turned, so all faces agree.
    SgPoint3* pkVertex =
        OwnedArray({SgPoint3(0, 0, 0), SgPoint3(0, 1, 0), SgPoint3(1, 0, 0), SgPoint3(1, 1, 0), SgPoint3(2, 0, 0)});
    SgPointer<SgTriStripData> spData = new SgTriStripData(3, pkVertex, nullptr, nullptr, nullptr);
    spData->SetActiveTriangleCount(2);
    spData->CalculateNormals();
    const SgPoint3 kDown(0, 0, -1);
    for (int v = 0; v < 4; ++v) ExpectNear(spData->GetNormals()[v], kDown);
    EXPECT_EQ(spData->GetNormals()[4], SgPoint3());
}

TEST_F(SgNormalsTest, StripsVisitEveryTriangleAndSkipDegenerateJoins) {
    // A zigzag whose strip ends in two zero-area joins (adding nothing), then a second strip.
    SgPoint3* pkVertex = OwnedArray({SgPoint3(0, 0, 0), SgPoint3(0, 1, 0), SgPoint3(1, 0, 0), SgPoint3(1, 1, 0),
                                     SgPoint3(5, 5, 5), SgPoint3(5, 6, 5), SgPoint3(6, 5, 5)});
    SgPointer<SgTriStripsData> spData = new SgTriStripsData(
        7, pkVertex, nullptr, nullptr, nullptr, 5, 2, OwnedIndices({6, 3}), OwnedIndices({0, 1, 2, 3, 3, 4, 4, 5, 6}));
    spData->CalculateNormals();
    const SgPoint3 kDown(0, 0, -1);
    for (int v = 0; v < 7; ++v) ExpectNear(spData->GetNormals()[v], kDown);
    EXPECT_EQ(spData->GetChangedFlags(), SgGeometryData::CHANGED_NORMALS);
}

TEST_F(SgNormalsTest, LinesHaveNoNormalsToCompute) {
    SgPointer<SgLinesData> spData = new SgLinesData(2, Square(), nullptr, nullptr, nullptr, nullptr);
    spData->CalculateNormals();
    EXPECT_EQ(spData->GetNormals(), nullptr);
    EXPECT_EQ(spData->GetChangedFlags(), 0);
}

}  // namespace SgNormalsTestFile
