/*
 * A convex region in the xy plane, given by a box, a set of planes whose inside holds every point,
 * and a bounding sphere. The region is either computed from added points or loaded from a "Planes"
 * ini section stored as a node's string data. Dirty bits record which of box, planes and bound
 * still need computing; Finalize computes exactly those from the points and clears the bits.
 */
#include "game/track/C2DShape.h"

#include <cmath>
#include <cstdio>

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "shell/CVeskSgNodeIni.h"

namespace {

// A point may lie up to this far on the outer side of a plane and still count as inside.
constexpr float kPointTolerance = 0.01f;
constexpr float kSamePointDistance = 0.001f;

// Four comma-separated numbers.
bool ReadFour(const VeskString& kValue, float afOut[4]) {
    // The spaces in the format accept whitespace around the commas, as in "0, 1, 0, 5".
    return sscanf(kValue.GetText(), "%f , %f , %f , %f", &afOut[0], &afOut[1], &afOut[2], &afOut[3]) == 4;
}

}  // namespace

C2DShape::~C2DShape() = default;

void C2DShape::AddPoints(const SgPoint3* pkPoints, int iCount, bool bMarkDirty) {
    for (int i = 0; i < iCount; ++i) m_kPoints.Add(pkPoints[i]);
    // Without the flag, earlier dirty bits and loaded data stay as they are.
    if (bMarkDirty) m_iDirty = DIRTY_ALL;
}

void C2DShape::Finalize(bool bFreePoints) {
    if (m_iDirty & DIRTY_BOX) ComputeBox();
    if (m_iDirty & DIRTY_PLANES) ComputePlanes();
    if (m_iDirty & DIRTY_BOUND) m_kBound.ComputeFromData(m_kPoints.GetCount(), m_kPoints.GetData());
    // The points are freed only after everything that needs them has been computed.
    if (bFreePoints) m_kPoints.Clear(true);
    m_iDirty = 0;
}

bool C2DShape::Contains(const SgPoint3& kPoint, float fMargin) const {
    // The box test runs first, since it is cheaper than the planes.
    if (kPoint.x < m_fMinX - fMargin || kPoint.x > m_fMaxX + fMargin || kPoint.y < m_fMinY - fMargin ||
        kPoint.y > m_fMaxY + fMargin)
        return false;
    for (int i = 0; i < m_kPlanes.GetCount(); ++i) {
        // The negated test also rejects a NaN distance. With a margin of 0.5, a distance of -0.4
        // passes.
        if (!(m_kPlanes[i].Distance(kPoint) > -fMargin)) return false;
    }
    return true;
}

bool C2DShape::IsSimilar(const SgPlane& kA, const SgPlane& kB) {
    // Normals count as similar when every component differs by less than 0.05.
    if (std::fabs(kA.m_kNormal.x - kB.m_kNormal.x) >= 0.05f || std::fabs(kA.m_kNormal.y - kB.m_kNormal.y) >= 0.05f ||
        std::fabs(kA.m_kNormal.z - kB.m_kNormal.z) >= 0.05f)
        return false;
    const float fDifference = std::fabs(kA.m_fConstant - kB.m_fConstant);
    const float fLimit = std::fmax(std::fabs(kA.m_fConstant * 1.01f), std::fabs(kB.m_fConstant * 1.01f));
    // Constants count as similar when their difference is below 1, or below 1.01 times the larger
    // absolute constant.
    return fDifference < fLimit || fDifference < 1.0f;
}

bool C2DShape::HasSimilarPlane(const SgPlane& kPlane) const {
    for (int i = 0; i < m_kPlanes.GetCount(); ++i)
        if (IsSimilar(m_kPlanes[i], kPlane)) return true;
    return false;
}

bool C2DShape::AddPlane(const SgPlane& kPlane) {
    if (HasSimilarPlane(kPlane)) return false;
    for (int i = 0; i < m_kPoints.GetCount(); ++i) {
        const SgPoint3& kQ = m_kPoints[i];
        // Only x and y of each point are tested, since the region lies in the xy plane.
        if (kPlane.m_kNormal.x * kQ.x + kPlane.m_kNormal.y * kQ.y - kPlane.m_fConstant <= -kPointTolerance) return false;
    }
    m_kPlanes.Add(kPlane);
    return true;
}

void C2DShape::ComputeBox() {
    for (int i = 0; i < m_kPoints.GetCount(); ++i) {
        const SgPoint3& kP = m_kPoints[i];
        // The current box is extended, not reset first, so it only grows.
        if (kP.x < m_fMinX) m_fMinX = kP.x;
        if (kP.x > m_fMaxX) m_fMaxX = kP.x;
        if (kP.y < m_fMinY) m_fMinY = kP.y;
        if (kP.y > m_fMaxY) m_fMaxY = kP.y;
    }
}

