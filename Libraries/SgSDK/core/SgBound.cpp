/*
 * Bounding-sphere arithmetic: building a sphere from points, merging two, carrying one through a
 * transform, placing it against a plane, and ray and moving-sphere tests. Both moving tests use
 * the same quadratic in time. With relative offset D and relative velocity V, the squared distance
 * between centres at time t is c + 2bt + at², and it is compared against the squared sum of the
 * radii.
 */
#include "Libraries/SgSDK/core/SgBound.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Libraries/SgSDK/core/SgPlane.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgTransform.h"
#include "Libraries/vesksupport2/VeskMem.h"

void SgBound::ComputeFromData(int iCount, const SgPoint3* pkPoints) {
    if (iCount < 1) {
        m_kCenter = SgPoint3::ZERO;
        m_fRadius = 0.0f;
        return;
    }

    // The first point seeds both corners, so a set of equal points gives radius 0.
    SgPoint3 kMin = pkPoints[0];
    SgPoint3 kMax = pkPoints[0];
    for (int i = 1; i < iCount; ++i) {
        const SgPoint3& p = pkPoints[i];
        if (p.x < kMin.x) kMin.x = p.x;
        if (p.x > kMax.x) kMax.x = p.x;
        if (p.y < kMin.y) kMin.y = p.y;
        if (p.y > kMax.y) kMax.y = p.y;
        if (p.z < kMin.z) kMin.z = p.z;
        if (p.z > kMax.z) kMax.z = p.z;
    }
    // The box centre is not always the tightest sphere centre, but the second pass makes the
    // radius reach every point from it.
    m_kCenter = SgPoint3((kMin.x + kMax.x) * 0.5f, (kMin.y + kMax.y) * 0.5f, (kMin.z + kMax.z) * 0.5f);

    float fMaxSqr = 0.0f;
    for (int i = 0; i < iCount; ++i) {
        const float fSqr = (pkPoints[i] - m_kCenter).SqrLength();
        if (fSqr > fMaxSqr) fMaxSqr = fSqr;
    }
    m_fRadius = std::sqrt(fMaxSqr);
}

void SgBound::Merge(const SgBound& kOther) {
    const SgPoint3 kDiff = m_kCenter - kOther.m_kCenter;
    const float fDistSqr = kDiff.SqrLength();
    const float fRadiusDiff = kOther.m_fRadius - m_fRadius;
    const float fRadiusDiffSqr = fRadiusDiff * fRadiusDiff;

    // One sphere already holds the other. For example, with this radius 1, the other's radius 5
    // and centres 2 apart, 16 ≥ 4, so this becomes the other.
    if (fRadiusDiffSqr >= fDistSqr) {
        if (fRadiusDiff >= 0.0f) *this = kOther;
        return;
    }

    // The new sphere touches the far sides of both along the line through the centres.
    const float fDist = std::sqrt(fDistSqr);
    // Nearly equal centres leave the centre unchanged and avoid dividing by a near-zero distance.
    if (fDist > 1e-6f) {
        // With this sphere at the origin with radius 1 and the other at (10,0,0) with radius 1,
        // the factor is 0.5. The centre becomes (5,0,0) and the radius (10+1+1)/2 = 6.
        const float fFactor = (fDist - fRadiusDiff) / (2.0f * fDist);
        m_kCenter = kOther.m_kCenter + kDiff * fFactor;
    }
    m_fRadius = (fDist + kOther.m_fRadius + m_fRadius) * 0.5f;
}

void SgBound::Transform(const SgBound& kBound, const SgTransform& kTransform) {
    // Rotation and translation keep a sphere's size, so only the uniform scale changes the radius.
    m_kCenter = kTransform * kBound.m_kCenter;
    m_fRadius = kTransform.m_fScale * kBound.m_fRadius;
}

int SgBound::WhichSide(const SgPlane& kPlane) const {
    const float fDistance = kPlane.Distance(m_kCenter);
    // This check comes first, so a radius-0 sphere lying on the plane counts as NEGATIVE_SIDE.
    if (fDistance <= -m_fRadius) return NEGATIVE_SIDE;
    if (fDistance >= m_fRadius) return POSITIVE_SIDE;
    return BOTH_SIDES;
}

char* SgBound::GetViewerText(const char* pcPrefix) const {
    const size_t uiSize = (pcPrefix ? strlen(pcPrefix) : 0) + 56;
    char* pcText = static_cast<char*>(VeskMem::AllocObject(uiSize));
    if (!pcText) return nullptr;
    snprintf(pcText, uiSize, "(%g,%g,%g), %g", m_kCenter.x, m_kCenter.y, m_kCenter.z, m_fRadius);
    return pcText;
}

