/*
 * Tests the 3x3 matrix class: its row-major storage and accessors, the rotation builders,
 * products, inverse, Gram–Schmidt reorthogonalisation and the symmetric eigen solver. The rotation
 * builders turn out to use the transposed convention, so a positive quarter turn about z takes x
 * to -y, and several tests pin that down. Helpers compare matrices and points entry by entry
 * within a tolerance, and compute a determinant as the triple product of the columns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Libraries/SgSDK/core/SgMath.h"
#include "Libraries/SgSDK/core/SgMatrix3.h"

namespace SgMatrix3TestFile {

namespace {

// Compares all nine entries and names the failing entry by row and column.
void ExpectMatrixNear(const SgMatrix3& actual, const SgMatrix3& expected, float tolerance) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(actual.m_aafEntry[i][j], expected.m_aafEntry[i][j], tolerance) << "entry " << i << "," << j;
        }
    }
}

void ExpectPointNear(const SgPoint3& actual, const SgPoint3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The triple product c0·(c1×c2) of the columns equals the determinant; it is +1 for a proper
// rotation and -1 for a reflection.
float Determinant(const SgMatrix3& m) {
    SgPoint3 c0, c1, c2;
    m.GetCol(0, c0);
    m.GetCol(1, c1);
    m.GetCol(2, c2);
    return c0.Dot(c1.Cross(c2));
}

// Reference rotation about y, laid out in the same transposed form the X and Z builders are shown
// to use.
SgMatrix3 YRotation(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return SgMatrix3(c, 0, -s, 0, 1, 0, s, 0, c);
}

// Zero, small, negative, a quarter turn, past a quarter turn, π, and just inside -π, so the sign
// and wrap cases of sin and cos are all covered.
const float kAngles[] = {0.0f, 0.3f, -1.2f, SgHalfPi, 2.5f, SgPi, -SgPi + 0.01f};

}  // namespace

TEST(SgMatrix3Test, StorageIsRowMajorAndAccessorsAgree) {
    SgMatrix3 m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(m.m_aafEntry[0][1], 2.0f);
    EXPECT_EQ(m.m_aafEntry[1][0], 4.0f);
    // Flat index 5 is row 1, column 2, which shows that each row's three entries lie next to each
    // other in memory.
    EXPECT_EQ((&m.m_aafEntry[0][0])[5], 6.0f);
    EXPECT_EQ(m.GetEntry(2, 1), 8.0f);

    SgPoint3 p;
    m.GetRow(1, p);
    EXPECT_EQ(p, SgPoint3(4, 5, 6));
    m.GetCol(1, p);
    EXPECT_EQ(p, SgPoint3(2, 5, 8));

    // The column goes into entries [0][2], [1][2] and [2][2]; the other columns keep their values.
    m.SetCol(2, -1, -2, -3);
    EXPECT_EQ(m, SgMatrix3(1, 2, -1, 4, 5, -2, 7, 8, -3));
    m.SetCol(0, SgPoint3(10, 11, 12));
    EXPECT_EQ(m, SgMatrix3(10, 2, -1, 11, 5, -2, 12, 8, -3));
    // SetCols takes the columns in order, so column 0 = UNIT_Y puts a 1 at [1][0].
    m.SetCols(SgPoint3::UNIT_Y, SgPoint3::UNIT_Z, SgPoint3::UNIT_X);
    EXPECT_EQ(m, SgMatrix3(0, 0, 1, 1, 0, 0, 0, 1, 0));
}

TEST(SgMatrix3Test, ConstantsAndSimpleBuilders) {
    // The default constructor leaves all nine entries zero.
    EXPECT_EQ(SgMatrix3(), SgMatrix3::ZERO);
    EXPECT_EQ(SgMatrix3::IDENTITY, SgMatrix3(1, 0, 0, 0, 1, 0, 0, 0, 1));
    SgMatrix3 m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    m.MakeIdentity();
    EXPECT_EQ(m, SgMatrix3::IDENTITY);
    m.MakeDiagonal(2, 3, 4);
    EXPECT_EQ(m, SgMatrix3(2, 0, 0, 0, 3, 0, 0, 0, 4));
    EXPECT_NE(m, SgMatrix3::IDENTITY);
}

// Index 3 is the first value out of range; each accessor aborts with the text of its range check,
// which EXPECT_DEATH matches.
TEST(SgMatrix3DeathTest, OutOfRangeIndicesStopTheProgram) {
    SgMatrix3 m;
    SgPoint3 p;
    EXPECT_DEATH(m.SetCol(3, 0, 0, 0), "uiCol <= 2");
    EXPECT_DEATH(m.SetCol(3, p), "uiCol <= 2");
    EXPECT_DEATH(m.GetCol(3, p), "uiCol <= 2");
    EXPECT_DEATH(m.GetRow(3, p), "uiRow <= 2");
    EXPECT_DEATH(m.GetEntry(3, 0), "uiRow <= 2 && uiCol <= 2");
    EXPECT_DEATH(m.GetEntry(0, 3), "uiRow <= 2 && uiCol <= 2");
}

TEST(SgMatrix3Test, AxisBuildersGiveTheTransposedRotation) {
    for (float a : kAngles) {
        SCOPED_TRACE(a);
        const float c = std::cos(a);
        const float s = std::sin(a);
        SgMatrix3 x;
        x.MakeXRotation(a);
        // +s sits at [1][2] and -s at [2][1], the transpose of the usual counter-clockwise
        // rotation about x.
        EXPECT_EQ(x, SgMatrix3(1, 0, 0, 0, c, s, 0, -s, c));
        SgMatrix3 z;
        z.MakeZRotation(a);
        EXPECT_EQ(z, SgMatrix3(c, s, 0, -s, c, 0, 0, 0, 1));
    }
    // A quarter turn turns the axes clockwise, as the usual rotation by minus the angle does.
    SgMatrix3 z;
    z.MakeZRotation(SgHalfPi);
    // z * UNIT_X is column 0, (c, -s, 0), which is (0, -1, 0) at a quarter turn.
    ExpectPointNear(z * SgPoint3::UNIT_X, SgPoint3(0, -1, 0), 1e-7f);
    SgMatrix3 x;
    x.MakeXRotation(SgHalfPi);
    // x * UNIT_Y is column 1, (0, c, -s), which is (0, 0, -1) at a quarter turn.
    ExpectPointNear(x * SgPoint3::UNIT_Y, SgPoint3(0, 0, -1), 1e-7f);
}

// MakeRotation, given either a unit-axis point or three scalars, must agree with the single-axis
// builders on each axis.
TEST(SgMatrix3Test, MakeRotationAboutTheAxesMatchesTheAxisBuilders) {
    for (float a : kAngles) {
        SCOPED_TRACE(a);
        SgMatrix3 expected;
        SgMatrix3 built;
        expected.MakeXRotation(a);
        built.MakeRotation(a, SgPoint3::UNIT_X);
        ExpectMatrixNear(built, expected, 1e-7f);
        expected.MakeZRotation(a);
        built.MakeRotation(a, 0, 0, 1);
        ExpectMatrixNear(built, expected, 1e-7f);
        built.MakeRotation(a, SgPoint3::UNIT_Y);
        ExpectMatrixNear(built, YRotation(a), 1e-7f);
    }
}

TEST(SgMatrix3Test, MakeRotationAboutAnyAxisIsAProperRotationKeepingTheAxis) {
    const SgPoint3 axes[] = {SgPoint3(1, 1, 1), SgPoint3(-0.3f, 0.9f, 0.1f), SgPoint3(0, -2, 5)};
    for (SgPoint3 axis : axes) {
        // The axes are unitised first, so every check below is made about a unit axis.
        axis.Unitize();
        for (float a : kAngles) {
            SCOPED_TRACE(testing::Message() << a << " about " << axis.x << "," << axis.y << "," << axis.z);
            SgMatrix3 m;
            m.MakeRotation(a, axis);
            // A rotation leaves its axis fixed, is orthogonal (MᵀM = I), has determinant +1, and
            // turning by -a gives its transpose.
            ExpectPointNear(m * axis, axis, 1e-6f);
            ExpectMatrixNear(m.TransposeTimes(m), SgMatrix3::IDENTITY, 1e-6f);
            EXPECT_NEAR(Determinant(m), 1.0f, 1e-6f);
            SgMatrix3 back;
            back.MakeRotation(-a, axis);
            ExpectMatrixNear(m, back.Transpose(), 1e-6f);
        }
    }
    // About z a quarter turn takes x to -y: the transposed convention again.
    SgMatrix3 m;
    m.MakeRotation(SgHalfPi, SgPoint3::UNIT_Z);
    ExpectPointNear(m * SgPoint3::UNIT_X, SgPoint3(0, -1, 0), 1e-7f);
}

TEST(SgMatrix3Test, EulerAnglesZXYAreTheProductOfTheThreeRotations) {
    const float angles[][3] = {{0.3f, 0, 0}, {0, 0.4f, 0}, {0, 0, -0.7f}, {0.3f, -1.1f, 2.0f}, {SgPi, SgHalfPi, 0.25f}};
    for (const auto& a : angles) {
        SCOPED_TRACE(testing::Message() << a[0] << "," << a[1] << "," << a[2]);
        SgMatrix3 z, x;
        z.MakeZRotation(a[0]);
        x.MakeXRotation(a[1]);
        SgMatrix3 m;
        m.FromEulerAnglesZXY(a[0], a[1], a[2]);
        // Exact equality: the builder must form the product in the order Z·X·Y with the same float
        // rounding.
        EXPECT_EQ(m, z * x * YRotation(a[2]));
        EXPECT_NEAR(Determinant(m), 1.0f, 1e-6f);
    }
}

TEST(SgMatrix3Test, ProductsWithMatricesScalarsAndPoints) {
    const SgMatrix3 a(1, 2, 3, 4, 5, 6, 7, 8, 10);
    const SgMatrix3 b(0, 1, 0, -1, 0, 2, 3, 1, 1);
    // For example, entry [0][0] is row 0 of a, (1,2,3), dotted with column 0 of b, (0,-1,3): 0 - 2
    // + 9 = 7.
    EXPECT_EQ(a * b, SgMatrix3(7, 4, 7, 13, 10, 16, 22, 17, 26));
    EXPECT_EQ(a * 0.5f, SgMatrix3(0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f, 4, 5));
    // Row 0 of a dotted with (1,-1,2): 1 - 2 + 6 = 5.
    EXPECT_EQ(a * SgPoint3(1, -1, 2), SgPoint3(5, 11, 19));
    EXPECT_EQ(a.Transpose(), SgMatrix3(1, 4, 7, 2, 5, 8, 3, 6, 10));
    // TransposeTimes dots the columns of a with the point: (1,4,7)·(1,-1,2) = 1 - 4 + 14 = 11.
    EXPECT_EQ(a.TransposeTimes(SgPoint3(1, -1, 2)), SgPoint3(11, 13, 17));
    EXPECT_EQ(a.TransposeTimes(SgPoint3(1, -1, 2)), a.Transpose() * SgPoint3(1, -1, 2));
    EXPECT_EQ(a.TransposeTimes(b), a.Transpose() * b);
}

TEST(SgMatrix3Test, InverseOfRegularMatrices) {
    SgMatrix3 rotation;
    rotation.FromEulerAnglesZXY(0.4f, -0.2f, 1.3f);
    // The general matrix has determinant -3, and the scaled rotation's inverse is its transpose
    // divided by 3.
    const SgMatrix3 cases[] = {
        SgMatrix3::IDENTITY,
        SgMatrix3(2, 0, 0, 0, 4, 0, 0, 0, -8),
        SgMatrix3(1, 2, 3, 4, 5, 6, 7, 8, 10),
        rotation,
        rotation * 3.0f,
    };
    for (const SgMatrix3& m : cases) {
        SgMatrix3 inverse;
        ASSERT_TRUE(m.Inverse(inverse));
        ExpectMatrixNear(m * inverse, SgMatrix3::IDENTITY, 1e-5f);
        ExpectMatrixNear(inverse * m, SgMatrix3::IDENTITY, 1e-5f);
        // The one-argument form returns the same result as the form that fills an output matrix.
        EXPECT_EQ(m.Inverse(), inverse);
    }
    // A rotation's inverse is its transpose, within rounding.
    ExpectMatrixNear(rotation.Inverse(), rotation.Transpose(), 1e-6f);
    // Powers of two invert exactly, so exact equality holds here.
    EXPECT_EQ(SgMatrix3(2, 0, 0, 0, 4, 0, 0, 0, -8).Inverse(), SgMatrix3(0.5f, 0, 0, 0, 0.25f, 0, 0, 0, -0.125f));
}

// On failure Inverse(out) returns false but still overwrites out with the adjugate, while the
// value-returning form gives ZERO.
TEST(SgMatrix3Test, InverseOfSingularMatricesLeavesTheAdjugate) {
    struct Case {
        SgMatrix3 m;
        SgMatrix3 adjugate;
    };
    const Case cases[] = {
        {SgMatrix3(1, 2, 3, 4, 5, 6, 7, 8, 9), SgMatrix3(-3, 6, -3, 6, -12, 6, -3, 6, -3)},
        {SgMatrix3::ZERO, SgMatrix3::ZERO},
        // Determinant 5e-7: not above the 1e-6 threshold.
        {SgMatrix3(1e-3f, 0, 0, 0, 1e-3f, 0, 0, 0, 0.5f), SgMatrix3(5e-4f, 0, 0, 0, 5e-4f, 0, 0, 0, 1e-6f)},
    };
    for (const Case& c : cases) {
        // Filled with 9s so the test can see that the failing call writes into out.
        SgMatrix3 out(9, 9, 9, 9, 9, 9, 9, 9, 9);
        EXPECT_FALSE(c.m.Inverse(out));
        ExpectMatrixNear(out, c.adjugate, 1e-9f);
        EXPECT_EQ(c.m.Inverse(), SgMatrix3::ZERO);
    }
}

TEST(SgMatrix3Test, InverseIntoItself) {
    SgMatrix3 m(2, 0, 0, 0, 4, 0, 1, 0, 1);
    // Output and input are the same object; the exact result shows the aliasing does not spoil the
    // computation.
    ASSERT_TRUE(m.Inverse(m));
    EXPECT_EQ(m, SgMatrix3(0.5f, 0, 0, 0, 0.25f, 0, -0.5f, 0, 1));
}

// Small drift in three entries; Reorthogonalize must return an orthonormal matrix with determinant
// +1 that stays within 0.03 of the original rotation.
TEST(SgMatrix3Test, ReorthogonalizeRestoresARotation) {
    SgMatrix3 rotation;
    rotation.FromEulerAnglesZXY(0.7f, 0.2f, -0.4f);
    SgMatrix3 drifted = rotation;
    drifted.m_aafEntry[0][1] += 0.01f;
    drifted.m_aafEntry[2][2] *= 1.02f;
    drifted.m_aafEntry[1][0] -= 0.005f;
    ASSERT_TRUE(drifted.Reorthogonalize());
    ExpectMatrixNear(drifted.TransposeTimes(drifted), SgMatrix3::IDENTITY, 1e-6f);
    EXPECT_NEAR(Determinant(drifted), 1.0f, 1e-6f);
    ExpectMatrixNear(drifted, rotation, 0.03f);

    // Column 0 keeps its direction; column 1 stays in the plane of the old columns 0 and 1.
    SgMatrix3 m(2, 1, 0, 0, 1, 0, 0, 0, 3);
    // Worked through: column (2,0,0) becomes (1,0,0); (1,1,0) minus its projection on it leaves
    // (0,1,0); (0,0,3) becomes (0,0,1).
    ASSERT_TRUE(m.Reorthogonalize());
    EXPECT_EQ(m, SgMatrix3::IDENTITY);
}

// Reorthogonalize returns false at the first column that cannot be normalised; earlier columns are
// already done and that column and the later ones keep their values.
TEST(SgMatrix3Test, ReorthogonalizeStopsAtTheFirstShortColumn) {
    // Column 0 too short: nothing changes.
    SgMatrix3 m(0, 1, 0, 0, 0, 1, 1e-6f, 0, 0);
    const SgMatrix3 unchanged = m;
    EXPECT_FALSE(m.Reorthogonalize());
    EXPECT_EQ(m, unchanged);

    // Column 1 parallel to column 0: column 0 is already normalised, columns 1 and 2 stay.
    m = SgMatrix3(2, 4, 0, 0, 0, 0, 0, 0, 5);
    EXPECT_FALSE(m.Reorthogonalize());
    EXPECT_EQ(m, SgMatrix3(1, 4, 0, 0, 0, 0, 0, 0, 5));

    // Column 2 in the plane of the others: columns 0 and 1 are done, column 2 stays.
    m = SgMatrix3(3, 1, 1, 0, 2, 1, 0, 0, 0);
    EXPECT_FALSE(m.Reorthogonalize());
    EXPECT_EQ(m, SgMatrix3(1, 0, 1, 0, 1, 1, 0, 0, 0));
}

// EigenSolveSymmetric gives the eigenvalues and the eigenvectors as the rows of the second matrix,
// in no promised order, so the values are sorted before they are compared with the table.
TEST(SgMatrix3Test, EigenSolveSymmetricGivesValuesAndARotationOfVectors) {
    SgMatrix3 basis;
    basis.FromEulerAnglesZXY(0.5f, -0.9f, 1.7f);
    SgMatrix3 diagonal;
    diagonal.MakeDiagonal(5, -2, 0.5f);
    struct Case {
        SgMatrix3 m;
        float values[3];  // sorted
    };
    const Case cases[] = {
        {SgMatrix3(3, 0, 0, 0, 1, 0, 0, 0, 2), {1, 2, 3}},
        {SgMatrix3::IDENTITY, {1, 1, 1}},
        // m02 = 0: the reduction is skipped.
        {SgMatrix3(2, 1, 0, 1, 2, 0, 0, 0, 7), {1, 3, 7}},
        {SgMatrix3(2, -1, 0, -1, 2, -1, 0, -1, 2), {2 - std::sqrt(2.0f), 2, 2 + std::sqrt(2.0f)}},
        {SgMatrix3(2, -1, -1, -1, 2, -1, -1, -1, 2), {0, 3, 3}},
        {basis * diagonal * basis.Transpose(), {-2, 0.5f, 5}},
        {SgMatrix3(1, 1, 1, 1, 1, 1, 1, 1, 1), {0, 0, 3}},
    };
    for (const Case& c : cases) {
        // The pointer difference gives the index of the case for the failure trace.
        SCOPED_TRACE(testing::Message() << &c - cases);
        float values[3];
        SgMatrix3 vectors;
        c.m.EigenSolveSymmetric(values, vectors);
        for (int i = 0; i < 3; ++i) {
            SgPoint3 v;
            vectors.GetRow(i, v);
            EXPECT_NEAR(v.Length(), 1.0f, 1e-5f);
            // Each row v must satisfy m·v = λv; the tolerance grows with |λ| because the rounding
            // error does.
            ExpectPointNear(c.m * v, v * values[i], 2e-5f * (1 + std::fabs(values[i])));
        }
        // Determinant +1: the vectors form a proper rotation, not a reflection.
        EXPECT_NEAR(Determinant(vectors), 1.0f, 1e-5f);
        float sorted[3] = {values[0], values[1], values[2]};
        std::sort(sorted, sorted + 3);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(sorted[i], c.values[i], 2e-5f);
    }
}

TEST(SgMatrix3Test, EigenSolveSymmetricMakesTheVectorsAProperRotation) {
    // The diagonal case keeps the identity as its vectors; a reflected basis must come out with
    // its last row negated instead.
    float values[3];
    SgMatrix3 vectors;
    SgMatrix3(1, 0, 0, 0, 2, 0, 0, 0, 3).EigenSolveSymmetric(values, vectors);
    // A diagonal input comes back exactly, its values in diagonal order.
    EXPECT_EQ(vectors, SgMatrix3::IDENTITY);
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(values[1], 2.0f);
    EXPECT_EQ(values[2], 3.0f);

    // Tridiagonalising with m01 = 0, m02 = 1 gives the working matrix rows (1,0,0), (0,0,1),
    // (0,1,0), a reflection, which the last step turns into a rotation.
    SgMatrix3(1, 0, 1, 0, 5, 0, 1, 0, 1).EigenSolveSymmetric(values, vectors);
    // That reflected case must come out with determinant +1.
    EXPECT_NEAR(Determinant(vectors), 1.0f, 1e-6f);
}

}  // namespace SgMatrix3TestFile
