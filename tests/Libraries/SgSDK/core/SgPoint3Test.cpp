/*
 * Tests SgPoint3: constants, packed memory layout, arithmetic, Unitize and UnitCross with their
 * 1e-6 zero threshold, the table-based batch UnitizeVectors with its stride, and AddScaledArray.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "Libraries/SgSDK/core/SgPoint3.h"

namespace SgPoint3TestFile {

namespace {

// Per-component absolute tolerance, used for the approximate table-based results.
void ExpectPointNear(const SgPoint3& actual, const SgPoint3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// EXPECT_FLOAT_EQ allows a few units in the last place, for results that should be exact up to
// rounding.
void ExpectPointEq(const SgPoint3& actual, const SgPoint3& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

}  // namespace

TEST(SgPoint3Test, ConstantsAndLayout) {
    EXPECT_EQ(SgPoint3::ZERO, SgPoint3(0, 0, 0));
    EXPECT_EQ(SgPoint3::UNIT_X, SgPoint3(1, 0, 0));
    EXPECT_EQ(SgPoint3::UNIT_Y, SgPoint3(0, 1, 0));
    EXPECT_EQ(SgPoint3::UNIT_Z, SgPoint3(0, 0, 1));
    EXPECT_EQ(SgPoint3::UNIT_ALL, SgPoint3(1, 1, 1));
    EXPECT_EQ(SgPoint3(), SgPoint3::ZERO);

    // Vertex arrays are handed around as packed x, y, z floats.
    const SgPoint3 points[2] = {SgPoint3(1, 2, 3), SgPoint3(4, 5, 6)};
    // Reading six floats through the first point's x relies on SgPoint3 being exactly three floats
    // with no padding.
    const float* floats = &points[0].x;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(floats[i], static_cast<float>(i + 1));
}

TEST(SgPoint3Test, ComponentWiseArithmetic) {
    const SgPoint3 a(1, 2, 3);
    const SgPoint3 b(4, -5, 6);
    EXPECT_EQ(a + b, SgPoint3(5, -3, 9));
    EXPECT_EQ(a - b, SgPoint3(-3, 7, -3));
    EXPECT_EQ(-a, SgPoint3(-1, -2, -3));
    EXPECT_EQ(a * 2.0f, SgPoint3(2, 4, 6));
    EXPECT_EQ(2.0f * a, SgPoint3(2, 4, 6));
    EXPECT_EQ(a / 4.0f, SgPoint3(0.25f, 0.5f, 0.75f));
    SgPoint3 c = a;
    c += b;
    EXPECT_EQ(c, SgPoint3(5, -3, 9));
    EXPECT_FLOAT_EQ(a.Dot(b), 12.0f);
    // Worked: (2·6 - 3·(-5), 3·4 - 1·6, 1·(-5) - 2·4) = (27, 6, -13).
    EXPECT_EQ(a.Cross(b), SgPoint3(27, 6, -13));
    EXPECT_FLOAT_EQ(SgPoint3(2, 3, 6).Length(), 7.0f);
    EXPECT_FLOAT_EQ(SgPoint3(2, 3, 6).SqrLength(), 49.0f);
}

TEST(SgPoint3Test, DivisionMultipliesByTheReciprocal) {
    // 0.1 / 3.5 and 0.1 * (1 / 3.5) round differently in single precision.
    const float divided = 0.1f / 3.5f;
    const float byReciprocal = 0.1f * (1.0f / 3.5f);
    // ASSERT guards the premise: if both forms rounded alike, the next check could not tell them
    // apart.
    ASSERT_NE(divided, byReciprocal);
    EXPECT_EQ((SgPoint3(0.1f, 0.1f, 0.1f) / 3.5f).x, byReciprocal);
}

TEST(SgPoint3Test, EqualityNeedsAllThreeComponents) {
    const SgPoint3 p(1, 2, 3);
    EXPECT_TRUE(p == SgPoint3(1, 2, 3));
    EXPECT_FALSE(p != SgPoint3(1, 2, 3));
    EXPECT_NE(p, SgPoint3(0, 2, 3));
    EXPECT_NE(p, SgPoint3(1, 0, 3));
    EXPECT_NE(p, SgPoint3(1, 2, 0));
}

TEST(SgPoint3Test, CrossProductsOfTheAxesAreRightHanded) {
    struct Case {
        SgPoint3 a, b, cross;
    };
    const Case cases[] = {
        {SgPoint3::UNIT_X, SgPoint3::UNIT_Y, SgPoint3::UNIT_Z},
        {SgPoint3::UNIT_Y, SgPoint3::UNIT_Z, SgPoint3::UNIT_X},
        {SgPoint3::UNIT_Z, SgPoint3::UNIT_X, SgPoint3::UNIT_Y},
        {SgPoint3::UNIT_Y, SgPoint3::UNIT_X, -SgPoint3::UNIT_Z},
        {SgPoint3::UNIT_X, SgPoint3::UNIT_X, SgPoint3::ZERO},
    };
    for (const Case& c : cases) EXPECT_EQ(c.a.Cross(c.b), c.cross);
}

// Unitize returns the length it found. At or below 1e-6 it zeroes the vector and returns 0, so
// exactly 1e-6 is zeroed while 1.1e-6 becomes a unit vector. (5e-7,5e-7,5e-7) is about 8.7e-7 long
// and is zeroed too.
TEST(SgPoint3Test, UnitizeZeroesVectorsNotLongerThanTheThreshold) {
    struct Case {
        SgPoint3 in;
        SgPoint3 out;
        float returned;
    };
    const Case cases[] = {
        {SgPoint3(0, 0, 0), SgPoint3(0, 0, 0), 0.0f},
        {SgPoint3(1e-6f, 0, 0), SgPoint3(0, 0, 0), 0.0f},
        {SgPoint3(0, -1e-6f, 0), SgPoint3(0, 0, 0), 0.0f},
        {SgPoint3(5e-7f, 5e-7f, 5e-7f), SgPoint3(0, 0, 0), 0.0f},
        {SgPoint3(1.1e-6f, 0, 0), SgPoint3(1, 0, 0), 1.1e-6f},
        {SgPoint3(3, 4, 0), SgPoint3(0.6f, 0.8f, 0), 5.0f},
        {SgPoint3(0, 0, -7), SgPoint3(0, 0, -1), 7.0f},
        {SgPoint3(2, 3, 6), SgPoint3(2.0f / 7, 3.0f / 7, 6.0f / 7), 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        SgPoint3 p = c.in;
        EXPECT_FLOAT_EQ(p.Unitize(), c.returned);
        ExpectPointEq(p, c.out);
    }
}

// The threshold applies to the cross product's length, not to the inputs. (2e-3,0,0) × (0,1e-3,0)
// is (0,0,2e-6), just above it, so it is normalised.
TEST(SgPoint3Test, UnitCrossIsZeroForShortOrParallelProducts) {
    struct Case {
        SgPoint3 a, b, out;
    };
    const Case cases[] = {
        {SgPoint3(2, 0, 0), SgPoint3(0, 3, 0), SgPoint3(0, 0, 1)},
        {SgPoint3(0, 0, 5), SgPoint3(1, 0, 0), SgPoint3(0, 1, 0)},
        {SgPoint3(1, 2, 3), SgPoint3(2, 4, 6), SgPoint3(0, 0, 0)},
        // Cross products of length exactly 1e-6 and just above it.
        {SgPoint3(1e-6f, 0, 0), SgPoint3(0, 1, 0), SgPoint3(0, 0, 0)},
        {SgPoint3(1.1e-6f, 0, 0), SgPoint3(0, 1, 0), SgPoint3(0, 0, 1)},
        {SgPoint3(2e-3f, 0, 0), SgPoint3(0, 1e-3f, 0), SgPoint3(0, 0, 1)},
    };
    for (const Case& c : cases) ExpectPointEq(c.a.UnitCross(c.b), c.out);
}

TEST(SgPoint3Test, UnitizeVectorsUsesTheTableAndKeepsZeroVectorsZero) {
    SgPoint3 points[] = {SgPoint3(3, 4, 0), SgPoint3(0, 0, 0), SgPoint3(0, 0, 2), SgPoint3(-1, -1, -1)};
    SgPoint3::UnitizeVectors(points, 4, sizeof(SgPoint3));
    // The 1/128 in the tolerance matches the table's step size.
    ExpectPointNear(points[0], SgPoint3(0.6f, 0.8f, 0), 0.6f / 128);
    EXPECT_EQ(points[1], SgPoint3::ZERO);
    // Exact powers of two hit the table's first entry, which is exact.
    EXPECT_EQ(points[2], SgPoint3(0, 0, 1));
    // (-1,-1,-1) has length √3, so each component should be -1/√3 ≈ -0.57735.
    ExpectPointNear(points[3], SgPoint3(-0.57735f, -0.57735f, -0.57735f), 0.57735f / 128);
}

TEST(SgPoint3Test, UnitizeVectorsWalksTheStrideAndLeavesTheBytesBetween) {
    struct Vertex {
        SgPoint3 normal;
        float u, v;
    };
    Vertex vertices[3] = {{SgPoint3(0, 10, 0), 7, 8}, {SgPoint3(0, 0, 0), 9, 10}, {SgPoint3(-4, 0, 0), 11, 12}};
    // The stride is the whole Vertex, so each step skips the u, v pair that follows the normal.
    SgPoint3::UnitizeVectors(&vertices[0].normal, 3, sizeof(Vertex));
    EXPECT_NEAR(vertices[0].normal.y, 1.0f, 1.0f / 128);
    EXPECT_EQ(vertices[1].normal, SgPoint3::ZERO);
    EXPECT_EQ(vertices[2].normal, SgPoint3(-1, 0, 0));
    const float expectedUV[] = {7, 8, 9, 10, 11, 12};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(vertices[i].u, expectedUV[2 * i]);
        EXPECT_EQ(vertices[i].v, expectedUV[2 * i + 1]);
    }
    // With a count of zero the pointer is never used, so null is passed.
    SgPoint3::UnitizeVectors(nullptr, 0, sizeof(Vertex));
}

TEST(SgPoint3Test, UnitizeVectorsIsWithinTheTablePrecisionOverManyMagnitudes) {
    // The table holds square roots at the low end of each 1/128 step, so the root is never too
    // large and at most sqrt(1 + 1/128) too small: lengths land in [1, 1.0039].
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> component(-1.0f, 1.0f);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 2000; ++i) {
        SgPoint3 p(component(random), component(random), component(random));
        // Near-zero draws are skipped so each input has a well-defined direction.
        if (p.Length() < 1e-3f) continue;
        // Scaling by a power of two from 2^-30 to 2^30 changes only the exponent. This exercises
        // the table across many magnitudes with the same mantissas.
        p = p * std::ldexp(1.0f, exponent(random));
        const double length0 = std::sqrt(static_cast<double>(p.x) * p.x + static_cast<double>(p.y) * p.y +
                                         static_cast<double>(p.z) * p.z);
        const SgPoint3 exact(static_cast<float>(p.x / length0), static_cast<float>(p.y / length0),
                             static_cast<float>(p.z / length0));
        SgPoint3 fast = p;
        SgPoint3::UnitizeVectors(&fast, 1, sizeof(SgPoint3));
        const float length = fast.Length();
        // The 1e-6 slack covers rounding in Length itself.
        ASSERT_GE(length, 1.0f - 1e-6f) << i;
        ASSERT_LE(length, 1.0039f) << i;
        // Only the length is approximate: the direction is the exact one.
        ASSERT_GT(fast.Dot(exact) / length, 0.99999f) << i;
    }
}

TEST(SgPoint3Test, AddScaledArrayAddsScaledSources) {
    SgPoint3 dst[3] = {SgPoint3(1, 1, 1), SgPoint3(0, 0, 0), SgPoint3(5, 5, 5)};
    const SgPoint3 src[3] = {SgPoint3(1, 2, 3), SgPoint3(-1, 0, 1), SgPoint3(9, 9, 9)};
    // Each dst[i] gains 0.5 · src[i] for the first two entries only. The count of 2 leaves dst[2]
    // untouched.
    SgPoint3::AddScaledArray(dst, 0.5f, src, 2);
    EXPECT_EQ(dst[0], SgPoint3(1.5f, 2, 2.5f));
    EXPECT_EQ(dst[1], SgPoint3(-0.5f, 0, 0.5f));
    EXPECT_EQ(dst[2], SgPoint3(5, 5, 5));
}

}  // namespace SgPoint3TestFile
