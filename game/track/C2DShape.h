#pragma once
// A convex region of the ground plane: an axis-aligned box and edge planes (the inside is where
// normal . p - d > 0), seen from above. Road nodes hold one to tell whether a point lies on their
// piece of road. The shape is read precomputed from the road geometry's INI text (section
// "Planes") or built from the geometry's vertices; whatever the text lacks is computed.
#include <cstdint>

#include "Libraries/SgSDK/core/SgBound.h"
#include "Libraries/SgSDK/core/SgPlane.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"

class CVeskIniFile;
class SgAVObject;

class C2DShape : public CVeskRC {
public:
    // Dirty bits: what Finalize still has to compute from the points.
    static constexpr int DIRTY_PLANES = 0x1;
    static constexpr int DIRTY_BOUND = 0x2;
    static constexpr int DIRTY_BOX = 0x4;
    static constexpr int DIRTY_ALL = -1;
    // Planes are built from at least this many points; a shape keeps no fewer than 4 planes.
    static constexpr int MIN_POINTS_FOR_PLANES = 9;
    static constexpr int MIN_PLANES = 4;

    C2DShape() = default;
    ~C2DShape() override;

    void AddPoints(const SgPoint3* pkPoints, int iCount, bool bMarkDirty);
    // Computes what the dirty bits name; with bFreePoints the points go afterwards.
    void Finalize(bool bFreePoints);
    // Inside the box widened by the margin and, for every plane, normal . p - d > -margin.
    bool Contains(const SgPoint3& kPoint, float fMargin) const;
    // Appends the plane unless a similar one is listed or a point lies outside it (by 0.01 or
    // more, in the ground plane).
    bool AddPlane(const SgPlane& kPlane);
    // Section "Planes": true when planes, box and bound were all read.
    bool LoadFromIni(CVeskIniFile& kFile);
    // The geometry's INI text (its first string extra data) given to LoadFromIni; on success with
    // bRemoveText the geometry's string extra data is removed.
    bool LoadFromNode(SgAVObject* pkGeometry, bool bRemoveText);

    // Normals within 0.05 per component and constants within 1.01 times the larger one or 1.0.
    static bool IsSimilar(const SgPlane& kA, const SgPlane& kB);

    float m_fMinX = 1e12f;
    float m_fMaxX = -1e12f;
    float m_fMinY = 1e12f;
    float m_fMaxY = -1e12f;
    CVeskArray<SgPlane> m_kPlanes;
    CVeskArray<SgPoint3> m_kPoints;
    int m_iDirty = DIRTY_ALL;
    SgBound m_kBound;

private:
    void ComputeBox();
    void ComputePlanes();
    bool HasSimilarPlane(const SgPlane& kPlane) const;
};
