#include <gtest/gtest.h>

#include <cmath>

#include "Libraries/SgSDK/geometry/SgOBBBox.h"

namespace SgOBBBoxTestFile {

namespace {

void ExpectNear(const SgPoint3& kActual, const SgPoint3& kExpected, float fTolerance = 1e-5f) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

// A box with the given world axes, half extents and centre (model and world alike).
SgOBBBox MakeBox(const SgPoint3& kCenter, const SgPoint3& kHalf, const SgPoint3& kAxis0 = SgPoint3::UNIT_X,
                 const SgPoint3& kAxis1 = SgPoint3::UNIT_Y, const SgPoint3& kAxis2 = SgPoint3::UNIT_Z) {
    const SgPoint3 akAxis[3] = {kAxis0, kAxis1, kAxis2};
    const float afMin[3] = {-kHalf.x, -kHalf.y, -kHalf.z};
    const float afMax[3] = {kHalf.x, kHalf.y, kHalf.z};
    SgOBBBox kBox;
    kBox.SetModelBox(kCenter, akAxis, afMin, afMax);
    return kBox;
}

TEST(SgOBBBoxTest, LeafBoxHugsItsTriangle) {
    SgOBBBox kBox;
    kBox.FitTriangle(SgPoint3(0, 0, 0), SgPoint3(2, 0, 0), SgPoint3(0, 1, 0));
    ExpectNear(kBox.m_akModelAxis[0], SgPoint3::UNIT_X);
    ExpectNear(kBox.m_akModelAxis[1], SgPoint3::UNIT_Y);
    ExpectNear(kBox.m_akModelAxis[2], SgPoint3::UNIT_Z);
    ExpectNear(kBox.m_kModelCenter, SgPoint3(1.0f, 0.5f, 0.0f));
    EXPECT_NEAR(kBox.m_afModelExtent[0], 1.0f, 1e-6f);
    EXPECT_NEAR(kBox.m_afModelExtent[1], 0.5f, 1e-6f);
    EXPECT_EQ(kBox.m_afModelExtent[2], 0.0f);
    // Built boxes start in the identity pose.
    ExpectNear(kBox.m_kWorldCenter, kBox.m_kModelCenter, 0.0f);
    EXPECT_EQ(kBox.m_afWorldExtent[0], kBox.m_afModelExtent[0]);

    // The flat box's normal anywhere is the triangle's.
    ExpectNear(kBox.GetNormalAt(SgPoint3(5, 5, 5)), SgPoint3::UNIT_Z);

    // A triangle with a repeated first vertex has no axis 0 and no normal, and no NaN anywhere.
    SgOBBBox kDegenerate;
    kDegenerate.FitTriangle(SgPoint3(1, 1, 1), SgPoint3(1, 1, 1), SgPoint3(3, 1, 1));
    EXPECT_EQ(kDegenerate.m_akModelAxis[0], SgPoint3::ZERO);
    ExpectNear(kDegenerate.m_akModelAxis[1], SgPoint3::UNIT_X);
    EXPECT_EQ(kDegenerate.m_akModelAxis[2], SgPoint3::ZERO);
    EXPECT_EQ(kDegenerate.m_afModelExtent[0], 0.0f);
    EXPECT_NEAR(kDegenerate.m_afModelExtent[1], 1.0f, 1e-6f);
    EXPECT_EQ(kDegenerate.m_afModelExtent[2], 0.0f);
    ExpectNear(kDegenerate.m_kModelCenter, SgPoint3(2, 1, 1));
    // A point: every axis zero.
    SgOBBBox kPoint;
    kPoint.FitTriangle(SgPoint3(1, 2, 3), SgPoint3(1, 2, 3), SgPoint3(1, 2, 3));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(kPoint.m_akModelAxis[k], SgPoint3::ZERO);
    ExpectNear(kPoint.m_kModelCenter, SgPoint3(1, 2, 3));
}

TEST(SgOBBBoxTest, UpdatePosesTheWorldBox) {
    SgOBBBox kBox = MakeBox(SgPoint3(1, 0, 0), SgPoint3(1, 2, 3));
    SgMatrix3 kRotate;
    kRotate.MakeZRotation(1.5707964f);
    kBox.Update(SgTransform(kRotate, SgPoint3(10, 20, 30), 2.0f));
    // The builders' rotation by +90 degrees about z takes x to -y.
    ExpectNear(kBox.m_kWorldCenter, SgPoint3(10, 18, 30));
    ExpectNear(kBox.m_akWorldAxis[0], SgPoint3(0, -1, 0));
    ExpectNear(kBox.m_akWorldAxis[1], SgPoint3(1, 0, 0));
    ExpectNear(kBox.m_akWorldAxis[2], SgPoint3(0, 0, 1));
    EXPECT_FLOAT_EQ(kBox.m_afWorldExtent[0], 2.0f);
    EXPECT_FLOAT_EQ(kBox.m_afWorldExtent[1], 4.0f);
    EXPECT_FLOAT_EQ(kBox.m_afWorldExtent[2], 6.0f);
    // The model box is untouched.
    EXPECT_EQ(kBox.m_kModelCenter, SgPoint3(1, 0, 0));
    EXPECT_EQ(kBox.m_afModelExtent[2], 3.0f);
}

TEST(SgOBBBoxTest, RayAgainstBox) {
    const SgOBBBox kBox = MakeBox(SgPoint3(0, 0, 0), SgPoint3(1, 2, 3));
    struct Case {
        const char* pcName;
        SgPoint3 kOrigin;
        SgPoint3 kDirection;
        bool bHit;
    };
    const Case akCases[] = {
        {"straight through", SgPoint3(-5, 0, 0), SgPoint3(1, 0, 0), true},
        {"pointing away", SgPoint3(-5, 0, 0), SgPoint3(-1, 0, 0), false},
        {"from inside", SgPoint3(0.5f, 1, 2), SgPoint3(0, 0, -1), true},
        {"parallel to a face inside its slab", SgPoint3(-5, 1.5f, 2.5f), SgPoint3(1, 0, 0), true},
        {"parallel to a face outside its slab", SgPoint3(-5, 2.5f, 0), SgPoint3(1, 0, 0), false},
        {"oblique miss past a corner", SgPoint3(-5, 0, 0), SgPoint3(1, 1.2f, 0), false},
        {"oblique hit", SgPoint3(-5, 0, 0), SgPoint3(1, 0.3f, 0.5f), true},
        {"grazing a face exactly", SgPoint3(-5, 2, 0), SgPoint3(1, 0, 0), true},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(kBox.TestRay(kCase.kOrigin, kCase.kDirection), kCase.bHit) << kCase.pcName;
    }
}

TEST(SgOBBBoxTest, OverlapOfMovingBoxes) {
    const SgOBBBox kA = MakeBox(SgPoint3(0, 0, 0), SgPoint3(1, 1, 1));
    const SgPoint3 kStill;
    struct Case {
        const char* pcName;
        SgPoint3 kCenterB;
        SgPoint3 kVelocityA;
        SgPoint3 kVelocityB;
        bool bOverlap;
    };
    const Case akCases[] = {
        {"still, apart", SgPoint3(3, 0, 0), kStill, kStill, false},
        {"still, overlapping", SgPoint3(1.5f, 0.5f, 0), kStill, kStill, true},
        {"still, touching faces", SgPoint3(2, 0, 0), kStill, kStill, true},
        {"meeting within the step", SgPoint3(5, 0, 0), kStill, SgPoint3(-4, 0, 0), true},
        {"meeting after the step", SgPoint3(5, 0, 0), kStill, SgPoint3(-2, 0, 0), false},
        {"both moving, relative motion counts", SgPoint3(5, 0, 0), SgPoint3(2, 0, 0), SgPoint3(-2, 0, 0), true},
        {"same motion, apart", SgPoint3(5, 0, 0), SgPoint3(3, 0, 0), SgPoint3(3, 0, 0), false},
        {"moving apart from an overlap", SgPoint3(1.5f, 0, 0), kStill, SgPoint3(10, 0, 0), true},
        {"passing right through", SgPoint3(-5, 0, 0), kStill, SgPoint3(10, 0, 0), true},
    };
    for (const Case& kCase : akCases) {
        const SgOBBBox kB = MakeBox(kCase.kCenterB, SgPoint3(1, 1, 1));
        EXPECT_EQ(kA.TestOverlap(kB, 1.0f, kCase.kVelocityA, kCase.kVelocityB), kCase.bOverlap) << kCase.pcName;
    }
}

// Cube A (half 1) and cube B (half 1) turned so that one of its edges runs along (1, -1, 0) and
// faces A's edge at x = y = 1; B's centre lies along L = (1, 1, 0) / sqrt 2. Only the cross axis
// z x B's edge separates them once the centre is farther than 2 sqrt 2.
SgOBBBox EdgeFacingCube(float fDistance) {
    const float fH = 0.70710678f;
    const SgPoint3 kE(fH, -fH, 0.0f);
    const SgPoint3 kF(0.5f, 0.5f, fH);
    const SgPoint3 kG = kE.Cross(kF);
    return MakeBox(SgPoint3(fH, fH, 0.0f) * fDistance, SgPoint3(1, 1, 1), kE, kF, kG);
}

TEST(SgOBBBoxTest, CrossAxisSeparatesEdgeToEdgeBoxes) {
    const SgOBBBox kA = MakeBox(SgPoint3(0, 0, 0), SgPoint3(1, 1, 1));
    EXPECT_FALSE(kA.TestOverlap(EdgeFacingCube(2.9f), 1.0f, SgPoint3(), SgPoint3()));
    EXPECT_TRUE(kA.TestOverlap(EdgeFacingCube(2.7f), 1.0f, SgPoint3(), SgPoint3()));
    EXPECT_FALSE(EdgeFacingCube(2.9f).TestOverlap(kA, 1.0f, SgPoint3(), SgPoint3()));
}

TEST(SgOBBBoxTest, FirstContactOfMovingBoxes) {
    const SgOBBBox kA = MakeBox(SgPoint3(0, 0, 0), SgPoint3(1, 1, 1));
    float fTime = -1.0f;
    SgPoint3 kPoint;

    // Face of A against B's face: the entry time along x, and the vertex rule picks B's face
    // centre (B's other axes are perpendicular to the axis).
    const SgOBBBox kB = MakeBox(SgPoint3(5, 0, 0), SgPoint3(1, 1, 1));
    ASSERT_TRUE(kA.FindContact(kB, 1.0f, SgPoint3(), SgPoint3(-4, 0, 0), fTime, kPoint));
    EXPECT_FLOAT_EQ(fTime, 0.75f);
    ExpectNear(kPoint, SgPoint3(1, 0, 0));

    // The same seen from B: A's face axis of B, A's vertex moved to the contact time.
    ASSERT_TRUE(kB.FindContact(kA, 1.0f, SgPoint3(-4, 0, 0), SgPoint3(), fTime, kPoint));
    EXPECT_FLOAT_EQ(fTime, 0.75f);
    ExpectNear(kPoint, SgPoint3(1, 0, 0));

    // Apart at the start and the end: no contact; moving apart: no contact.
    EXPECT_FALSE(kA.FindContact(kB, 1.0f, SgPoint3(), SgPoint3(-2, 0, 0), fTime, kPoint));
    EXPECT_FALSE(kA.FindContact(kB, 1.0f, SgPoint3(), SgPoint3(2, 0, 0), fTime, kPoint));

    // Overlapping at the start, even while separating: time 0 and the midpoint of the centres.
    const SgOBBBox kNear = MakeBox(SgPoint3(1.5f, 1, 0), SgPoint3(1, 1, 1));
    ASSERT_TRUE(kA.FindContact(kNear, 1.0f, SgPoint3(), SgPoint3(5, 0, 0), fTime, kPoint));
    EXPECT_EQ(fTime, 0.0f);
    ExpectNear(kPoint, SgPoint3(0.75f, 0.5f, 0));
}

TEST(SgOBBBoxTest, EdgeToEdgeContactLiesOnBothEdges) {
    // B approaches A's edge x = y = 1 along -L; its facing edge runs along (1, -1, 0) through the
    // centre line, so the edges meet at (1, 1, 0) when the centre distance is 2 sqrt 2.
    const SgOBBBox kA = MakeBox(SgPoint3(0, 0, 0), SgPoint3(1, 1, 1));
    const SgOBBBox kB = EdgeFacingCube(4.0f);
    const float fH = 0.70710678f;
    const SgPoint3 kVelocity = SgPoint3(-fH, -fH, 0.0f) * 2.0f;
    float fTime = -1.0f;
    SgPoint3 kPoint;
    ASSERT_TRUE(kA.FindContact(kB, 1.0f, SgPoint3(), kVelocity, fTime, kPoint));
    EXPECT_NEAR(fTime, (4.0f - 2.0f * 1.4142136f) / 2.0f, 1e-5f);
    ExpectNear(kPoint, SgPoint3(1, 1, 0), 1e-4f);
}

TEST(SgOBBBoxTest, NormalAtAPoint) {
    const SgOBBBox kBox = MakeBox(SgPoint3(1, 1, 1), SgPoint3(1, 2, 3));
    ExpectNear(kBox.GetNormalAt(SgPoint3(2, 1, 1)), SgPoint3::UNIT_X);
    ExpectNear(kBox.GetNormalAt(SgPoint3(1, 1, -2)), SgPoint3(0, 0, -1));
    // Between faces the direction weighs each axis by 1 / extent^2.
    SgPoint3 kExpected(1.0f, 2.0f / 4.0f, 0.0f);
    kExpected.Unitize();
    ExpectNear(kBox.GetNormalAt(SgPoint3(2, 3, 1)), kExpected);
    // At the centre there is no direction.
    EXPECT_EQ(kBox.GetNormalAt(SgPoint3(1, 1, 1)), SgPoint3::ZERO);
    // Flat along axis 1: that axis, wherever the point is.
    const SgOBBBox kFlat = MakeBox(SgPoint3(0, 0, 0), SgPoint3(1, 0, 1));
    ExpectNear(kFlat.GetNormalAt(SgPoint3(1, -1, 1)), SgPoint3::UNIT_Y);
}

}  // namespace

}  // namespace SgOBBBoxTestFile
