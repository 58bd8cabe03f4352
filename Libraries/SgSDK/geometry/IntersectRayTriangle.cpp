/*
 * Intersects a ray with one triangle from the two edges at V0. The determinant fDet = E1 · (D ×
 * E2) tells which side of the triangle the ray meets. The numerators of u, v and t are tested
 * against it unscaled, so a miss costs no division. The front-facing and back-facing cases mirror
 * each other with every inequality reversed.
 */
#include "Libraries/SgSDK/geometry/IntersectRayTriangle.h"

namespace {
constexpr float kParallelTolerance = 1e-5f;
}

bool IntersectRayTriangle(const SgPoint3& kOrigin, const SgPoint3& kDirection, const SgPoint3& kV0,
                          const SgPoint3& kV1, const SgPoint3& kV2, bool bCullBackFaces,
                          SgPoint3& kPoint, float& fT, float& fU, float& fV) {
    const SgPoint3 kEdge1 = kV1 - kV0;
    const SgPoint3 kEdge2 = kV2 - kV0;
    const SgPoint3 kP = kDirection.Cross(kEdge2);
    const float fDet = kEdge1.Dot(kP);
    const SgPoint3 kS = kOrigin - kV0;

    // Every condition is written as what a hit needs, so that a NaN anywhere fails it.
    float fUn;
    float fVn;
    float fTn;
    if (fDet >= kParallelTolerance) {
        fUn = kS.Dot(kP);
        if (!(fUn >= 0.0f && fUn <= fDet)) {
            return false;
        }
        const SgPoint3 kQ = kS.Cross(kEdge1);
        fVn = kDirection.Dot(kQ);
        if (!(fVn >= 0.0f && fUn + fVn <= fDet)) {
            return false;
        }
        fTn = kEdge2.Dot(kQ);
        if (!(fTn >= 0.0f)) {
            return false;
        }
    } else {
        // A determinant within the tolerance of zero (a near-parallel ray or a degenerate
        // triangle) or a NaN determinant lands here and misses; with det = -2, un must lie in [-2,
        // 0].
        if (!(fDet <= -kParallelTolerance) || bCullBackFaces) {
            return false;
        }
        fUn = kS.Dot(kP);
        if (!(fUn <= 0.0f && fUn >= fDet)) {
            return false;
        }
        const SgPoint3 kQ = kS.Cross(kEdge1);
        fVn = kDirection.Dot(kQ);
        if (!(fVn <= 0.0f && fUn + fVn >= fDet)) {
            return false;
        }
        fTn = kEdge2.Dot(kQ);
        if (!(fTn <= 0.0f)) {
            return false;
        }
    }

    // In both branches the numerators and det share a sign, so t, u and v come out non-negative.
    fT = fTn / fDet;
    fU = fUn / fDet;
    fV = fVn / fDet;
    kPoint = kOrigin + kDirection * fT;
    return true;
}
