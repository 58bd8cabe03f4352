/*
 * Implements the oriented box of the box tree: fitting or setting a model box, carrying it into
 * world space, and the tests on world boxes. The model box is set from axes and projection ranges,
 * and Update then writes the world members. Every test reads only the world members, so Update
 * must run with the current transform before any test. The two moving-box tests walk the 15
 * candidate separating axes and compare the centre distance at both ends of the step with the
 * summed projected half extents. FindContact also keeps the latest entry time and derives a
 * contact point from the axis that gave it.
 */
#include "Libraries/SgSDK/geometry/SgOBBBox.h"

#include <cmath>

namespace {

// The largest finite float, used as the open start of the ray's parameter interval.
constexpr float MAX_FLOAT = 3.4028235e38f;

// Candidate separating axes in the order the tests examine them: A's three, B's three, then
// A_i x B_j for i, j in 0..2.
SgPoint3 CandidateAxis(const SgOBBBox& kA, const SgOBBBox& kB, int iAxis) {
    if (iAxis < 3) return kA.m_akWorldAxis[iAxis];
    if (iAxis < 6) return kB.m_akWorldAxis[iAxis - 3];
    // Index 6 + 3i + j; for example, axis 11 gives i = 1 and j = 2, that is A_1 x B_2.
    const int i = (iAxis - 6) / 3;
    const int j = (iAxis - 6) % 3;
    // Cross axes are not unitised: scaling L scales the distance and the radius alike, so the
    // comparison still holds. Parallel axes give a zero vector, for which distance and radius are
    // both 0, so such an axis never separates.
    return kA.m_akWorldAxis[i].Cross(kB.m_akWorldAxis[j]);
}

// Sum of the boxes' projected half extents on L.
float ProjectedRadius(const SgOBBBox& kA, const SgOBBBox& kB, const SgPoint3& kL) {
    float fR = 0.0f;
    // Each half extent times |axis . L| is that box's reach along L; the boxes are apart on L when
    // the centre distance along L is greater than the sum.
    for (int k = 0; k < 3; ++k) fR += std::fabs(kA.m_afWorldExtent[k] * kA.m_akWorldAxis[k].Dot(kL));
    for (int k = 0; k < 3; ++k) fR += std::fabs(kB.m_afWorldExtent[k] * kB.m_akWorldAxis[k].Dot(kL));
    return fR;
}

// The corner (or edge or face centre, where an axis is perpendicular to L) of the box reached
// first along fSign * L, at the given time.
SgPoint3 ExtremePoint(const SgOBBBox& kBox, const SgPoint3& kL, float fSign, float fTime, const SgPoint3& kVelocity,
                      int iSkipAxis) {
    // The centre is first moved to where the velocity has carried it by fTime.
    SgPoint3 kPoint = kBox.m_kWorldCenter + fTime * kVelocity;
    for (int k = 0; k < 3; ++k) {
        if (k == iSkipAxis) continue;
        // An axis perpendicular to L (dot exactly 0) adds no offset, which leaves the centre of
        // that face or edge.
        const float fD = kBox.m_akWorldAxis[k].Dot(kL);
        if (fD > 0.0f) {
            kPoint += (fSign * kBox.m_afWorldExtent[k]) * kBox.m_akWorldAxis[k];
        } else if (fD < 0.0f) {
            kPoint += (-fSign * kBox.m_afWorldExtent[k]) * kBox.m_akWorldAxis[k];
        }
    }
    return kPoint;
}

}  // namespace

void SgOBBBox::AddProjection(const SgPoint3& kOrigin, const SgPoint3 akAxis[3], const SgPoint3& kPoint, float afMin[3],
                             float afMax[3]) {
    const SgPoint3 kD = kPoint - kOrigin;
    for (int k = 0; k < 3; ++k) {
        const float fS = akAxis[k].Dot(kD);
        // FitTriangle starts min and max at 0, which puts the origin itself inside the range.
        if (fS < afMin[k]) afMin[k] = fS;
        if (fS > afMax[k]) afMax[k] = fS;
    }
}

void SgOBBBox::SetModelBox(const SgPoint3& kOrigin, const SgPoint3 akAxis[3], const float afMin[3],
                           const float afMax[3]) {
    m_kModelCenter = kOrigin;
    for (int k = 0; k < 3; ++k) {
        m_akModelAxis[k] = akAxis[k];
        // For example, projections from -1 to 3 along an axis give half extent 2 and move the
        // centre 1 along that axis.
        m_afModelExtent[k] = (afMax[k] - afMin[k]) * 0.5f;
        m_kModelCenter += akAxis[k] * ((afMax[k] + afMin[k]) * 0.5f);
    }
    // The world box equals the model box until the owner's transform is applied.
    Update(SgTransform());
}

