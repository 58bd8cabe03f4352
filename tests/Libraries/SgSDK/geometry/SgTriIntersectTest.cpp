#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>

#include "Libraries/SgSDK/geometry/SgTriIntersect.h"

namespace {

using Tri = std::array<SgPoint3, 3>;

const Tri kUnit = {SgPoint3(0, 0, 0), SgPoint3(1, 0, 0), SgPoint3(0, 1, 0)};

Tri Moved(const Tri& t, const SgPoint3& offset, float scale = 1.0f) {
    return {t[0] * scale + offset, t[1] * scale + offset, t[2] * scale + offset};
}

Tri Scaled(const Tri& t, float scale) {
    return {t[0] * scale, t[1] * scale, t[2] * scale};
}

// A moving pair whose storage outlives the record, as the record keeps pointers into it.
struct Pair {
    Tri a;
    SgPoint3 va;
    Tri b;
    SgPoint3 vb;
    SgTriIntersect Record() const { return SgTriIntersect(&a[0], &a[1], &a[2], &va, &b[0], &b[1], &b[2], &vb); }
};

struct Contact {
    bool found = false;
    float time = -1.0f;
    SgPoint3 point;
    SgPoint3 normal0;
    SgPoint3 normal1;
    unsigned int axis = 0;
};

Contact FindContact(const Pair& pair, float limit) {
    SgTriIntersect record = pair.Record();
    Contact c;
    c.found = record.Find(limit, c.time, c.point, true, c.normal0, c.normal1);
    c.axis = record.GetContactAxis();
    return c;
}

// Distance from p to the triangle's plane and its smallest barycentric weight, both in double.
bool OnTriangle(const Tri& t, const SgPoint3& p, double tolerance) {
    const double e0[3] = {double(t[1].x) - t[0].x, double(t[1].y) - t[0].y, double(t[1].z) - t[0].z};
    const double e1[3] = {double(t[2].x) - t[0].x, double(t[2].y) - t[0].y, double(t[2].z) - t[0].z};
    const double r[3] = {double(p.x) - t[0].x, double(p.y) - t[0].y, double(p.z) - t[0].z};
    auto dot = [](const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    const double n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2], e0[0] * e1[1] - e0[1] * e1[0]};
    const double nn = dot(n, n);
    if (std::fabs(dot(n, r)) > tolerance * std::sqrt(nn)) {
        return false;
    }
    const double a00 = dot(e0, e0);
    const double a01 = dot(e0, e1);
    const double a11 = dot(e1, e1);
    const double b0 = dot(r, e0);
    const double b1 = dot(r, e1);
    const double det = a00 * a11 - a01 * a01;
    const double u = (a11 * b0 - a01 * b1) / det;
    const double v = (a00 * b1 - a01 * b0) / det;
    return u >= -tolerance && v >= -tolerance && u + v <= 1.0 + tolerance;
}

Tri At(const Tri& t, const SgPoint3& velocity, float time) {
    return Moved(t, velocity * time);
}

// ---- reference for still triangles: some edge of one crosses the other (general position) ----

