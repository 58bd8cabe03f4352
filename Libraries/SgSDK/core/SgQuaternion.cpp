/*
 * Rotation maths on quaternions: conversion to and from angle-axis and 3x3 matrices, the Log/Exp
 * pair, and an approximate Slerp that uses no trigonometric calls. Squad is three Slerp calls.
 * Intermediate builds its control points from Conjugate, Log and Exp. LoadBinary and SaveBinary
 * keep the four-float scene-file form.
 */
#include "Libraries/SgSDK/core/SgQuaternion.h"

#include <cmath>

#include "Libraries/SgSDK/core/SgMath.h"
#include "Libraries/SgSDK/core/SgStream.h"

namespace {

// A first-order inverse square root about n = 0.959066 renormalises the blend; Newton steps refine
// it when n lies further below.
const float s_fInvSqrtCentre = 0.959066f;
// K0 and K1 are the value and slope of 1/sqrt(n) at the centre, both scaled by one common factor,
// so K0 + K1 * (n - centre) is a tangent-line estimate.
const float s_fInvSqrtK0 = 1.000311f / std::sqrt(s_fInvSqrtCentre);
const float s_fInvSqrtK1 = -0.5f * 1.000311f / (s_fInvSqrtCentre * std::sqrt(s_fInvSqrtCentre));

}  // namespace

// The axis is used as given, so only a unit axis gives a unit quaternion; for example, angle pi
// about (0, 0, 1) gives w = 0 and z = 1.
void SgQuaternion::FromAngleAxis(float fAngle, const SgPoint3& kAxis) {
    const float fHalf = fAngle * 0.5f;
    const float fSin = std::sin(fHalf);
    w = std::cos(fHalf);
    x = fSin * kAxis.x;
    y = fSin * kAxis.y;
    z = fSin * kAxis.z;
}

// The quaternion must be unit, or the diagonal terms are not a scaled rotation; the identity gives
// 1 on the diagonal and 0 elsewhere.
void SgQuaternion::ToRotation(SgMatrix3& kRot) const {
    float(&m)[3][3] = kRot.m_aafEntry;
    m[0][0] = 1.0f - 2.0f * (y * y + z * z);
    m[0][1] = 2.0f * (x * y - w * z);
    m[0][2] = 2.0f * (x * z + w * y);
    m[1][0] = 2.0f * (x * y + w * z);
    m[1][1] = 1.0f - 2.0f * (x * x + z * z);
    m[1][2] = 2.0f * (y * z - w * x);
    m[2][0] = 2.0f * (x * z - w * y);
    m[2][1] = 2.0f * (y * z + w * x);
    m[2][2] = 1.0f - 2.0f * (x * x + y * y);
}

void SgQuaternion::FromRotation(const SgMatrix3& kRot) {
    const float(&m)[3][3] = kRot.m_aafEntry;
    const float fTrace = m[0][0] + m[1][1] + m[2][2];
    // For a unit quaternion the trace is 4w^2 - 1, so this branch has |w| > 0.5 and takes w
    // positive; the identity gives trace 3, root 2, w = 1, fK = 0.25 and x = y = z = 0.
    if (fTrace > 0.0f) {
        const float fRoot = std::sqrt(fTrace + 1.0f);
        w = fRoot * 0.5f;
        const float fK = 0.5f / fRoot;
        x = (m[2][1] - m[1][2]) * fK;
        y = (m[0][2] - m[2][0]) * fK;
        z = (m[1][0] - m[0][1]) * fK;
        return;
    }

    // Near half-turns w is small: build from the largest diagonal entry instead, which keeps the
    // root well away from zero.
    static const int s_aiNext[3] = {1, 2, 0};
    // i indexes the largest diagonal entry, and j and k follow it cyclically; a half-turn about x,
    // diag(1, -1, -1), gives i = 0, root 2, x = 1 and w = 0.
    int i = 0;
    if (m[0][0] < m[1][1]) i = 1;
    if (m[2][2] > m[i][i]) i = 2;
    const int j = s_aiNext[i];
    const int k = s_aiNext[j];

    float afXYZ[3];
    const float fRoot = std::sqrt(m[i][i] - m[j][j] - m[k][k] + 1.0f);
    afXYZ[i] = fRoot * 0.5f;
    const float fK = 0.5f / fRoot;
    w = (m[k][j] - m[j][k]) * fK;
    afXYZ[j] = (m[j][i] + m[i][j]) * fK;
    afXYZ[k] = (m[k][i] + m[i][k]) * fK;
    x = afXYZ[0];
    y = afXYZ[1];
    z = afXYZ[2];
}