void SgOBBBox::FitTriangle(const SgPoint3& kV0, const SgPoint3& kV1, const SgPoint3& kV2) {
    // The centroid; 0.33333334f is the float nearest to one third.
    const SgPoint3 kCentroid = (kV0 + kV1 + kV2) * 0.33333334f;
    SgPoint3 akAxis[3];
    akAxis[0] = kV1 - kV0;
    akAxis[0].Unitize();
    const SgPoint3 kE1 = kV2 - kV0;
    // Axis 1 is the part of v2 - v0 at right angles to axis 0 (one Gram-Schmidt step), so axis 2,
    // their cross product, is the face normal.
    akAxis[1] = kE1 - akAxis[0] * akAxis[0].Dot(kE1);
    akAxis[1].Unitize();
    akAxis[2] = akAxis[0].Cross(akAxis[1]);

    float afMin[3] = {0.0f, 0.0f, 0.0f};
    float afMax[3] = {0.0f, 0.0f, 0.0f};
    AddProjection(kCentroid, akAxis, kV0, afMin, afMax);
    AddProjection(kCentroid, akAxis, kV1, afMin, afMax);
    AddProjection(kCentroid, akAxis, kV2, afMin, afMax);
    SetModelBox(kCentroid, akAxis, afMin, afMax);
}

void SgOBBBox::Update(const SgTransform& kTransform) {
    // Scale acts after rotation and about the origin, so the centre moves as well as the extents
    // growing. For example, c = (1,0,0) with s = 2, no rotation and T = (0,0,5) gives (2,0,5).
    m_kWorldCenter = kTransform.m_fScale * (kTransform.m_Rotate * m_kModelCenter) + kTransform.m_Translate;
    for (int k = 0; k < 3; ++k) {
        m_akWorldAxis[k] = kTransform.m_Rotate * m_akModelAxis[k];
        m_afWorldExtent[k] = kTransform.m_fScale * m_afModelExtent[k];
    }
}

bool SgOBBBox::TestOverlap(const SgOBBBox& kOther, float fTimeStep, const SgPoint3& kVelocity,
                           const SgPoint3& kOtherVelocity) const {
    const SgPoint3 kD = kOther.m_kWorldCenter - m_kWorldCenter;
    // Motion is taken relative to this box, so only the other box moves: its centre's projection
    // goes from fS0 at time 0 to fS1 at the end of the step.
    const SgPoint3 kV = kOtherVelocity - kVelocity;
    for (int iAxis = 0; iAxis < 15; ++iAxis) {
        const SgPoint3 kL = CandidateAxis(*this, kOther, iAxis);
        const float fS0 = kL.Dot(kD);
        const float fS1 = fS0 + fTimeStep * kL.Dot(kV);
        const float fR = ProjectedRadius(*this, kOther, kL);
        // An axis separates only when both ends lie beyond the radius on the same side. A
        // projection that starts on one side and ends on the other has passed through the overlap.
        if ((fS0 > fR && fS1 > fR) || (fS0 < -fR && fS1 < -fR)) return false;
    }
    return true;
}

bool SgOBBBox::FindContact(const SgOBBBox& kOther, float fTimeStep, const SgPoint3& kVelocity,
                           const SgPoint3& kOtherVelocity, float& fTime, SgPoint3& kPoint) const {
    const SgPoint3 kD = kOther.m_kWorldCenter - m_kWorldCenter;
    const SgPoint3 kV = kOtherVelocity - kVelocity;
    float fContact = 0.0f;
    int iContactAxis = -1;
    float fContactSide = 0.0f;
    for (int iAxis = 0; iAxis < 15; ++iAxis) {
        const SgPoint3 kL = CandidateAxis(*this, kOther, iAxis);
        const float fS0 = kL.Dot(kD);
        const float fS1 = fS0 + fTimeStep * kL.Dot(kV);
        const float fR = ProjectedRadius(*this, kOther, kL);
        float fEntry;
        float fSide;
        // For example, fS0 = 5, fS1 = 1, fR = 2 and a step of 1 give an entry at (2 - 5) / (1 - 5)
        // = 0.75.
        if (fS0 > fR) {
            if (fS1 > fR) return false;
            fEntry = fTimeStep * (fR - fS0) / (fS1 - fS0);
            fSide = 1.0f;
        } else if (fS0 < -fR) {
            if (fS1 < -fR) return false;
            fEntry = fTimeStep * (-fR - fS0) / (fS1 - fS0);
            fSide = -1.0f;
        } else {
            continue;
        }
        // The contact time is the latest entry over all axes, because the boxes touch only once
        // they overlap on every axis; an axis that already overlaps at the start sets no entry.
        if (fEntry > fContact) {
            fContact = fEntry;
            iContactAxis = iAxis;
            fContactSide = fSide;
        }
    }

    fTime = fContact;
    if (iContactAxis < 0) {
        // Overlapping from the start: no feature meets first, so the still boxes' rule serves.
        kPoint = (m_kWorldCenter + kOther.m_kWorldCenter) * 0.5f;
        return true;
    }
    const SgPoint3 kL = CandidateAxis(*this, kOther, iContactAxis);
    // On a face axis of this box, the contact is the other box's extreme point toward this box
    // (sign reversed), carried by its own velocity. On a face axis of the other box, this box's
    // extreme point toward it is used.
    if (iContactAxis < 3) {
        kPoint = ExtremePoint(kOther, kL, -fContactSide, fContact, kOtherVelocity, -1);
    } else if (iContactAxis < 6) {
        kPoint = ExtremePoint(*this, kL, fContactSide, fContact, kVelocity, -1);
    } else {
        // Edge against edge: skipping its own axis of the pair gives each box the middle of the
        // edge parallel to that axis. The point is then the closest point of A's edge line to B's
        // edge line.
        const int i = (iContactAxis - 6) / 3;
        const int j = (iContactAxis - 6) % 3;
        const SgPoint3& kAxisA = m_akWorldAxis[i];
        const SgPoint3& kAxisB = kOther.m_akWorldAxis[j];
        const SgPoint3 kEdgeA = ExtremePoint(*this, kL, fContactSide, fContact, kVelocity, i);
        const SgPoint3 kEdgeB = ExtremePoint(kOther, kL, -fContactSide, fContact, kOtherVelocity, j);
        const SgPoint3 kW = kEdgeB - kEdgeA;
        const float fB = kAxisA.Dot(kAxisB);
        const float fDenominator = 1.0f - fB * fB;
        float fS = 0.0f;
        // Nearly parallel edges keep s = 0, which is the middle of A's edge.
        if (std::fabs(fDenominator) > 1e-6f) {
            fS = (kAxisA.Dot(kW) - fB * kAxisB.Dot(kW)) / fDenominator;
            // The point stays on A's edge even when rounding carries it past an end.
            const float fE = m_afWorldExtent[i];
            if (fS > fE) fS = fE;
            if (fS < -fE) fS = -fE;
        }
        kPoint = kEdgeA + fS * kAxisA;
    }
    return true;
}