struct D3 {
    double x, y, z;
};
D3 ToD(const SgPoint3& p) { return {p.x, p.y, p.z}; }
D3 Sub(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 Cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Whether segment pq crosses triangle t, and how clearly (the smallest of the margins involved).
bool SegmentCrosses(D3 p, D3 q, const D3 t[3], double& clearance) {
    const D3 n = Cross(Sub(t[1], t[0]), Sub(t[2], t[0]));
    const double dp = Dot(n, Sub(p, t[0]));
    const double dq = Dot(n, Sub(q, t[0]));
    const double scale = std::sqrt(Dot(n, n));
    clearance = std::fmin(std::fabs(dp), std::fabs(dq)) / scale;
    if ((dp > 0 && dq > 0) || (dp < 0 && dq < 0)) {
        return false;
    }
    const double s = dp / (dp - dq);
    const D3 x = {p.x + s * (q.x - p.x), p.y + s * (q.y - p.y), p.z + s * (q.z - p.z)};
    bool inside = true;
    for (int k = 0; k < 3; k++) {
        const D3 e = Sub(t[(k + 1) % 3], t[k]);
        const double side = Dot(n, Cross(e, Sub(x, t[k]))) / (scale * std::sqrt(Dot(e, e)));
        clearance = std::fmin(clearance, std::fabs(side));
        inside = inside && side >= 0;
    }
    return inside;
}

bool StillTrianglesTouch(const Tri& a, const Tri& b, double& clearance) {
    const D3 da[3] = {ToD(a[0]), ToD(a[1]), ToD(a[2])};
    const D3 db[3] = {ToD(b[0]), ToD(b[1]), ToD(b[2])};
    bool touch = false;
    clearance = 1e30;
    for (int k = 0; k < 3; k++) {
        double c = 0;
        touch = SegmentCrosses(da[k], da[(k + 1) % 3], db, c) || touch;
        clearance = std::fmin(clearance, c);
        touch = SegmentCrosses(db[k], db[(k + 1) % 3], da, c) || touch;
        clearance = std::fmin(clearance, c);
    }
    return touch;
}

}  // namespace

// ---- contact times and points of hand-made pairs ----

