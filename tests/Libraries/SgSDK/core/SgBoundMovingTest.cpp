/*
 * Checks the swept-sphere queries of SgBound. TestMovingIntersect and FindMovingIntersect run over
 * one table of cases and must agree on whether two spheres moving at constant velocity touch
 * within a step, and Find must also give the first contact time, point and normals. A second test
 * shows the step length bounding the motion, and a third covers TestRay from outside and inside a
 * sphere.
 */
#include <gtest/gtest.h>

#include "Libraries/SgSDK/core/SgBound.h"

namespace {

// One case: two spheres with velocities, whether they touch within a step of 1, and the expected
// time, point and side-0 normal; side 1's normal is expected to be its negation.
struct MovingCase {
    const char* pcName;
    SgBound kBound0;
    SgPoint3 kVelocity0;
    SgBound kBound1;
    SgPoint3 kVelocity1;
    bool bContact;
    float fTime;
    SgPoint3 kPoint;
    SgPoint3 kNormal0;
};

void ExpectNear(const SgPoint3& kActual, const SgPoint3& kExpected, const char* pcName) {
    EXPECT_NEAR(kActual.x, kExpected.x, 1e-5f) << pcName;
    EXPECT_NEAR(kActual.y, kExpected.y, 1e-5f) << pcName;
    EXPECT_NEAR(kActual.z, kExpected.z, 1e-5f) << pcName;
}

}  // namespace

TEST(SgBoundMovingTest, TestAndFindAgreeWithTheGeometryOfTheMotion) {
    // A default point, used as the origin and as the zero velocity.
    const SgPoint3 Z;
    // Passing by along x at height 1.5: the centres are 2 apart at t = 0.3677 (root of the
    // quadratic), so the contact point is halfway along the line of the centres then.
    const float fPassT = (50.0f - std::sqrt(175.0f)) / 100.0f;
    // Sphere 1's centre is (-5 + 10t, 1.5, 0), so the centres are 2 apart when (10t - 5)² + 1.5² =
    // 4, whose earlier root is t = (5 - √1.75) / 10, the same value as fPassT.
    const SgPoint3 kPassCentre1(-5.0f + 10.0f * fPassT, 1.5f, 0.0f);
    // Half of a centre that lies 2 from the origin: the point on sphere 0's surface, and also a
    // unit normal.
    const SgPoint3 kPassNormal = kPassCentre1 * 0.5f;

    // Times are the surface gap over the closing speed: centres 4 apart with unit radii leave a
    // gap of 2, closed at speed 2 at t = 1 but only down to 1 at speed 1; the two points 2 apart
    // meet at speed 4 at t = 0.5. Cases that overlap at the start give t = 0.
    const MovingCase akCases[] = {
        {"approaching, touching exactly at the end of the step", {Z, 1}, Z, {{4, 0, 0}, 1}, {-2, 0, 0}, true, 1.0f,
         {1, 0, 0}, {1, 0, 0}},
        {"approaching, too slow to meet within the step", {Z, 1}, Z, {{4, 0, 0}, 1}, {-1, 0, 0}, false, 0, Z, Z},
        {"both moving, closing in on each other", {Z, 1}, {1, 0, 0}, {{4, 0, 0}, 1}, {-1, 0, 0}, true, 1.0f,
         {2, 0, 0}, {1, 0, 0}},
        {"passing by, closest approach within the step", {Z, 1}, Z, {{-5, 1.5f, 0}, 1}, {10, 0, 0}, true, fPassT,
         kPassNormal, kPassNormal},
        {"grazing: closest distance exactly the radius sum", {Z, 1}, Z, {{-5, 2, 0}, 1}, {10, 0, 0}, true, 0.5f,
         {0, 1, 0}, {0, 1, 0}},
        {"passing by too far", {Z, 1}, Z, {{-5, 2.5f, 0}, 1}, {10, 0, 0}, false, 0, Z, Z},
        {"separating and apart", {Z, 1}, Z, {{3, 0, 0}, 1}, {1, 0, 0}, false, 0, Z, Z},
        {"separating but overlapping at the start", {Z, 1}, Z, {{1, 0, 0}, 1}, {1, 0, 0}, true, 0.0f,
         {0.5f, 0, 0}, {1, 0, 0}},
        {"approaching while already overlapping: midpoint, not weighted by radii", {Z, 2}, Z, {{1, 0, 0}, 1},
         {-1, 0, 0}, true, 0.0f, {0.5f, 0, 0}, {1, 0, 0}},
        {"still and touching", {Z, 1}, Z, {{0, 0, 2}, 1}, Z, true, 0.0f, {0, 0, 1}, {0, 0, 1}},
        {"still and apart", {Z, 1}, Z, {{0, 0, 2.01f}, 1}, Z, false, 0, Z, Z},
        {"same velocity, apart", {Z, 1}, {3, 3, 3}, {{0, 5, 0}, 1}, {3, 3, 3}, false, 0, Z, Z},
        {"identical centres: zero normals", {{1, 2, 3}, 1}, Z, {{1, 2, 3}, 0.5f}, Z, true, 0.0f, {1, 2, 3}, Z},
        {"two points meeting: no direction between them", {Z, 0}, Z, {{2, 0, 0}, 0}, {-4, 0, 0}, true, 0.5f, Z, Z},
    };

    for (const MovingCase& kCase : akCases) {
        EXPECT_EQ(SgBound::TestMovingIntersect(1.0f, kCase.kBound0, kCase.kVelocity0, kCase.kBound1, kCase.kVelocity1),
                  kCase.bContact)
            << kCase.pcName;

        // Sentinel values show whether FindMovingIntersect writes its outputs when there is no
        // contact.
        float fTime = -7.0f;
        SgPoint3 kPoint(-7, -7, -7), kNormal0(-7, -7, -7), kNormal1(-7, -7, -7);
        const bool bFound = SgBound::FindMovingIntersect(1.0f, kCase.kBound0, kCase.kVelocity0, kCase.kBound1,
                                                         kCase.kVelocity1, fTime, kPoint, true, kNormal0, kNormal1);
        // ASSERT ends the test on a mismatch, since the checks that follow read outputs that are
        // only set on a contact.
        ASSERT_EQ(bFound, kCase.bContact) << kCase.pcName;
        if (!bFound) {
            EXPECT_EQ(fTime, -7.0f) << kCase.pcName << ": outputs are left alone without a contact";
            continue;
        }
        EXPECT_NEAR(fTime, kCase.fTime, 1e-5f) << kCase.pcName;
        ExpectNear(kPoint, kCase.kPoint, kCase.pcName);
        ExpectNear(kNormal0, kCase.kNormal0, kCase.pcName);
        // Side 1's normal is always side 0's negated, zero normals included.
        ExpectNear(kNormal1, -kCase.kNormal0, kCase.pcName);
    }
}

