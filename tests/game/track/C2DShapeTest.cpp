/*
 * Tests C2DShape, a flat region that decides Contains, with a margin, from its boundary planes and
 * its bounding box. Points given to AddPoints take effect only at Finalize, which fills m_kPlanes,
 * the box limits and m_kBound and leaves m_iDirty at 0. LoadFromIni can instead read planes, box
 * and bound from text, and marks in m_iDirty what it could not read. IsSimilar compares two planes
 * by their normals and constants.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "game/track/C2DShape.h"

namespace {

// The corners, edge middles and centre of the square [0, 10] x [0, 10].
std::vector<SgPoint3> NinePointSquare() {
    // Three rows at y = 0, 5 and 10, each point at height 2, so the centre (5, 5) is index 4.
    std::vector<SgPoint3> k;
    for (float y : {0.0f, 5.0f, 10.0f})
        for (float x : {0.0f, 5.0f, 10.0f}) k.emplace_back(x, y, 2.0f);
    return k;
}

}  // namespace

TEST(C2DShape, FourCornersGiveNoPlanesAndTheBoxTakesTheMargin) {
    const SgPoint3 akCorners[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    C2DShape kShape;
    kShape.AddPoints(akCorners, 4, true);
    kShape.Finalize(true);
    EXPECT_EQ(kShape.m_kPlanes.GetCount(), 0);
    EXPECT_EQ(kShape.m_kPoints.GetCount(), 0);
    EXPECT_EQ(kShape.m_iDirty, 0);
    // With no planes the box alone decides: x = 10 lies on its edge and still counts, and a height
    // of 50 does not exclude the point.
    EXPECT_TRUE(kShape.Contains(SgPoint3(10.0f, 0.0f, 50.0f), 0.0f));
    // The margin widens the box in x from 10 to 30, so x = 29 is inside and x = 31 is outside.
    EXPECT_TRUE(kShape.Contains(SgPoint3(29.0f, 5.0f, 0.0f), 20.0f));
    EXPECT_FALSE(kShape.Contains(SgPoint3(31.0f, 5.0f, 0.0f), 20.0f));
}

TEST(C2DShape, NinePointsGiveTheFourEdgePlanesAndAPointOnAnEdgeIsOutside) {
    const std::vector<SgPoint3> kPoints = NinePointSquare();
    C2DShape kShape;
    kShape.AddPoints(kPoints.data(), static_cast<int>(kPoints.size()), true);
    kShape.Finalize(false);
    EXPECT_EQ(kShape.m_kPlanes.GetCount(), 4);
    EXPECT_TRUE(kShape.Contains(SgPoint3(5.0f, 5.0f, 0.0f), 0.0f));
    // Once the edge planes exist, a point on x = 0 is outside at margin 0, but a margin of 0.5
    // takes it in.
    EXPECT_FALSE(kShape.Contains(SgPoint3(0.0f, 5.0f, 0.0f), 0.0f));
    EXPECT_TRUE(kShape.Contains(SgPoint3(0.0f, 5.0f, 0.0f), 0.5f));
    // The bound is centred on (5, 5), so its radius reaches a corner: sqrt(25 + 25).
    EXPECT_FLOAT_EQ(kShape.m_kBound.m_fRadius, std::sqrt(50.0f));
}

TEST(C2DShape, PlaneSimilarity) {
    struct Case {
        float fA, fB;
        bool bSimilar;
    };
    // With normals that differ by 0.04 in x and in y, constants 9 or 0.5 apart still match, but
    // constants 20 or 10.5 apart do not.
    for (const Case& k : {Case{10.0f, 19.0f, true}, Case{10.0f, -10.0f, false}, Case{0.2f, -0.3f, true},
                          Case{-5.0f, 5.5f, false}}) {
        EXPECT_EQ(C2DShape::IsSimilar(SgPlane(SgPoint3(1.0f, 0.0f, 0.0f), k.fA), SgPlane(SgPoint3(0.96f, 0.04f, 0.0f), k.fB)),
                  k.bSimilar)
            << k.fA << " " << k.fB;
    }
    // A normal that is 0.06 shorter in x fails even when the constants are equal.
    EXPECT_FALSE(C2DShape::IsSimilar(SgPlane(SgPoint3(1.0f, 0.0f, 0.0f), 1.0f), SgPlane(SgPoint3(0.94f, 0.0f, 0.0f), 1.0f)));
}

TEST(C2DShape, TextWithAWrongCountKeepsItsPlanesAndAddsTheComputedOnes) {
    CVeskIniFakeFile kText("2DShape",
                           "[Planes]\r\n0=1, 0, 0, 0\r\n1=0, 1, 0, 0\r\n2=0.7071, 0.7071, 0, -100\r\n"
                           "3=0, 0, 1, -100\r\n4=0, 0, -1, -100\r\ncount=4\r\nBBox=-1, 11, -2, 12\r\nwb=5, 5, 0, 8\r\n");
    C2DShape kShape;
    // Five numbered planes disagree with count=4, so the load reports failure and marks only the
    // planes dirty; BBox and wb are still taken.
    EXPECT_FALSE(kShape.LoadFromIni(kText));
    EXPECT_EQ(kShape.m_iDirty, C2DShape::DIRTY_PLANES);
    const std::vector<SgPoint3> kPoints = NinePointSquare();
    kShape.AddPoints(kPoints.data(), static_cast<int>(kPoints.size()), false);
    kShape.Finalize(true);
    // x > 0 and y > 0 were read; x < 10 and y < 10 are added.
    EXPECT_EQ(kShape.m_kPlanes.GetCount(), 7);
    // BBox gives min x, max x, min y and max y in that order (-1, 11, -2, 12), and the fourth
    // value of wb, 8, becomes the bound's radius.
    EXPECT_EQ(kShape.m_fMinX, -1.0f);
    EXPECT_EQ(kShape.m_fMaxY, 12.0f);
    EXPECT_EQ(kShape.m_kBound.m_fRadius, 8.0f);

    C2DShape kComplete;
    CVeskIniFakeFile kFull("2DShape", "[Planes]\r\n0=1, 0, 0, 0\r\nCount=1\r\nBBox=0, 1, 0, 1\r\nWB=0, 0, 0, 1\r\n");
    EXPECT_TRUE(kComplete.LoadFromIni(kFull));
    C2DShape kMissing;
    CVeskIniFakeFile kNone("2DShape", "[Other]\r\n");
    EXPECT_FALSE(kMissing.LoadFromIni(kNone));
    // Without the section nothing is read, so every part stays dirty.
    EXPECT_EQ(kMissing.m_iDirty, C2DShape::DIRTY_ALL);
}

TEST(C2DShape, WithoutPointsTheShapeContainsNothing) {
    C2DShape kShape;
    kShape.Finalize(true);
    // With no points even a margin of 100 contains nothing.
    EXPECT_FALSE(kShape.Contains(SgPoint3(0.0f, 0.0f, 0.0f), 100.0f));
    EXPECT_EQ(kShape.m_kBound.m_fRadius, 0.0f);
}