SgQuaternion SgQuaternion::Log() const {
    float fAngle;
    // Rounding can push w just past plus or minus 1, where acos would give NaN.
    if (w <= -1.0f) {
        fAngle = SgPi;
    } else if (w >= 1.0f) {
        fAngle = 0.0f;
    } else {
        fAngle = std::acos(w);
    }
    const float fSin = std::sin(fAngle);
    // Below 0.001 the ratio is replaced by 1, its limit as the angle goes to 0.
    const float fFactor = std::fabs(fSin) >= 0.001f ? fAngle / fSin : 1.0f;
    return SgQuaternion(0.0f, fFactor * x, fFactor * y, fFactor * z);
}

SgQuaternion SgQuaternion::Exp() const {
    const float fAngle = std::sqrt(x * x + y * y + z * z);
    const float fSin = std::sin(fAngle);
    const float fFactor = std::fabs(fSin) >= 0.001f ? fSin / fAngle : 1.0f;
    return SgQuaternion(std::cos(fAngle), fFactor * x, fFactor * y, fFactor * z);
}

SgQuaternion SgQuaternion::Slerp(float t, const SgQuaternion& p, const SgQuaternion& q) {
    // The cubic correction of t bends the linear blend towards constant angular speed; its
    // strength grows as the keys move apart.
    const float fDot = p.w * q.w + p.x * q.x + p.y * q.y + p.z * q.z;
    // fK falls as the keys agree: fDot = 1 gives fA of about 0.177 and fK of about 0.018, while
    // fDot = 0 gives fA = 1 and fK of about 0.585.
    const float fA = 1.0f - 0.8227969f * fDot;
    const float fK = 0.5854922f * (fA * fA);

    float fT;
    // The branches mirror each other about t = 0.5, so t = 0 gives 0, t = 0.5 gives 0.5 and t = 1
    // gives 1.
    if (t <= 0.5f) {
        fT = t * (fK * (t * (2.0f * t - 3.0f) + 1.0f) + 1.0f);
    } else {
        const float fU = 1.0f - t;
        fT = 1.0f - fU * (fK * (fU * (2.0f * fU - 3.0f) + 1.0f) + 1.0f);
    }

    const SgQuaternion kR = p + fT * (q - p);

    // fN is the blend's squared length. Each further step applies the same linear estimate to fN *
    // fV * fV and multiplies it into fV, and the thresholds add one step, or two, as fN falls
    // further from the centre.
    const float fN = kR.w * kR.w + kR.x * kR.x + kR.y * kR.y + kR.z * kR.z;
    float fV = s_fInvSqrtK0 + s_fInvSqrtK1 * (fN - s_fInvSqrtCentre);
    if (fN <= 0.915212f) {
        fV = fV * (s_fInvSqrtK0 + s_fInvSqrtK1 * (fN * (fV * fV) - s_fInvSqrtCentre));
        if (fN <= 0.6521197f) {
            fV = fV * (s_fInvSqrtK0 + s_fInvSqrtK1 * (fN * (fV * fV) - s_fInvSqrtCentre));
        }
    }
    return fV * kR;
}

SgQuaternion SgQuaternion::Intermediate(const SgQuaternion& q0, const SgQuaternion& q1,
                                        const SgQuaternion& q2) {
    // The conjugate is the inverse only if q1 is unit.
    const SgQuaternion kInv = q1.Conjugate();
    const SgQuaternion kA = (kInv * q2).Log();
    const SgQuaternion kB = (kInv * q0).Log();
    return q1 * (-0.25f * (kA + kB)).Exp();
}

SgQuaternion SgQuaternion::Squad(float t, const SgQuaternion& p, const SgQuaternion& a,
                                 const SgQuaternion& b, const SgQuaternion& q) {
    // The outer weight 2t(1-t) is 0 at both ends and at most 0.5 at t = 0.5.
    return Slerp(2.0f * t * (1.0f - t), Slerp(t, p, q), Slerp(t, a, b));
}

void SgQuaternion::LoadBinary(SgStream& kStream) {
    // The order w, x, y, z must match SaveBinary.
    w = kStream.ReadF32();
    x = kStream.ReadF32();
    y = kStream.ReadF32();
    z = kStream.ReadF32();
}

void SgQuaternion::SaveBinary(SgStream& kStream) const {
    kStream.WriteF32(w);
    kStream.WriteF32(x);
    kStream.WriteF32(y);
    kStream.WriteF32(z);
}
