/*
 * Reads and writes the index list as a counted run of 32-bit values. BuildForSegment selects the
 * skin triangles lying in one stretch of track between two planes, and TakeNewTriangles splits off
 * the indices of another list that two further lists do not share. Both of those append to the
 * list and also set the skin reference; LoadIndices replaces the list and leaves the skin
 * untouched.
 */
#include "shell/CShadowSkinTriangles.h"

#include <algorithm>
#include <cmath>

#include "Libraries/SgSDK/core/SgStream.h"
#include "shell/SgVeskStreamCount.h"

CShadowSkinTriangles::~CShadowSkinTriangles() = default;

bool CShadowSkinTriangles::LoadIndices(SgStream& kStream) {
    // Cleared first, so every failure leaves the list empty.
    m_kIndices.Clear(true);
    const uint32_t uiCount = kStream.ReadU32();
    if (!SgVeskCheckCount(kStream, uiCount, sizeof(uint32_t))) return false;
    // A zero count is a valid, empty list.
    if (uiCount == 0) return true;
    if (!m_kIndices.Reserve(static_cast<int>(uiCount))) {
        kStream.MarkDamaged();
        return false;
    }
    for (uint32_t i = 0; i < uiCount; ++i) m_kIndices.Add(kStream.ReadU32());
    // Reads inside the loop are not checked one by one; a fault anywhere fails the load once, at
    // the end.
    return !kStream.HasReadFault();
}

void CShadowSkinTriangles::SaveIndices(SgStream& kStream) const {
    kStream.WriteU32(static_cast<uint32_t>(m_kIndices.GetCount()));
    for (int i = 0; i < m_kIndices.GetCount(); ++i) kStream.WriteU32(m_kIndices[i]);
}

bool CShadowSkinTriangles::HasIndex(uint32_t uiIndex) const { return m_kIndices.Find(uiIndex) >= 0; }

void CShadowSkinTriangles::BuildForSegment(CVeskRC* pkSkin, const CVeskArray<SgPoint3>& kPoints, const SgPoint3& kP0,
                                           const SgPoint3& kD0, const SgPoint3& kP1, const SgPoint3& kD1) {
    // Walls: steeper than this and larger than this area never receive a shadow.
    constexpr float kSteepNormalZ = 0.3f;
    constexpr float kLargeArea = 100.0f;
    // About 2500 units, squared.
    constexpr float kReachSquared = 6250000.0f;

    m_spSkin = pkSkin;
    // Points beyond the last full triangle are ignored: 10 points give 3 triangles.
    const int iTriangles = kPoints.GetCount() / 3;
    for (int t = 0; t < iTriangles; ++t) {
        const SgPoint3 akCorner[3] = {kPoints[3 * t], kPoints[3 * t + 1], kPoints[3 * t + 2]};
        // The cross product's length is twice the triangle's area, which is why the area test uses
        // half of it.
        SgPoint3 kNormal = (akCorner[1] - akCorner[0]).Cross(akCorner[2] - akCorner[1]);
        float fLength = kNormal.Length();
        if (fLength > 1e-6f) {
            kNormal = kNormal / fLength;
        } else {
            // A degenerate triangle gets a zero normal and area 0, so it never counts as a wall.
            kNormal = SgPoint3();
            fLength = 0.0f;
        }
        // Example: corners (0,0,0), (20,0,0) and (20,0,20) give the cross product (0,-400,0), so
        // the normal is (0,-1,0) and the area is 200; the triangle is skipped as a wall.
        if (std::fabs(kNormal.z) < kSteepNormalZ && fLength * 0.5f > kLargeArea) continue;

        bool abBeyondStart[3];
        bool abBeyondNext[3];
        for (int k = 0; k < 3; ++k) {
            // A corner lying exactly on a plane counts as beyond it.
            abBeyondStart[k] = (akCorner[k] - kP0).Dot(kD0) >= 0.0f;
            abBeyondNext[k] = (akCorner[k] - kP1).Dot(kD1) >= 0.0f;
        }
        const SgPoint3 kCentre = (akCorner[0] + akCorner[1] + akCorner[2]) * 0.33333334f;
        float fRadius = 0.0f;
        // fRadius holds the largest squared distance of a corner from the centre, and the reach
        // test adds it to the squared reach.
        for (const SgPoint3& kCorner : akCorner) fRadius = std::max(fRadius, (kCorner - kCentre).SqrLength());
        // The test is written negated so that a NaN distance also skips the triangle.
        if (!(fRadius + kReachSquared >= (kCentre - kP0).SqrLength())) continue;

        bool bTaken = false;
        for (int k = 0; k < 3 && !bTaken; ++k) {
            const int n = (k + 1) % 3;
            // A triangle is taken when corner k lies between the planes, or when edge k to n runs
            // from before the start plane to past the next one, in either direction.
            bTaken = (abBeyondStart[k] && !abBeyondNext[k]) || (!abBeyondStart[k] && abBeyondNext[n]) ||
                     (abBeyondNext[k] && !abBeyondStart[n]);
        }
        // Stores the position of the triangle's first point, not the triangle number: triangle 4
        // is stored as 12.
        if (bTaken) m_kIndices.Add(static_cast<uint32_t>(3 * t));
    }
}

void CShadowSkinTriangles::TakeNewTriangles(CShadowSkinTriangles* pkSource, const CShadowSkinTriangles* pkExclude1,
                                            const CShadowSkinTriangles* pkExclude2) {
    if (!pkSource) return;
    m_spSkin = pkSource->m_spSkin;
    CVeskArray<uint32_t>& kSource = pkSource->m_kIndices;
    // Walking backwards keeps RemoveAt from shifting entries not yet visited. Taken indices are
    // appended in reverse of their source order, after anything the list already holds.
    for (int i = kSource.GetCount() - 1; i >= 0; --i) {
        const uint32_t uiIndex = kSource[i];
        if ((pkExclude2 && pkExclude2->HasIndex(uiIndex)) || (pkExclude1 && pkExclude1->HasIndex(uiIndex))) continue;
        m_kIndices.Add(uiIndex);
        kSource.RemoveAt(i);
    }
}
