/*
 * Checks SgBound's value operations: building a bound from points, merging two bounds, moving one
 * by a transform, classifying it against a plane and printing it for a viewer. ExpectBoundNear and
 * Encloses let the Merge cases be judged both by exact numbers and by containment of both inputs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Libraries/SgSDK/core/SgBound.h"
#include "Libraries/SgSDK/core/SgPlane.h"
#include "Libraries/SgSDK/core/SgTransform.h"
#include "Libraries/vesksupport2/VeskMem.h"

namespace {

void ExpectBoundNear(const SgBound& actual, const SgBound& expected, float tolerance) {
    EXPECT_NEAR(actual.m_kCenter.x, expected.m_kCenter.x, tolerance);
    EXPECT_NEAR(actual.m_kCenter.y, expected.m_kCenter.y, tolerance);
    EXPECT_NEAR(actual.m_kCenter.z, expected.m_kCenter.z, tolerance);
    EXPECT_NEAR(actual.m_fRadius, expected.m_fRadius, tolerance);
}

// Inner fits when the distance between the centres plus its radius is within the outer radius,
// with a relative slack of 1e-6 for rounding; e.g. (10, 0, 0) r 2 inside (5.5, 0, 0) r 6.5 gives
// 4.5 + 2 = 6.5.
bool Encloses(const SgBound& outer, const SgBound& inner) {
    return (inner.m_kCenter - outer.m_kCenter).Length() + inner.m_fRadius <= outer.m_fRadius * 1.000001f;
}

}  // namespace

TEST(SgBoundTest, ComputeFromDataUsesTheBoxCentre) {
    const SgPoint3 line[] = {SgPoint3(0, 0, 0), SgPoint3(10, 0, 0), SgPoint3(1, 0, 0), SgPoint3(2, 0, 0)};
    const SgPoint3 box[] = {SgPoint3(-1, -2, -3), SgPoint3(1, 2, 3), SgPoint3(0, 0, 0), SgPoint3(1, -2, 3)};
    const SgPoint3 single[] = {SgPoint3(4, 5, 6)};
    struct Case {
        int count;
        const SgPoint3* points;
        SgBound bound;
    };
    // Counts of 0 or below give a default bound. The line cases take the middle of the x-extent
    // 0..10 rather than the mean 3.25, and count 2 reads only 0 and 10. The box spans ±1, ±2, ±3,
    // so its radius reaches (1, 2, 3): √14.
    const Case cases[] = {
        {0, line, SgBound()},
        {-3, line, SgBound()},
        {1, single, SgBound(SgPoint3(4, 5, 6), 0)},
        // Not the mean of the points: the middle of their extent.
        {4, line, SgBound(SgPoint3(5, 0, 0), 5)},
        {2, line, SgBound(SgPoint3(5, 0, 0), 5)},
        {4, box, SgBound(SgPoint3(0, 0, 0), std::sqrt(14.0f))},
    };
    for (const Case& c : cases) {
        // Starting from (9, 9, 9) r 9 shows that the result replaces the old bound rather than
        // growing it.
        SgBound bound(SgPoint3(9, 9, 9), 9);
        bound.ComputeFromData(c.count, c.points);
        EXPECT_EQ(bound.m_kCenter, c.bound.m_kCenter);
        EXPECT_FLOAT_EQ(bound.m_fRadius, c.bound.m_fRadius);
    }
}

TEST(SgBoundTest, MergeCases) {
    struct Case {
        SgBound self, other, merged;
    };
    // In the apart cases the result spans the far sides along the line of the centres: -1 to 12
    // gives centre 5.5 and radius 6.5; -2 to 5 in y gives 1.5 and 3.5.
    const Case cases[] = {
        // Equal bounds stay as they are.
        {SgBound(SgPoint3(1, 2, 3), 4), SgBound(SgPoint3(1, 2, 3), 4), SgBound(SgPoint3(1, 2, 3), 4)},
        // The other one inside: no change.
        {SgBound(SgPoint3(0, 0, 0), 10), SgBound(SgPoint3(2, 0, 0), 3), SgBound(SgPoint3(0, 0, 0), 10)},
        // This one inside, also touching from inside: it becomes the other.
        {SgBound(SgPoint3(2, 0, 0), 3), SgBound(SgPoint3(0, 0, 0), 10), SgBound(SgPoint3(0, 0, 0), 10)},
        {SgBound(SgPoint3(7, 0, 0), 3), SgBound(SgPoint3(0, 0, 0), 10), SgBound(SgPoint3(0, 0, 0), 10)},
        // Concentric.
        {SgBound(SgPoint3(1, 1, 1), 2), SgBound(SgPoint3(1, 1, 1), 5), SgBound(SgPoint3(1, 1, 1), 5)},
        // Apart: the sphere through both far sides.
        {SgBound(SgPoint3(0, 0, 0), 1), SgBound(SgPoint3(10, 0, 0), 2), SgBound(SgPoint3(5.5f, 0, 0), 6.5f)},
        {SgBound(SgPoint3(0, 0, 0), 2), SgBound(SgPoint3(0, 3, 0), 2), SgBound(SgPoint3(0, 1.5f, 0), 3.5f)},
        {SgBound(SgPoint3(0, 0, 0), 0), SgBound(SgPoint3(0, 0, 4), 0), SgBound(SgPoint3(0, 0, 2), 2)},
    };
    for (const Case& c : cases) {
        // The case index is the pointer difference into cases.
        SCOPED_TRACE(testing::Message() << "case " << &c - cases);
        SgBound bound = c.self;
        bound.Merge(c.other);
        ExpectBoundNear(bound, c.merged, 1e-6f);
        EXPECT_TRUE(Encloses(bound, c.self));
        EXPECT_TRUE(Encloses(bound, c.other));
    }
}

TEST(SgBoundTest, TransformMovesTheCentreAndScalesTheRadius) {
    SgMatrix3 rotation(0, -1, 0, 1, 0, 0, 0, 0, 1);
    const SgTransform transform(rotation, SgPoint3(10, 20, 30), 2.0f);
    SgBound bound;
    // Reading the matrix by rows, the rotation takes (1, 2, 3) to (-2, 1, 3); scaled by 2 and
    // moved by (10, 20, 30) this is (6, 22, 36), and the radius 1.5 becomes 3.
    bound.Transform(SgBound(SgPoint3(1, 2, 3), 1.5f), transform);
    EXPECT_EQ(bound.m_kCenter, SgPoint3(6, 22, 36));
    EXPECT_EQ(bound.m_fRadius, 3.0f);
    // Source and target are the same object here, and the default transform leaves it as it was.
    bound.Transform(bound, SgTransform());
    EXPECT_EQ(bound.m_kCenter, SgPoint3(6, 22, 36));
    EXPECT_EQ(bound.m_fRadius, 3.0f);
}

TEST(SgBoundTest, WhichSideOfAPlane) {
    // The plane z = 1.
    const SgPlane plane(SgPoint3(0, 0, 1), 1.0f);
    struct Case {
        float z, radius;
        int side;
    };
    // Only z and the radius matter against this plane: the signed distance z - 1 is compared with
    // the radius, equality counts as one side, and a zero-radius bound on the plane lands on the
    // negative side.
    const Case cases[] = {
        {5, 1, SgBound::POSITIVE_SIDE},
        {3, 2, SgBound::POSITIVE_SIDE},  // touching from the positive side
        {2.5f, 2, SgBound::BOTH_SIDES},
        {1, 2, SgBound::BOTH_SIDES},
        {-0.5f, 2, SgBound::BOTH_SIDES},
        {-1, 2, SgBound::NEGATIVE_SIDE},  // touching from the negative side
        {-9, 2, SgBound::NEGATIVE_SIDE},
        {1, 0, SgBound::NEGATIVE_SIDE},  // a point on the plane
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "z " << c.z << " r " << c.radius);
        EXPECT_EQ(SgBound(SgPoint3(4, -4, c.z), c.radius).WhichSide(plane), c.side);
    }
    EXPECT_EQ(SgBound::BOTH_SIDES, 0);
    EXPECT_EQ(SgBound::POSITIVE_SIDE, 1);
    EXPECT_EQ(SgBound::NEGATIVE_SIDE, 2);
}

TEST(SgBoundTest, ViewerTextShowsCentreAndRadius) {
    // The name passed in does not appear in the text; the caller frees the result with
    // VeskMem::FreeObject.
    char* text = SgBound(SgPoint3(1, -2.5f, 3), 4).GetViewerText("m_kWorldBound");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "(1,-2.5,3), 4");
    VeskMem::FreeObject(text);

    // The longest values still fit the buffer of an empty prefix.
    text = SgBound(SgPoint3(-1.17549e-38f, -3.40282e38f, -1.23457e-30f), -9.87654e-21f).GetViewerText(nullptr);
    ASSERT_NE(text, nullptr);
    // Each value prints with six significant digits and an exponent, 54 characters in all.
    EXPECT_STREQ(text, "(-1.17549e-38,-3.40282e+38,-1.23457e-30), -9.87654e-21");
    VeskMem::FreeObject(text);
}
