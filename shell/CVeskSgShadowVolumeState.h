#pragma once
// The per-frame pools of the shadow volumes and their clip polygons, shared by every shadow
// volume: the polygon vertex pool, the pool of polygon objects, the shadow polygon records with
// the list of the current ones, and the side planes. A shadow volume empties them at the start of
// every build; what they hand out stays valid until then. Every pool refuses once it is full, so
// that a caster with too many loops or planes loses pieces of its shadow instead of writing past
// the storage.
#include "Libraries/SgSDK/core/SgPlane.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "shell/CVeskSgShadowPolygon.h"

class CVeskSgPolygon;

class CVeskSgShadowVolumeState {
public:
    static constexpr unsigned int VERTEX_POOL_SIZE = 4096;
    static constexpr unsigned int SHADOW_POLYGON_POOL_SIZE = 256;
    static constexpr unsigned int SIDE_PLANE_POOL_SIZE = 2048;

    CVeskSgShadowVolumeState() = default;
    ~CVeskSgShadowVolumeState();
    CVeskSgShadowVolumeState(const CVeskSgShadowVolumeState&) = delete;
    CVeskSgShadowVolumeState& operator=(const CVeskSgShadowVolumeState&) = delete;

    static CVeskSgShadowVolumeState& Get();
    // Deletes the pool's polygon objects and empties every pool (at exit and between tests).
    static void Release();
    static void ResetForTests() { Release(); }

    // Empties every pool for a new build; the polygon objects stay for reuse.
    void ResetPools();

    // Room for the count of consecutive vertices, or null when the pool cannot hold them.
    SgPoint3* TakeVertices(unsigned int uiCount);
    unsigned int GetVertexCount() const { return m_uiVertexCount; }
    // The next polygon object (reused or made); null when the array cannot grow.
    CVeskSgPolygon* TakePolygon();
    int GetPolygonObjectCount() const { return m_kPolygons.GetCount(); }
    int GetNextPolygon() const { return m_iNextPolygon; }
    // A cleared shadow polygon record, or null when all are taken.
    CVeskSgShadowPolygon* TakeShadowPolygon();
    unsigned int GetShadowPolygonRecordCount() const { return m_uiShadowPolygonCount; }
    // Room for the count of consecutive side planes, or null.
    SgPlane* TakeSidePlanes(unsigned int uiCount);
    unsigned int GetSidePlaneCount() const { return m_uiSidePlaneCount; }

    // The current shadow polygons of the build; false when the list is full.
    bool AddCurrent(CVeskSgShadowPolygon* pkPolygon);
    unsigned int GetCurrentCount() const { return m_uiCurrentCount; }
    CVeskSgShadowPolygon* GetCurrent(unsigned int uiIndex) const { return m_apkCurrent[uiIndex]; }

private:
    SgPoint3 m_akVertices[VERTEX_POOL_SIZE];
    unsigned int m_uiVertexCount = 0;
    CVeskArray<CVeskSgPolygon*> m_kPolygons;
    int m_iNextPolygon = 0;
    CVeskSgShadowPolygon m_akShadowPolygons[SHADOW_POLYGON_POOL_SIZE];
    unsigned int m_uiShadowPolygonCount = 0;
    CVeskSgShadowPolygon* m_apkCurrent[SHADOW_POLYGON_POOL_SIZE] = {};
    unsigned int m_uiCurrentCount = 0;
    SgPlane m_akSidePlanes[SIDE_PLANE_POOL_SIZE];
    unsigned int m_uiSidePlaneCount = 0;
};
