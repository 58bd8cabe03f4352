#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgCollisionRecord.h"
#include "Libraries/SgSDK/core/SgIntersectRecord.h"
#include "tests/Libraries/SgSDK/geometry/TestTriGeometry.h"

namespace {

std::vector<SgIntersectRecord> g_kContacts;

int KeepContact(SgIntersectRecord& kRecord) {
    g_kContacts.push_back(kRecord);
    return 0;
}

class SgTriBasedGeomCollisionTest : public ::testing::Test {
protected:
    void SetUp() override { g_kContacts.clear(); }
    void TearDown() override { ResetSphereVolumeKind(); }

    bool Test(SgAVObject* pkObject0, SgAVObject* pkObject1, float fTimeStep = 1.0f) {
        SgCollisionRecord kRecord0(pkObject0, pkObject0, -1, 1);
        SgCollisionRecord kRecord1(pkObject1, pkObject1, -1, 1);
        return pkObject0->TestCollisions(fTimeStep, &kRecord0, &kRecord1);
    }
    int Find(SgAVObject* pkObject0, SgAVObject* pkObject1, float fTimeStep = 1.0f) {
        SgCollisionRecord kRecord0(pkObject0, pkObject0, -1, 1);
        SgCollisionRecord kRecord1(pkObject1, pkObject1, -1, 1);
        return pkObject0->FindCollisions(fTimeStep, &kRecord0, &kRecord1);
    }
};

// The unit right triangle in the plane z = fZ.
SgPointer<TestTriGeom> FloorAt(float fZ) {
    return MakeTriangle(SgPoint3(0, 0, fZ), SgPoint3(1, 0, fZ), SgPoint3(0, 1, fZ));
}

}  // namespace

TEST_F(SgTriBasedGeomCollisionTest, TrianglesDecideOnceTheBoundsTouch) {
    SgPointer<TestTriGeom> spLower = FloorAt(0.0f);
    SgPointer<TestTriGeom> spUpper = FloorAt(0.3f);
    spLower->SetCollisionCallback(KeepContact, nullptr);

    // Bound-level objects touch: the spheres overlap.
    spLower->SetPropagationMode(SgAVObject::NONE);
    spUpper->SetPropagationMode(SgAVObject::NONE);
    EXPECT_TRUE(Test(spLower, spUpper));

    // Triangle-level: the parallel triangles are 0.3 apart and still.
    spLower->SetPropagationMode(SgAVObject::USE_TRIANGLES);
    spUpper->SetPropagationMode(SgAVObject::USE_TRIANGLES);
    EXPECT_FALSE(Test(spLower, spUpper));
    EXPECT_EQ(Find(spLower, spUpper), 0);
    EXPECT_TRUE(g_kContacts.empty());

    // Moving down onto the lower one, the upper triangle meets it at 0.3 of the step.
    spUpper->SetWorldVelocity(SgPoint3(0.0f, 0.0f, -1.0f));
    EXPECT_TRUE(Test(spLower, spUpper));
    EXPECT_EQ(Find(spLower, spUpper), 0);
    ASSERT_EQ(g_kContacts.size(), 1u);
    EXPECT_NEAR(g_kContacts[0].m_fTime, 0.3f, 1e-5f);
    EXPECT_EQ(g_kContacts[0].m_pkObject0, spLower.Get());
    EXPECT_EQ(g_kContacts[0].m_pkObject1, spUpper.Get());
    EXPECT_NEAR(g_kContacts[0].m_kPoint.z, 0.0f, 1e-5f);
    EXPECT_EQ(g_kContacts[0].m_kNormal0, SgPoint3(0, 0, 1));

    // A step that ends before they meet.
    EXPECT_FALSE(Test(spLower, spUpper, 0.29f));
}

TEST_F(SgTriBasedGeomCollisionTest, BoundLevelGeometriesReportTheMovingSphereContact) {
    SgPointer<TestTriGeom> spStill = FloorAt(0.0f);
    SgPointer<TestTriGeom> spComing = FloorAt(5.0f);
    spStill->SetPropagationMode(SgAVObject::NONE);
    spComing->SetPropagationMode(SgAVObject::NONE);
    spComing->SetWorldVelocity(SgPoint3(0.0f, 0.0f, -8.0f));
    spComing->SetCollisionCallback(KeepContact, nullptr);

    EXPECT_EQ(Find(spStill, spComing), 0);
    ASSERT_EQ(g_kContacts.size(), 1u);
    float fTime = 0.0f;
    SgPoint3 kPoint, kNormal0, kNormal1;
    ASSERT_TRUE(SgBound::FindMovingIntersect(1.0f, spStill->GetWorldBound(), SgPoint3(), spComing->GetWorldBound(),
                                             spComing->GetWorldVelocity(), fTime, kPoint, true, kNormal0, kNormal1));
    // The callback belongs to side 1, so it sees the contact with the sides exchanged.
    const SgIntersectRecord& kSeen = g_kContacts[0];
    EXPECT_EQ(kSeen.m_pkObject0, spComing.Get());
    EXPECT_EQ(kSeen.m_pkRoot1, spStill.Get());
    EXPECT_EQ(kSeen.m_fTime, fTime);
    EXPECT_EQ(kSeen.m_kPoint, kPoint);
    EXPECT_EQ(kSeen.m_kNormal0, kNormal1);
    EXPECT_EQ(kSeen.m_kNormal1, SgPoint3(0, 0, 1)) << "the still side's normal points at the coming one";
}

TEST_F(SgTriBasedGeomCollisionTest, VolumesMeetTrianglesByModePair) {
    using M = SgAVObject::PropagationMode;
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
    for (const Case& kCase : akCases) {
        ResetSphereVolumeKind();
        InstallSphereVolumeKind(true);
        g_kContacts.clear();
        SgPointer<TestTriGeom> spFloor = FloorAt(0.0f);
        SgPointer<TestTriGeom> spOther = FloorAt(0.1f);
        spFloor->SetCollisionCallback(KeepContact, nullptr);
        spFloor->SetPropagationMode(kCase.eMode0);
        spOther->SetPropagationMode(kCase.eMode1);
        if (kCase.bVolume0) spFloor->SetModelABV(new TestSphereVolume(SgPoint3(), 0.5f));
        if (kCase.bVolume1) spOther->SetModelABV(new TestSphereVolume(SgPoint3(0, 0, 0.1f), 0.5f));
        // The hook's volumes have radius 0.707 and would otherwise take part in the first level.
        std::vector<std::string> kExpected;
        if (kCase.bVolume0 != kCase.bVolume1) kExpected.push_back("from bound r0.707107");
        if (kCase.bVolume0 || kCase.bVolume1) kExpected.push_back("pair test r0.5 r0.707107");
        if (kCase.bVolume1 && !kCase.bVolume0) kExpected.back() = "pair test r0.707107 r0.5";
        kExpected.insert(kExpected.end(), kCase.kTestLog.begin(), kCase.kTestLog.end());

        EXPECT_EQ(Test(spFloor, spOther), kCase.bTest) << kCase.pcName;
        EXPECT_EQ(SphereLog(), kExpected) << kCase.pcName;

        EXPECT_EQ(Find(spFloor, spOther), 0) << kCase.pcName;
        ASSERT_EQ(static_cast<int>(g_kContacts.size()), kCase.iFindContacts) << kCase.pcName;
        if (kCase.iFindContacts) {
            EXPECT_EQ(g_kContacts[0].m_pkObject0, spFloor.Get()) << kCase.pcName;
            EXPECT_EQ(g_kContacts[0].m_kNormal0.z, kCase.fNormal0Z) << kCase.pcName;
        }
    }
}
