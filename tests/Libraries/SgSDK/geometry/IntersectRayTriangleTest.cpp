/*
 * Tests IntersectRayTriangle in three ways. A table of rays is aimed at a unit triangle lying in z
 * = 0. Degenerate triangles and NaN inputs are checked to miss with either ray direction and
 * either culling setting. Random rays are compared against a double-precision Cramer's-rule
 * solution. On a hit, t, u and v are checked, along with the point's agreement with the
 * barycentric mix of the vertices. On a miss, every output must keep the value the caller put
 * there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "Libraries/SgSDK/geometry/IntersectRayTriangle.h"

namespace {

// The triangle's normal e1 x e2 = (1,0,0) x (0,1,0) points along +z. So kDown rays from above meet
// its front face, and kUp rays from below meet its back face.
const SgPoint3 kV0(0.0f, 0.0f, 0.0f);
const SgPoint3 kV1(1.0f, 0.0f, 0.0f);
const SgPoint3 kV2(0.0f, 1.0f, 0.0f);
const SgPoint3 kDown(0.0f, 0.0f, -1.0f);
const SgPoint3 kUp(0.0f, 0.0f, 1.0f);

// cull is passed straight to the call. hit is the expected result, and t, u and v are checked only
// when hit is true.
struct RayCase {
    const char* name;
    SgPoint3 origin;
    SgPoint3 direction;
    bool cull;
    bool hit;
    float t;
    float u;
    float v;
};

}  // namespace

TEST(IntersectRayTriangleTest, HitsAndMissesOfTheUnitTriangle) {
    // 1/64 is exact in float and nudges a ray just off an edge. For example, "beyond V1V2" starts
    // at x = 0.515625, y = 0.5, so u + v = 1.015625 > 1 and the ray misses. These cases pass cull
    // = false, so culling cannot be what makes them miss.
    const float kOut = 1.0f / 64.0f;
    // Vertices and edges count as hits, and so does t = 0 when the origin lies on the plane.
    // Worked cases: "long direction" has length 4, so t = 0.25 gives z = 1 - 0.25*4 = 0. "slanted"
    // gives (-0.75,0.25,1) + 1*(1,0,-1) = (0.25,0.25,0). "back face vertex" rises 2 units from z =
    // -2 onto V1, giving u = 1, v = 0.
    const RayCase cases[] = {
        {"interior", {0.25f, 0.25f, 1.0f}, kDown, true, true, 1.0f, 0.25f, 0.25f},
        {"vertex V0", {0.0f, 0.0f, 1.0f}, kDown, true, true, 1.0f, 0.0f, 0.0f},
        {"vertex V1", {1.0f, 0.0f, 1.0f}, kDown, true, true, 1.0f, 1.0f, 0.0f},
        {"vertex V2", {0.0f, 1.0f, 1.0f}, kDown, true, true, 1.0f, 0.0f, 1.0f},
        {"edge V0V1", {0.5f, 0.0f, 1.0f}, kDown, true, true, 1.0f, 0.5f, 0.0f},
        {"edge V0V2", {0.0f, 0.5f, 1.0f}, kDown, true, true, 1.0f, 0.0f, 0.5f},
        {"edge V1V2", {0.5f, 0.5f, 1.0f}, kDown, true, true, 1.0f, 0.5f, 0.5f},
        {"beyond V1V2", {0.5f + kOut, 0.5f, 1.0f}, kDown, false, false, 0, 0, 0},
        {"beside V0V2", {-kOut, 0.5f, 1.0f}, kDown, false, false, 0, 0, 0},
        {"beside V0V1", {0.5f, -kOut, 1.0f}, kDown, false, false, 0, 0, 0},
        {"beyond V1", {1.0f + kOut, 0.0f, 1.0f}, kDown, false, false, 0, 0, 0},
        {"long direction", {0.25f, 0.5f, 1.0f}, {0.0f, 0.0f, -4.0f}, true, true, 0.25f, 0.25f, 0.5f},
        {"slanted", {-0.75f, 0.25f, 1.0f}, {1.0f, 0.0f, -1.0f}, true, true, 1.0f, 0.25f, 0.25f},
        {"origin on the plane", {0.25f, 0.25f, 0.0f}, kDown, true, true, 0.0f, 0.25f, 0.25f},
        {"plane behind the origin", {0.25f, 0.25f, -1.0f}, kDown, false, false, 0, 0, 0},
        {"back face, not culled", {0.25f, 0.25f, -1.0f}, kUp, false, true, 1.0f, 0.25f, 0.25f},
        {"back face, culled", {0.25f, 0.25f, -1.0f}, kUp, true, false, 0, 0, 0},
        {"back face vertex", {1.0f, 0.0f, -2.0f}, kUp, false, true, 2.0f, 1.0f, 0.0f},
        {"back face, plane behind", {0.25f, 0.25f, 1.0f}, kUp, false, false, 0, 0, 0},
        {"parallel in the plane", {-1.0f, 0.25f, 0.0f}, {1.0f, 0.0f, 0.0f}, false, false, 0, 0, 0},
        {"parallel above the plane", {-1.0f, 0.25f, 1.0f}, {1.0f, 0.0f, 0.0f}, false, false, 0, 0, 0},
        {"nearly parallel", {-1.0f, 0.25f, 1e-7f}, {1.0f, 0.0f, -1e-6f}, false, false, 0, 0, 0},
        {"zero direction", {0.25f, 0.25f, 1.0f}, {0.0f, 0.0f, 0.0f}, false, false, 0, 0, 0},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The -7 sentinels show whether a miss wrote anything to the outputs.
        SgPoint3 point(-7.0f, -7.0f, -7.0f);
        float t = -7.0f;
        float u = -7.0f;
        float v = -7.0f;
        const bool hit = IntersectRayTriangle(c.origin, c.direction, kV0, kV1, kV2, c.cull, point, t, u, v);
        // ASSERT leaves the whole test on a wrong outcome, because comparing t, u and v after a
        // wrong hit/miss result would mean nothing.
        ASSERT_EQ(hit, c.hit);
        if (!hit) {
            // A miss leaves the caller's values alone.
            EXPECT_EQ(point, SgPoint3(-7.0f, -7.0f, -7.0f));
            EXPECT_EQ(t, -7.0f);
            EXPECT_EQ(u, -7.0f);
            EXPECT_EQ(v, -7.0f);
            continue;
        }
        EXPECT_FLOAT_EQ(t, c.t);
        EXPECT_FLOAT_EQ(u, c.u);
        EXPECT_FLOAT_EQ(v, c.v);
        // For the interior case the weights are 0.5, 0.25 and 0.25, so the expected point is
        // (0.25, 0.25, 0).
        const SgPoint3 expected = kV0 * (1.0f - c.u - c.v) + kV1 * c.u + kV2 * c.v;
        // The tolerance allows for rounding differences between the routine's point and this
        // weighted sum.
        EXPECT_NEAR(point.x, expected.x, 1e-6f);
        EXPECT_NEAR(point.y, expected.y, 1e-6f);
        EXPECT_NEAR(point.z, expected.z, 1e-6f);
    }
}

TEST(IntersectRayTriangleTest, DegenerateTrianglesAndNaNsMiss) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const SgPoint3 nanPoint(nan, nan, nan);
    struct Case {
        const char* name;
        SgPoint3 origin;
        SgPoint3 direction;
        SgPoint3 v0;
        SgPoint3 v1;
        SgPoint3 v2;
    };
    // Collinear and coincident vertices give a zero cross product e1 x e2, so the triangle has no
    // plane to hit.
    const Case cases[] = {
        {"collinear vertices", {0.5f, 0.0f, 1.0f}, kDown, kV0, kV1, {2.0f, 0.0f, 0.0f}},
        {"coincident vertices", {0.0f, 0.0f, 1.0f}, kDown, kV0, kV0, kV0},
        {"NaN origin", {nan, 0.25f, 1.0f}, kDown, kV0, kV1, kV2},
        {"NaN direction", {0.25f, 0.25f, 1.0f}, {0.0f, nan, -1.0f}, kV0, kV1, kV2},
        {"NaN vertex", {0.25f, 0.25f, 1.0f}, kDown, kV0, nanPoint, kV2},
        {"NaN everywhere", nanPoint, nanPoint, nanPoint, nanPoint, nanPoint},
    };
    for (const Case& c : cases) {
        // Every case is tried with and without culling, and again with the ray reversed below.
        // This way a miss cannot be put down to which side the ray comes from.
        for (bool cull : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (cull ? ", culled" : ""));
            SgPoint3 point;
            float t = 0.0f;
            float u = 0.0f;
            float v = 0.0f;
            EXPECT_FALSE(IntersectRayTriangle(c.origin, c.direction, c.v0, c.v1, c.v2, cull, point, t, u, v));
            EXPECT_FALSE(IntersectRayTriangle(c.origin, -c.direction, c.v0, c.v1, c.v2, cull, point, t, u, v));
        }
    }
}

// Random rays against random triangles, judged in double precision from the plane and the
// barycentric weights; rays within a small margin of an edge or of the plane are left out.
TEST(IntersectRayTriangleTest, AgreesWithADoublePrecisionReferenceOnRandomRays) {
    // The fixed seed makes each run see the same 4000 rays. unit() maps the generator's
    // 0..4294967295 output onto [-1, 1].
    std::mt19937 rng(20240611u);
    auto unit = [&rng]() { return static_cast<double>(rng()) / 4294967295.0 * 2.0 - 1.0; };
    auto point = [&]() { return SgPoint3(static_cast<float>(unit()), static_cast<float>(unit()), static_cast<float>(unit())); };
    int hits = 0;
    int misses = 0;
    for (int i = 0; i < 4000; i++) {
        const SgPoint3 v0 = point();
        const SgPoint3 v1 = point();
        const SgPoint3 v2 = point();
        // Origins lie in a cube of half-width 3, and vertices lie in a cube of half-width 1.
        const SgPoint3 origin = point() * 3.0f;
        // Aim near the triangle so that about half the rays hit.
        const SgPoint3 target = (v0 + v1 + v2) * 0.33333334f + point() * 0.6f;
        // The scale lies in [0.5, 2.5], so direction length varies and a hit's t is not always 1.
        const SgPoint3 direction = (target - origin) * (0.5f + static_cast<float>(unit() + 1.0));
        // Odd rays are culled and even rays are not.
        const bool cull = (i & 1) != 0;

        // Reference: Cramer's rule on origin + t d = v0 + u e1 + v e2.
        const double e1[3] = {double(v1.x) - v0.x, double(v1.y) - v0.y, double(v1.z) - v0.z};
        const double e2[3] = {double(v2.x) - v0.x, double(v2.y) - v0.y, double(v2.z) - v0.z};
        const double d[3] = {direction.x, direction.y, direction.z};
        const double s[3] = {double(origin.x) - v0.x, double(origin.y) - v0.y, double(origin.z) - v0.z};
        auto cross = [](const double* a, const double* b, double* out) {
            out[0] = a[1] * b[2] - a[2] * b[1];
            out[1] = a[2] * b[0] - a[0] * b[2];
            out[2] = a[0] * b[1] - a[1] * b[0];
        };
        auto dot = [](const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
        double p[3];
        double q[3];
        cross(d, e2, p);
        // det = e1 . (d x e2). Near zero the ray is almost parallel to the plane or the triangle
        // is almost flat, and float and double could disagree there, so those rays are skipped.
        const double det = dot(e1, p);
        if (std::fabs(det) < 1e-3) {
            continue;
        }
        cross(s, e1, q);
        const double u = dot(s, p) / det;
        const double v = dot(d, q) / det;
        const double t = dot(e2, q) / det;
        const double margin = 1e-4;
        const double w = 1.0 - u - v;
        // Rays within 1e-4 of an edge, of the plane (t), or of a vertex-side weight are dropped,
        // because rounding could flip their outcome.
        if (std::fabs(u) < margin || std::fabs(v) < margin || std::fabs(w) < margin || std::fabs(t) < margin) {
            continue;
        }
        // A hit needs all three weights strictly positive and t positive. With culling it also
        // needs det > 0. For kDown on the unit triangle, d x e2 = (1,0,0) and det = 1, which is
        // the front face.
        const bool expected = u > 0 && v > 0 && w > 0 && t > 0 && !(cull && det < 0);

        SgPoint3 hitPoint;
        float ht = 0.0f;
        float hu = 0.0f;
        float hv = 0.0f;
        const bool hit = IntersectRayTriangle(origin, direction, v0, v1, v2, cull, hitPoint, ht, hu, hv);
        ASSERT_EQ(hit, expected) << "ray " << i;
        if (hit) {
            hits++;
            // The t tolerance grows with t, since long rays lose more absolute precision.
            EXPECT_NEAR(ht, t, 1e-3 * (1.0 + t));
            EXPECT_NEAR(hu, u, 1e-3);
            EXPECT_NEAR(hv, v, 1e-3);
            const SgPoint3 onTriangle = v0 * (1.0f - hu - hv) + v1 * hu + v2 * hv;
            EXPECT_NEAR((hitPoint - onTriangle).Length(), 0.0f, 1e-3f);
        } else {
            misses++;
        }
    }
    // Both outcomes must be well represented for the comparison to mean anything.
    EXPECT_GT(hits, 500);
    EXPECT_GT(misses, 500);
}
