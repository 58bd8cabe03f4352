/*
 * Bump allocators over fixed arrays for one shadow-volume build, held in a single function-local
 * instance. Each Take call hands out the next slice and advances its counter. ResetPools only
 * rewinds the counters, so the next build reuses the same storage. Polygon objects are the one
 * heap pool: they are made on demand, kept across resets, and deleted only by Release or the
 * destructor.
 */
#include "shell/CVeskSgShadowVolumeState.h"

#include "shell/CVeskSgPolygon.h"

CVeskSgShadowVolumeState::~CVeskSgShadowVolumeState() {
    for (int i = 0; i < m_kPolygons.GetCount(); ++i) delete m_kPolygons[i];
}

// Made on first use and destroyed at program exit, which runs the destructor above.
CVeskSgShadowVolumeState& CVeskSgShadowVolumeState::Get() {
    static CVeskSgShadowVolumeState s_kState;
    return s_kState;
}

void CVeskSgShadowVolumeState::Release() {
    CVeskSgShadowVolumeState& kState = Get();
    for (int i = 0; i < kState.m_kPolygons.GetCount(); ++i) delete kState.m_kPolygons[i];
    kState.m_kPolygons.Clear(true);
    kState.ResetPools();
}

void CVeskSgShadowVolumeState::ResetPools() {
    m_uiVertexCount = 0;
    m_iNextPolygon = 0;
    m_uiShadowPolygonCount = 0;
    m_uiCurrentCount = 0;
    m_uiSidePlaneCount = 0;
}

SgPoint3* CVeskSgShadowVolumeState::TakeVertices(unsigned int uiCount) {
    // Subtracting from the pool size keeps a huge count from wrapping the sum. With 4000 vertices
    // taken, 96 remain, so a request for 100 is refused.
    if (uiCount > VERTEX_POOL_SIZE - m_uiVertexCount) return nullptr;
    SgPoint3* pkVertices = m_akVertices + m_uiVertexCount;
    m_uiVertexCount += uiCount;
    return pkVertices;
}

CVeskSgPolygon* CVeskSgShadowVolumeState::TakePolygon() {
    // The array grows only when every existing object has been handed out since the last reset.
    // Otherwise the next object is reused as it was left.
    if (m_iNextPolygon >= m_kPolygons.GetCount()) {
        CVeskSgPolygon* pkPolygon = new CVeskSgPolygon();
        if (!pkPolygon) return nullptr;
        if (!m_kPolygons.Add(pkPolygon)) {
            delete pkPolygon;
            return nullptr;
        }
    }
    return m_kPolygons[m_iNextPolygon++];
}

CVeskSgShadowPolygon* CVeskSgShadowVolumeState::TakeShadowPolygon() {
    if (m_uiShadowPolygonCount >= SHADOW_POLYGON_POOL_SIZE) return nullptr;
    CVeskSgShadowPolygon* pkRecord = &m_akShadowPolygons[m_uiShadowPolygonCount++];
    *pkRecord = CVeskSgShadowPolygon();
    return pkRecord;
}

SgPlane* CVeskSgShadowVolumeState::TakeSidePlanes(unsigned int uiCount) {
    if (uiCount > SIDE_PLANE_POOL_SIZE - m_uiSidePlaneCount) return nullptr;
    SgPlane* pkPlanes = m_akSidePlanes + m_uiSidePlaneCount;
    m_uiSidePlaneCount += uiCount;
    return pkPlanes;
}

bool CVeskSgShadowVolumeState::AddCurrent(CVeskSgShadowPolygon* pkPolygon) {
    // The current list has one slot per record, so it fills only when every record has been added.
    if (m_uiCurrentCount >= SHADOW_POLYGON_POOL_SIZE) return false;
    m_apkCurrent[m_uiCurrentCount++] = pkPolygon;
    return true;
}
