/*
 * Finds the node's first geometry child, then loads the shape from its INI text or else computes
 * it from its vertices.
 */
#include "game/track/CRoadNode.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/SgSDK/geometry/SgGeometryData.h"

CRoadNode::CRoadNode(SgNode* pkNode) : m_spNode(pkNode) {
    if (pkNode) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount() && !m_pkGeometry; ++i)
            m_pkGeometry = SgDynamicCast<SgGeometry>(pkNode->GetAt(i));
    }
    // A full load keeps the shape as read and removes the text; Finalize is skipped.
    if (m_kShape.LoadFromNode(m_pkGeometry, true)) return;
    if (SgGeometryData* pkData = m_pkGeometry ? m_pkGeometry->GetModelData() : nullptr) {
        if (pkData->GetVertices()) m_kShape.AddPoints(pkData->GetVertices(), pkData->GetVertexCount(), false);
    }
    m_kShape.Finalize(true);
}

CRoadNode::~CRoadNode() = default;
