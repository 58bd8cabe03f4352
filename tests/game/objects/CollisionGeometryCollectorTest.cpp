/*
 * Tests CollisionGeometryCollector, which gathers triangle geometry found below a root node. A
 * collector is built on a root. GetTriangles takes a mode and a filter switch and returns a flat
 * vertex list, three vertices per triangle in triangle mode, with coordinates snapped to a 0.1
 * grid; filtering drops degenerate and duplicate triangles. GetName joins the 16-hex-digit IDs of
 * the collected geometry data. Nodes, their ini-style extra data and meshes come from the
 * MakeShapeNode, MakeNode, MakeCubeData and MakeMeshData helpers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/geometry/SgTriStrips.h"
#include "Libraries/SgSDK/geometry/SgTriStripsData.h"
#include "game/objects/CollisionGeometryCollector.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/game/objects/PhysicsFixtures.h"

namespace {

// Copies the collector's array into a std::vector so that tests can compare and slice it.
std::vector<SgPoint3> Vertices(CollisionGeometryCollector& kCollector, int iMode, bool bFilter) {
    const CVeskArray<SgPoint3>& kArray = kCollector.GetTriangles(iMode, bFilter);
    std::vector<SgPoint3> kResult;
    for (int i = 0; i < kArray.GetCount(); ++i) kResult.push_back(kArray[i]);
    return kResult;
}

// Formats a data ID as 16 zero-padded upper-case hex digits, the form names are expected to use;
// the buffer holds those plus the terminator.
std::string IdText(const SgGeometryData* pkData) {
    char acText[24];
    std::snprintf(acText, sizeof acText, "%016llX", pkData->GetID());
    return acText;
}

}  // namespace

TEST(CollisionGeometryCollector, SnapsEachCoordinateToTheTenthGridTruncatingTowardZero) {
    struct Case {
        float fIn, fOut;
    };
    // For example, 0.06 goes to 0.1 and 1.26 to 1.3, while -0.06 goes to 0 and -0.16 to -0.1, and
    // 2.0 stays.
    for (const Case& c : {Case{-0.04f, 0.0f}, Case{0.06f, 0.1f}, Case{-0.06f, 0.0f}, Case{0.04f, 0.0f},
                          Case{1.26f, 1.3f}, Case{-0.16f, -0.1f}, Case{2.0f, 2.0f}}) {
        const SgPoint3 kSnapped = CollisionGeometryCollector::SnapToGrid(SgPoint3(c.fIn, c.fIn, c.fIn));
        EXPECT_FLOAT_EQ(kSnapped.x, c.fOut) << c.fIn;
        EXPECT_FLOAT_EQ(kSnapped.z, c.fOut) << c.fIn;
    }
}

TEST(CollisionGeometryCollector, WalksBelowTheRootSkippingWheelsAndExcludedSubtrees) {
    SgTriShapeData* pkBody = MakeCubeData(1.0f);
    SgTriShapeData* pkWheel = MakeCubeData(0.5f);
    SgTriShapeData* pkExcluded = MakeCubeData(0.25f);
    SgPointer<SgNode> spRoot = MakeShapeNode(
        "car", "[General]\r\nType=Physics\r\n", pkBody,
        {MakeShapeNode("wheelFL", "[General]\r\nType=WHEEL\r\n", pkWheel),
         MakeShapeNode("antenna", "[Physics]\r\nExcludeGeometry=1\r\n", pkExcluded)});

    // Only the body is collected: the WHEEL-typed child and the ExcludeGeometry child are skipped.
    CollisionGeometryCollector kCollector(spRoot);
    ASSERT_EQ(kCollector.GetGeometryCount(), 1);
    EXPECT_EQ(kCollector.GetGeometry(0)->GetModelData(), pkBody);
    EXPECT_EQ(std::string(kCollector.GetName().GetText()), IdText(pkBody));
    // 36 vertices are 12 triangles of three corners each.
    EXPECT_EQ(kCollector.GetTriangles(CollisionGeometryCollector::MODE_TRIANGLES, false).GetCount(), 36);
    // Any other mode unfiltered is the same list, and asking for it first collects it too.
    CollisionGeometryCollector kModeZero(spRoot);
    EXPECT_EQ(kModeZero.GetTriangles(0, false).GetCount(), 36);

    CollisionGeometryCollector kWithExcluded(spRoot);
    // Including excluded subtrees adds the antenna's data, and the name joins the two IDs in walk
    // order; the wheel stays out.
    kWithExcluded.SetIncludeExcluded(true);
    ASSERT_EQ(kWithExcluded.GetGeometryCount(), 2);
    EXPECT_EQ(std::string(kWithExcluded.GetName().GetText()), IdText(pkBody) + IdText(pkExcluded));
}

TEST(CollisionGeometryCollector, NamesFollowTheDataNotItsAddress) {
    SgTriShapeData* pkShared = MakeCubeData(1.0f);
    SgPointer<SgNode> spA = MakeShapeNode("a", nullptr, pkShared);
    SgPointer<SgNode> spB = MakeShapeNode("b", nullptr, pkShared);
    CollisionGeometryCollector kA(spA), kB(spB);
    // Two nodes sharing one data object give the same name, one 16-digit ID long.
    EXPECT_EQ(kA.GetName(), kB.GetName());
    EXPECT_EQ(kA.GetName().GetLength(), 16);

    // Data freed and other data made, quite possibly at the same address, is named anew.
    VeskString kFirstName;
    {
        SgPointer<SgNode> spFirst = MakeShapeNode("first", nullptr, MakeCubeData(1.0f));
        kFirstName = CollisionGeometryCollector(spFirst).GetName();
    }
    SgPointer<SgNode> spSecond = MakeShapeNode("second", nullptr, MakeCubeData(3.0f));
    EXPECT_NE(CollisionGeometryCollector(spSecond).GetName(), kFirstName);

    // A node with no geometry gives an empty name and no hull points.
    CollisionGeometryCollector kEmpty(MakeNode("empty"));
    EXPECT_TRUE(kEmpty.GetName().IsEmpty());
    EXPECT_EQ(kEmpty.GetTriangles(CollisionGeometryCollector::MODE_HULL_POINTS, true).GetCount(), 0);
}

TEST(CollisionGeometryCollector, VerticesComeInTheRootsAxesWithoutTheRootsOwnTransform) {
    SgPointer<SgNode> spChild = MakeShapeNode("child", nullptr, MakeMeshData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}));
    spChild->SetTranslate(SgPoint3(0, 0, 5));
    SgMatrix3 kQuarter;
    kQuarter.FromEulerAnglesZXY(1.5707964f, 0.0f, 0.0f);
    spChild->SetRotate(kQuarter);
    SgPointer<SgNode> spRoot = MakeNode("root", nullptr, {spChild});
    spRoot->SetTranslate(SgPoint3(100, 100, 100));
    spRoot->SetScale(3.0f);

    // The child's turn and its z offset of 5 are applied, but the root's translation of 100 and
    // scale of 3 are not, so the first corner lands at (0, 0, 5).
    CollisionGeometryCollector kCollector(spRoot);
    const std::vector<SgPoint3> kVertices = Vertices(kCollector, CollisionGeometryCollector::MODE_TRIANGLES, true);
    ASSERT_EQ(kVertices.size(), 3u);
    // The corner (1, 0, 0) turned by the quarter turn is snapped on both sides of the check, so
    // float error in the turn cannot fail it; its z gets only the child's 5.
    const SgPoint3 kTurnedX = kQuarter * SgPoint3(1, 0, 0);
    EXPECT_EQ(kVertices[0], SgPoint3(0, 0, 5));
    EXPECT_FLOAT_EQ(kVertices[1].x, CollisionGeometryCollector::SnapToGrid(kTurnedX).x);
    EXPECT_FLOAT_EQ(kVertices[1].y, CollisionGeometryCollector::SnapToGrid(kTurnedX).y);
    EXPECT_FLOAT_EQ(kVertices[1].z, 5.0f);
}

TEST(CollisionGeometryCollector, FiltersDropDegenerateAndDuplicateTrianglesAndPointsOnTheFirst) {
    // Triangles: a good one; the same again with its corners rotated; one that differs only by
    // less than the grid; one with two corners on one point; one more good one.
    const std::vector<SgPoint3> kPoints = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.01f, 0, 0}, {1, 0, 0},
                                           {0, 1, 0}, {0, 0, 1}, {0, 0, 1}, {1, 1, 1}};
    SgPointer<SgNode> spRoot = MakeShapeNode(
        "root", nullptr, MakeMeshData(kPoints, {0, 1, 2, 1, 2, 0, 3, 4, 5, 6, 7, 8, 0, 1, 6}));
    CollisionGeometryCollector kCollector(spRoot);

    // Unfiltered, all five triangles stay, giving 15 vertices.
    EXPECT_EQ(Vertices(kCollector, CollisionGeometryCollector::MODE_TRIANGLES, false).size(), 15u);
    const std::vector<SgPoint3> kTriangles = Vertices(kCollector, CollisionGeometryCollector::MODE_TRIANGLES, true);
    // Filtered, only the first and last remain. The rotated copy is a duplicate, the one 0.01 off
    // snaps onto the first because 0.01 becomes 0, and the one with two (0, 0, 1) corners is
    // degenerate.
    EXPECT_EQ(kTriangles, (std::vector<SgPoint3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}}));

    // Hull points: every corner that is not on the first point collected.
    const std::vector<SgPoint3> kHull = Vertices(kCollector, CollisionGeometryCollector::MODE_HULL_POINTS, true);
    // Of the 15 corners, four sit on (0, 0, 0), counting the snapped 0.01 one. The first is kept
    // at the front and the other three go, leaving 12.
    EXPECT_EQ(kHull.size(), 12u);
    EXPECT_EQ(kHull.front(), SgPoint3(0, 0, 0));
    EXPECT_EQ(std::count(kHull.begin(), kHull.end(), SgPoint3(0, 0, 0)), 1);
}

TEST(CollisionGeometryCollector, StripsGiveTheirTrianglesInWalkOrder) {
    const std::vector<SgPoint3> kPoints = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    auto* pkData = new SgTriStripsData(5, OwnedArray(kPoints), nullptr, nullptr, nullptr, 3, 1, OwnedIndices({5}),
                                       OwnedIndices({0, 1, 2, 3, 4}));
    SgPointer<SgNode> spRoot = MakeNode("strip");
    spRoot->AttachChild(new SgTriStrips(pkData));
    CollisionGeometryCollector kCollector(spRoot);
    const std::vector<SgPoint3> kVertices = Vertices(kCollector, CollisionGeometryCollector::MODE_TRIANGLES, true);
    // One strip of five points gives three triangles, which makes nine vertices.
    ASSERT_EQ(kVertices.size(), 9u);
    for (int t = 0; t < 3; ++t) {
        // Triangle t of the strip is made of points t, t + 1 and t + 2, whatever their winding.
        std::vector<SgPoint3> kExpected(kPoints.begin() + t, kPoints.begin() + t + 3);
        std::vector<SgPoint3> kGot(kVertices.begin() + 3 * t, kVertices.begin() + 3 * t + 3);
        // Orders points by x, then y, then z, so that sorting both triples makes the comparison
        // ignore winding.
        const auto kLess = [](const SgPoint3& a, const SgPoint3& b) {
            return a.x != b.x ? a.x < b.x : (a.y != b.y ? a.y < b.y : a.z < b.z);
        };
        std::sort(kExpected.begin(), kExpected.end(), kLess);
        std::sort(kGot.begin(), kGot.end(), kLess);
        EXPECT_EQ(kGot, kExpected) << t;
    }
}