TEST(SgTriIntersectTest, ContactTimesAndPoints) {
    const SgPoint3 still;
    const SgPoint3 down(0, 0, -1);
    // A vertical triangle in the plane x = 0.5 that crosses the plane z = 0 inside the unit
    // triangle, and a copy tilted so that only its lowest vertex reaches down.
    const Tri crossing = {SgPoint3(0.5f, 0.2f, -1), SgPoint3(0.5f, 0.2f, 1), SgPoint3(0.5f, 1.0f, 0)};
    const Tri big = Scaled(kUnit, 2.0f);
    const Tri tilted = {SgPoint3(0.25f, 0.25f, 1), SgPoint3(1.25f, 0.25f, 2), SgPoint3(0.25f, 1.25f, 2)};
    struct Case {
        const char* name;
        Pair pair;
        float limit;
        bool found;
        float time;
        SgPoint3 point;
        unsigned int axis;
    };
    const Case cases[] = {
        // Overlap at the start: time 0 and the centroid of the triangle with the smaller normal.
        {"still, crossing", {big, still, crossing, still}, 1.0f, true, 0.0f,
         SgPoint3(0.5f, 0.4666667f, 0.0f), SgTriIntersect::AXIS_NONE},
        {"still, crossing, swapped", {crossing, still, big, still}, 1.0f, true, 0.0f,
         SgPoint3(0.5f, 0.4666667f, 0.0f), SgTriIntersect::AXIS_NONE},
        {"overlapping, separating", {big, still, crossing, SgPoint3(0, 0, 5)}, 1.0f, true, 0.0f,
         SgPoint3(0.5f, 0.4666667f, 0.0f), SgTriIntersect::AXIS_NONE},
        {"still, apart", {kUnit, still, Moved(kUnit, SgPoint3(0, 0, 1)), still}, 100.0f, false, 0, {}, 0},
        // Parallel planes closing along the normal: the face of one lands on the other.
        {"parallel, landing", {kUnit, still, Moved(kUnit, SgPoint3(0.2f, 0.2f, 2)), down}, 3.0f, true, 2.0f,
         SgPoint3(0.2f, 0.2f, 0), SgTriIntersect::AXIS_N0},
        {"parallel, landing after the limit", {kUnit, still, Moved(kUnit, SgPoint3(0.2f, 0.2f, 2)), down}, 1.5f,
         false, 0, {}, 0},
        {"parallel, both moving", {kUnit, SgPoint3(0, 0, 1), Moved(kUnit, SgPoint3(0.2f, 0.2f, 2)), down}, 3.0f,
         true, 1.0f, SgPoint3(0.2f, 0.2f, 1), SgTriIntersect::AXIS_N0},
        {"parallel, separating", {kUnit, still, Moved(kUnit, SgPoint3(0.2f, 0.2f, 2)), SgPoint3(0, 0, 1)},
         100.0f, false, 0, {}, 0},
        {"parallel, landing beside", {kUnit, still, Moved(kUnit, SgPoint3(5, 5, 2)), down}, 3.0f, false, 0, {}, 0},
        // Sliding sideways while sinking: only the position at the meeting time counts.
        {"parallel, sliding onto", {kUnit, still, Moved(kUnit, SgPoint3(1.5f, 0, 1)), SgPoint3(-1, 0, -1)}, 3.0f,
         true, 1.0f, SgPoint3(0.5f, 0, 0), SgTriIntersect::AXIS_N0},
        {"parallel, sliding past", {kUnit, still, Moved(kUnit, SgPoint3(3.5f, 0, 1)), SgPoint3(-1, 0, -1)}, 3.0f,
         false, 0, {}, 0},
        // A vertex coming down on a face: grazing exactly at the limit still counts.
        {"vertex on face", {kUnit, still, tilted, down}, 2.0f, true, 1.0f, SgPoint3(0.25f, 0.25f, 0),
         SgTriIntersect::AXIS_N0},
        {"vertex on face at the limit", {kUnit, still, tilted, down}, 1.0f, true, 1.0f, SgPoint3(0.25f, 0.25f, 0),
         SgTriIntersect::AXIS_N0},
        {"vertex on face after the limit", {kUnit, still, tilted, down}, 0.99f, false, 0, {}, 0},
        {"vertex rising from a face", {kUnit, still, tilted, SgPoint3(0, 0, 1)}, 10.0f, false, 0, {}, 0},
        {"face onto vertex", {tilted, SgPoint3(0, 0, 1), kUnit, still}, 10.0f, false, 0, {}, 0},
        {"face rising onto vertex", {Moved(kUnit, SgPoint3(0, 0, -1)), SgPoint3(0, 0, 1), tilted, still}, 3.0f,
         true, 2.0f, SgPoint3(0.25f, 0.25f, 1), SgTriIntersect::AXIS_N0},
        // Two ridges crossing at right angles: edge meets edge.
        {"edge on edge",
         {{SgPoint3(-1, 0, 0), SgPoint3(1, 0, 0), SgPoint3(0, 0, -1)}, still,
          {SgPoint3(0, -1, 1), SgPoint3(0, 1, 1), SgPoint3(0, 0, 2)}, down},
         2.0f, true, 1.0f, SgPoint3(0, 0, 0), SgTriIntersect::AXIS_E0F0},
        {"edge passing beyond the end of edge",
         {{SgPoint3(-1, 0, 0), SgPoint3(1, 0, 0), SgPoint3(0, 0, -1)}, still,
          {SgPoint3(1.5f, -1, 1), SgPoint3(1.5f, 1, 1), SgPoint3(1.5f, 0, 2)}, down},
         2.0f, false, 0, {}, 0},
        // Coplanar triangles closing within their plane: the plane axes never separate them.
        {"coplanar, vertex meets edge", {kUnit, still, Moved(kUnit, SgPoint3(2, 0, 0)), SgPoint3(-1, 0, 0)}, 2.0f,
         true, 1.0f, SgPoint3(1, 0, 0), SgTriIntersect::AXIS_N1F1},
        {"coplanar, too slow", {kUnit, still, Moved(kUnit, SgPoint3(2, 0, 0)), SgPoint3(-1, 0, 0)}, 0.5f, false, 0,
         {}, 0},
        {"coplanar, moving apart", {kUnit, still, Moved(kUnit, SgPoint3(2, 0, 0)), SgPoint3(1, 0, 0)}, 5.0f, false,
         0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SgTriIntersect record = c.pair.Record();
        EXPECT_EQ(record.Test(c.limit), c.found);
        const Contact got = FindContact(c.pair, c.limit);
        ASSERT_EQ(got.found, c.found);
        if (!c.found) {
            continue;
        }
        EXPECT_NEAR(got.time, c.time, 1e-5f);
        EXPECT_NEAR(got.point.x, c.point.x, 1e-5f);
        EXPECT_NEAR(got.point.y, c.point.y, 1e-5f);
        EXPECT_NEAR(got.point.z, c.point.z, 1e-5f);
        EXPECT_EQ(got.axis, c.axis);
    }
}

// Where a contact is not a plain vertex, the point must lie on both triangles at the contact time.
TEST(SgTriIntersectTest, ContactPointsLieOnBothTriangles) {
    const SgPoint3 still;
    const SgPoint3 down(0, 0, -1);
    struct Case {
        const char* name;
        Pair pair;
        float time;
        SgPoint3 point;
    };
    const Case cases[] = {
        // A long edge of a vertical triangle lands across the face.
        {"edge across a face",
         {kUnit, still, {SgPoint3(0.25f, -1, 1), SgPoint3(0.25f, 2, 1), SgPoint3(0.25f, 0.5f, 3)}, down}, 1.0f,
         SgPoint3(0.25f, 0, 0)},
        // A short edge lands inside the face: its end is the point (taken with the face's own
        // orientation; the mirrored test would pick a point off the edge).
        {"short edge onto a face",
         {{SgPoint3(0.25f, 0.1f, 1), SgPoint3(0.25f, 0.3f, 1), SgPoint3(0.25f, 0.2f, 3)}, down, kUnit, still},
         1.0f, SgPoint3(0.25f, 0.1f, 0)},
        {"face onto a short edge",
         {kUnit, SgPoint3(0, 0, 1), {SgPoint3(0.25f, 0.1f, 1), SgPoint3(0.25f, 0.3f, 1), SgPoint3(0.25f, 0.2f, 3)},
          still},
         1.0f, SgPoint3(0.25f, 0.1f, 1)},
        // Coplanar, parallel edges closing: the start of their shared stretch.
        {"parallel edges, coplanar",
         {kUnit, still, {SgPoint3(0.5f, -1, 0), SgPoint3(0.7f, -1, 0), SgPoint3(0.6f, -2, 0)}, SgPoint3(0, 1, 0)},
         1.0f, SgPoint3(0.5f, 0, 0)},
        // Faces meeting where no vertex of the second lies on the first: an edge crossing that
        // lies on the second triangle, not on its edge's line beyond it.
        {"faces over a corner",
         {kUnit, still, {SgPoint3(0.7f, -0.1f, 1), SgPoint3(1.3f, -0.7f, 1), SgPoint3(1.2f, 0.6f, 1)}, down}, 1.0f,
         SgPoint3(0.7714286f, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Contact got = FindContact(c.pair, 2.0f);
        ASSERT_TRUE(got.found);
        EXPECT_NEAR(got.time, c.time, 1e-5f);
        EXPECT_TRUE(OnTriangle(At(c.pair.a, c.pair.va, got.time), got.point, 1e-4));
        EXPECT_TRUE(OnTriangle(At(c.pair.b, c.pair.vb, got.time), got.point, 1e-4));
        EXPECT_NEAR(got.point.x, c.point.x, 1e-5f);
        EXPECT_NEAR(got.point.y, c.point.y, 1e-5f);
        EXPECT_NEAR(got.point.z, c.point.z, 1e-5f);
    }
}

TEST(SgTriIntersectTest, NormalsAreUnitFaceNormals) {
    const Pair pair = {Scaled(kUnit, 3.0f), SgPoint3(),
                       {SgPoint3(0.5f, 0.2f, -1), SgPoint3(0.5f, 0.2f, 1), SgPoint3(0.5f, 1.0f, 0)}, SgPoint3()};
    const Contact got = FindContact(pair, 1.0f);
    ASSERT_TRUE(got.found);
    EXPECT_EQ(got.normal0, SgPoint3(0, 0, 1));
    EXPECT_EQ(got.normal1, SgPoint3(-1, 0, 0));

    // Without normals wanted the slots are left alone.
    SgTriIntersect record = pair.Record();
    float time = -1.0f;
    SgPoint3 point;
    SgPoint3 n0(9, 9, 9);
    SgPoint3 n1(9, 9, 9);
    ASSERT_TRUE(record.Find(1.0f, time, point, false, n0, n1));
    EXPECT_EQ(n0, SgPoint3(9, 9, 9));
    EXPECT_EQ(n1, SgPoint3(9, 9, 9));
}

// The record can be asked again: the parallel-plane step must not move the stored triangle.
TEST(SgTriIntersectTest, RepeatedQueriesGiveTheSameAnswer) {
    const Pair pair = {kUnit, SgPoint3(), Moved(kUnit, SgPoint3(1.5f, 0, 1)), SgPoint3(-1, 0, -1)};
    SgTriIntersect record = pair.Record();
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(record.Test(3.0f));
        float time = -1.0f;
        SgPoint3 point;
        SgPoint3 n0;
        SgPoint3 n1;
        ASSERT_TRUE(record.Find(3.0f, time, point, false, n0, n1));
        EXPECT_NEAR(time, 1.0f, 1e-6f);
        EXPECT_NEAR((point - SgPoint3(0.5f, 0, 0)).Length(), 0.0f, 1e-6f);
        EXPECT_FALSE(record.Test(0.5f));
    }
}

// Whether planes count as parallel must not depend on the size of the triangles: two small
// triangles at right angles are not parallel.
TEST(SgTriIntersectTest, AnswersDoNotDependOnScale) {
    // The vertical triangle's footprint overlaps the unit triangle, but it crosses the plane
    // z = 0 outside it: only an edge-edge axis separates them.
    const Tri apart = {SgPoint3(0.25f, 1.0f, -0.1f), SgPoint3(0.25f, 1.0f, 0.1f), SgPoint3(0.25f, 0.2f, 1.0f)};
    const Tri touching = {SgPoint3(0.25f, 0.5f, -0.1f), SgPoint3(0.25f, 0.5f, 0.1f), SgPoint3(0.25f, 0.2f, 1.0f)};
    for (float scale : {1.0f, 0.02f, 0.001f, 50.0f, 1000.0f}) {
        SCOPED_TRACE(scale);
        const Pair separated = {Scaled(kUnit, scale), SgPoint3(), Scaled(apart, scale), SgPoint3()};
        EXPECT_FALSE(separated.Record().Test(1.0f));
        EXPECT_FALSE(FindContact(separated, 1.0f).found);
        const Pair crossing = {Scaled(kUnit, scale), SgPoint3(), Scaled(touching, scale), SgPoint3()};
        EXPECT_TRUE(crossing.Record().Test(1.0f));
        EXPECT_TRUE(FindContact(crossing, 1.0f).found);
        // Moving across the plane of the other triangle must not be taken for parallel motion.
        const Pair sinking = {Scaled(kUnit, scale), SgPoint3(), Moved(touching, SgPoint3(0, 0, scale), scale),
                              SgPoint3(0, 0, -scale)};
        const Contact got = FindContact(sinking, 2.0f);
        ASSERT_TRUE(got.found);
        EXPECT_NEAR(got.time, 0.9f, 1e-3f);
        EXPECT_NEAR(got.point.x / scale, 0.25f, 1e-3f);
        EXPECT_NEAR(got.point.y / scale, 0.5f, 1e-3f);
        EXPECT_NEAR(got.point.z / scale, 0.0f, 1e-3f);
    }
}

// A triangle whose vertices lie on a line is a segment: it touches only what the segment touches,
// and its contact point and normal stay finite.
TEST(SgTriIntersectTest, DegenerateTrianglesActAsSegments) {
    struct Case {
        const char* name;
        Tri segment;
        bool touches;
    };
    const Case cases[] = {
        {"piercing inside", {SgPoint3(0.9f, 0.2f, 1), SgPoint3(-0.5f, 0.2f, -1), SgPoint3(0.2f, 0.2f, 0)}, true},
        // Crosses the plane beyond the hypotenuse although its shadow on the plane overlaps.
        {"piercing outside", {SgPoint3(2, 0.6f, -1), SgPoint3(-1, 0.6f, 1), SgPoint3(0.5f, 0.6f, 0)}, false},
        {"beside", {SgPoint3(2, 0.5f, -1), SgPoint3(2, 0.5f, 1), SgPoint3(2, 0.5f, 0)}, false},
        {"coincident vertices inside", {SgPoint3(0.2f, 0.2f, 0), SgPoint3(0.2f, 0.2f, 0), SgPoint3(0.2f, 0.2f, 0)},
         true},
        {"coincident vertices outside", {SgPoint3(0.8f, 0.8f, 0), SgPoint3(0.8f, 0.8f, 0), SgPoint3(0.8f, 0.8f, 0)},
         false},
        {"in the plane, crossing", {SgPoint3(-1, 0.3f, 0), SgPoint3(1, 0.3f, 0), SgPoint3(0, 0.3f, 0)}, true},
        {"in the plane, beyond the hypotenuse",
         {SgPoint3(0.3f, 1.0f, 0), SgPoint3(1.0f, 0.3f, 0), SgPoint3(0.65f, 0.65f, 0)}, false},
    };
    for (const Case& c : cases) {
        for (bool first : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (first ? ", first" : ", second"));
            const Pair pair = first ? Pair{c.segment, SgPoint3(), kUnit, SgPoint3()}
                                    : Pair{kUnit, SgPoint3(), c.segment, SgPoint3()};
            EXPECT_EQ(pair.Record().Test(1.0f), c.touches);
            const Contact got = FindContact(pair, 1.0f);
            ASSERT_EQ(got.found, c.touches);
            if (got.found) {
                EXPECT_TRUE(std::isfinite(got.point.x) && std::isfinite(got.point.y) && std::isfinite(got.point.z));
                const SgPoint3& degenerateNormal = first ? got.normal0 : got.normal1;
                EXPECT_EQ(degenerateNormal, SgPoint3());
            }
        }
    }

    // Moving onto the triangle, the segment's first contact comes from the triangle's plane.
    const Tri stick = {SgPoint3(0.2f, 0.2f, 1), SgPoint3(0.2f, 0.2f, 2), SgPoint3(0.2f, 0.2f, 1.5f)};
    const Contact got = FindContact({stick, SgPoint3(0, 0, -1), kUnit, SgPoint3()}, 2.0f);
    ASSERT_TRUE(got.found);
    EXPECT_NEAR(got.time, 1.0f, 1e-6f);
    EXPECT_NEAR((got.point - SgPoint3(0.2f, 0.2f, 0)).Length(), 0.0f, 1e-6f);
}

TEST(SgTriIntersectTest, NaNsNeverTouch) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Tri crossing = {SgPoint3(0.5f, 0.2f, -1), SgPoint3(0.5f, 0.2f, 1), SgPoint3(0.5f, 1.0f, 0)};
    Tri bad = crossing;
    bad[1].y = nan;
    const Pair cases[] = {
        {kUnit, SgPoint3(), bad, SgPoint3()},
        {bad, SgPoint3(), kUnit, SgPoint3()},
        {kUnit, SgPoint3(nan, 0, 0), crossing, SgPoint3()},
        {kUnit, SgPoint3(), Moved(kUnit, SgPoint3(0, 0, 1)), SgPoint3(0, 0, nan)},
    };
    int index = 0;
    for (const Pair& pair : cases) {
        SCOPED_TRACE(index++);
        EXPECT_FALSE(pair.Record().Test(1.0f));
        EXPECT_FALSE(FindContact(pair, 1.0f).found);
    }
}

