/*
 * Captures a node's direct child geometries and rewrites their vertices with the kind's
 * deformation. Attach copies each geometry's vertices once and grows one bounding box over all of
 * them; Update hands each copy and the live vertex buffer to Deform, so every deformation starts
 * from the captured shape.
 */
#include "game/effects/CEffectDeformer.h"

#include <algorithm>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/geometry/SgGeometryData.h"

CEffectDeformer::CEffectDeformer(const VeskString& kName, CVeskGameObjectType* pkType) : CEffect(kName, pkType) {}

CEffectDeformer::~CEffectDeformer() = default;

void CEffectDeformer::Attach(SgAVObject* pkNode, CVeskIniFile* pkIni) {
    m_spSource = pkNode;
    bool bFirst = true;
    // Only an SgNode's children are examined; a node that is itself a geometry, or not a node,
    // yields no geometries.
    auto* pkParent = SgDynamicCast<SgNode>(pkNode);
    for (unsigned int i = 0; pkParent && i < pkParent->GetArrayCount(); ++i) {
        auto* pkGeometry = SgDynamicCast<SgGeometry>(pkParent->GetAt(i));
        SgGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
        const SgPoint3* pkVertices = pkData ? pkData->GetVertices() : nullptr;
        const int iCount = pkData ? pkData->GetVertexCount() : 0;
        if (!pkVertices || iCount < 1) continue;
        for (int v = 0; v < iCount; ++v) {
            const SgPoint3& kVertex = pkVertices[v];
            // The first vertex seeds both corners; the box spans all geometries in their own
            // vertex coordinates, with no child transforms applied.
            if (bFirst) {
                m_kBoundMin = kVertex;
                m_kBoundMax = kVertex;
                bFirst = false;
                continue;
            }
            m_kBoundMin = SgPoint3(std::min(m_kBoundMin.x, kVertex.x), std::min(m_kBoundMin.y, kVertex.y),
                                   std::min(m_kBoundMin.z, kVertex.z));
            m_kBoundMax = SgPoint3(std::max(m_kBoundMax.x, kVertex.x), std::max(m_kBoundMax.y, kVertex.y),
                                   std::max(m_kBoundMax.z, kVertex.z));
        }
        // Both lists grow together, so copy i always belongs to geometry i.
        m_kUndeformed.emplace_back(pkVertices, pkVertices + iCount);
        m_kGeometries.Add(SgPointer<SgGeometry>(pkGeometry));
    }
    // Runs even when no geometry was found or the file is null, so the kind has to handle a null
    // file.
    ReadSettings(pkIni);
}

void CEffectDeformer::Update(const CVeskGameFrameInfo& kInfo) {
    if (NeedsDeform()) {
        for (int i = 0; i < m_kGeometries.GetCount(); ++i) {
            SgGeometryData* pkData = m_kGeometries[i]->GetModelData();
            const std::vector<SgPoint3>& kUndeformed = m_kUndeformed[static_cast<size_t>(i)];
            // The data may have been replaced since: never write past what either holds.
            const int iCount = pkData ? std::min<int>(pkData->GetVertexCount(), static_cast<int>(kUndeformed.size())) : 0;
            // A null model data gives a count of zero, so this test stops before pkData is used.
            if (iCount < 1 || !pkData->GetVertices()) continue;
            if (Deform(iCount, pkData->GetVertices(), kUndeformed.data())) pkData->MarkAsChanged(SgGeometryData::CHANGED_VERTICES);
        }
    }
    CEffect::Update(kInfo);
}
