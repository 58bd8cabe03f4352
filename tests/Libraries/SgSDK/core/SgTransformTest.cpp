/*
 * Checks the scale, rotate and translate transform: its identity and float layout, how it maps
 * points, composition, inversion and equality, and the batch point and vector routines. Two fixed
 * transforms with permutation rotations give exact expected values. Seeded random transforms check
 * the same rules within tolerances. The batch routines come in a plain and an unrolled form, and
 * both must match the single-point operators bit for bit. The last test checks that engine startup
 * probes the processor once and points the active routine pointers at the matching pair.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "Libraries/SgSDK/core/SgMath.h"
#include "Libraries/SgSDK/core/SgTransform.h"

namespace {

// Compares each coordinate separately, so a failure names the axis that drifted.
void ExpectPointNear(const SgPoint3& actual, const SgPoint3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Rotation entries and scale share one tolerance, while translation gets its own, since its error
// grows with the offsets and scales being combined.
void ExpectTransformNear(const SgTransform& actual, const SgTransform& expected, float tolerance,
                         float translationTolerance) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(actual.m_Rotate.m_aafEntry[i][j], expected.m_Rotate.m_aafEntry[i][j], tolerance);
        }
    }
    ExpectPointNear(actual.m_Translate, expected.m_Translate, translationTolerance);
    EXPECT_NEAR(actual.m_fScale, expected.m_fScale, tolerance);
}

// Compares raw bytes, so unlike == it treats +0 and -0 as different and fails on any differing
// bit.
bool SameBits(const SgPoint3& a, const SgPoint3& b) { return std::memcmp(&a, &b, sizeof(SgPoint3)) == 0; }

// Permutation-like rotations keep every result exact.
const SgTransform kA(SgMatrix3(0, -1, 0, 1, 0, 0, 0, 0, 1), SgPoint3(1, 2, 3), 2.0f);
// kA maps (x, y, z) to (-y, x, z) and kB maps it to (x, -z, y), before their scales and offsets
// apply.
const SgTransform kB(SgMatrix3(1, 0, 0, 0, 0, -1, 0, 1, 0), SgPoint3(4, 5, 6), 3.0f);

// Offsets stay within plus or minus 100 and scales within 0.1 to 10, so the scale is never zero
// and every transform can be inverted.
SgTransform RandomTransform(std::mt19937& random) {
    std::uniform_real_distribution<float> angle(-3.0f, 3.0f);
    std::uniform_real_distribution<float> offset(-100.0f, 100.0f);
    std::uniform_real_distribution<float> scale(0.1f, 10.0f);
    SgTransform t;
    t.m_Rotate.FromEulerAnglesZXY(angle(random), angle(random), angle(random));
    t.m_Translate = SgPoint3(offset(random), offset(random), offset(random));
    t.m_fScale = scale(random);
    return t;
}

}  // namespace

TEST(SgTransformTest, IdentityAndLayout) {
    const SgTransform identity;
    EXPECT_EQ(identity.m_Rotate, SgMatrix3::IDENTITY);
    EXPECT_EQ(identity.m_Translate, SgPoint3::ZERO);
    EXPECT_EQ(identity.m_fScale, 1.0f);
    SgTransform t = kA;
    // MakeIdentity must reset all three parts of a transform that starts far from identity.
    t.MakeIdentity();
    EXPECT_EQ(t, identity);

    // Rotation, translation, scale: thirteen floats in that order.
    const float* floats = &kA.m_Rotate.m_aafEntry[0][0];
    // Index 1 is row 0, column 1 of the rotation, which is -1 in kA; indices 9 to 11 hold the
    // translation (1, 2, 3) and index 12 holds the scale 2.
    EXPECT_EQ(floats[1], -1.0f);
    EXPECT_EQ(floats[9], 1.0f);
    EXPECT_EQ(floats[11], 3.0f);
    EXPECT_EQ(floats[12], 2.0f);
}

TEST(SgTransformTest, AppliesScaleThenRotationThenTranslation) {
    // Worked: (7, 2, 9) scaled by 2 is (14, 4, 18), rotated it becomes (-4, 14, 18), and offset by
    // (1, 2, 3) it becomes (-3, 16, 21); swapping any two steps would give another point.
    EXPECT_EQ(kA * SgPoint3(7, 2, 9), SgPoint3(-3, 16, 21));
    // (1, 1, 1) scaled by 3 is (3, 3, 3), rotated it becomes (3, -3, 3), and adding (4, 5, 6)
    // gives (7, 2, 9), the point fed to kA above.
    EXPECT_EQ(kB * SgPoint3(1, 1, 1), SgPoint3(7, 2, 9));
}

TEST(SgTransformTest, CompositionAppliesTheRightOperandFirst) {
    const SgTransform ab = kA * kB;
    // The rotation is kA's times kB's. The translation is 2 times kA's rotation of (4, 5, 6), that
    // is (-10, 8, 12), plus (1, 2, 3). The scale is 2 times 3.
    EXPECT_EQ(ab.m_Rotate, SgMatrix3(0, 0, 1, 1, 0, 0, 0, 1, 0));
    EXPECT_EQ(ab.m_Translate, SgPoint3(-9, 10, 15));
    EXPECT_EQ(ab.m_fScale, 6.0f);
    EXPECT_EQ(ab * SgPoint3(1, 1, 1), kA * (kB * SgPoint3(1, 1, 1)));

    std::mt19937 random(77);
    std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
    for (int i = 0; i < 50; ++i) {
        const SgTransform a = RandomTransform(random);
        const SgTransform b = RandomTransform(random);
        const SgPoint3 p(coordinate(random), coordinate(random), coordinate(random));
        const SgPoint3 expected = a * (b * p);
        // The tolerance is relative: 1e-5 times one plus the length of the expected point.
        ExpectPointNear((a * b) * p, expected, 1e-5f * (1 + expected.Length()));
    }
}

TEST(SgTransformTest, InvertUndoesTheTransform) {
    SgTransform inverse;
    kA.Invert(inverse);
    // The inverse rotation is the transpose and the scale is 1/2. The translation is -1/2 times
    // the transposed rotation applied to (1, 2, 3), that is -1/2 times (2, -1, 3).
    EXPECT_EQ(inverse.m_Rotate, SgMatrix3(0, 1, 0, -1, 0, 0, 0, 0, 1));
    EXPECT_EQ(inverse.m_Translate, SgPoint3(-1, 0.5f, -1.5f));
    EXPECT_EQ(inverse.m_fScale, 0.5f);
    EXPECT_EQ(inverse * (kA * SgPoint3(3, -4, 5)), SgPoint3(3, -4, 5));

    std::mt19937 random(78);
    for (int i = 0; i < 50; ++i) {
        SgTransform t = RandomTransform(random);
        t.Invert(inverse);
        // The translations cancel terms of up to about 1700, a few of whose last bits remain.
        ExpectTransformNear(t * inverse, SgTransform(), 2e-5f, 1e-3f);
        ExpectTransformNear(inverse * t, SgTransform(), 2e-5f, 1e-3f);
        // Into itself.
        SgTransform same = t;
        // Inverting with the output aliased to the input must give exactly what a separate output
        // gets.
        same.Invert(same);
        EXPECT_EQ(same, inverse);
    }
}

TEST(SgTransformTest, InequalityLooksAtEveryPart) {
    SgTransform t = kA;
    EXPECT_FALSE(t != kA);
    EXPECT_TRUE(t == kA);
    // Each change touches one part only, so == and != must look at rotation, translation and scale
    // alike.
    t.m_Rotate.m_aafEntry[2][1] = 0.5f;
    EXPECT_TRUE(t != kA);
    t = kA;
    t.m_Translate.z = 3.5f;
    EXPECT_TRUE(t != kA);
    t = kA;
    t.m_fScale = 2.5f;
    EXPECT_TRUE(t != kA);
}

TEST(SgTransformTest, RoutinePairsGiveIdenticalBits) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-1000.0f, 1000.0f);
    std::vector<SgPoint3> in(300);
    for (SgPoint3& p : in) p = SgPoint3(coordinate(random), coordinate(random), coordinate(random));
    // The first input mixes tiny, huge and non-round magnitudes, so a routine that rounds
    // differently at the extremes shows up.
    in[0] = SgPoint3(1e-30f, -1e30f, 0.1f);

    for (int round = 0; round < 10; ++round) {
        const SgTransform t = RandomTransform(random);
        std::vector<SgPoint3> plain(in.size()), unrolled(in.size()), vectorsPlain(in.size()),
            vectorsUnrolled(in.size());
        // The routines take an unsigned short count; 300 points fit in it.
        const unsigned short count = static_cast<unsigned short>(in.size());
        SgTransformPointsPlain(count, in.data(), plain.data(), t);
        SgTransformPointsUnrolled(count, in.data(), unrolled.data(), t);
        SgTransformVectorsPlain(count, in.data(), vectorsPlain.data(), t.m_Rotate);
        SgTransformVectorsUnrolled(count, in.data(), vectorsUnrolled.data(), t.m_Rotate);
        for (size_t i = 0; i < in.size(); ++i) {
            ASSERT_TRUE(SameBits(plain[i], unrolled[i])) << i;
            // Each batch result must also equal the single-point operator on that point.
            ASSERT_TRUE(SameBits(plain[i], t * in[i])) << i;
            ASSERT_TRUE(SameBits(vectorsPlain[i], vectorsUnrolled[i])) << i;
            // The vector routines apply only the rotation, with no scale or translation.
            ASSERT_TRUE(SameBits(vectorsPlain[i], t.m_Rotate * in[i])) << i;
        }
    }
}

TEST(SgTransformTest, RoutinesWorkInPlaceAndStopAtTheCount) {
    const SgTransformPointsRoutine pointRoutines[] = {SgTransformPointsPlain, SgTransformPointsUnrolled};
    const SgTransformVectorsRoutine vectorRoutines[] = {SgTransformVectorsPlain, SgTransformVectorsUnrolled};
    for (int r = 0; r < 2; ++r) {
        SgPoint3 points[3] = {SgPoint3(1, 1, 1), SgPoint3(7, 2, 9), SgPoint3(5, 5, 5)};
        // A count of 2 transforms only the first two points in place, so the third must stay (5,
        // 5, 5). (7, 2, 9) through kB is scaled to (21, 6, 27), rotated to (21, -27, 6), then
        // offset to (25, -22, 12).
        pointRoutines[r](2, points, points, kB);
        EXPECT_EQ(points[0], SgPoint3(7, 2, 9));
        EXPECT_EQ(points[1], SgPoint3(25, -22, 12));
        EXPECT_EQ(points[2], SgPoint3(5, 5, 5));
        vectorRoutines[r](1, points, points, kA.m_Rotate);
        EXPECT_EQ(points[0], SgPoint3(-2, 7, 9));
        EXPECT_EQ(points[1], SgPoint3(25, -22, 12));
        // A zero count with null buffers must touch neither pointer.
        pointRoutines[r](0, nullptr, nullptr, kA);
    }
}

TEST(SgTransformTest, ProbeRunsOnceAndChoosesThePair) {
    // The test runner has started the engine, which chose the pair.
    EXPECT_EQ(SgGetProcessorProbeCount(), 1u);
    const bool found = SgDetectProcessor();
#if defined(__x86_64__)
    EXPECT_TRUE(found);
#endif
    EXPECT_EQ(SgTransformPoints, found ? SgTransformPointsUnrolled : SgTransformPointsPlain);
    EXPECT_EQ(SgTransformVectors, found ? SgTransformVectorsUnrolled : SgTransformVectorsPlain);

    // Resetting sets the probe count to zero and both pointers back to the plain routines.
    SgMathResetForTests();
    EXPECT_EQ(SgTransformPoints, SgTransformPointsPlain);
    EXPECT_EQ(SgTransformVectors, SgTransformVectorsPlain);
    EXPECT_EQ(SgGetProcessorProbeCount(), 0u);
    SgSelectTransformRoutines();
    SgSelectTransformRoutines();
    SgMathStartup();
    // Two selections plus startup leave the count at one probe.
    EXPECT_EQ(SgGetProcessorProbeCount(), 1u);
    EXPECT_EQ(SgTransformPoints, found ? SgTransformPointsUnrolled : SgTransformPointsPlain);
}
