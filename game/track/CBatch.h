#pragma once
// The batched track geometry of one base texture within one batch manager, and the per-camera
// drawing of it through the renderer's batch interface: one state hand-over for the batch, then
// every geometry inside the view queued with the renderer; the caller flushes.
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/SgSDK/render/SgDynamicEffectState.h"
#include "Libraries/SgSDK/render/SgTexture.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"

class SgCamera;
class SgRenderer;

// What one batch pass counted; zeroed at the start of each pass.
struct CBatchStatistics {
    int m_iBatches = 0;
    int m_iDrawCalls = 0;
    int m_iTriangles = 0;
};

// One merged geometry of a batch.
class CBatchGeom : public CVeskRC {
public:
    CBatchGeom(SgGeometry* pkGeometry, bool bStrips) : m_spGeometry(pkGeometry), m_bStrips(bStrips) {}
    ~CBatchGeom() override;

    int m_iFrame = -1;
    SgPointer<SgGeometry> m_spGeometry;
    bool m_bStrips;
};

class CBatch : public CVeskRC {
public:
    CBatch(SgTexture* pkKey, int iManagerIndex) : m_spKey(pkKey), m_iManagerIndex(iManagerIndex) {}
    ~CBatch() override;

    // "BatchMgr%d" with the manager index.
    VeskString GetName() const;
    // Queues the geometries whose world bound is not wholly outside the camera's planes; the first
    // of them hands the renderer the batch's state unless rbStateSet is already true (it is then
    // set). Returns how many were queued.
    int Render(SgCamera* pkCamera, SgRenderer* pkRenderer, bool& rbStateSet, int iFrame, CBatchStatistics& kStatistics);

    SgTexture* GetKey() const { return m_spKey; }
    int GetManagerIndex() const { return m_iManagerIndex; }
    int GetGeomCount() const { return m_kGeoms.GetCount(); }
    CBatchGeom* GetGeom(int iIndex) const { return m_kGeoms[iIndex].Get(); }
    void AddGeom(CBatchGeom* pkGeom) { m_kGeoms.Add(CVeskRCPtr<CBatchGeom>(pkGeom)); }
    // The effect state the cones and the sun reach the batch through; made on first need.
    SgDynamicEffectState* GetEffectState() const { return m_spEffectState; }
    SgDynamicEffectState* GetOrCreateEffectState();

    // Link of the per-texture chain of one smart pass; null outside it.
    CBatch* m_pkNextInChain = nullptr;
    int m_iSmartFrame = -1;
    // Dynamic lights reach only lit batches.
    bool m_bLit = false;

private:
    CVeskArray<CVeskRCPtr<CBatchGeom>> m_kGeoms;
    SgPointer<SgTexture> m_spKey;
    int m_iManagerIndex;
    SgPointer<SgDynamicEffectState> m_spEffectState;
};