bool SgBound::TestMovingIntersect(float fTimeStep, const SgBound& kBound0, const SgPoint3& kVelocity0,
                                  const SgBound& kBound1, const SgPoint3& kVelocity1) {
    const SgPoint3 kD = kBound1.m_kCenter - kBound0.m_kCenter;
    const SgPoint3 kV = kVelocity1 - kVelocity0;
    const float fR = kBound0.m_fRadius + kBound1.m_fRadius;
    const float fRR = fR * fR;
    const float a = kV.Dot(kV);
    const float b = kV.Dot(kD);
    const float c = kD.Dot(kD);

    // Only a nonzero relative motion that closes the gap (b ≤ 0) can bring the spheres nearer than
    // at the start.
    if (a > 0.0f && b <= 0.0f) {
        // Closest approach after the step: the end of the step is the nearest the spheres get.
        if (b < -a * fTimeStep) return c + fTimeStep * (a * fTimeStep + 2.0f * b) <= fRR;
        // Closest approach within the step: squared distance there is c - b^2 / a.
        return a * fRR >= a * c - b * b;
    }
    // When the spheres move apart or stay still relative to each other, the start is their nearest
    // point, so the starting distance decides.
    return c <= fRR;
}

namespace {

void WriteNormals(const SgPoint3& kDirection, SgPoint3& kNormal0, SgPoint3& kNormal1) {
    kNormal0 = kDirection;
    kNormal0.Unitize();
    kNormal1 = -kNormal0;
}

}  // namespace

bool SgBound::FindMovingIntersect(float fTimeStep, const SgBound& kBound0, const SgPoint3& kVelocity0,
                                  const SgBound& kBound1, const SgPoint3& kVelocity1, float& fTime,
                                  SgPoint3& kPoint, bool bWantNormals, SgPoint3& kNormal0, SgPoint3& kNormal1) {
    const SgPoint3 kD = kBound1.m_kCenter - kBound0.m_kCenter;
    const SgPoint3 kV = kVelocity1 - kVelocity0;
    const float fR = kBound0.m_fRadius + kBound1.m_fRadius;
    const float fRR = fR * fR;
    const float a = kV.Dot(kV);
    const float b = kV.Dot(kD);
    const float c = kD.Dot(kD);

    if (a > 0.0f && b <= 0.0f) {
        // The closest approach falls after the step and the spheres are still apart at its end, so
        // there is no contact.
        if (b < -a * fTimeStep && fRR < c + fTimeStep * (a * fTimeStep + 2.0f * b)) return false;
        // e is the discriminant of the quadratic. A negative e means the paths never come within
        // the sum of the radii.
        const float e = b * b - a * (c - fRR);
        if (e < 0.0f) return false;
        if (c - fRR > 0.0f) {
            // This takes the earlier root, the first touch. With D=(10,0,0), V=(-2,0,0) and radii
            // 1 and 1: a=4, b=-20, c=100, e=16, so t=4, when the centres are 2 apart.
            float t = -(b + std::sqrt(e)) / a;
            // The clamps keep the reported time within [0, fTimeStep].
            if (t < 0.0f) t = 0.0f;
            if (t > fTimeStep) t = fTimeStep;
            const SgPoint3 kP0 = kBound0.m_kCenter + t * kVelocity0;
            const SgPoint3 kP1 = kBound1.m_kCenter + t * kVelocity1;
            // Two points (radius 0) meet where they coincide: any weight gives that point, and 0
            // avoids dividing by a zero sum of radii.
            const float fWeight = fR > 0.0f ? kBound0.m_fRadius / fR : 0.0f;
            fTime = t;
            // The point lies on the line of the centres at sphere 0's share of the radius sum. For
            // radii 1 and 3 it sits a quarter of the way from centre 0.
            kPoint = kP0 + fWeight * (kP1 - kP0);
            if (bWantNormals) WriteNormals(kP1 - kP0, kNormal0, kNormal1);
            return true;
        }
    } else if (c > fRR) {
        // The spheres do not approach and are apart at the start, so they never touch.
        return false;
    }

    // This is reached only when the spheres overlap or touch at the start.
    fTime = 0.0f;
    kPoint = (kBound0.m_kCenter + kBound1.m_kCenter) * 0.5f;
    if (bWantNormals) WriteNormals(kD, kNormal0, kNormal1);
    return true;
}

bool SgBound::TestRay(const SgPoint3& kOrigin, const SgPoint3& kDirection) const {
    const SgPoint3 kV = kOrigin - m_kCenter;
    // c is the squared distance from origin to centre minus r². A value that is not positive puts
    // the origin inside the sphere or on it.
    const float c = kV.Dot(kV) - m_fRadius * m_fRadius;
    if (c <= 0.0f) return true;
    const float b = kDirection.Dot(kV);
    // From outside, a direction pointing away from the centre, or square to the line towards it,
    // cannot reach the sphere.
    if (b >= 0.0f) return false;
    // This compares the squared distance from the ray's line to the centre against r². Scaling by
    // |d|² avoids unitizing the direction.
    return kDirection.Dot(kDirection) * c <= b * b;
}
