/*
 * Tests collision between triangle-based geometry objects through TestCollisions and
 * FindCollisions under each propagation mode. The fixture builds a fresh pair of collision records
 * for every call. A free callback copies each reported contact into one global vector, which SetUp
 * empties. The tests cover sphere contacts at bound level, contact times at triangle level, how
 * hand-made volumes pair with triangles for each mode pair, and the box tree. For the box tree
 * they check how it is built, stamped, dropped and used for picks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgCollisionRecord.h"
#include "Libraries/SgSDK/core/SgIntersectRecord.h"
#include "Libraries/SgSDK/geometry/SgOBBRoot.h"
#include "Libraries/SgSDK/geometry/SgPick.h"
#include "tests/Libraries/SgSDK/geometry/TestTriGeometry.h"

namespace {

// Shared by KeepContact and the tests; it is emptied in SetUp and again per case in the mode-pair
// loop, so each size check counts only contacts from the calls since then.
std::vector<SgIntersectRecord> g_kContacts;

// Takes a copy of each record, so its fields can still be checked after the collision call that
// produced it has returned; returns 0 for every contact.
int KeepContact(SgIntersectRecord& kRecord) {
    g_kContacts.push_back(kRecord);
    return 0;
}

class SgTriBasedGeomCollisionTest : public ::testing::Test {
protected:
    // Contacts from an earlier test would otherwise be counted by the size assertions.
    void SetUp() override { g_kContacts.clear(); }
    // The mode-pair test installs a sphere volume kind for each case and never resets after its
    // last one, so this call after every test, including a failed one, keeps that kind from
    // reaching later tests.
    void TearDown() override { ResetSphereVolumeKind(); }

    // Each record names its object as both object and root; the last argument is the split
    // threshold a box tree takes (compare the threshold-3 record in the box-tree test). The
    // records are locals, so nothing carries over between calls.
    bool Test(SgAVObject* pkObject0, SgAVObject* pkObject1, float fTimeStep = 1.0f) {
        SgCollisionRecord kRecord0(pkObject0, pkObject0, -1, 1);
        SgCollisionRecord kRecord1(pkObject1, pkObject1, -1, 1);
        return pkObject0->TestCollisions(fTimeStep, &kRecord0, &kRecord1);
    }
    // Same records as Test, but asks for contacts, which arrive through any callback set on either
    // object; the tests expect 0 back in every case.
    int Find(SgAVObject* pkObject0, SgAVObject* pkObject1, float fTimeStep = 1.0f) {
        SgCollisionRecord kRecord0(pkObject0, pkObject0, -1, 1);
        SgCollisionRecord kRecord1(pkObject1, pkObject1, -1, 1);
        return pkObject0->FindCollisions(fTimeStep, &kRecord0, &kRecord1);
    }
};

// The unit right triangle in the plane z = fZ.
SgPointer<TestTriGeom> FloorAt(float fZ) {
    // Counter-clockwise seen from +z, so its face normal is +z, as the contact normal check in the
    // first test expects.
    return MakeTriangle(SgPoint3(0, 0, fZ), SgPoint3(1, 0, fZ), SgPoint3(0, 1, fZ));
}

}  // namespace

// Contacts go to the callback on the lower object, which is side 0 here, so the records arrive
// unswapped.
TEST_F(SgTriBasedGeomCollisionTest, TrianglesDecideOnceTheBoundsTouch) {
    SgPointer<TestTriGeom> spLower = FloorAt(0.0f);
    SgPointer<TestTriGeom> spUpper = FloorAt(0.3f);
    spLower->SetCollisionCallback(KeepContact, nullptr);

    // Bound-level objects touch: the spheres overlap.
    spLower->SetPropagationMode(SgAVObject::NONE);
    spUpper->SetPropagationMode(SgAVObject::NONE);
    // The bound spheres of the two floors have the same radius and centres 0.3 apart, so they
    // overlap.
    EXPECT_TRUE(Test(spLower, spUpper));

    // Triangle-level: the parallel triangles are 0.3 apart and still.
    spLower->SetPropagationMode(SgAVObject::USE_TRIANGLES);
    spUpper->SetPropagationMode(SgAVObject::USE_TRIANGLES);
    // Parallel and still, the triangles never close the 0.3 gap, so neither the test nor the find
    // reports anything.
    EXPECT_FALSE(Test(spLower, spUpper));
    EXPECT_EQ(Find(spLower, spUpper), 0);
    EXPECT_TRUE(g_kContacts.empty());

    // Moving down onto the lower one, the upper triangle meets it at 0.3 of the step.
    spUpper->SetWorldVelocity(SgPoint3(0.0f, 0.0f, -1.0f));
    // At speed 1 along -z the 0.3 gap closes at time 0.3, inside the step of 1.
    EXPECT_TRUE(Test(spLower, spUpper));
    EXPECT_EQ(Find(spLower, spUpper), 0);
    ASSERT_EQ(g_kContacts.size(), 1u);
    EXPECT_NEAR(g_kContacts[0].m_fTime, 0.3f, 1e-5f);
    EXPECT_EQ(g_kContacts[0].m_pkObject0, spLower.Get());
    EXPECT_EQ(g_kContacts[0].m_pkObject1, spUpper.Get());
    // The contact lies on the still lower triangle, in the plane z = 0.
    EXPECT_NEAR(g_kContacts[0].m_kPoint.z, 0.0f, 1e-5f);
    EXPECT_EQ(g_kContacts[0].m_kNormal0, SgPoint3(0, 0, 1));

    // A step that ends before they meet.
    EXPECT_FALSE(Test(spLower, spUpper, 0.29f));
}

// The coming floor moves 8 in a step of 1 from height 5, so its sphere passes through the still
// one's within the step.
TEST_F(SgTriBasedGeomCollisionTest, BoundLevelGeometriesReportTheMovingSphereContact) {
    SgPointer<TestTriGeom> spStill = FloorAt(0.0f);
    SgPointer<TestTriGeom> spComing = FloorAt(5.0f);
    spStill->SetPropagationMode(SgAVObject::NONE);
    spComing->SetPropagationMode(SgAVObject::NONE);
    spComing->SetWorldVelocity(SgPoint3(0.0f, 0.0f, -8.0f));
    spComing->SetCollisionCallback(KeepContact, nullptr);

    // Only the coming object has a callback, and it gets exactly one contact.
    EXPECT_EQ(Find(spStill, spComing), 0);
    ASSERT_EQ(g_kContacts.size(), 1u);
    float fTime = 0.0f;
    SgPoint3 kPoint, kNormal0, kNormal1;
    // Recomputes the expected sphere contact directly: still side with zero velocity, same time
    // step, normals requested.
    ASSERT_TRUE(SgBound::FindMovingIntersect(1.0f, spStill->GetWorldBound(), SgPoint3(), spComing->GetWorldBound(),
                                             spComing->GetWorldVelocity(), fTime, kPoint, true, kNormal0, kNormal1));
    // The callback belongs to side 1, so it sees the contact with the sides exchanged.
    const SgIntersectRecord& kSeen = g_kContacts[0];
    EXPECT_EQ(kSeen.m_pkObject0, spComing.Get());
    EXPECT_EQ(kSeen.m_pkRoot1, spStill.Get());
    EXPECT_EQ(kSeen.m_fTime, fTime);
    EXPECT_EQ(kSeen.m_kPoint, kPoint);
    EXPECT_EQ(kSeen.m_kNormal0, kNormal1);
    // Side 1's normal in the record the callback sees is the still side's normal, as the sides are
    // exchanged.
    EXPECT_EQ(kSeen.m_kNormal1, SgPoint3(0, 0, 1)) << "the still side's normal points at the coming one";
}

TEST_F(SgTriBasedGeomCollisionTest, VolumesMeetTrianglesByModePair) {
    using M = SgAVObject::PropagationMode;
    // Each row gives both modes, which sides get a hand-made radius-0.5 volume, the Test result,
    // the log lines expected after the first-level part built in the loop, and the contact count
    // and normal sign for Find.
    struct Case {
        const char* pcName;
        M eMode0, eMode1;
        bool bVolume0, bVolume1;
        bool bTest;
        std::vector<std::string> kTestLog;
        int iFindContacts;
        // The normal side 0 receives: +z marks the volume's, -z the triangle's.
        float fNormal0Z;
    };
    // Side 0: a floor at z = 0 with a sphere volume over its vertex (0, 0, 0); side 1: a floor at
    // z = 0.1 whose vertex (0, 0, 0.1) lies in any such sphere.
    const Case akCases[] = {
        {"volume against triangles", M::NONE, M::USE_TRIANGLES, true, false, true, {"tri test r0.5 x0"}, 1, 1.0f},
        {"no volume: no contact", M::NONE, M::USE_TRIANGLES, false, false, false, {}, 0, 0.0f},
        {"triangles against volume", M::USE_TRIANGLES, M::NONE, false, true, true, {"tri test r0.5 x0"}, 1, -1.0f},
        {"triangles against a volume made for a box-tree object", M::USE_TRIANGLES, M::USE_OBBS, false, false, true,
         {"from geometry n3", "tri test r0.707107 x0"}, 1, -1.0f},
        {"box-tree object's made volume against triangles", M::USE_OBBS, M::USE_TRIANGLES, false, false, true,
         {"from geometry n3", "tri test r0.707107 x0"}, 1, 1.0f},
        {"made volume answers the first level again", M::USE_OBBS, M::NONE, false, false, true,
         {"from geometry n3", "from bound r0.707107", "pair test r0.707107 r0.707107"}, 1, 1.0f},
    };
    // Each case starts from a reset and freshly installed volume kind, so SphereLog holds only
    // this case's entries.
    for (const Case& kCase : akCases) {
        ResetSphereVolumeKind();
        InstallSphereVolumeKind(true);
        g_kContacts.clear();
        SgPointer<TestTriGeom> spFloor = FloorAt(0.0f);
        SgPointer<TestTriGeom> spOther = FloorAt(0.1f);
        spFloor->SetCollisionCallback(KeepContact, nullptr);
        spFloor->SetPropagationMode(kCase.eMode0);
        spOther->SetPropagationMode(kCase.eMode1);
        // Side 0's volume is centred on its vertex (0, 0, 0); side 1's on (0, 0, 0.1). Both have
        // radius 0.5.
        if (kCase.bVolume0) spFloor->SetModelABV(new TestSphereVolume(SgPoint3(), 0.5f));
        if (kCase.bVolume1) spOther->SetModelABV(new TestSphereVolume(SgPoint3(0, 0, 0.1f), 0.5f));
        // The hook's volumes have radius 0.707 and would otherwise take part in the first level.
        std::vector<std::string> kExpected;
        // With exactly one hand-made volume, the other side's is made from its bound (radius
        // 0.707107) before the pair test.
        if (kCase.bVolume0 != kCase.bVolume1) kExpected.push_back("from bound r0.707107");
        // The pair test lists side 0's radius first: volume on side 0 only gives "pair test r0.5
        // r0.707107".
        if (kCase.bVolume0 || kCase.bVolume1) kExpected.push_back("pair test r0.5 r0.707107");
        // Volume on side 1 only swaps the order to "pair test r0.707107 r0.5".
        if (kCase.bVolume1 && !kCase.bVolume0) kExpected.back() = "pair test r0.707107 r0.5";
        kExpected.insert(kExpected.end(), kCase.kTestLog.begin(), kCase.kTestLog.end());

        // The log is checked between Test and Find, so it holds only what Test wrote.
        EXPECT_EQ(Test(spFloor, spOther), kCase.bTest) << kCase.pcName;
        EXPECT_EQ(SphereLog(), kExpected) << kCase.pcName;

        EXPECT_EQ(Find(spFloor, spOther), 0) << kCase.pcName;
        ASSERT_EQ(static_cast<int>(g_kContacts.size()), kCase.iFindContacts) << kCase.pcName;
        if (kCase.iFindContacts) {
            EXPECT_EQ(g_kContacts[0].m_pkObject0, spFloor.Get()) << kCase.pcName;
            // The sign of z tells whose normal side 0 received: +z for the volume's, -z for the
            // triangle's.
            EXPECT_EQ(g_kContacts[0].m_kNormal0.z, kCase.fNormal0Z) << kCase.pcName;
        }
    }
}

TEST_F(SgTriBasedGeomCollisionTest, BoxTreeGeometriesCollideThroughTheirTrees) {
    SgPointer<TestTriGeom> spLower = FloorAt(0.0f);
    SgTransform kRaised;
    kRaised.m_Translate = SgPoint3(0.0f, 0.0f, 0.3f);
    // Built at z = 0 and raised by its local transform, so its world pose differs from its model
    // pose.
    SgPointer<TestTriGeom> spUpper = MakeTriangle(SgPoint3(0, 0, 0), SgPoint3(1, 0, 0), SgPoint3(0, 1, 0), kRaised);
    ASSERT_EQ(spLower->GetPropagationMode(), SgAVObject::USE_OBBS) << "the default mode";
    spLower->SetCollisionCallback(KeepContact, nullptr);

    // Side 0's record carries threshold 3 and side 1's carries 1; the same two records are reused
    // for every call below.
    SgCollisionRecord kRecord0(spLower, spLower, -1, 3);
    SgCollisionRecord kRecord1(spUpper, spUpper, -1, 1);
    EXPECT_FALSE(spLower->TestCollisions(1.0f, &kRecord0, &kRecord1)) << "flat boxes 0.3 apart";
    // The first call builds the lower tree once; the build count below shows that later calls
    // reuse it.
    EXPECT_EQ(spLower->m_iTreeBuilds, 1);
    EXPECT_EQ(spLower->m_iLastSplitThreshold, 3) << "each side's tree takes its record's threshold";
    EXPECT_EQ(spUpper->m_iLastSplitThreshold, 1);
    ASSERT_NE(spUpper->GetOBBRoot(), nullptr);
    EXPECT_EQ(spUpper->GetOBBRoot()->GetStamp(), 1) << "the raised pose differs from the tree's initial one";
    EXPECT_EQ(spLower->GetOBBRoot()->GetStamp(), 0);

    spUpper->SetWorldVelocity(SgPoint3(0.0f, 0.0f, -1.0f));
    EXPECT_TRUE(spLower->TestCollisions(1.0f, &kRecord0, &kRecord1));
    // The call hands the upper object's velocity and the step length to its tree.
    EXPECT_EQ(spUpper->GetOBBRoot()->GetVelocity(), SgPoint3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(spUpper->GetOBBRoot()->GetTimeStep(), 1.0f);
    EXPECT_EQ(spUpper->GetOBBRoot()->GetStamp(), 1) << "an unmoved pose keeps the stamp";
    EXPECT_EQ(spLower->m_iTreeBuilds, 1) << "the tree is kept";

    // Find with the same records reports the 0.3 meeting once, to the lower object's callback.
    EXPECT_EQ(spLower->FindCollisions(1.0f, &kRecord0, &kRecord1), 0);
    ASSERT_EQ(g_kContacts.size(), 1u);
    EXPECT_NEAR(g_kContacts[0].m_fTime, 0.3f, 1e-5f);
    EXPECT_EQ(g_kContacts[0].m_pkObject0, spLower.Get());
    EXPECT_EQ(g_kContacts[0].m_pkObject1, spUpper.Get());

    // Moved out of reach, the stamp follows the pose and nothing touches.
    kRaised.m_Translate = SgPoint3(0.0f, 0.0f, 1.5f);
    spUpper->SetLocalTransform(kRaised);
    spUpper->Update(0.0f);
    spUpper->SetWorldVelocity(SgPoint3(0.0f, 0.0f, -1.0f));
    // From 1.5 apart, speed 1 over a step of 1 closes only 1.0, so the boxes never meet.
    EXPECT_FALSE(spLower->TestCollisions(1.0f, &kRecord0, &kRecord1));
    EXPECT_EQ(spUpper->GetOBBRoot()->GetStamp(), 2);

    // The tree points into the world vertex cache: dropping the cache drops the tree, and
    // without a cache no tree is built and the boxes cannot touch.
    spUpper->DestroyWorldVertices();
    EXPECT_EQ(spUpper->GetOBBRoot(), nullptr);
    kRaised.m_Translate = SgPoint3(0.0f, 0.0f, 0.3f);
    spUpper->SetLocalTransform(kRaised);
    spUpper->Update(0.0f);
    // At 0.3 apart again, yet with no vertex cache there is no tree and no contact.
    EXPECT_FALSE(spLower->TestCollisions(1.0f, &kRecord0, &kRecord1));
    EXPECT_EQ(spUpper->GetOBBRoot(), nullptr);
    // Restoring the cache and the velocity brings back the contact at 0.3 apart.
    spUpper->CreateWorldVertices();
    spUpper->SetWorldVelocity(SgPoint3(0.0f, 0.0f, -1.0f));
    EXPECT_TRUE(spLower->TestCollisions(1.0f, &kRecord0, &kRecord1));

    // New model data drops the tree built over the old triangles.
    spUpper->SetModelData(new TestTriData({SgPoint3(), SgPoint3(1, 0, 0), SgPoint3(0, 0, 1)}, {0, 1, 2}));
    EXPECT_EQ(spUpper->GetOBBRoot(), nullptr);
}

// The wall's two triangles share a winding whose normal is -x. A ray from x = 5 along +x meets
// them at x = 10 and x = 10.5, distances 5 and 5.5.
TEST_F(SgTriBasedGeomCollisionTest, PicksGoThroughTheBoxTreeOnlyWhenAskedAndInBoxMode) {
    // Two stacked triangles facing -x, at x = 0 and x = 0.5, placed at x = 10.
    SgTransform kPlace;
    kPlace.m_Translate = SgPoint3(10.0f, 0.0f, 0.0f);
    SgPointer<TestTriGeom> spWall =
        MakeGeom({SgPoint3(0, -1, -1), SgPoint3(0, 0, 1), SgPoint3(0, 1, -1), SgPoint3(0.5f, -1, -1),
                  SgPoint3(0.5f, 0, 1), SgPoint3(0.5f, 1, -1)},
                 {0, 1, 2, 3, 4, 5}, kPlace);
    const SgPoint3 kOrigin(5.0f, 0.0f, 0.0f);
    const SgPoint3 kAlongX(1.0f, 0.0f, 0.0f);

    SgPick kTree;
    kTree.m_bUseOBBs = true;
    kTree.m_bReturnNormal = true;
    EXPECT_TRUE(spWall->FindIntersections(kOrigin, kAlongX, kTree));
    // The pick itself builds the tree, with split threshold 1.
    EXPECT_EQ(spWall->m_iTreeBuilds, 1);
    EXPECT_EQ(spWall->m_iLastSplitThreshold, 1);
    ASSERT_EQ(kTree.GetResults().GetSize(), 2u);
    std::vector<float> kDistances = {kTree.GetResults().GetAt(0)->m_fDistance, kTree.GetResults().GetAt(1)->m_fDistance};
    // Only the set of distances is checked, not the order the tree path returns them in.
    std::sort(kDistances.begin(), kDistances.end());
    EXPECT_NEAR(kDistances[0], 5.0f, 1e-5f);
    EXPECT_NEAR(kDistances[1], 5.5f, 1e-5f);
    // Either record may be checked for the normal, since both triangles face -x.
    EXPECT_EQ(kTree.GetResults().GetAt(0)->m_kNormal, SgPoint3(-1, 0, 0));

    // The tree follows the object when it moves.
    kPlace.m_Translate = SgPoint3(20.0f, 0.0f, 0.0f);
    spWall->SetLocalTransform(kPlace);
    spWall->Update(0.0f);
    SgPick kMoved;
    kMoved.m_bUseOBBs = true;
    EXPECT_TRUE(spWall->FindIntersections(kOrigin, kAlongX, kMoved));
    ASSERT_EQ(kMoved.GetResults().GetSize(), 2u);
    // At x = 20 the nearer triangle is 15 from the origin at x = 5, which shows the tree took the
    // new pose.
    EXPECT_NEAR(std::min(kMoved.GetResults().GetAt(0)->m_fDistance, kMoved.GetResults().GetAt(1)->m_fDistance),
                15.0f, 1e-5f);

    // Outside box mode the flag is ignored: the triangle path names the triangles.
    spWall->SetPropagationMode(SgAVObject::USE_TRIANGLES);
    SgPick kTriangles;
    kTriangles.m_bUseOBBs = true;
    EXPECT_TRUE(spWall->FindIntersections(kOrigin, kAlongX, kTriangles));
    ASSERT_EQ(kTriangles.GetResults().GetSize(), 2u);
    // Record 1 is the second triangle, whose third index is 5 in the index list.
    EXPECT_EQ(kTriangles.GetResults().GetAt(1)->m_usTriangle, 1);
    EXPECT_EQ(kTriangles.GetResults().GetAt(1)->m_usVertexIndex[2], 5);
    // The triangle path leaves the build count unchanged, so the flag did not make it build a
    // tree.
    EXPECT_EQ(spWall->m_iTreeBuilds, 1);
}