TEST(SgBoundMovingTest, TheStepLengthLimitsTheMotion) {
    const SgBound kStill(SgPoint3(), 1.0f);
    const SgBound kComing(SgPoint3(10.0f, 0.0f, 0.0f), 1.0f);
    // Centres 10 apart with radii 1 leave a gap of 8 between the surfaces, closed at speed 2.
    const SgPoint3 kVelocity(-2.0f, 0.0f, 0.0f);
    // Meets at t = 4: not within a step of 3.9, within a step of 5.
    EXPECT_FALSE(SgBound::TestMovingIntersect(3.9f, kStill, SgPoint3(), kComing, kVelocity));
    EXPECT_TRUE(SgBound::TestMovingIntersect(5.0f, kStill, SgPoint3(), kComing, kVelocity));

    float fTime = 0.0f;
    SgPoint3 kPoint, kNormal0(9, 9, 9), kNormal1(9, 9, 9);
    ASSERT_TRUE(SgBound::FindMovingIntersect(5.0f, kStill, SgPoint3(), kComing, kVelocity, fTime, kPoint, false,
                                             kNormal0, kNormal1));
    EXPECT_FLOAT_EQ(fTime, 4.0f);
    // The contact point lies on the still sphere's surface, facing the one coming in.
    EXPECT_EQ(kPoint, SgPoint3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(kNormal0, SgPoint3(9, 9, 9)) << "normals are written only when asked for";
}

TEST(SgBoundMovingTest, RayAgainstBound) {
    const SgBound kBound(SgPoint3(0.0f, 0.0f, 0.0f), 1.0f);
    // Outside, pointing away: rejected however long the direction.
    EXPECT_FALSE(kBound.TestRay(SgPoint3(3, 0, 0), SgPoint3(1, 0, 0)));
    // Outside, pointing past.
    EXPECT_FALSE(kBound.TestRay(SgPoint3(3, 0, 0), SgPoint3(-1, 1.01f, 0)));
    // Outside, through the sphere, and just touching it.
    EXPECT_TRUE(kBound.TestRay(SgPoint3(3, 0, 0), SgPoint3(-1, 0.2f, 0)));
    // Starting at (3, 1, 0) and moving along -x grazes the unit sphere at (0, 1, 0), which counts
    // as a hit.
    EXPECT_TRUE(kBound.TestRay(SgPoint3(3, 1, 0), SgPoint3(-1, 0, 0)));
    // From inside any direction goes on.
    EXPECT_TRUE(kBound.TestRay(SgPoint3(0.5f, 0, 0), SgPoint3(1, 0, 0)));
}
