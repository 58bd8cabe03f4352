/*
 * Checks CVeskSgPolygon, whose objects and vertex storage come from pools held by the
 * CVeskSgShadowVolumeState singleton. Polygons are taken with TakeFromPool and given points by
 * Set. They can then be split or clipped against a plane, cloned, extended with InsertVertex or
 * turned into a triangle strip. Split writes a positive and a negative part through two out
 * pointers, and ClipToPlane keeps only the positive part; a polygon that needs no cutting comes
 * back as itself rather than as a copy. Parts fail once vertex storage runs out, and ResetPools
 * gives the whole pool back while keeping the polygon objects for reuse.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Libraries/SgSDK/geometry/SgTriBasedGeom.h"
#include "shell/CVeskSgPolygon.h"
#include "shell/CVeskSgShadowVolumeState.h"

namespace {

// A polygon of the pool set with the points.
CVeskSgPolygon* MakePolygon(const std::vector<SgPoint3>& kPoints) {
    // Set takes the count as unsigned short, so the vector size is narrowed, and it reports
    // failure with false, for example when the points do not fit in the vertex pool.
    CVeskSgPolygon* pkPolygon = CVeskSgPolygon::TakeFromPool();
    EXPECT_NE(pkPolygon, nullptr);
    EXPECT_TRUE(pkPolygon->Set(kPoints.data(), static_cast<unsigned short>(kPoints.size())));
    return pkPolygon;
}

std::vector<SgPoint3> VerticesOf(const CVeskSgPolygon* pkPolygon) {
    // Copies the vertex array into a vector so parts can be compared with ExpectPoints, which
    // allows 1e-5 per coordinate for the rounding of cut points.
    return std::vector<SgPoint3>(pkPolygon->GetVertices(), pkPolygon->GetVertices() + pkPolygon->GetVertexCount());
}

void ExpectPoints(const std::vector<SgPoint3>& kActual, const std::vector<SgPoint3>& kExpected) {
    ASSERT_EQ(kActual.size(), kExpected.size());
    for (size_t i = 0; i < kActual.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "vertex " << i);
        EXPECT_NEAR(kActual[i].x, kExpected[i].x, 1e-5f);
        EXPECT_NEAR(kActual[i].y, kExpected[i].y, 1e-5f);
        EXPECT_NEAR(kActual[i].z, kExpected[i].z, 1e-5f);
    }
}

const std::vector<SgPoint3> kUnitSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

TEST(CVeskSgPolygon, SetComputesThePlaneFromTheFirstThreePoints) {
    CVeskSgPolygon* pkPolygon = MakePolygon({{0, 0, 5}, {2, 0, 5}, {0, 3, 5}});
    // The three points lie at z = 5, so the normal is (0, 0, 1) and the constant n·p is 5.
    EXPECT_EQ(pkPolygon->GetPlane().m_kNormal, SgPoint3(0, 0, 1));
    EXPECT_FLOAT_EQ(pkPolygon->GetPlane().m_fConstant, 5.0f);
    // Collinear points give the zero plane rather than a NaN normal.
    CVeskSgPolygon* pkFlat = MakePolygon({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(pkFlat->GetPlane().m_kNormal, SgPoint3(0, 0, 0));
}

TEST(CVeskSgPolygon, APolygonWithinTheToleranceOfThePlaneIsReturnedWholeAsPositive) {
    // The corners are off the z = 0 plane by at most 0.0009, which Split treats as lying on it.
    CVeskSgPolygon* pkPolygon = MakePolygon({{0, 0, 0.0009f}, {1, 0, -0.0009f}, {1, 1, 0}, {0, 1, 0.0005f}});
    const SgPlane kPlane(SgPoint3(0, 0, 1), 0.0f);
    CVeskSgPolygon* pkPositive = nullptr;
    // Starts as a non-null dummy that is never dereferenced, so the check shows Split writes
    // nullptr into the negative slot rather than leaving it.
    CVeskSgPolygon* pkNegative = reinterpret_cast<CVeskSgPolygon*>(1);
    pkPolygon->Split(kPlane, &pkPositive, &pkNegative);
    EXPECT_EQ(pkPositive, pkPolygon);
    EXPECT_EQ(pkNegative, nullptr);
    CVeskSgPolygon* pkClipped = nullptr;
    pkPolygon->ClipToPlane(kPlane, &pkClipped);
    EXPECT_EQ(pkClipped, pkPolygon);
}

TEST(CVeskSgPolygon, APolygonWhollyOnOneSideIsNotCopied) {
    CVeskSgPolygon* pkPolygon = MakePolygon(kUnitSquare);
    // Read before the cuts so the last check can show that neither call took a polygon from the
    // pool.
    const int iTaken = CVeskSgShadowVolumeState::Get().GetNextPolygon();
    CVeskSgPolygon* pkPositive = nullptr;
    CVeskSgPolygon* pkNegative = nullptr;
    // The plane z = 1 lies above the whole square, so every vertex is negative and the square
    // itself comes back as the negative part.
    pkPolygon->Split(SgPlane(SgPoint3(0, 0, 1), 1.0f), &pkPositive, &pkNegative);
    EXPECT_EQ(pkPositive, nullptr);
    EXPECT_EQ(pkNegative, pkPolygon);
    // Starts non-null so the check below shows ClipToPlane writes nullptr when nothing is on the
    // positive side.
    CVeskSgPolygon* pkClipped = pkPolygon;
    pkPolygon->ClipToPlane(SgPlane(SgPoint3(0, 0, 1), 1.0f), &pkClipped);
    EXPECT_EQ(pkClipped, nullptr);
    EXPECT_EQ(CVeskSgShadowVolumeState::Get().GetNextPolygon(), iTaken);
}

TEST(CVeskSgPolygon, ASquareSplitThroughOppositeCornersGivesTwoTrianglesSharingThem) {
    CVeskSgPolygon* pkSquare = MakePolygon(kUnitSquare);
    // Through (0, 0) and (1, 1): (1, 0) is on the positive side, (0, 1) on the negative one.
    SgPoint3 kNormal(1, -1, 0);
    kNormal.Unitize();
    CVeskSgPolygon* pkPositive = nullptr;
    CVeskSgPolygon* pkNegative = nullptr;
    pkSquare->Split(SgPlane(kNormal, 0.0f), &pkPositive, &pkNegative);
    ASSERT_NE(pkPositive, nullptr);
    ASSERT_NE(pkNegative, nullptr);
    // The on-plane corners (0, 0) and (1, 1) belong to both parts, and each part keeps the
    // square's vertex order.
    ExpectPoints(VerticesOf(pkPositive), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    ExpectPoints(VerticesOf(pkNegative), {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // Both parts keep the square's plane.
    EXPECT_EQ(pkPositive->GetPlane().m_kNormal, pkSquare->GetPlane().m_kNormal);
    EXPECT_EQ(pkNegative->GetPlane().m_kNormal, pkSquare->GetPlane().m_kNormal);
}

TEST(CVeskSgPolygon, ATriangleWithOnePositiveVertexGivesATriangleAndAQuadrilateral) {
    CVeskSgPolygon* pkTriangle = MakePolygon({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
    // The plane is x = 1.5. The edge from (0, 0) to (2, 0) crosses it at (1.5, 0) and the edge
    // from (2, 0) to (0, 2) crosses it at (1.5, 0.5), so only (2, 0) is positive.
    const SgPlane kPlane(SgPoint3(1, 0, 0), 1.5f);
    CVeskSgPolygon* pkPositive = nullptr;
    CVeskSgPolygon* pkNegative = nullptr;
    pkTriangle->Split(kPlane, &pkPositive, &pkNegative);
    ASSERT_NE(pkPositive, nullptr);
    ASSERT_NE(pkNegative, nullptr);
    // Cut points go in where the edges cross, in the triangle's vertex order, giving three points
    // on the positive side and four on the negative one.
    ExpectPoints(VerticesOf(pkPositive), {{1.5f, 0, 0}, {2, 0, 0}, {1.5f, 0.5f, 0}});
    ExpectPoints(VerticesOf(pkNegative), {{0, 0, 0}, {1.5f, 0, 0}, {1.5f, 0.5f, 0}, {0, 2, 0}});

    // Clipping keeps the positive part, with its own plane.
    CVeskSgPolygon* pkClipped = nullptr;
    pkTriangle->ClipToPlane(kPlane, &pkClipped);
    ASSERT_NE(pkClipped, nullptr);
    ExpectPoints(VerticesOf(pkClipped), {{1.5f, 0, 0}, {2, 0, 0}, {1.5f, 0.5f, 0}});
    // The clipped part's normal is the triangle's own, (0, 0, 1), not the cutting plane's.
    EXPECT_EQ(pkClipped->GetPlane().m_kNormal, SgPoint3(0, 0, 1));
}

TEST(CVeskSgPolygon, AFullVertexPoolRefusesInsteadOfWritingPastIt) {
    CVeskSgShadowVolumeState& kState = CVeskSgShadowVolumeState::Get();
    // One point more than the pool holds, so Set must refuse before copying any of them.
    std::vector<SgPoint3> kMany(CVeskSgShadowVolumeState::VERTEX_POOL_SIZE + 1, SgPoint3(1, 2, 3));
    CVeskSgPolygon* pkTooBig = CVeskSgPolygon::TakeFromPool();
    EXPECT_FALSE(pkTooBig->Set(kMany.data(), static_cast<unsigned short>(kMany.size())));
    EXPECT_EQ(pkTooBig->GetVertexCount(), 0);
    EXPECT_EQ(kState.GetVertexCount(), 0u);

    // Fill the pool to one vertex short of a triangle's split.
    CVeskSgPolygon* pkTriangle = MakePolygon({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
    CVeskSgPolygon* pkFiller = CVeskSgPolygon::TakeFromPool();
    // Triangle 3 plus filler POOL − 7 uses POOL − 4 vertices. That leaves room for the
    // three-vertex positive part but not for both parts, which need 3 + 4.
    ASSERT_TRUE(pkFiller->Set(kMany.data(), static_cast<unsigned short>(CVeskSgShadowVolumeState::VERTEX_POOL_SIZE - 3 - 4)));
    CVeskSgPolygon* pkPositive = nullptr;
    CVeskSgPolygon* pkNegative = nullptr;
    pkTriangle->Split(SgPlane(SgPoint3(1, 0, 0), 1.5f), &pkPositive, &pkNegative);
    // The three vertices of the positive part fit, the four of the negative one do not.
    ASSERT_NE(pkPositive, nullptr);
    EXPECT_EQ(pkPositive->GetVertexCount(), 3);
    EXPECT_EQ(pkNegative, nullptr);
    // The positive part's three vertices bring the count to POOL − 1, so the clone below, which
    // needs three more, fails too.
    EXPECT_EQ(kState.GetVertexCount(), CVeskSgShadowVolumeState::VERTEX_POOL_SIZE - 1);
    EXPECT_EQ(pkTriangle->Clone(), nullptr);

    // A new build starts with the whole pool again and reuses the polygon objects.
    const int iObjects = kState.GetPolygonObjectCount();
    kState.ResetPools();
    EXPECT_NE(MakePolygon(kUnitSquare)->Clone(), nullptr);
    // ResetPools frees vertex storage but keeps the polygon objects, so taking one again does not
    // raise the object count.
    EXPECT_EQ(kState.GetPolygonObjectCount(), iObjects);
}

TEST(CVeskSgPolygon, CreateTriStripZigZagsFromTheLastVertex) {
    CVeskSgPolygon* pkPentagon = MakePolygon({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}});
    SgPointer<SgTriBasedGeom> spStrip = pkPentagon->CreateTriStrip();
    ASSERT_NE(spStrip, nullptr);
    EXPECT_EQ(spStrip->GetTriangleCount(), 3);
    const SgPoint3* pkVertices = spStrip->GetVertices();
    // The strip alternates ends: last vertex, first, second-to-last, second, then the middle one,
    // so five vertices give three triangles.
    const int aiOrder[5] = {4, 0, 3, 1, 2};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pkVertices[i], pkPentagon->GetVertices()[aiOrder[i]]) << i;
    EXPECT_EQ(spStrip->GetNormals()[2], SgPoint3(0, 0, 1));
    EXPECT_EQ(spStrip->GetColors()[4], SgColorA(0, 0, 1, 1));
    // A two-point polygon has no triangle, so no strip is made.
    EXPECT_EQ(MakePolygon({{0, 0, 0}, {1, 0, 0}})->CreateTriStrip(), nullptr);
}

TEST(CVeskSgPolygon, InsertVertexGivesThePolygonItsOwnArrayAndLeavesThePoolAlone) {
    CVeskSgPolygon* pkFirst = MakePolygon(kUnitSquare);
    CVeskSgPolygon* pkSecond = MakePolygon({{5, 5, 5}, {6, 5, 5}, {6, 6, 5}});
    // Index 2 inserts before the old third vertex, and 99 is past the end, so that vertex is
    // appended.
    ASSERT_TRUE(pkFirst->InsertVertex(2, SgPoint3(1.5f, 0.5f, 0)));
    ASSERT_TRUE(pkFirst->InsertVertex(99, SgPoint3(-0.5f, 0.5f, 0)));
    ExpectPoints(VerticesOf(pkFirst), {{0, 0, 0}, {1, 0, 0}, {1.5f, 0.5f, 0}, {1, 1, 0}, {0, 1, 0}, {-0.5f, 0.5f, 0}});
    // The second polygon's points are unchanged, so the first polygon's growth went to its own
    // array rather than over pool storage.
    ExpectPoints(VerticesOf(pkSecond), {{5, 5, 5}, {6, 5, 5}, {6, 6, 5}});
    // Setting the polygon again gives its own array back and takes pool storage.
    ASSERT_TRUE(pkFirst->Set(kUnitSquare.data(), 4));
    EXPECT_EQ(pkFirst->GetVertexCount(), 4);
}

}  // namespace
