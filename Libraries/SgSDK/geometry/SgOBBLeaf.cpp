/*
 * Leaf node of the box tree: one triangle, its model box fitted at build time, and pointers to the
 * triangle's world-space corners taken from the build. Collision descent against another node
 * narrows only the other side, because a leaf has no children. When two leaves meet without depth
 * limits, FindCollisions runs an exact moving-triangle test. That test sweeps each triangle's
 * edges against the other triangle, keeps the earlier entry, fills an intersection record with box
 * normals and passes it to the collision callbacks. A ray pick refreshes the box, tests the box
 * and then tests the triangle.
 */
#include "Libraries/SgSDK/geometry/SgOBBLeaf.h"

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgIntersectRecord.h"
#include "Libraries/SgSDK/geometry/SgOBBRoot.h"

namespace {

// Start value for the best time, so that any crossing found counts as earlier.
constexpr float LEAF_MAX_FLOAT = 3.4028235e38f;

struct Crossing {
    SgPoint3 kPoint;
    float fTime;
};

// Collects the crossings of one side of the swept quadrilateral (from end 1 to end 2, with the
// ends' plane values) with the plane, up to two in all.
void AddSideCrossings(const SgPoint3& kEnd1, float fTime1, float fValue1, const SgPoint3& kEnd2, float fTime2,
                      float fValue2, Crossing akCrossings[2], int& iCount) {
    // Two crossings are enough to span the segment where the plane cuts the swept quadrilateral.
    if (iCount >= 2) return;
    // A side that lies in the plane adds both of its ends.
    if (fValue1 == 0.0f && fValue2 == 0.0f) {
        akCrossings[iCount++] = {kEnd1, fTime1};
        if (iCount < 2) akCrossings[iCount++] = {kEnd2, fTime2};
        return;
    }
    // A sign change, or an end exactly on the plane, gives one crossing by linear interpolation.
    // For example, values 2 and -6 give s = 2 / 8 = 0.25 from end 1, in both point and time.
    if ((fValue1 <= 0.0f && fValue2 >= 0.0f) || (fValue1 >= 0.0f && fValue2 <= 0.0f)) {
        const float fS = fValue1 / (fValue1 - fValue2);
        akCrossings[iCount++] = {kEnd1 + fS * (kEnd2 - kEnd1), fTime1 + fS * (fTime2 - fTime1)};
    }
}

// Coordinates of a point of the triangle's plane relative to (W0, W1, W2).
void Barycentric(const SgPoint3& kPoint, const SgPoint3& kW0, const SgPoint3& kE0, const SgPoint3& kE1, float fD00,
                 float fD01, float fD11, float fDenominator, float afCoord[3]) {
    const SgPoint3 kD = kPoint - kW0;
    const float fD20 = kD.Dot(kE0);
    const float fD21 = kD.Dot(kE1);
    // Solves the 2 x 2 normal equations of d = u e0 + v e1 by Cramer's rule. All three coordinates
    // are non-negative exactly when the point lies in the triangle, edges included.
    afCoord[1] = (fD11 * fD20 - fD01 * fD21) / fDenominator;
    afCoord[2] = (fD00 * fD21 - fD01 * fD20) / fDenominator;
    afCoord[0] = 1.0f - afCoord[1] - afCoord[2];
}

// The edges of the moving triangle swept by kVelocity over [0, fStep] against the still
// triangle; keeps the earliest point where a swept edge enters it.
void SweepEdges(const SgPoint3* const apkMoving[3], const SgPoint3* const apkStill[3], const SgPoint3& kVelocity,
                float fStep, float& fBestTime, SgPoint3& kBestPoint, bool& bFound) {
    const SgPoint3& kW0 = *apkStill[0];
    const SgPoint3 kE0 = *apkStill[1] - kW0;
    const SgPoint3 kE1 = *apkStill[2] - kW0;
    // The normal is not unitised: only the signs and ratios of plane values are used, so its
    // length does not matter.
    const SgPoint3 kNormal = kE0.Cross(kE1);
    const float fD00 = kE0.Dot(kE0);
    const float fD01 = kE0.Dot(kE1);
    const float fD11 = kE1.Dot(kE1);
    const float fDenominator = fD00 * fD11 - fD01 * fD01;
    // A triangle without area has no inside to enter.
    if (!(fDenominator > 0.0f)) return;

    static constexpr int s_aaiEdges[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    const SgPoint3 kMove = fStep * kVelocity;
    for (const auto& aiEdge : s_aaiEdges) {
        const SgPoint3& kA0 = *apkMoving[aiEdge[0]];
        const SgPoint3& kB0 = *apkMoving[aiEdge[1]];
        const SgPoint3 kA1 = kA0 + kMove;
        const SgPoint3 kB1 = kB0 + kMove;
        // Signed plane values of the edge's ends at times 0 and fStep. The edge sweeps the
        // quadrilateral A0 B0 B1 A1, and the plane cuts it in a segment.
        const float fA0 = kNormal.Dot(kA0 - kW0);
        const float fB0 = kNormal.Dot(kB0 - kW0);
        const float fA1 = kNormal.Dot(kA1 - kW0);
        const float fB1 = kNormal.Dot(kB1 - kW0);

        Crossing akCrossings[2];
        int iCount = 0;
        AddSideCrossings(kA0, 0.0f, fA0, kB0, 0.0f, fB0, akCrossings, iCount);
        AddSideCrossings(kA0, 0.0f, fA0, kA1, fStep, fA1, akCrossings, iCount);
        AddSideCrossings(kB0, 0.0f, fB0, kB1, fStep, fB1, akCrossings, iCount);
        AddSideCrossings(kA1, fStep, fA1, kB1, fStep, fB1, akCrossings, iCount);
        if (iCount == 0) continue;
        // A single crossing, where the quadrilateral touches the plane at one point, is treated as
        // a segment of zero length.
        if (iCount == 1) akCrossings[1] = akCrossings[0];
        // Ordering by time makes P the earlier end. If P is inside the triangle, it is the entry.
        if (akCrossings[0].fTime > akCrossings[1].fTime) {
            const Crossing kSwap = akCrossings[0];
            akCrossings[0] = akCrossings[1];
            akCrossings[1] = kSwap;
        }
        const Crossing& kP = akCrossings[0];
        const Crossing& kQ = akCrossings[1];

        float afP[3];
        Barycentric(kP.kPoint, kW0, kE0, kE1, fD00, fD01, fD11, fDenominator, afP);
        SgPoint3 kCandidate;
        float fCandidateTime;
        if (afP[0] >= 0.0f && afP[1] >= 0.0f && afP[2] >= 0.0f) {
            kCandidate = kP.kPoint;
            fCandidateTime = kP.fTime;
        } else {
            float afQ[3];
            Barycentric(kQ.kPoint, kW0, kE0, kE1, fD00, fD01, fD11, fDenominator, afQ);
            // Otherwise the entry is where the segment reaches the line of the first coordinate
            // that is negative at P. It is kept only if the other two coordinates are non-negative
            // there.
            int k = 0;
            while (k < 3 && !(afP[k] < 0.0f)) ++k;
            // If Q is also outside that line, the segment never reaches it, because the
            // coordinates vary linearly along PQ.
            if (k == 3 || !(afQ[k] >= 0.0f)) continue;
            // For example, coordinates -1 at P and 3 at Q give s = -1 / -4 = 0.25 along PQ; time
            // uses the same weight.
            const float fS = afP[k] / (afP[k] - afQ[k]);
            bool bInside = true;
            for (int j = 0; j < 3; ++j) {
                if (j != k && !((1.0f - fS) * afP[j] + fS * afQ[j] >= 0.0f)) bInside = false;
            }
            if (!bInside) continue;
            kCandidate = (1.0f - fS) * kP.kPoint + fS * kQ.kPoint;
            fCandidateTime = (1.0f - fS) * kP.fTime + fS * kQ.fTime;
        }
        // Only a strictly earlier time wins, so on a tie the first edge found is kept.
        if (fCandidateTime < fBestTime) {
            fBestTime = fCandidateTime;
            kBestPoint = kCandidate;
            bFound = true;
        }
    }
}

}  // namespace

// The box is fitted in model space, while the corners kept are world-space pointers from the
// build, which the triangle tests read later.
SgOBBLeaf::SgOBBLeaf(SgOBBRoot* pkRoot, const SgOBBBuild& kBuild, int iTriangle) : SgOBBNode(pkRoot) {
    m_kBox.FitTriangle(kBuild.ModelVertex(iTriangle, 0), kBuild.ModelVertex(iTriangle, 1),
                       kBuild.ModelVertex(iTriangle, 2));
    for (int iCorner = 0; iCorner < 3; ++iCorner) m_apkVertex[iCorner] = kBuild.WorldVertex(iTriangle, iCorner);
}

bool SgOBBLeaf::TestCollision(SgOBBNode* pkOther, int iDepth0, int iDepth1) {
    RefreshForTest(pkOther);
    if (!BoxesOverlap(pkOther)) return false;
    // Depth 0 on the other side, or another side with no children, ends the descent with a hit on
    // box overlap alone.
    if (iDepth1 == 0 || pkOther->IsLeaf() || !pkOther->HasChildren()) return true;
    // A negative depth means no limit and is passed on unchanged; a positive depth counts down one
    // level.
    const int iNext1 = iDepth1 < 0 ? iDepth1 : iDepth1 - 1;
    // The search stops at the first child that collides.
    return TestCollision(pkOther->GetChild0(), iDepth0, iNext1) || TestCollision(pkOther->GetChild1(), iDepth0, iNext1);
}

int SgOBBLeaf::FindCollisions(SgOBBNode* pkOther, int iDepth0, int iDepth1, const SgOBBFindQuery& kQuery) {
    RefreshForFind(pkOther, kQuery);
    if (!BoxesOverlap(pkOther)) return 0;
    if (!pkOther->IsLeaf()) {
        // The other side is an inner node: with a depth limit reached or no children, box contact
        // is reported. Otherwise a 1 from the first child stops the search, and any other result
        // becomes 0.
        if (iDepth1 == 0 || !pkOther->HasChildren()) return ReportBoxContact(pkOther, kQuery);
        const int iNext1 = iDepth1 < 0 ? iDepth1 : iDepth1 - 1;
        if (FindCollisions(pkOther->GetChild0(), iDepth0, iNext1, kQuery) == 1) return 1;
        return FindCollisions(pkOther->GetChild1(), iDepth0, iNext1, kQuery) == 1 ? 1 : 0;
    }
    // Two leaves: a depth limit of 0 or more on either side settles for box contact instead of the
    // triangle test.
    if (iDepth0 >= 0 || iDepth1 >= 0) return ReportBoxContact(pkOther, kQuery);

    SgIntersectRecord kRecord(kQuery.pkRoot0, kQuery.pkRoot1, kQuery.pkObject0, kQuery.pkObject1);
    // The record's time and point come from the triangle sweep; with no contact within the step, 0
    // is returned before any callback runs.
    if (!FindTriangleContact(static_cast<const SgOBBLeaf*>(pkOther), kRecord.m_fTime, kRecord.m_kPoint)) return 0;
    // A leaf's box is flat along its face normal, so GetNormalAt answers that axis as the
    // triangle's normal.
    kRecord.m_kNormal0 = m_kBox.GetNormalAt(kRecord.m_kPoint);
    kRecord.m_kNormal1 = pkOther->GetBox().GetNormalAt(kRecord.m_kPoint);
    return SgAVObject::CallCollisionCallbacks(kRecord) ? 1 : 0;
}

void SgOBBLeaf::FindIntersections(const SgPoint3& kOrigin, const SgPoint3& kDirection, SgPick& kPick, bool& bHit,
                                  SgAVObject* pkGeometry, int iStamp) {
    Refresh(pkGeometry ? pkGeometry->GetWorldTransform() : m_pkRoot->GetTransform(), iStamp);
    if (!m_kBox.TestRay(kOrigin, kDirection)) return;
    // Only a ray that meets the box goes on to the exact test against the world corners.
    PickTriangle(kOrigin, kDirection, kPick, bHit, pkGeometry, *m_apkVertex[0], *m_apkVertex[1], *m_apkVertex[2]);
}

bool SgOBBLeaf::FindTriangleContact(const SgOBBLeaf* pkOther, float& fTime, SgPoint3& kPoint) const {
    const float fStep = m_pkRoot->GetTimeStep();
    const SgPoint3& kVelocity = m_pkRoot->GetVelocity();
    const SgPoint3& kOtherVelocity = pkOther->m_pkRoot->GetVelocity();
    // Relative motion: sweeping this triangle by v0 - v1 against the still other triangle gives
    // the same contact as both moving.
    const SgPoint3 kRelative = kVelocity - kOtherVelocity;

    float fTime1 = LEAF_MAX_FLOAT;
    SgPoint3 kPoint1;
    bool bFound1 = false;
    SweepEdges(m_apkVertex, pkOther->m_apkVertex, kRelative, fStep, fTime1, kPoint1, bFound1);
    float fTime2 = LEAF_MAX_FLOAT;
    SgPoint3 kPoint2;
    bool bFound2 = false;
    // The second pass swaps the roles with the motion reversed and catches the other triangle's
    // edges entering this one.
    SweepEdges(pkOther->m_apkVertex, m_apkVertex, -kRelative, fStep, fTime2, kPoint2, bFound2);

    // Neither pass found an entry within the step, so there is no contact.
    if (!bFound1 && !bFound2) return false;
    // Each pass worked in the frame of its still triangle; the point moves on with that triangle.
    if (bFound2 && (!bFound1 || fTime1 > fTime2)) {
        fTime = fTime2;
        kPoint = kPoint2 + fTime2 * kVelocity;
    } else {
        fTime = fTime1;
        kPoint = kPoint1 + fTime1 * kOtherVelocity;
    }
    return true;
}
