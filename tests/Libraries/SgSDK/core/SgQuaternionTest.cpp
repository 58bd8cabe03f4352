/*
 * Tests SgQuaternion: the Hamilton product and component operations, and conversion from
 * angle-axis to and from rotation matrices, including half turns. It also covers Log/Exp edge
 * cases, and Slerp, Intermediate and Squad interpolation. Slerp is compared with a
 * double-precision reference. Helpers compare component-wise, exactly or within a tolerance, or up
 * to sign, since q and -q are one rotation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Libraries/SgSDK/core/SgMath.h"
#include "Libraries/SgSDK/core/SgQuaternion.h"

namespace {

void ExpectQuatNear(const SgQuaternion& actual, const SgQuaternion& expected, float tolerance) {
    EXPECT_NEAR(actual.w, expected.w, tolerance);
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// q and -q are the same rotation.
void ExpectSameRotation(const SgQuaternion& actual, const SgQuaternion& expected, float tolerance) {
    const float dot = actual.w * expected.w + actual.x * expected.x + actual.y * expected.y + actual.z * expected.z;
    // Flipping actual onto the hemisphere of expected before comparing makes the check ignore the
    // sign.
    ExpectQuatNear(dot < 0 ? -actual : actual, expected, tolerance);
}

void ExpectQuatEq(const SgQuaternion& actual, const SgQuaternion& expected) {
    EXPECT_EQ(actual.w, expected.w);
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

void ExpectMatrixNear(const SgMatrix3& actual, const SgMatrix3& expected, float tolerance) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(actual.m_aafEntry[i][j], expected.m_aafEntry[i][j], tolerance) << "entry " << i << "," << j;
        }
    }
}

// Euclidean length over all four components, used to check unit length and to renormalise.
float Norm(const SgQuaternion& q) { return std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z); }

SgQuaternion FromAngleAxis(float angle, SgPoint3 axis) {
    // The member FromAngleAxis is given a unit axis. The axis is a by-value copy, so the caller's
    // vector is unchanged.
    axis.Unitize();
    SgQuaternion q;
    q.FromAngleAxis(angle, axis);
    return q;
}

// Exact spherical interpolation in double precision, for comparison.
SgQuaternion ExactSlerp(float t, const SgQuaternion& p, const SgQuaternion& q) {
    const double dot = static_cast<double>(p.w) * q.w + static_cast<double>(p.x) * q.x +
                       static_cast<double>(p.y) * q.y + static_cast<double>(p.z) * q.z;
    // fmin keeps a dot product that rounds above 1 from making acos return NaN.
    const double angle = std::acos(std::fmin(1.0, dot));
    double a = 1.0 - t;
    double b = t;
    // For near-zero angles sin(angle) would be a tiny divisor, so the linear weights are kept.
    if (angle > 1e-6) {
        a = std::sin((1.0 - t) * angle) / std::sin(angle);
        b = std::sin(t * angle) / std::sin(angle);
    }
    return SgQuaternion(static_cast<float>(a * p.w + b * q.w), static_cast<float>(a * p.x + b * q.x),
                        static_cast<float>(a * p.y + b * q.y), static_cast<float>(a * p.z + b * q.z));
}

// Several axes are not unit length. Every user normalises them first, through the helper or
// Unitize.
const SgPoint3 kAxes[] = {SgPoint3(1, 0, 0), SgPoint3(0, 1, 0), SgPoint3(0, 0, 1),
                          SgPoint3(1, 2, 3), SgPoint3(-3, 1, 0.5f), SgPoint3(0.2f, -0.1f, -4)};

}  // namespace

TEST(SgQuaternionTest, HamiltonProductOfTheUnitQuaternions) {
    const SgQuaternion one(1, 0, 0, 0), i(0, 1, 0, 0), j(0, 0, 1, 0), k(0, 0, 0, 1);
    struct Case {
        SgQuaternion a, b, product;
    };
    // The last case is worked out in full: w = 5 - (-12 + 21 - 32) = 28, x = -6 + 10 - 24 - 28 =
    // -48, y = 7 + 15 - 24 + 16 = 14, z = -8 + 20 + 14 + 18 = 44. Integers keep the comparison
    // exact.
    const Case cases[] = {
        {i, j, k}, {j, k, i}, {k, i, j}, {j, i, -k}, {i, i, -one}, {one, k, k}, {k, one, k},
        {SgQuaternion(1, 2, 3, 4), SgQuaternion(5, -6, 7, -8), SgQuaternion(28, -48, 14, 44)},
    };
    for (const Case& c : cases) ExpectQuatEq(c.a * c.b, c.product);
}

TEST(SgQuaternionTest, ComponentWiseOperationsAndConjugate) {
    const SgQuaternion p(1, 2, 3, 4);
    const SgQuaternion q(0.5f, -1, 0, 2);
    ExpectQuatEq(p + q, SgQuaternion(1.5f, 1, 3, 6));
    ExpectQuatEq(p - q, SgQuaternion(0.5f, 3, 3, 2));
    ExpectQuatEq(2.0f * p, SgQuaternion(2, 4, 6, 8));
    ExpectQuatEq(-p, SgQuaternion(-1, -2, -3, -4));
    ExpectQuatEq(p.Conjugate(), SgQuaternion(1, -2, -3, -4));
    ExpectQuatEq(SgQuaternion::IDENTITY, SgQuaternion(1, 0, 0, 0));

    const SgQuaternion unit = FromAngleAxis(1.1f, SgPoint3(1, 2, 3));
    // A unit quaternion times its conjugate is the identity, so this also checks that the helper
    // gives unit length.
    ExpectQuatNear(unit * unit.Conjugate(), SgQuaternion::IDENTITY, 1e-6f);
}

TEST(SgQuaternionTest, FromAngleAxisUsesTheHalfAngle) {
    SgQuaternion q;
    q.FromAngleAxis(SgHalfPi, SgPoint3::UNIT_Z);
    // A quarter turn has a half angle of π/4, whose cosine and sine are both √0.5.
    ExpectQuatNear(q, SgQuaternion(std::sqrt(0.5f), 0, 0, std::sqrt(0.5f)), 1e-7f);
    q.FromAngleAxis(0, SgPoint3::UNIT_X);
    ExpectQuatEq(q, SgQuaternion::IDENTITY);
}

TEST(SgQuaternionTest, ToRotationIsTheUsualRotationAndTheTransposeOfMakeRotation) {
    const float angles[] = {0.0f, 0.4f, -1.3f, SgHalfPi, 2.9f, SgPi};
    for (const SgPoint3& rawAxis : kAxes) {
        SgPoint3 axis = rawAxis;
        axis.Unitize();
        for (float angle : angles) {
            SCOPED_TRACE(testing::Message() << angle << " about " << axis.x << "," << axis.y << "," << axis.z);
            SgQuaternion q;
            q.FromAngleAxis(angle, axis);
            SgMatrix3 fromQuat;
            q.ToRotation(fromQuat);
            SgMatrix3 built;
            built.MakeRotation(angle, axis);
            // The tolerance 2e-6 absorbs float rounding in both constructions over all axes and
            // angles.
            ExpectMatrixNear(fromQuat, built.Transpose(), 2e-6f);
        }
    }
    // A quarter turn about z takes x to y (counter-clockwise).
    SgMatrix3 m;
    FromAngleAxis(SgHalfPi, SgPoint3::UNIT_Z).ToRotation(m);
    const SgPoint3 turned = m * SgPoint3::UNIT_X;
    EXPECT_NEAR(turned.x, 0.0f, 1e-7f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-7f);
}

TEST(SgQuaternionTest, FromRotationOfIdentityAndHalfTurns) {
    struct Case {
        SgMatrix3 m;
        SgQuaternion q;
    };
    // h is √0.5, the component of the unit axis (1,1,0)/√2.
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {SgMatrix3::IDENTITY, SgQuaternion(1, 0, 0, 0)},
        // Half turns have trace -1 and take the largest-diagonal branch.
        {SgMatrix3(1, 0, 0, 0, -1, 0, 0, 0, -1), SgQuaternion(0, 1, 0, 0)},
        {SgMatrix3(-1, 0, 0, 0, 1, 0, 0, 0, -1), SgQuaternion(0, 0, 1, 0)},
        {SgMatrix3(-1, 0, 0, 0, -1, 0, 0, 0, 1), SgQuaternion(0, 0, 0, 1)},
        // About (1,1,0)/sqrt 2: m00 = m11 = 0, the tie keeps x.
        {SgMatrix3(0, 1, 0, 1, 0, 0, 0, 0, -1), SgQuaternion(0, h, h, 0)},
        // A trace of exactly 0 (a third of a turn about (1,1,1)) also takes the diagonal branch.
        {SgMatrix3(0, 0, 1, 1, 0, 0, 0, 1, 0), SgQuaternion(0.5f, 0.5f, 0.5f, 0.5f)},
    };
    for (const Case& c : cases) {
        // Seeding with 9s makes sure FromRotation writes every component instead of relying on a
        // prior value.
        SgQuaternion q(9, 9, 9, 9);
        q.FromRotation(c.m);
        ExpectQuatNear(q, c.q, 1e-7f);
    }
}

TEST(SgQuaternionTest, FromRotationRoundTripsIncludingNearHalfTurns) {
    // Angles approaching π push the trace towards -1, where the branch choice and precision matter
    // most.
    const float angles[] = {0.1f, 1.0f, SgHalfPi, 2.0f, 3.0f, SgPi - 1e-2f, SgPi - 1e-3f, SgPi - 1e-5f, SgPi};
    for (const SgPoint3& axis : kAxes) {
        for (float angle : angles) {
            SCOPED_TRACE(testing::Message() << angle << " about " << axis.x << "," << axis.y << "," << axis.z);
            const SgQuaternion q = FromAngleAxis(angle, axis);
            SgMatrix3 m;
            q.ToRotation(m);
            SgQuaternion back;
            back.FromRotation(m);
            EXPECT_NEAR(Norm(back), 1.0f, 2e-6f);
            // Only the rotation is compared, because FromRotation may return either sign.
            ExpectSameRotation(back, q, 2e-6f);
            // And through the transposed builder: the conjugate of the usual rotation.
            SgMatrix3 built;
            SgPoint3 unitAxis = axis;
            unitAxis.Unitize();
            built.MakeRotation(angle, unitAxis);
            back.FromRotation(built);
            ExpectSameRotation(back, q.Conjugate(), 2e-6f);
        }
    }
}

TEST(SgQuaternionTest, LogAndExpEdgesAndRoundTrip) {
    // The log of the identity is zero, and the exp of zero is the identity.
    ExpectQuatEq(SgQuaternion(1, 0, 0, 0).Log(), SgQuaternion(0, 0, 0, 0));
    ExpectQuatEq(SgQuaternion(0, 0, 0, 0).Exp(), SgQuaternion(1, 0, 0, 0));
    // w beyond 1 is clamped instead of giving acos a NaN.
    ExpectQuatEq(SgQuaternion(1.0000001f, 0, 0, 0).Log(), SgQuaternion(0, 0, 0, 0));
    // Only the absence of NaN is required here, not a particular value.
    const SgQuaternion negativeLog = SgQuaternion(-1.0000001f, 0, 0, 0).Log();
    EXPECT_FALSE(std::isnan(negativeLog.x));
    // Exp ignores w.
    ExpectQuatEq(SgQuaternion(5, 0, 0, 0).Exp(), SgQuaternion(1, 0, 0, 0));

    // The log of a rotation by a about n is (0, a/2 n).
    const SgQuaternion q = FromAngleAxis(1.2f, SgPoint3(0, 0.6f, 0.8f));
    // Worked: angle 1.2 gives half angle 0.6, and 0.6 · (0, 0.6, 0.8) = (0, 0.36, 0.48).
    ExpectQuatNear(q.Log(), SgQuaternion(0, 0, 0.36f, 0.48f), 1e-6f);
    ExpectQuatNear(SgQuaternion(0, 0, 0.36f, 0.48f).Exp(), q, 1e-6f);

    const float angles[] = {1e-4f, 0.5f, 2.0f, 3.0f};
    for (const SgPoint3& axis : kAxes) {
        for (float angle : angles) {
            const SgQuaternion r = FromAngleAxis(angle, axis);
            // The 1e-4 angle exercises Log and Exp where the sine of the half angle is tiny.
            ExpectQuatNear(r.Log().Exp(), r, 2e-6f);
        }
    }
}

TEST(SgQuaternionTest, SlerpEndsAtTheKeysRenormalised) {
    const SgQuaternion p = FromAngleAxis(0.3f, SgPoint3(1, 2, 3));
    const SgQuaternion q = FromAngleAxis(1.4f, SgPoint3(-1, 0, 2));
    // The renormalisation is approximate: within 5e-4 of unit length.
    ExpectQuatNear(SgQuaternion::Slerp(0, p, q), p, 5e-4f);
    ExpectQuatNear(SgQuaternion::Slerp(1, p, q), q, 5e-4f);
    // Slerp between a key and itself must return that key, another near-zero-angle case.
    ExpectQuatNear(SgQuaternion::Slerp(0.37f, p, p), p, 5e-4f);
    // t = 0 takes p itself and only scales it.
    const SgQuaternion start = SgQuaternion::Slerp(0, p, q);
    // An unchanged x/w ratio shows the result is only scaled, not rotated towards q.
    EXPECT_NEAR(start.x / start.w, p.x / p.w, 1e-6f);
}

TEST(SgQuaternionTest, SlerpStaysNearUnitLengthAndNearTheExactInterpolation) {
    const SgQuaternion p = FromAngleAxis(-0.4f, SgPoint3(0.3f, -1, 0.2f));
    // Key separations (rotation angles between the keys) up to a half turn: a quaternion dot
    // product of 0, the widest the callers' hemisphere rule allows.
    const float separations[] = {0.0f, 0.2f, 1.0f, SgHalfPi, 2.5f, SgPi};
    for (float separation : separations) {
        // q is p followed by a turn of the given separation, so the keys are that far apart. At π
        // their dot product is cos(π/2) = 0.
        const SgQuaternion q = p * FromAngleAxis(separation, SgPoint3(1, 1, -2));
        // Close to exact for keys up to a quarter turn apart; it degrades to about 0.02 at a
        // half turn.
        const float directionTolerance = separation <= SgHalfPi ? 5e-4f : 0.025f;
        for (int step = 0; step <= 20; ++step) {
            const float t = step / 20.0f;
            SCOPED_TRACE(testing::Message() << "separation " << separation << " t " << t);
            const SgQuaternion r = SgQuaternion::Slerp(t, p, q);
            const float norm = Norm(r);
            EXPECT_NEAR(norm, 1.0f, 1e-3f);
            // r is normalised first, so this compares only direction against the exact
            // interpolation.
            ExpectQuatNear((1.0f / norm) * r, ExactSlerp(t, p, q), directionTolerance);
        }
        // Halfway the blend is exact: the normalised sum of the keys.
        const SgQuaternion half = SgQuaternion::Slerp(0.5f, p, q);
        const SgQuaternion sum = p + q;
        // At t = 0.5 both weights are equal, which is why the normalised sum is the exact answer.
        ExpectQuatNear((1.0f / Norm(half)) * half, (1.0f / Norm(sum)) * sum, 1e-6f);
    }
}

TEST(SgQuaternionTest, IntermediateOfEvenlySpacedKeysIsTheMiddleKey) {
    const SgPoint3 axis(0.2f, 0.4f, -0.1f);
    const SgQuaternion q0 = FromAngleAxis(0.2f, axis);
    const SgQuaternion q1 = FromAngleAxis(0.7f, axis);
    const SgQuaternion q2 = FromAngleAxis(1.2f, axis);
    // Keys evenly spaced about one axis make the neighbours' logs cancel, so the control point is
    // q1 itself.
    ExpectQuatNear(SgQuaternion::Intermediate(q0, q1, q2), q1, 1e-6f);

    // A turn in the keys bends the control point away from the middle key, towards the side
    // opposite the mean of its neighbours' directions.
    const SgQuaternion bent0 = FromAngleAxis(0.5f, SgPoint3::UNIT_X);
    const SgQuaternion bent2 = FromAngleAxis(0.5f, SgPoint3::UNIT_Y);
    // Identity as the middle key with neighbours about x and y.
    const SgQuaternion control = SgQuaternion::Intermediate(bent0, SgQuaternion::IDENTITY, bent2);
    EXPECT_NEAR(Norm(control), 1.0f, 1e-6f);
    EXPECT_LT(control.x, 0.0f);
    EXPECT_LT(control.y, 0.0f);
}

TEST(SgQuaternionTest, SquadPassesThroughItsEndKeys) {
    const SgQuaternion p = FromAngleAxis(0.3f, SgPoint3(1, 0, 1));
    const SgQuaternion a = FromAngleAxis(0.5f, SgPoint3(1, 1, 1));
    const SgQuaternion b = FromAngleAxis(0.9f, SgPoint3(0, 1, 1));
    const SgQuaternion q = FromAngleAxis(1.1f, SgPoint3(0, 1, 0));
    // Tolerance 1e-3 allows for the approximate renormalisation at the ends.
    ExpectQuatNear(SgQuaternion::Squad(0, p, a, b, q), p, 1e-3f);
    ExpectQuatNear(SgQuaternion::Squad(1, p, a, b, q), q, 1e-3f);
    // With the control points on the keys squad is a plain slerp (up to renormalisation).
    const SgQuaternion mid = SgQuaternion::Squad(0.3f, p, p, q, q);
    const SgQuaternion slerp = SgQuaternion::Slerp(0.3f, p, q);
    ExpectQuatNear((1.0f / Norm(mid)) * mid, (1.0f / Norm(slerp)) * slerp, 1e-6f);
}
