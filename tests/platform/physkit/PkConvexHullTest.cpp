/*
 * Tests PkConvexHull::Compute, which takes a point array and, on success, holds the hull's corner
 * points and a flat list of triangle indices, three per triangle, into those points. The tests
 * check that interior points are dropped, that kept points keep input order, that triangles face
 * outward, and that point sets without volume give false with both lists empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/physkit/PkConvexHull.h"

TEST(PkConvexHull, CubeCornersAndInteriorPointsGiveEightPointsAndTwelveOutwardTriangles) {
    std::vector<PkVec3> points;
    points.emplace_back(0.1f, 0.2f, -0.3f);  // interior points first, so compaction must renumber
    points.emplace_back(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the sign of each coordinate, giving the eight corners of [-1, 1]^3.
        // Each corner is followed by an interior point derived from it, with z at 0.
        points.emplace_back((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        points.emplace_back(0.5f * points.back().x, 0.25f * points.back().y, 0.0f);
    }
    PkConvexHull hull;
    ASSERT_TRUE(hull.Compute(points.data(), points.size()));

    ASSERT_EQ(hull.GetPoints().size(), 8u);
    for (const PkVec3& p : hull.GetPoints()) {
        // Only (+-1, +-1, +-1) sums to 3; the interior points sum to less.
        EXPECT_EQ(std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z), 3.0f);  // corners only
    }
    ASSERT_EQ(hull.GetTriangleCount(), 12u);
    std::vector<int> used(8, 0);
    for (size_t t = 0; t < hull.GetTriangleCount(); ++t) {
        const uint32_t* idx = &hull.GetTriangles()[3 * t];
        for (int k = 0; k < 3; ++k) {
            ASSERT_LT(idx[k], 8u);
            ++used[idx[k]];
        }
        const PkVec3& a = hull.GetPoints()[idx[0]];
        const PkVec3& b = hull.GetPoints()[idx[1]];
        const PkVec3& c = hull.GetPoints()[idx[2]];
        // The cross product of two edges points away from the origin for an outward-wound
        // triangle. The cube is centred on the origin, so its dot product with the triangle's
        // centre must be positive.
        const PkVec3 normal = (b - a).Cross(c - a);
        const PkVec3 centre = (a + b + c) * (1.0f / 3.0f);
        EXPECT_GT(normal.Dot(centre), 0.0f) << "triangle " << t << " faces inward";
        EXPECT_NEAR(normal.Length(), 4.0f, 1e-5f);  // half of a 2 x 2 face, doubled
    }
    // Each corner must appear in at least one triangle.
    for (int n : used) EXPECT_GT(n, 0);
}

TEST(PkConvexHull, KeepsInputOrderInItsCompactedPoints) {
    // (0.1, 0.1, 0.1) lies inside the tetrahedron of the other four points, so the compacted list
    // keeps inputs 0, 1, 3 and 4 in that order.
    const PkVec3 tetra[] = {{0, 0, 5}, {0, 0, 0}, {0.1f, 0.1f, 0.1f}, {1, 0, 0}, {0, 1, 0}};
    PkConvexHull hull;
    ASSERT_TRUE(hull.Compute(tetra, 5));
    ASSERT_EQ(hull.GetPoints().size(), 4u);
    EXPECT_EQ(hull.GetPoints()[0], tetra[0]);
    EXPECT_EQ(hull.GetPoints()[1], tetra[1]);
    EXPECT_EQ(hull.GetPoints()[2], tetra[3]);
    EXPECT_EQ(hull.GetPoints()[3], tetra[4]);
    EXPECT_EQ(hull.GetTriangleCount(), 4u);
}

TEST(PkConvexHull, PointSetsWithoutVolumeAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<PkVec3> points;
    };
    const Case cases[] = {
        {"three points", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
        {"flat square with a centre", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5f, 0.5f, 0}}},
        {"points on a line", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}},
        {"one point repeated", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}}},
        {"a coordinate that is not a number", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, nan}}},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PkConvexHull hull;
        // Each refused set must give false and leave both lists empty.
        EXPECT_FALSE(hull.Compute(c.points.data(), c.points.size()));
        EXPECT_TRUE(hull.GetPoints().empty());
        EXPECT_TRUE(hull.GetTriangles().empty());
    }
}
