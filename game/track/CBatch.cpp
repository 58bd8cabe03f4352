/*
 * Each geometry is stamped with the frame, then skipped when it is null, wholly outside the camera
 * planes or neither strips nor a triangle shape. The rest are queued with their world transform
 * and bound, while the caller's statistics count batches, draw calls and triangles.
 */
#include "game/track/CBatch.h"

#include "Libraries/SgSDK/geometry/SgTriShapeData.h"
#include "Libraries/SgSDK/geometry/SgTriStripsData.h"
#include "Libraries/SgSDK/render/SgRenderer.h"
#include "shell/CVeskSgSceneUtil.h"

CBatchGeom::~CBatchGeom() = default;

CBatch::~CBatch() = default;

VeskString CBatch::GetName() const { return VeskString::Format("BatchMgr%d", m_iManagerIndex); }

SgDynamicEffectState* CBatch::GetOrCreateEffectState() {
    // Created once and kept, so every later call returns the same state and the effects added to
    // it pile up there.
    if (!m_spEffectState) m_spEffectState = new SgDynamicEffectState;
    return m_spEffectState;
}

int CBatch::Render(SgCamera* pkCamera, SgRenderer* pkRenderer, bool& rbStateSet, int iFrame,
                   CBatchStatistics& kStatistics) {
    int iPassed = 0;
    for (int i = 0; i < m_kGeoms.GetCount(); ++i) {
        CBatchGeom* pkGeom = m_kGeoms[i].Get();
        // Stamped before the cull test, so m_iFrame records the last pass that visited the
        // geometry, not the last one that drew it.
        pkGeom->m_iFrame = iFrame;
        SgGeometry* pkGeometry = pkGeom->m_spGeometry;
        if (!pkGeometry || IsSphereOutsideCameraPlanes(pkCamera, pkGeometry->GetWorldBound())) continue;
        SgGeometryData* pkData = pkGeometry->GetModelData();
        SgTriStripsData* pkStrips = pkGeom->m_bStrips ? SgDynamicCast<SgTriStripsData>(pkData) : nullptr;
        SgTriShapeData* pkShape = pkGeom->m_bStrips ? nullptr : SgDynamicCast<SgTriShapeData>(pkData);
        // Geometry of another kind has no batch call; it is left out rather than misread.
        if (!pkStrips && !pkShape) continue;
        ++iPassed;
        // Only the first queued geometry of a call whose flag starts false hands over state and
        // counts a batch; the batch's own effect state wins over the geometry's.
        if (!rbStateSet) {
            ++kStatistics.m_iBatches;
            rbStateSet = true;
            pkRenderer->SetBatchState(pkGeometry->GetPropertyState(),
                                      m_spEffectState ? m_spEffectState.Get() : pkGeometry->GetEffectState());
        }
        ++kStatistics.m_iDrawCalls;
        if (pkStrips) {
            kStatistics.m_iTriangles += pkStrips->GetTriangleCount();
            pkRenderer->BatchTriStrips(pkStrips, nullptr, pkGeometry->GetWorldTransform(), pkGeometry->GetWorldBound());
        } else {
            // Triangle lists use three vertices per triangle, so 36 vertices count 12 triangles
            // and a remainder is dropped.
            kStatistics.m_iTriangles += pkShape->GetVertexCount() / 3;
            pkRenderer->BatchTriShape(pkShape, nullptr, pkGeometry->GetWorldTransform(), pkGeometry->GetWorldBound());
        }
    }
    return iPassed;
}