SgPoint3 SgOBBBox::GetNormalAt(const SgPoint3& kPoint) const {
    const float fE0 = m_afWorldExtent[0];
    const float fE1 = m_afWorldExtent[1];
    const float fE2 = m_afWorldExtent[2];
    const float fLength = std::sqrt(fE0 * fE0 + fE1 * fE1 + fE2 * fE2);
    // A box whose half extent is tiny next to its diagonal (ratio at most 0.0001) counts as flat
    // and answers that axis; a box of almost no size answers axis 0.
    if (fLength <= 1e-6f || fE0 / fLength <= 0.0001f) return m_akWorldAxis[0];
    if (fE1 / fLength <= 0.0001f) return m_akWorldAxis[1];
    if (fE2 / fLength <= 0.0001f) return m_akWorldAxis[2];
    const SgPoint3 kD = kPoint - m_kWorldCenter;
    SgPoint3 kNormal;
    // Otherwise the result is the direction of the gradient of the sum of (d . a_k)^2 / e_k^2. At
    // a face centre, d = e_0 a_0, this gives exactly that face's axis.
    kNormal += (kD.Dot(m_akWorldAxis[0]) / (fE0 * fE0)) * m_akWorldAxis[0];
    kNormal += (kD.Dot(m_akWorldAxis[1]) / (fE1 * fE1)) * m_akWorldAxis[1];
    kNormal += (kD.Dot(m_akWorldAxis[2]) / (fE2 * fE2)) * m_akWorldAxis[2];
    kNormal.Unitize();
    return kNormal;
}

bool SgOBBBox::TestRay(const SgPoint3& kOrigin, const SgPoint3& kDirection) const {
    // Slab method: each axis's pair of face planes narrows the ray's parameter interval [fMin,
    // fMax].
    float fMin = -MAX_FLOAT;
    float fMax = MAX_FLOAT;
    const SgPoint3 kToCenter = m_kWorldCenter - kOrigin;
    for (int k = 0; k < 3; ++k) {
        const float fE = m_akWorldAxis[k].Dot(kDirection);
        const float fF = m_akWorldAxis[k].Dot(kToCenter);
        const float fH = m_afWorldExtent[k];
        if (std::fabs(fE) > 1e-7f) {
            // Entry and exit on this slab. For example, a centre 5 ahead along a unit axis, half
            // extent 1 and a direction dot of 1 give a slab from t = 4 to t = 6.
            float fT1 = (fF + fH) / fE;
            float fT2 = (fF - fH) / fE;
            if (fT1 > fT2) {
                const float fSwap = fT1;
                fT1 = fT2;
                fT2 = fSwap;
            }
            if (fT1 > fMin) fMin = fT1;
            if (fT2 < fMax) fMax = fT2;
            // An empty interval, or one lying wholly behind the origin, is a miss. An interval
            // that starts behind the origin but ends ahead of it means the origin is inside, which
            // is still a hit.
            if (fMin > fMax || fMax < 0.0f) return false;
        } else if (std::fabs(fF) > fH) {
            return false;
        }
    }
    return true;
}
