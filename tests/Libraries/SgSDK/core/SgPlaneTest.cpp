/*
 * Tests SgPlane construction from a normal and a constant, from a normal and a point on the plane,
 * and from three points, along with its signed Distance.
 */
#include <gtest/gtest.h>

#include "Libraries/SgSDK/core/SgPlane.h"

TEST(SgPlaneTest, ConstructorsAndDistance) {
    const SgPlane empty;
    EXPECT_EQ(empty.m_kNormal, SgPoint3::ZERO);
    EXPECT_EQ(empty.m_fConstant, 0.0f);

    const SgPlane byConstant(SgPoint3(0, 0, 1), 2.0f);
    EXPECT_EQ(byConstant.m_fConstant, 2.0f);
    // The constant is normal · point: (0,0,1) · (5,-3,2) = 2, the same plane as byConstant.
    const SgPlane byPoint(SgPoint3(0, 0, 1), SgPoint3(5, -3, 2));
    EXPECT_EQ(byPoint.m_fConstant, 2.0f);

    struct Case {
        SgPoint3 p;
        float distance;
    };
    const Case cases[] = {
        {SgPoint3(0, 0, 5), 3.0f}, {SgPoint3(9, 9, 2), 0.0f}, {SgPoint3(1, 2, -1), -3.0f}};
    // Distance is normal · p minus the constant. For (0,0,5) that is 5 - 2 = 3, and for (1,2,-1)
    // it is -1 - 2 = -3, negative on the side opposite the normal.
    for (const Case& c : cases) EXPECT_EQ(byPoint.Distance(c.p), c.distance);
}

// The expected normals are the unitised (p1 - p0) × (p2 - p0), and the constants are normal · p0.
// For the second case, (1,1,0) × (4,0,0) = (0,0,-4), which gives (0,0,-1) and -5. The tiny
// triangle's cross product is 5e-7 long, short enough to be zeroed.
TEST(SgPlaneTest, ThreePointsGiveTheNormalisedWindingNormal) {
    struct Case {
        SgPoint3 p0, p1, p2;
        SgPoint3 normal;
        float constant;
    };
    const Case cases[] = {
        // Counter-clockwise seen from +z.
        {SgPoint3(0, 0, 0), SgPoint3(1, 0, 0), SgPoint3(1, 1, 0), SgPoint3(0, 0, 1), 0.0f},
        {SgPoint3(0, 0, 5), SgPoint3(1, 1, 5), SgPoint3(4, 0, 5), SgPoint3(0, 0, -1), -5.0f},
        {SgPoint3(2, 0, 0), SgPoint3(2, 3, 0), SgPoint3(2, 3, 7), SgPoint3(1, 0, 0), 2.0f},
        // Collinear and tiny triangles give the zero plane.
        {SgPoint3(1, 1, 1), SgPoint3(2, 2, 2), SgPoint3(4, 4, 4), SgPoint3(0, 0, 0), 0.0f},
        {SgPoint3(7, 7, 7), SgPoint3(7.001f, 7, 7), SgPoint3(7.001f, 7.0005f, 7), SgPoint3(0, 0, 0), 0.0f},
    };
    for (const Case& c : cases) {
        const SgPlane plane(c.p0, c.p1, c.p2);
        EXPECT_EQ(plane.m_kNormal, c.normal);
        EXPECT_FLOAT_EQ(plane.m_fConstant, c.constant);
    }
}