void C2DShape::ComputePlanes() {
    const int iCount = m_kPoints.GetCount();
    // With too few points, the plane list is left as it was.
    if (iCount < MIN_POINTS_FOR_PLANES) return;
    for (int a = 0; a < iCount; ++a) {
        for (int b = a + 1; b < iCount; ++b) {
            const SgPoint3 kA = m_kPoints[a];
            const SgPoint3 kB = m_kPoints[b];
            // Pairs that coincide in xy within 0.001 give no direction and are skipped.
            if (std::fabs(kA.x - kB.x) < kSamePointDistance && std::fabs(kA.y - kB.y) < kSamePointDistance) continue;
            SgPoint3 kD(kA.x - kB.x, kA.y - kB.y, 0.0f);
            kD.Unitize();
            // The normal is the pair direction turned by 90 degrees. For A = (0,0) and B = (1,0),
            // D = (-1,0), N = (0,1) and the constant is 0, so the plane's inside is y ≥ 0.
            SgPoint3 kN(kD.y, -kD.x, 0.0f);
            kN.Unitize();
            const SgPlane kPlane(kN, kN.Dot(kA));
            const SgPlane kOpposite(-kN, (-kN).Dot(kA));
            // When this side is already taken, only the opposite side is tried; AddPlane checks it
            // for similarity and containment.
            if (HasSimilarPlane(kPlane)) {
                AddPlane(kOpposite);
                continue;
            }
            bool bAllInside = true;
            for (int q = 0; q < iCount && bAllInside; ++q) {
                const SgPoint3 kQ(m_kPoints[q].x, m_kPoints[q].y, 0.0f);
                if (!(kN.Dot(kQ) - kPlane.m_fConstant > -kPointTolerance)) bAllInside = false;
            }
            // This plane was already checked for similarity above, so it is added directly.
            if (bAllInside)
                m_kPlanes.Add(kPlane);
            else
                AddPlane(kOpposite);
        }
    }
    // With fewer than MIN_PLANES planes none are kept, and Contains then tests the box only.
    if (m_kPlanes.GetCount() < MIN_PLANES) m_kPlanes.Clear(true);
}

bool C2DShape::LoadFromIni(CVeskIniFile& kFile) {
    CVeskIniSection* pkSection = kFile.FindSection("Planes");
    if (!pkSection) {
        m_iDirty = DIRTY_ALL;
        return false;
    }
    int iPlaneEntries = 0;
    int iExpected = -1;
    bool bBox = false;
    bool bBound = false;
    for (int i = 0; i < pkSection->GetEntryCount(); ++i) {
        const VeskString& kEntry = *pkSection->GetEntry(i);
        // An entry starting with a digit is read as a plane; any other entry is matched by its
        // key.
        const char cFirst = kEntry.GetText()[0];
        const VeskString kValue = VeskIniEntryValue(kEntry);
        float afValues[4];
        if (cFirst >= '0' && cFirst <= '9') {
            if (ReadFour(kValue, afValues)) {
                m_kPlanes.Add(SgPlane(SgPoint3(afValues[0], afValues[1], afValues[2]), afValues[3]));
                ++iPlaneEntries;
            }
        } else if (VeskIniEntryKeyEquals(kEntry, "Count")) {
            // Count is read through the section rather than parsed from this entry.
            iExpected = pkSection->GetInt("Count", -1);
        } else if (VeskIniEntryKeyEquals(kEntry, "BBox")) {
            if (ReadFour(kValue, afValues)) {
                m_fMinX = afValues[0];
                m_fMaxX = afValues[1];
                m_fMinY = afValues[2];
                m_fMaxY = afValues[3];
                bBox = true;
            }
        } else if (VeskIniEntryKeyEquals(kEntry, "WB")) {
            if (ReadFour(kValue, afValues)) {
                m_kBound = SgBound(SgPoint3(afValues[0], afValues[1], afValues[2]), afValues[3]);
                bBound = true;
            }
        }
    }
    // Planes stay dirty when Count is missing (−1) or differs from the number of planes read.
    // Example: Count=4 with three readable planes sets DIRTY_PLANES, and those three planes stay
    // in the list.
    m_iDirty = (iExpected != iPlaneEntries ? DIRTY_PLANES : 0) | (bBox ? 0 : DIRTY_BOX) | (bBound ? 0 : DIRTY_BOUND);
    return m_iDirty == 0;
}

bool C2DShape::LoadFromNode(SgAVObject* pkGeometry, bool bRemoveText) {
    CVeskIniFakeFile kFile("2DShape", GetNodeStringData(pkGeometry));
    const bool bLoaded = LoadFromIni(kFile);
    // The node's text is removed only after a load that left nothing dirty.
    if (bLoaded && bRemoveText && pkGeometry) RemoveNodeStringData(pkGeometry, false);
    return bLoaded;
}