// ---- cross-checks over random triangles ----

namespace {

struct RandomSource {
    std::mt19937 rng;
    explicit RandomSource(unsigned int seed) : rng(seed) {}
    float Unit() { return static_cast<float>(static_cast<double>(rng()) / 4294967295.0 * 2.0 - 1.0); }
    SgPoint3 Point() {
        const float x = Unit();
        const float y = Unit();
        return SgPoint3(x, y, Unit());
    }
    Tri Triangle(const SgPoint3& centre, float size) {
        const SgPoint3 a = centre + Point() * size;
        const SgPoint3 b = centre + Point() * size;
        return {a, b, centre + Point() * size};
    }
};

}  // namespace

// Still pairs: the separating-axis answer is exact, so it must match a reference that looks
// for an edge of one triangle crossing the other. Pairs within rounding of touching are skipped.
TEST(SgTriIntersectTest, StillPairsMatchAnEdgeCrossingReference) {
    for (float scale : {1.0f, 0.01f}) {
        SCOPED_TRACE(scale);
        RandomSource random(7919u);
        int touching = 0;
        int apart = 0;
        for (int i = 0; i < 3000; i++) {
            const Tri a = Scaled(random.Triangle(SgPoint3(), 1.0f), scale);
            const Tri b = Scaled(random.Triangle(random.Point() * 0.8f, 1.0f), scale);
            double clearance = 0;
            const bool expected = StillTrianglesTouch(a, b, clearance);
            if (clearance < 1e-4 * scale) {
                continue;
            }
            const Pair pair = {a, SgPoint3(), b, SgPoint3()};
            ASSERT_EQ(pair.Record().Test(1.0f), expected) << "pair " << i;
            const Contact got = FindContact(pair, 1.0f);
            ASSERT_EQ(got.found, expected) << "pair " << i;
            if (got.found) {
                EXPECT_EQ(got.time, 0.0f);
                EXPECT_EQ(got.axis, SgTriIntersect::AXIS_NONE);
            }
            (expected ? touching : apart)++;
        }
        EXPECT_GT(touching, 300);
        EXPECT_GT(apart, 300);
    }
}

