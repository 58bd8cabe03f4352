/*
 * Tests the tree of oriented boxes built over a triangle mesh and how it answers queries. It
 * checks how the split threshold shapes the tree, that leaves map one-to-one onto triangles, and
 * that box fits hold their vertices. It also covers lazy re-posing of world boxes through stamps,
 * tree-against-tree test and find queries with depth limits and motion, early stop from the
 * collision callback, and ray picks. Walk and ShapeOf count node kinds, LeafTriangles maps leaves
 * back to triangle indices, and RecordContact logs contacts through the callback data that Find
 * installs on mesh A. Every query follows the same order: build a root from the mesh's arrays, run
 * Prepare with step, velocity and pose, then query. The find and pick results are compared against
 * brute-force answers from one-triangle roots or IntersectRayTriangle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <tuple>
#include <vector>

#include "Libraries/SgSDK/core/SgIntersectRecord.h"
#include "Libraries/SgSDK/geometry/IntersectRayTriangle.h"
#include "Libraries/SgSDK/geometry/SgOBBLeaf.h"
#include "Libraries/SgSDK/geometry/SgOBBNode.h"
#include "Libraries/SgSDK/geometry/SgOBBRoot.h"
#include "Libraries/SgSDK/geometry/SgPick.h"
#include "tests/Libraries/SgSDK/geometry/SgOBBTestMesh.h"

namespace SgOBBRootTestFile {

namespace {

// ---- Tree walking

struct TreeShape {
    // Leaves are nodes answering IsLeaf; each stands for one triangle.
    int iLeaves = 0;
    // Counts every non-leaf node, split or not.
    int iInner = 0;
    // Inner nodes that were left without children, holding their triangles as one run.
    int iUnsplit = 0;
    // Triangles under unsplit inner nodes.
    int iKeptTriangles = 0;
    // Largest triangle count seen in an unsplit node.
    int iMaxUnsplitRun = 0;
    // Smallest triangle count under a node that was split; starts huge so the first real count
    // replaces it, and stays huge if nothing was split.
    int iMinSplitRun = 1 << 30;
    // Every node in preorder, parents before their children.
    std::vector<const SgOBBNode*> kNodes;
};

// Returns the number of triangles under the node.
int Walk(const SgOBBNode* pkNode, TreeShape& kShape) {
    // Pushed before the kind is checked so leaves, unsplit and split nodes all land in kNodes.
    kShape.kNodes.push_back(pkNode);
    // A leaf carries exactly one triangle, so it returns 1 and must have no children.
    if (pkNode->IsLeaf()) {
        ++kShape.iLeaves;
        EXPECT_FALSE(pkNode->HasChildren());
        // One triangle per leaf.
        return 1;
    }
    ++kShape.iInner;
    // An inner node without children keeps its whole run, so its count comes from GetTriangleCount
    // rather than from recursion.
    if (!pkNode->HasChildren()) {
        EXPECT_EQ(pkNode->GetChild1(), nullptr);
        ++kShape.iUnsplit;
        kShape.iKeptTriangles += pkNode->GetTriangleCount();
        kShape.iMaxUnsplitRun = std::max(kShape.iMaxUnsplitRun, pkNode->GetTriangleCount());
        return pkNode->GetTriangleCount();
    }
    EXPECT_NE(pkNode->GetChild1(), nullptr);
    // The run of a split node is the sum of its children; children with 2 and 3 triangles record a
    // split run of 5.
    const int iCount = Walk(pkNode->GetChild0(), kShape) + Walk(pkNode->GetChild1(), kShape);
    kShape.iMinSplitRun = std::min(kShape.iMinSplitRun, iCount);
    return iCount;
}

TreeShape ShapeOf(const SgOBBRoot& kRoot) {
    TreeShape kShape;
    // A root with no top node leaves every count at its default.
    if (kRoot.GetTopNode()) Walk(kRoot.GetTopNode(), kShape);
    return kShape;
}

// The triangles (by first world vertex) under a subtree built down to leaves.
void LeafTriangles(const SgOBBNode* pkNode, const OBBTestMesh& kMesh, std::set<int>& kTriangles) {
    if (pkNode->IsLeaf()) {
        const auto* pkLeaf = static_cast<const SgOBBLeaf*>(pkNode);
        // Leaf vertices point into the mesh's kWorld array, three per triangle, so the offset of
        // vertex 0 divided by 3 is the triangle index: a pointer to kWorld[9] gives triangle 3.
        kTriangles.insert(static_cast<int>(pkLeaf->GetVertex(0) - kMesh.kWorld.data()) / 3);
        return;
    }
    // Triangles kept in an unsplit node are not collected, so callers use this on trees built with
    // threshold 1.
    if (!pkNode->HasChildren()) return;
    LeafTriangles(pkNode->GetChild0(), kMesh, kTriangles);
    LeafTriangles(pkNode->GetChild1(), kMesh, kTriangles);
}

// ---- Contacts reported to the callback of root 0

struct Contact {
    float fTime;
    SgPoint3 kPoint;
    SgPoint3 kNormal0;
    SgPoint3 kNormal1;
    // Orders by time, then point, ignoring normals; it is only used to sort the tree and
    // brute-force lists so they can be compared element by element.
    bool operator<(const Contact& k) const {
        return std::tie(fTime, kPoint.x, kPoint.y, kPoint.z) < std::tie(k.fTime, k.kPoint.x, k.kPoint.y, k.kPoint.z);
    }
    // Equality also demands identical normals, so a sorted comparison catches normal differences.
    bool operator==(const Contact& k) const {
        return fTime == k.fTime && kPoint == k.kPoint && kNormal0 == k.kNormal0 && kNormal1 == k.kNormal1;
    }
};

// Callback data shared between Find and RecordContact.
struct ContactLog {
    std::vector<Contact> kContacts;
    // Objects named by the last record, checked to be A's and B's geometry.
    SgAVObject* pkObject0 = nullptr;
    SgAVObject* pkObject1 = nullptr;
    // Zero never ends the search; n > 0 asks it to stop once n contacts are logged.
    int iEndAfter = 0;
};

// Collision callback that appends the record's time, point and both normals to the log.
int RecordContact(SgIntersectRecord& kRecord) {
    // The log is fetched from the record's root-0 object, so it must be registered on the object
    // passed first to FindCollisions, as Find does.
    auto* pkLog = static_cast<ContactLog*>(kRecord.m_pkRoot0->GetCollisionCallbackData());
    pkLog->kContacts.push_back({kRecord.m_fTime, kRecord.m_kPoint, kRecord.m_kNormal0, kRecord.m_kNormal1});
    pkLog->pkObject0 = kRecord.m_pkObject0;
    pkLog->pkObject1 = kRecord.m_pkObject1;
    // A nonzero return asks the search to stop; with iEndAfter 1, the first contact makes the size
    // 1 >= 1 and returns 1.
    return pkLog->iEndAfter > 0 && static_cast<int>(pkLog->kContacts.size()) >= pkLog->iEndAfter;
}

// Runs a find query with mesh A's object as the callback owner; returns the query's result.
int Find(OBBTestMesh& kA, SgOBBRoot& kRootA, OBBTestMesh& kB, SgOBBRoot& kRootB, int iDepth0, int iDepth1,
         ContactLog& kLog) {
    // A's geometry is passed as both roots' first object and first geometry, so the callback lives
    // there.
    kA.spGeometry->SetCollisionCallback(&RecordContact, &kLog);
    const int iResult = kRootA.FindCollisions(&kRootB, kA.spGeometry, kB.spGeometry, kA.spGeometry, kB.spGeometry,
                                              iDepth0, iDepth1);
    // Removed after the query so a later query on the same mesh never writes into a log that is
    // out of scope.
    kA.spGeometry->SetCollisionCallback(nullptr, nullptr);
    return iResult;
}

// Prepares a root for a query as the triangle geometry does.
void Prepare(SgOBBRoot& kRoot, const OBBTestMesh& kMesh, float fStep, const SgPoint3& kVelocity) {
    // Every root needs step, velocity and pose before a tree query.
    kRoot.SetTimeStep(fStep);
    kRoot.SetVelocity(kVelocity);
    // A changed pose bumps the root's stamp and marks it dirty, as
    // WorldBoxesRefreshOnlyWhenTheStampMoves checks.
    kRoot.SetTransform(kMesh.spGeometry->GetWorldTransform());
}

// Identity rotation and unit scale, so only the offset moves.
SgTransform Translation(float x, float y, float z) { return SgTransform(SgMatrix3::IDENTITY, SgPoint3(x, y, z), 1.0f); }

// ---- Building

TEST(SgOBBRootTest, NothingToBuildAnswersNothing) {
    // An empty mesh, plus hand-made roots from bad inputs, must all answer nothing.
    OBBTestMesh kEmpty;
    OBBTestMesh kCube;
    kCube.AddBox(SgPoint3(), SgPoint3(1, 1, 1));
    auto pkCube = kCube.Build(1);

    std::vector<std::unique_ptr<SgOBBRoot>> kUnbuilt;
    kUnbuilt.push_back(kEmpty.Build(1));
    // No world vertices, no index list, and an index past the vertex count.
    kUnbuilt.emplace_back(new SgOBBRoot(12, kCube.kIndices.data(), kCube.kModel.data(), nullptr, 1, 8));
    kUnbuilt.emplace_back(new SgOBBRoot(12, nullptr, kCube.kModel.data(), kCube.kWorld.data(), 1, 8));
    // A vertex count of 7 makes the cube's index 7 out of range.
    kUnbuilt.emplace_back(new SgOBBRoot(12, kCube.kIndices.data(), kCube.kModel.data(), kCube.kWorld.data(), 1, 7));

    for (auto& pkRoot : kUnbuilt) {
        EXPECT_EQ(pkRoot->GetTopNode(), nullptr);
        // The unbuilt root answers false whether it asks or is asked.
        EXPECT_FALSE(pkRoot->TestCollision(pkCube.get(), -1, -1));
        EXPECT_FALSE(pkCube->TestCollision(pkRoot.get(), -1, -1));
        ContactLog kLog;
        // Find returns 0 because no callback ever asks to stop.
        EXPECT_EQ(Find(kCube, *pkCube, kEmpty, *pkRoot, -1, -1, kLog), 0);
        EXPECT_TRUE(kLog.kContacts.empty());
        SgPick kPick;
        bool bHit = false;
        // A pick into an unbuilt root leaves the flag false and adds no record.
        pkRoot->FindIntersections(SgPoint3(-5, 0, 0), SgPoint3(1, 0, 0), kPick, bHit, kEmpty.spGeometry, 0);
        EXPECT_FALSE(bHit);
        EXPECT_EQ(kPick.GetLastRecord(), nullptr);
    }
}

TEST(SgOBBRootTest, OneTriangleIsASingleLeaf) {
    OBBTestMesh kMesh;
    kMesh.AddTriangle(SgPoint3(0, 0, 0), SgPoint3(2, 0, 0), SgPoint3(0, 1, 0));
    // With one triangle the threshold cannot matter: 0, 1 and 5 all give a lone leaf.
    for (int iThreshold : {0, 1, 5}) {
        auto pkRoot = kMesh.Build(iThreshold);
        ASSERT_NE(pkRoot->GetTopNode(), nullptr);
        ASSERT_TRUE(pkRoot->GetTopNode()->IsLeaf());
        const auto* pkLeaf = static_cast<const SgOBBLeaf*>(pkRoot->GetTopNode());
        // The leaf holds pointers into the caller's kWorld, not copies, so the mesh arrays must
        // outlive the root.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(pkLeaf->GetVertex(i), &kMesh.kWorld[static_cast<size_t>(i)]);
        // A leaf links back to the root that built it.
        EXPECT_EQ(pkLeaf->GetRoot(), pkRoot.get());
    }
}

TEST(SgOBBRootTest, SplitThresholdShapesTheTree) {
    OBBTestMesh kMesh;
    OBBTestRandom kRandom(17);
    kMesh.AddRandomTriangles(kRandom, 37, 10.0f, 1.5f);
    const int n = kMesh.TriangleCount();

    // Thresholds 0 and 1 split down to single triangles: a binary tree of 37 leaves has 36 inner
    // nodes and no unsplit ones.
    for (int iThreshold : {0, 1}) {
        const TreeShape kShape = ShapeOf(*kMesh.Build(iThreshold));
        EXPECT_EQ(kShape.iLeaves, n) << iThreshold;
        EXPECT_EQ(kShape.iInner, n - 1) << iThreshold;
        EXPECT_EQ(kShape.iUnsplit, 0) << iThreshold;
    }

    // Runs of at most 4 triangles stay whole; every split run had more.
    const TreeShape kFour = ShapeOf(*kMesh.Build(4));
    // Threshold 4 must leave some runs whole.
    EXPECT_GT(kFour.iUnsplit, 0);
    EXPECT_LE(kFour.iMaxUnsplitRun, 4);
    EXPECT_GT(kFour.iMinSplitRun, 4);
    // Each triangle sits either in a leaf or in exactly one unsplit run.
    EXPECT_EQ(kFour.iLeaves + kFour.iKeptTriangles, n);

    // A threshold above the triangle count keeps everything in one unsplit top node.
    const TreeShape kWhole = ShapeOf(*kMesh.Build(1000));
    EXPECT_EQ(kWhole.iLeaves, 0);
    EXPECT_EQ(kWhole.iInner, 1);
    EXPECT_EQ(kWhole.iKeptTriangles, n);
}

TEST(SgOBBRootTest, EveryTriangleInExactlyOneLeaf) {
    OBBTestMesh kMesh;
    OBBTestRandom kRandom(3);
    kMesh.AddRandomTriangles(kRandom, 50, 5.0f, 2.0f);
    auto pkRoot = kMesh.Build(1);
    std::set<int> kTriangles;
    // 50 distinct indices from 50 leaves means no triangle is missing or repeated.
    LeafTriangles(pkRoot->GetTopNode(), kMesh, kTriangles);
    EXPECT_EQ(kTriangles.size(), 50u);
    EXPECT_EQ(ShapeOf(*pkRoot).iLeaves, 50);

    // Copies of one triangle: no axis tells them apart, and still each gets its own leaf.
    OBBTestMesh kCopies;
    // Seven identical triangles, so every centroid projection ties.
    for (int i = 0; i < 7; ++i) kCopies.AddTriangle(SgPoint3(0, 0, 0), SgPoint3(3, 0, 0), SgPoint3(0, 1, 0));
    auto pkCopies = kCopies.Build(1);
    std::set<int> kCopyTriangles;
    LeafTriangles(pkCopies->GetTopNode(), kCopies, kCopyTriangles);
    // The builder still separates all seven into their own leaves.
    EXPECT_EQ(kCopyTriangles.size(), 7u);
    EXPECT_EQ(ShapeOf(*pkCopies).iLeaves, 7);
}

TEST(SgOBBRootTest, BoxesContainTheirTriangles) {
    OBBTestMesh kMesh;
    OBBTestRandom kRandom(99);
    kMesh.AddRandomTriangles(kRandom, 60, 4.0f, 3.0f);
    kMesh.AddBox(SgPoint3(6, 0, 0), SgPoint3(3, 1, 0.5f));
    // Checks a fully split tree and one with runs of up to three.
    for (int iThreshold : {1, 3}) {
        auto pkRoot = kMesh.Build(iThreshold);
        // Each node's box holds every vertex of every triangle beneath it.
        std::function<void(const SgOBBNode*, std::vector<const SgPoint3*>&)> Collect =
            [&](const SgOBBNode* pkNode, std::vector<const SgPoint3*>& kPoints) {
                // A leaf only hands its three vertices up; its own box is not checked here.
                if (pkNode->IsLeaf()) {
                    for (int i = 0; i < 3; ++i) kPoints.push_back(static_cast<const SgOBBLeaf*>(pkNode)->GetVertex(i));
                    return;
                }
                std::vector<const SgPoint3*> kBelow;
                // An unsplit node has no children, so kBelow stays empty and only its axes are
                // checked.
                if (pkNode->HasChildren()) {
                    Collect(pkNode->GetChild0(), kBelow);
                    Collect(pkNode->GetChild1(), kBelow);
                }
                const SgOBBBox& kBox = pkNode->GetBox();
                // For orthonormal axes the triple product is +1 when right-handed and -1 when
                // mirrored.
                float fDeterminant = kBox.m_akModelAxis[0].Cross(kBox.m_akModelAxis[1]).Dot(kBox.m_akModelAxis[2]);
                EXPECT_NEAR(fDeterminant, 1.0f, 1e-4f);
                for (const SgPoint3* pkP : kBelow) {
                    const SgPoint3 kD = *pkP - kBox.m_kModelCenter;
                    for (int k = 0; k < 3; ++k) {
                        // Each vertex's offset projected on axis k must lie within the extent plus
                        // 1e-4; with extent 2, a projection of 2.00005 passes.
                        EXPECT_LE(std::fabs(kD.Dot(kBox.m_akModelAxis[k])), kBox.m_afModelExtent[k] + 1e-4f);
                    }
                }
                // Points are passed up so each ancestor checks every vertex beneath it, not only
                // its children's boxes.
                kPoints.insert(kPoints.end(), kBelow.begin(), kBelow.end());
            };
        std::vector<const SgPoint3*> kAll;
        Collect(pkRoot->GetTopNode(), kAll);
    }
}

TEST(SgOBBRootTest, InnerBoxFollowsTheShapesAxes) {
    // An octahedron with half diagonals 4, 2 and 1, mirror-symmetric in its three planes, turned
    // about a tilted axis: the fitted axes are its diagonals, the extents their halves, the centre
    // its centre.
    OBBTestMesh kMesh;
    // One face per octant, spanning the three half diagonals 4, 2 and 1.
    for (float fX : {-4.0f, 4.0f}) {
        for (float fY : {-2.0f, 2.0f}) {
            for (float fZ : {-1.0f, 1.0f}) {
                kMesh.AddTriangle(SgPoint3(fX, 0, 0), SgPoint3(0, fY, 0), SgPoint3(0, 0, fZ));
            }
        }
    }
    SgMatrix3 kRotate;
    SgPoint3 kAxis(1, 2, 3);
    kAxis.Unitize();
    kRotate.MakeRotation(0.7f, kAxis);
    const SgPoint3 kCenter(3, -2, 5);
    // Rotates and moves the model vertices, then copies them to kWorld so both arrays agree.
    for (SgPoint3& kP : kMesh.kModel) kP = kRotate * kP + kCenter;
    kMesh.kWorld = kMesh.kModel;
    // A threshold of 1000 keeps all eight faces in one top box.
    auto pkRoot = kMesh.Build(1000);
    const SgOBBBox& kBox = pkRoot->GetTopNode()->GetBox();

    const float afHalf[3] = {4, 2, 1};
    std::set<int> kMatched;
    // For each fitted axis, looks for the rotation column it parallels with either sign.
    for (int k = 0; k < 3; ++k) {
        for (int j = 0; j < 3; ++j) {
            SgPoint3 kExpected;
            kRotate.GetCol(static_cast<unsigned int>(j), kExpected);
            // A fitted axis may point either way along a diagonal, so only |dot| is compared with
            // 1.
            if (std::fabs(std::fabs(kBox.m_akModelAxis[k].Dot(kExpected)) - 1.0f) < 1e-4f) {
                kMatched.insert(j);
                // An axis matching column 0, the turned x diagonal, must have extent 4.
                EXPECT_NEAR(kBox.m_afModelExtent[k], afHalf[j], 1e-4f);
            }
        }
    }
    // Three distinct matches mean the axes are the three diagonals, not one repeated.
    EXPECT_EQ(kMatched.size(), 3u);
    EXPECT_NEAR(kBox.m_kModelCenter.x, kCenter.x, 1e-4f);
    EXPECT_NEAR(kBox.m_kModelCenter.y, kCenter.y, 1e-4f);
    EXPECT_NEAR(kBox.m_kModelCenter.z, kCenter.z, 1e-4f);
}

TEST(SgOBBRootTest, CentredTrianglesSplitByPosition) {
    // Four triangles whose centroids sit exactly on the box centre: every projection is 0, so the
    // first half of the range goes first.
    OBBTestMesh kMesh;
    // Both triangles have centroid (0, 0, 0), and so do their negations added below.
    const SgPoint3 kA(-1, -1, 0), kB(1, -1, 0), kC(0, 2, 0);
    const SgPoint3 kD(0, -1, -1), kE(0, -1, 1), kF(0, 2, 0);
    kMesh.AddTriangle(kA, kB, kC);
    kMesh.AddTriangle(-kA, -kB, -kC);
    kMesh.AddTriangle(kD, kE, kF);
    kMesh.AddTriangle(-kD, -kE, -kF);
    auto pkRoot = kMesh.Build(1);
    const SgOBBNode* pkTop = pkRoot->GetTopNode();
    ASSERT_TRUE(pkTop->HasChildren());
    std::set<int> kFirst, kSecond;
    LeafTriangles(pkTop->GetChild0(), kMesh, kFirst);
    LeafTriangles(pkTop->GetChild1(), kMesh, kSecond);
    // With every projection 0, the tie puts the first half of the index range in child 0.
    EXPECT_EQ(kFirst, (std::set<int>{0, 1}));
    EXPECT_EQ(kSecond, (std::set<int>{2, 3}));
}

TEST(SgOBBRootTest, TrianglesWithoutAreaBuildFiniteBoxes) {
    OBBTestMesh kMesh;
    // Collinear vertices, so no triangle has area.
    for (int i = 0; i < 5; ++i) {
        const float f = static_cast<float>(i);
        kMesh.AddTriangle(SgPoint3(f, 0, 0), SgPoint3(f + 1, 1, 0), SgPoint3(f + 2, 2, 0));
    }
    auto pkRoot = kMesh.Build(1);
    for (const SgOBBNode* pkNode : ShapeOf(*pkRoot).kNodes) {
        const SgOBBBox& kBox = pkNode->GetBox();
        // A NaN or infinity in any component makes the sum non-finite, so one check covers all
        // three.
        EXPECT_TRUE(std::isfinite(kBox.m_kModelCenter.x + kBox.m_kModelCenter.y + kBox.m_kModelCenter.z));
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(std::isfinite(kBox.m_afModelExtent[k]));
            // A NaN axis would give a NaN length.
            EXPECT_TRUE(std::isfinite(kBox.m_akModelAxis[k].Length()));
        }
    }
}

// ---- World boxes follow the stamp

TEST(SgOBBRootTest, WorldBoxesRefreshOnlyWhenTheStampMoves) {
    OBBTestMesh kMesh;
    OBBTestRandom kRandom(5);
    kMesh.AddRandomTriangles(kRandom, 20, 3.0f, 1.0f);
    auto pkRoot = kMesh.Build(1);
    const std::vector<const SgOBBNode*> kNodes = ShapeOf(*pkRoot).kNodes;

    // The same pose changes nothing.
    pkRoot->SetTransform(SgTransform());
    EXPECT_EQ(pkRoot->GetStamp(), 0);
    EXPECT_FALSE(pkRoot->GetDirty());

    const SgTransform kMoved(kRandom.Rotation(), SgPoint3(4, 5, 6), 2.0f);
    kMesh.SetTransform(kMoved);
    pkRoot->SetTransform(kMesh.spGeometry->GetWorldTransform());
    // A new pose raises the stamp to 1 and marks the root dirty.
    EXPECT_EQ(pkRoot->GetStamp(), 1);
    EXPECT_TRUE(pkRoot->GetDirty());
    // The caller's pose bookkeeping only: no box moved yet.
    for (const SgOBBNode* pkNode : kNodes) EXPECT_EQ(pkNode->GetStamp(), 0);

    // A ray from inside the top box visits it; every visited box is posed by the geometry.
    SgPick kPick;
    bool bHit = false;
    // The top box's model centre, moved into world space, lies inside the top world box, so the
    // ray visits it.
    const SgPoint3 kOrigin = kMoved * pkRoot->GetTopNode()->GetBox().m_kModelCenter;
    // The query poses each node it visits whose stamp differs from the one passed, using the
    // geometry's world transform.
    pkRoot->FindIntersections(kOrigin, SgPoint3(0, 0, 1), kPick, bHit, kMesh.spGeometry, pkRoot->GetStamp());
    const SgOBBNode* pkTop = pkRoot->GetTopNode();
    EXPECT_EQ(pkTop->GetStamp(), 1);
    for (const SgOBBNode* pkNode : kNodes) {
        // Only nodes the ray reached carry stamp 1; the others are still unposed.
        if (pkNode->GetStamp() != 1) continue;
        const SgOBBBox& kBox = pkNode->GetBox();
        SgOBBBox kExpected = kBox;
        // The expected world box is the model box updated with the same pose.
        kExpected.Update(kMoved);
        EXPECT_EQ(kBox.m_kWorldCenter, kExpected.m_kWorldCenter);
        EXPECT_EQ(kBox.m_afWorldExtent[0], kExpected.m_afWorldExtent[0]);
    }

    // The geometry moves again without the bookkeeping: the same stamp leaves the boxes alone.
    const SgPoint3 kTopCenter = pkTop->GetBox().m_kWorldCenter;
    // The geometry moves but the root's stamp stays 1, so nodes already at 1 are not re-posed.
    kMesh.SetTransform(Translation(100, 0, 0));
    pkRoot->FindIntersections(kOrigin, SgPoint3(0, 0, 1), kPick, bHit, kMesh.spGeometry, pkRoot->GetStamp());
    EXPECT_EQ(pkTop->GetBox().m_kWorldCenter, kTopCenter);
    // With the bookkeeping they follow.
    pkRoot->SetTransform(kMesh.spGeometry->GetWorldTransform());
    EXPECT_EQ(pkRoot->GetStamp(), 2);
    pkRoot->FindIntersections(kOrigin, SgPoint3(0, 0, 1), kPick, bHit, kMesh.spGeometry, pkRoot->GetStamp());
    EXPECT_EQ(pkTop->GetStamp(), 2);
    // Identity rotation and unit scale, so the world centre is the model centre moved by (100, 0,
    // 0).
    EXPECT_EQ(pkTop->GetBox().m_kWorldCenter, pkTop->GetBox().m_kModelCenter + SgPoint3(100, 0, 0));
}

TEST(SgOBBRootTest, TestQueryPosesEveryBoxFromTheStoredTransform) {
    // B is modelled 20 units away from A and placed onto A by its transform: only boxes posed by
    // the stored transforms meet, at every level.
    OBBTestMesh kA, kB;
    OBBTestRandom kRandom(8);
    kA.AddRandomTriangles(kRandom, 16, 1.0f, 0.5f);
    kB.AddRandomTriangles(kRandom, 16, 1.0f, 0.5f);
    // Offsets B's model by 20 in x; with translation 30 below, B lands on A's translation of 50.
    for (SgPoint3& kP : kB.kModel) kP += SgPoint3(20, 0, 0);
    // kWorld follows kModel, as the builder reads both.
    kB.kWorld = kB.kModel;
    auto pkA = kA.Build(1);
    auto pkB = kB.Build(1);
    kA.SetTransform(Translation(50, 0, 0));
    kB.SetTransform(Translation(30, 0, 0));
    Prepare(*pkA, kA, 1.0f, SgPoint3());
    Prepare(*pkB, kB, 1.0f, SgPoint3());
    // Only boxes posed by the stored transforms overlap.
    EXPECT_TRUE(pkA->TestCollision(pkB.get(), -1, -1));
    // A test query leaves both roots clean.
    EXPECT_FALSE(pkA->GetDirty());
    EXPECT_FALSE(pkB->GetDirty());
    // A's top box was posed from the stored translation.
    EXPECT_EQ(pkA->GetTopNode()->GetBox().m_kWorldCenter, pkA->GetTopNode()->GetBox().m_kModelCenter + SgPoint3(50, 0, 0));

    // Moved apart and back again: the answer follows the pose each time.
    kB.SetTransform(Translation(-50, 0, 0));
    // Prepare is needed after each move so the root's stamp and pose follow the geometry.
    Prepare(*pkB, kB, 1.0f, SgPoint3());
    EXPECT_FALSE(pkA->TestCollision(pkB.get(), -1, -1));
    kB.SetTransform(Translation(30, 0, 0));
    Prepare(*pkB, kB, 1.0f, SgPoint3());
    EXPECT_TRUE(pkA->TestCollision(pkB.get(), -1, -1));
}

// ---- Tree against tree

struct MeshPair {
    // Meshes own the arrays the roots point into, so they are declared before the roots.
    OBBTestMesh kA;
    OBBTestMesh kB;
    std::unique_ptr<SgOBBRoot> pkA;
    std::unique_ptr<SgOBBRoot> pkB;

    // Rebuilds both trees and prepares them with the same step and their own velocities.
    void Build(int iThreshold, float fStep = 1.0f, const SgPoint3& kVelocityA = SgPoint3(),
               const SgPoint3& kVelocityB = SgPoint3()) {
        pkA = kA.Build(iThreshold);
        pkB = kB.Build(iThreshold);
        Prepare(*pkA, kA, fStep, kVelocityA);
        Prepare(*pkB, kB, fStep, kVelocityB);
    }
    // A is always the asking tree and B the one asked.
    bool Test(int iDepth0, int iDepth1) { return pkA->TestCollision(pkB.get(), iDepth0, iDepth1); }
    int Find(int iDepth0, int iDepth1, ContactLog& kLog) { return SgOBBRootTestFile::Find(kA, *pkA, kB, *pkB, iDepth0, iDepth1, kLog); }
};

// Axis-aligned cube test with a small slack for rounding.
bool Inside(const SgPoint3& kP, const SgPoint3& kCenter, float fHalf, float fSlack = 1e-4f) {
    return std::fabs(kP.x - kCenter.x) <= fHalf + fSlack && std::fabs(kP.y - kCenter.y) <= fHalf + fSlack &&
           std::fabs(kP.z - kCenter.z) <= fHalf + fSlack;
}

TEST(SgOBBRootTest, OverlappingAndSeparateMeshes) {
    for (bool bOverlap : {true, false}) {
        MeshPair kPair;
        // At (1.5, 0.5, 0.3), B's x span [0.5, 2.5] overlaps A's [-1, 1]; at x = 5 they are apart.
        const SgPoint3 kCenterB = bOverlap ? SgPoint3(1.5f, 0.5f, 0.3f) : SgPoint3(5, 0, 0);
        kPair.kA.AddBox(SgPoint3(), SgPoint3(1, 1, 1));
        kPair.kB.AddBox(kCenterB, SgPoint3(1, 1, 1));
        kPair.Build(1);
        EXPECT_EQ(kPair.Test(-1, -1), bOverlap);

        ContactLog kLog;
        // Zero because RecordContact never asks to stop.
        EXPECT_EQ(kPair.Find(-1, -1, kLog), 0);
        EXPECT_EQ(kLog.kContacts.empty(), !bOverlap);
        for (const Contact& kContact : kLog.kContacts) {
            // Still meshes meet at time 0, at points inside both cubes.
            EXPECT_EQ(kContact.fTime, 0.0f);
            EXPECT_TRUE(Inside(kContact.kPoint, SgPoint3(), 1.0f));
            EXPECT_TRUE(Inside(kContact.kPoint, kCenterB, 1.0f));
        }
        if (bOverlap) {
            EXPECT_EQ(kLog.pkObject0, kPair.kA.spGeometry);
            EXPECT_EQ(kLog.pkObject1, kPair.kB.spGeometry);
        }

        // A tree against itself answers nothing.
        EXPECT_FALSE(kPair.pkA->TestCollision(kPair.pkA.get(), -1, -1));
        ContactLog kSelf;
        EXPECT_EQ(SgOBBRootTestFile::Find(kPair.kA, *kPair.pkA, kPair.kA, *kPair.pkA, -1, -1, kSelf), 0);
        EXPECT_TRUE(kSelf.kContacts.empty());
    }
}

TEST(SgOBBRootTest, DepthLimitsStopTheDescent) {
    // A's two cubes straddle B's cube: the top boxes overlap, nothing below does.
    MeshPair kPair;
    // A's top box spans both of its cubes and so holds B's cube, but each of A's cubes is 5 units
    // from B.
    kPair.kA.AddBox(SgPoint3(-5, 0, 0), SgPoint3(0.5f, 0.5f, 0.5f));
    kPair.kA.AddBox(SgPoint3(5, 0, 0), SgPoint3(0.5f, 0.5f, 0.5f));
    kPair.kB.AddBox(SgPoint3(0, 0, 0), SgPoint3(0.5f, 0.5f, 0.5f));
    kPair.Build(1);
    struct Case {
        int iDepth0;
        int iDepth1;
        bool bHit;
    };
    // Depth 0 on either side lets the top boxes decide; -1 descends to the triangles; depths of 1
    // and 2 reach boxes that are apart.
    const Case akCases[] = {{0, -1, true}, {-1, 0, true}, {0, 0, true}, {-1, -1, false},
                            {1, -1, false}, {-1, 1, false}, {2, 2, false}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(::testing::Message() << "depths " << kCase.iDepth0 << ", " << kCase.iDepth1);
        EXPECT_EQ(kPair.Test(kCase.iDepth0, kCase.iDepth1), kCase.bHit);
        ContactLog kLog;
        kPair.Find(kCase.iDepth0, kCase.iDepth1, kLog);
        // A hit yields exactly one contact, from the top boxes.
        ASSERT_EQ(kLog.kContacts.size(), kCase.bHit ? 1u : 0u);
        if (kCase.bHit) {
            // The still boxes' contact: time 0, midway between the top centres.
            const SgPoint3 kMid = (kPair.pkA->GetTopNode()->GetBox().m_kWorldCenter +
                                   kPair.pkB->GetTopNode()->GetBox().m_kWorldCenter) * 0.5f;
            EXPECT_EQ(kLog.kContacts[0].fTime, 0.0f);
            EXPECT_EQ(kLog.kContacts[0].kPoint, kMid);
        }
    }
}

TEST(SgOBBRootTest, BoxContactOfMovingTreesComesFromTheMotion) {
    // Two parallel triangles in x = 0 and x = 3, the second closing at 4 units per step: the
    // depth-limited find reports the boxes' first contact instead of the still boxes' midpoint.
    MeshPair kPair;
    // Each triangle's box is flat across x; B's box centre is (3, 1, 1).
    kPair.kA.AddTriangle(SgPoint3(0, 0, 0), SgPoint3(0, 2, 0), SgPoint3(0, 0, 2));
    kPair.kB.AddTriangle(SgPoint3(3, 0, 0), SgPoint3(3, 2, 0), SgPoint3(3, 0, 2));
    // A closing speed of 4 over a gap of 3 meets at time 0.75, when B's box centre has reached (0,
    // 1, 1).
    kPair.Build(1, 1.0f, SgPoint3(), SgPoint3(-4, 0, 0));
    EXPECT_TRUE(kPair.Test(0, 0));
    ContactLog kLog;
    kPair.Find(0, 0, kLog);
    ASSERT_EQ(kLog.kContacts.size(), 1u);
    EXPECT_FLOAT_EQ(kLog.kContacts[0].fTime, 0.75f);
    EXPECT_NEAR((kLog.kContacts[0].kPoint - SgPoint3(0, 1, 1)).Length(), 0.0f, 1e-5f);
    EXPECT_NEAR(kLog.kContacts[0].kNormal0.x, 1.0f, 1e-6f);
    EXPECT_NEAR(kLog.kContacts[0].kNormal1.x, 1.0f, 1e-6f);

    // Too slow to meet within the step: nothing.
    kPair.pkB->SetVelocity(SgPoint3(-2, 0, 0));
    EXPECT_FALSE(kPair.Test(0, 0));
    ContactLog kNone;
    kPair.Find(0, 0, kNone);
    EXPECT_TRUE(kNone.kContacts.empty());
}

TEST(SgOBBRootTest, OverlappingLeafBoxesCountWithoutTheTriangles) {
    // Two triangles of one plane whose boxes overlap while the triangles stay apart.
    MeshPair kPair;
    // A's hypotenuse lies on x + y = 2 and B's facing edge on x + y = 2.5, so the triangles stay
    // apart.
    kPair.kA.AddTriangle(SgPoint3(0, 0, 0), SgPoint3(2, 0, 0), SgPoint3(0, 2, 0));
    kPair.kB.AddTriangle(SgPoint3(2, 2, 0), SgPoint3(0.5f, 2, 0), SgPoint3(2, 0.5f, 0));
    // Both boxes are axis-aligned, [0, 2] square and [0.5, 2] square, so they overlap.
    kPair.Build(1);
    // The test query answers from the leaf boxes even with unlimited depth.
    EXPECT_TRUE(kPair.Test(-1, -1));
    ContactLog kBoxes;
    // Depth 3 goes past the single leaves, yet the find still reports the leaf boxes' contact.
    kPair.Find(3, 3, kBoxes);
    EXPECT_EQ(kBoxes.kContacts.size(), 1u);
    // Only the find with unlimited depths looks at the triangles.
    ContactLog kTriangles;
    // Only unlimited depth tests the triangles themselves, which do not touch.
    kPair.Find(-1, -1, kTriangles);
    EXPECT_TRUE(kTriangles.kContacts.empty());
}

TEST(SgOBBRootTest, UnsplitRunAnswersByItsBox) {
    // Four triangles at the corners of a square around a fifth that touches none of them.
    MeshPair kPair;
    // Corner triangles at 0 and 3 leave a gap around (2, 2), where B's small upright triangle
    // sits.
    for (const SgPoint3& kCorner : {SgPoint3(0, 0, 0), SgPoint3(3, 0, 0), SgPoint3(0, 3, 0), SgPoint3(3, 3, 0)}) {
        kPair.kA.AddTriangle(kCorner, kCorner + SgPoint3(1, 0, 0), kCorner + SgPoint3(0, 1, 0));
    }
    kPair.kB.AddTriangle(SgPoint3(1.8f, 1.8f, -1), SgPoint3(2.2f, 1.8f, 1), SgPoint3(2, 2.2f, 0));
    // Threshold 4 keeps A's four triangles in one unsplit box over the whole square, so the test
    // hits B.
    kPair.Build(4);
    EXPECT_FALSE(kPair.pkA->GetTopNode()->HasChildren());
    EXPECT_TRUE(kPair.Test(-1, -1));
    // Split into leaves, A's corner boxes all miss B.
    kPair.Build(1);
    EXPECT_FALSE(kPair.Test(-1, -1));
}

TEST(SgOBBRootTest, MovingTrianglesMeetAtTheFirstContact) {
    // A flat triangle in z = 0 and an upright one whose lowest corner is 0.5 above it; whichever
    // moves, they meet at time 0.5 where that corner touches the plane.
    struct Case {
        const char* pcName;
        SgPoint3 kVelocityFlat;
        SgPoint3 kVelocityUpright;
        bool bFlatFirst;
        SgPoint3 kPoint;
    };
    // The upright triangle's lowest corner, 0.5 above the flat plane.
    const SgPoint3 kCorner(0.2f, 0.1f, 0.5f);
    // In the last case the flat one rises 0.5 and the upright falls 0.5 per step: closing speed 1,
    // meeting at time 0.5, with both moved 0.5 in x, so the corner is at (0.7, 0.1, 0.25).
    const Case akCases[] = {
        {"upright falls onto the flat one", SgPoint3(), SgPoint3(0, 0, -1), true, SgPoint3(0.2f, 0.1f, 0)},
        {"flat rises to the upright one", SgPoint3(0, 0, 1), SgPoint3(), true, kCorner},
        {"upright falls, sides exchanged", SgPoint3(), SgPoint3(0, 0, -1), false, SgPoint3(0.2f, 0.1f, 0)},
        {"flat rises, sides exchanged", SgPoint3(0, 0, 1), SgPoint3(), false, kCorner},
        {"both move", SgPoint3(1, 0, 0.5f), SgPoint3(1, 0, -0.5f), true, SgPoint3(0.7f, 0.1f, 0.25f)},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        MeshPair kPair;
        // bFlatFirst chooses which mesh is A, so each mesh ends up as either side of the query.
        OBBTestMesh& kFlat = kCase.bFlatFirst ? kPair.kA : kPair.kB;
        OBBTestMesh& kUpright = kCase.bFlatFirst ? kPair.kB : kPair.kA;
        kFlat.AddTriangle(SgPoint3(-5, -5, 0), SgPoint3(5, -5, 0), SgPoint3(0, 5, 0));
        kUpright.AddTriangle(kCorner, SgPoint3(1, 0, 2), SgPoint3(-1, 0.3f, 2));
        // Velocities follow the meshes, not the sides.
        kPair.Build(1, 1.0f, kCase.bFlatFirst ? kCase.kVelocityFlat : kCase.kVelocityUpright,
                    kCase.bFlatFirst ? kCase.kVelocityUpright : kCase.kVelocityFlat);
        ContactLog kLog;
        EXPECT_EQ(kPair.Find(-1, -1, kLog), 0);
        ASSERT_EQ(kLog.kContacts.size(), 1u);
        const Contact& kContact = kLog.kContacts[0];
        // A gap of 0.5 at closing speed 1 gives time 0.5 with a step of 1.
        EXPECT_NEAR(kContact.fTime, 0.5f, 1e-6f);
        EXPECT_NEAR(kContact.kPoint.x, kCase.kPoint.x, 1e-5f);
        EXPECT_NEAR(kContact.kPoint.y, kCase.kPoint.y, 1e-5f);
        EXPECT_NEAR(kContact.kPoint.z, kCase.kPoint.z, 1e-5f);
        // Each normal is its own leaf's face normal.
        const SgPoint3& kFlatNormal = kCase.bFlatFirst ? kContact.kNormal0 : kContact.kNormal1;
        // The flat triangle's face normal is +z.
        EXPECT_NEAR(kFlatNormal.z, 1.0f, 1e-6f);
        const SgPoint3& kUprightNormal = kCase.bFlatFirst ? kContact.kNormal1 : kContact.kNormal0;
        EXPECT_NEAR(kUprightNormal.Length(), 1.0f, 1e-5f);
        // The upright normal is unit length and perpendicular to the edge from the corner to (1,
        // 0, 2).
        EXPECT_NEAR(kUprightNormal.Dot(SgPoint3(1, 0, 2) - kCorner), 0.0f, 1e-5f);

        // Too short a step: the corner stops above the plane.
        MeshPair kShort;
        OBBTestMesh& kShortFlat = kCase.bFlatFirst ? kShort.kA : kShort.kB;
        OBBTestMesh& kShortUpright = kCase.bFlatFirst ? kShort.kB : kShort.kA;
        kShortFlat.kModel = kFlat.kModel;
        kShortFlat.kWorld = kFlat.kWorld;
        kShortFlat.kIndices = kFlat.kIndices;
        kShortUpright.kModel = kUpright.kModel;
        kShortUpright.kWorld = kUpright.kWorld;
        kShortUpright.kIndices = kUpright.kIndices;
        // A step of 0.4 at closing speed 1 closes only 0.4 of the 0.5 gap.
        kShort.Build(1, 0.4f, kCase.bFlatFirst ? kCase.kVelocityFlat : kCase.kVelocityUpright,
                     kCase.bFlatFirst ? kCase.kVelocityUpright : kCase.kVelocityFlat);
        ContactLog kNone;
        kShort.Find(-1, -1, kNone);
        EXPECT_TRUE(kNone.kContacts.empty());
    }
}

TEST(SgOBBRootTest, StillCrossingTrianglesTouchOnTheirCommonLine) {
    // B's upright triangle crosses A's plane z = 0 along y = 0, from x = -0.5 to x = 0.5.
    MeshPair kPair;
    kPair.kA.AddTriangle(SgPoint3(-5, -5, 0), SgPoint3(5, -5, 0), SgPoint3(0, 5, 0));
    kPair.kB.AddTriangle(SgPoint3(0, 0, -1), SgPoint3(1, 0, 1), SgPoint3(-1, 0, 1));
    kPair.Build(1);
    ContactLog kLog;
    kPair.Find(-1, -1, kLog);
    ASSERT_EQ(kLog.kContacts.size(), 1u);
    EXPECT_EQ(kLog.kContacts[0].fTime, 0.0f);
    const SgPoint3& kPoint = kLog.kContacts[0].kPoint;
    EXPECT_NEAR(kPoint.y, 0.0f, 1e-6f);
    EXPECT_NEAR(kPoint.z, 0.0f, 1e-6f);
    // The reported point lies on that common segment.
    EXPECT_LE(std::fabs(kPoint.x), 0.5f + 1e-6f);
}

// Every contact of the tree search, and of each triangle pair searched on its own.
void FindBothWays(MeshPair& kPair, std::vector<Contact>& kTree, std::vector<Contact>& kBrute, int& iPairs) {
    // Tree answer, with both meshes whole.
    ContactLog kLog;
    EXPECT_EQ(kPair.Find(-1, -1, kLog), 0);
    kTree = kLog.kContacts;

    kBrute.clear();
    iPairs = 0;
    for (int i = 0; i < kPair.kA.TriangleCount(); ++i) {
        // A one-triangle root pointing at triangle i's three indices in the shared vertex arrays,
        // so its leaf uses the same vertex pointers as the full tree.
        SgOBBRoot kRootI(1, &kPair.kA.kIndices[3 * static_cast<size_t>(i)], kPair.kA.kModel.data(),
                         kPair.kA.kWorld.data(), 1, static_cast<unsigned short>(kPair.kA.kModel.size()));
        // Copies the full root's step and velocity so motion is identical.
        Prepare(kRootI, kPair.kA, kPair.pkA->GetTimeStep(), kPair.pkA->GetVelocity());
        for (int j = 0; j < kPair.kB.TriangleCount(); ++j) {
            SgOBBRoot kRootJ(1, &kPair.kB.kIndices[3 * static_cast<size_t>(j)], kPair.kB.kModel.data(),
                             kPair.kB.kWorld.data(), 1, static_cast<unsigned short>(kPair.kB.kModel.size()));
            Prepare(kRootJ, kPair.kB, kPair.pkB->GetTimeStep(), kPair.pkB->GetVelocity());
            ContactLog kPairLog;
            SgOBBRootTestFile::Find(kPair.kA, kRootI, kPair.kB, kRootJ, -1, -1, kPairLog);
            // Counts the triangle pairs that produced any contact.
            iPairs += kPairLog.kContacts.empty() ? 0 : 1;
            kBrute.insert(kBrute.end(), kPairLog.kContacts.begin(), kPairLog.kContacts.end());
        }
    }
    // Sorted by Contact's ordering so both lists line up element by element.
    std::sort(kTree.begin(), kTree.end());
    std::sort(kBrute.begin(), kBrute.end());
}

TEST(SgOBBRootTest, FindAgreesWithEveryTrianglePair) {
    OBBTestRandom kRandom(2024);
    for (int iRound = 0; iRound < 4; ++iRound) {
        SCOPED_TRACE(iRound);
        MeshPair kPair;
        kPair.kA.AddRandomTriangles(kRandom, 40, 2.5f, 1.2f);
        kPair.kB.AddRandomTriangles(kRandom, 40, 2.5f, 1.2f);
        // Random rotations, small offsets and scales near 1 give the tree non-trivial poses.
        kPair.kA.SetTransform(SgTransform(kRandom.Rotation(), kRandom.Point(-1, 1), kRandom.Uniform(0.8f, 1.2f)));
        kPair.kB.SetTransform(SgTransform(kRandom.Rotation(), kRandom.Point(-1, 1), kRandom.Uniform(0.8f, 1.2f)));
        // Still in the first round, moving afterwards.
        const SgPoint3 kVelocityA = iRound == 0 ? SgPoint3() : kRandom.Point(-2, 2);
        const SgPoint3 kVelocityB = iRound == 0 ? SgPoint3() : kRandom.Point(-2, 2);
        kPair.Build(1, 0.5f, kVelocityA, kVelocityB);

        std::vector<Contact> kTree, kBrute;
        int iPairs = 0;
        FindBothWays(kPair, kTree, kBrute, iPairs);
        // More than 5 and fewer than all 1600 pairs touching keeps the case neither trivial nor
        // saturated.
        EXPECT_GT(iPairs, 5);
        EXPECT_LT(iPairs, 40 * 40);
        EXPECT_EQ(kTree.size(), kBrute.size());
        // Exact equality, floats and normals included: the tree must reproduce the per-pair
        // contacts exactly.
        EXPECT_TRUE(kTree == kBrute);
    }
}

TEST(SgOBBRootTest, CallbackEndsTheSearch) {
    MeshPair kPair;
    OBBTestRandom kRandom(11);
    kPair.kA.AddRandomTriangles(kRandom, 30, 1.5f, 1.0f);
    kPair.kB.AddRandomTriangles(kRandom, 30, 1.5f, 1.0f);
    kPair.Build(1);
    ContactLog kAll;
    EXPECT_EQ(kPair.Find(-1, -1, kAll), 0);
    // More than two contacts, so stopping after one is visible.
    ASSERT_GT(kAll.kContacts.size(), 2u);
    ContactLog kFirst;
    kFirst.iEndAfter = 1;
    // Find returns 1 when the callback ends the search, and no contact follows.
    EXPECT_EQ(kPair.Find(-1, -1, kFirst), 1);
    EXPECT_EQ(kFirst.kContacts.size(), 1u);
    ContactLog kBoxFirst;
    kBoxFirst.iEndAfter = 1;
    // Stopping also works when contacts come from boxes at depth 2.
    EXPECT_EQ(kPair.Find(2, 2, kBoxFirst), 1);
    EXPECT_EQ(kBoxFirst.kContacts.size(), 1u);
}

// ---- Ray picks

struct Hit {
    // Distance along the ray, in units of the direction vector.
    float fDistance;
    SgPoint3 kPoint;
    bool operator<(const Hit& k) const {
        return std::tie(fDistance, kPoint.x, kPoint.y, kPoint.z) < std::tie(k.fDistance, k.kPoint.x, k.kPoint.y, k.kPoint.z);
    }
    // Exact equality: tree hits must match the brute-force values bit for bit.
    bool operator==(const Hit& k) const { return fDistance == k.fDistance && kPoint == k.kPoint; }
};

TEST(SgOBBRootTest, PicksAgreeWithEveryTriangle) {
    OBBTestRandom kRandom(77);
    OBBTestMesh kMesh;
    kMesh.AddRandomTriangles(kRandom, 80, 3.0f, 1.5f);
    // Rotation, offset and a scale of 1.7 make model and world units differ.
    kMesh.SetTransform(SgTransform(kRandom.Rotation(), SgPoint3(3, -4, 5), 1.7f));
    const SgTransform& kPose = kMesh.spGeometry->GetWorldTransform();

    int iTotalHits = 0;
    // Fully split, mixed runs and one unsplit top box.
    for (int iThreshold : {1, 4, 1000}) {
        auto pkRoot = kMesh.Build(iThreshold);
        pkRoot->SetTransform(kPose);
        for (int iRay = 0; iRay < 150; ++iRay) {
            const SgPoint3 kOrigin = kPose * kRandom.Point(-8, 8);
            // The direction's length is randomised so distances are checked in direction units.
            const SgPoint3 kDirection = (kPose * kRandom.Point(-3, 3) - kOrigin) * kRandom.Uniform(0.2f, 2.0f);
            for (bool bFrontOnly : {true, false}) {
                SgPick kPick;
                kPick.m_bFrontOnly = bFrontOnly;
                bool bHit = false;
                pkRoot->FindIntersections(kOrigin, kDirection, kPick, bHit, kMesh.spGeometry, pkRoot->GetStamp());
                std::vector<Hit> kTree;
                for (unsigned int i = 0; i < kPick.GetResults().GetSize(); ++i) {
                    const SgPick::Record* pkRecord = kPick.GetResults().GetAt(i);
                    // Null entries in the results are skipped.
                    if (!pkRecord) continue;
                    EXPECT_EQ(pkRecord->m_spObject, kMesh.spGeometry);
                    kTree.push_back({pkRecord->m_fDistance, pkRecord->m_kIntersection});
                }

                std::vector<Hit> kBrute;
                for (int t = 0; t < kMesh.TriangleCount(); ++t) {
                    SgPoint3 kPoint;
                    float fT = 0, fU = 0, fV = 0;
                    // Tests the same ray against each triangle's three kWorld vertices, with the
                    // same front-face rule.
                    if (IntersectRayTriangle(kOrigin, kDirection, kMesh.kWorld[3 * static_cast<size_t>(t)],
                                             kMesh.kWorld[3 * static_cast<size_t>(t) + 1],
                                             kMesh.kWorld[3 * static_cast<size_t>(t) + 2], bFrontOnly, kPoint, fT, fU, fV)) {
                        kBrute.push_back({fT, kPoint});
                    }
                }
                std::sort(kTree.begin(), kTree.end());
                std::sort(kBrute.begin(), kBrute.end());
                // The flag is set exactly when some triangle is hit.
                EXPECT_EQ(bHit, !kBrute.empty());
                EXPECT_TRUE(kTree == kBrute) << "threshold " << iThreshold << " ray " << iRay << ": " << kTree.size()
                                             << " hits against " << kBrute.size();
                iTotalHits += static_cast<int>(kBrute.size());
            }
        }
    }
    // Enough hits overall that the comparisons are not vacuous.
    EXPECT_GT(iTotalHits, 300);
}

TEST(SgOBBRootTest, PickRecordCarriesPointDistanceAndFaceNormal) {
    OBBTestMesh kMesh;
    // Two triangles in z = 0 and z = 2 with opposite winding, so their face normals point opposite
    // ways.
    kMesh.AddTriangle(SgPoint3(0, 0, 0), SgPoint3(4, 0, 0), SgPoint3(0, 4, 0));
    kMesh.AddTriangle(SgPoint3(0, 0, 2), SgPoint3(0, 4, 2), SgPoint3(4, 0, 2));
    SgMatrix3 kRotate;
    kRotate.MakeXRotation(1.5707964f);
    // Turns model z onto world y and doubles sizes.
    kMesh.SetTransform(SgTransform(kRotate, SgPoint3(0, 0, 10), 2.0f));
    auto pkRoot = kMesh.Build(1);
    pkRoot->SetTransform(kMesh.spGeometry->GetWorldTransform());

    // Model ray from (1, 1, 5) along -z, in world terms; both faces are hit when back faces count.
    const SgTransform& kPose = kMesh.spGeometry->GetWorldTransform();
    const SgPoint3 kOrigin = kPose * SgPoint3(1, 1, 5);
    // Unit world direction; the scale of 2 turns the model gaps 3 and 5 into world distances 6 and
    // 10.
    const SgPoint3 kDirection = kRotate * SgPoint3(0, 0, -1);
    SgPick kPick;
    kPick.m_bFrontOnly = false;
    kPick.m_bReturnNormal = true;
    bool bHit = false;
    pkRoot->FindIntersections(kOrigin, kDirection, kPick, bHit, kMesh.spGeometry, pkRoot->GetStamp());
    ASSERT_TRUE(bHit);
    std::vector<const SgPick::Record*> kRecords;
    for (unsigned int i = 0; i < kPick.GetResults().GetSize(); ++i) {
        if (kPick.GetResults().GetAt(i)) kRecords.push_back(kPick.GetResults().GetAt(i));
    }
    ASSERT_EQ(kRecords.size(), 2u);
    std::sort(kRecords.begin(), kRecords.end(),
              [](const SgPick::Record* a, const SgPick::Record* b) { return a->m_fDistance < b->m_fDistance; });
    // Distances in units of the direction (length 1 in world, 2 model units per world unit).
    EXPECT_NEAR(kRecords[0]->m_fDistance, 6.0f, 1e-4f);
    EXPECT_NEAR(kRecords[1]->m_fDistance, 10.0f, 1e-4f);
    const SgPoint3 kExpected0 = kPose * SgPoint3(1, 1, 2);
    EXPECT_NEAR((kRecords[0]->m_kIntersection - kExpected0).Length(), 0.0f, 1e-4f);
    const SgPoint3 kUp = kRotate * SgPoint3::UNIT_Z;
    // The nearer triangle at z = 2 faces the ray's own direction, so its normal is against kUp.
    EXPECT_NEAR(kRecords[0]->m_kNormal.Dot(kUp), -1.0f, 1e-5f);
    EXPECT_NEAR(kRecords[1]->m_kNormal.Dot(kUp), 1.0f, 1e-5f);
    for (const SgPick::Record* pkRecord : kRecords) {
        EXPECT_EQ(pkRecord->m_spObject, kMesh.spGeometry);
        EXPECT_EQ(pkRecord->m_spObject2, nullptr);
        // Fields the tree does not fill keep the values the test expects: triangle 0, zero texture
        // and red 1.
        EXPECT_EQ(pkRecord->m_usTriangle, 0);
        EXPECT_EQ(pkRecord->m_kTexture, SgPoint2());
        EXPECT_EQ(pkRecord->m_kColor.r, 1.0f);
    }
    // The last record is the final entry in the results.
    EXPECT_EQ(kPick.GetLastRecord(), kPick.GetResults().GetAt(kPick.GetResults().GetSize() - 1));

    // Front faces only: the upper face points away from the ray.
    SgPick kFront;
    bool bFrontHit = false;
    pkRoot->FindIntersections(kOrigin, kDirection, kFront, bFrontHit, kMesh.spGeometry, pkRoot->GetStamp());
    ASSERT_TRUE(bFrontHit);
    ASSERT_NE(kFront.GetLastRecord(), nullptr);
    EXPECT_NEAR(kFront.GetLastRecord()->m_fDistance, 10.0f, 1e-4f);
    // Without m_bReturnNormal the record's normal stays zero; only the lower face, facing the ray,
    // is hit.
    EXPECT_EQ(kFront.GetLastRecord()->m_kNormal, SgPoint3::ZERO);

    // A ray beside the mesh adds nothing and leaves the flag alone.
    SgPick kMiss;
    bool bMissHit = false;
    pkRoot->FindIntersections(kOrigin + SgPoint3(100, 0, 0), kDirection, kMiss, bMissHit, kMesh.spGeometry,
                              pkRoot->GetStamp());
    // A miss adds no record and leaves the caller's flag false.
    EXPECT_FALSE(bMissHit);
    EXPECT_EQ(kMiss.GetLastRecord(), nullptr);
}

}  // namespace

}  // namespace SgOBBRootTestFile