// Moving pairs: the axes give a necessary condition, so a pair found touching at any sampled
// time must be reported, no later than that time; the first contact lies within the limit and
// the test agrees with the find.
TEST(SgTriIntersectTest, MovingPairsNeverMissASampledContact) {
    RandomSource random(104729u);
    const float limit = 1.0f;
    const int samples = 48;
    int touching = 0;
    int later = 0;
    for (int i = 0; i < 3000; i++) {
        const Tri a = random.Triangle(SgPoint3(), 0.6f);
        const Tri b = random.Triangle(random.Point() * 1.2f, 0.6f);
        const Pair pair = {a, random.Point(), b, random.Point() * 2.0f};

        float firstSeen = -1.0f;
        for (int k = 0; k <= samples && firstSeen < 0.0f; k++) {
            const float t = limit * static_cast<float>(k) / samples;
            double clearance = 0;
            if (StillTrianglesTouch(At(pair.a, pair.va, t), At(pair.b, pair.vb, t), clearance) && clearance > 1e-4) {
                firstSeen = t;
            }
        }

        const bool tested = pair.Record().Test(limit);
        const Contact got = FindContact(pair, limit);
        ASSERT_EQ(tested, got.found) << "pair " << i;
        if (firstSeen >= 0.0f) {
            touching++;
            later += firstSeen > 0.0f;
            ASSERT_TRUE(got.found) << "pair " << i;
            EXPECT_LE(got.time, firstSeen + 1e-4f) << "pair " << i;
        }
        if (got.found) {
            EXPECT_GE(got.time, 0.0f);
            EXPECT_LE(got.time, limit);
            EXPECT_TRUE(std::isfinite(got.point.x) && std::isfinite(got.point.y) && std::isfinite(got.point.z));
        }
    }
    EXPECT_GT(touching, 200);
    EXPECT_GT(later, 100);
}
