/*
 * Rebuilds the shadow mesh on each Update. The parent frame gives horizontal right and forward
 * axes, and four planes bound a width-by-length box around the centre offset. Each receiver
 * triangle found below the caster is then clipped to that box into the cleared mesh: shadow-skin
 * lists when any come back, road geometry otherwise. Texture coordinates are spread over the box
 * and the side offset is applied. The alpha eases upward while the mesh has vertices, and an empty
 * mesh is hidden at the caster.
 */
#include "game/shadows/CVeskSgDynamicProjectedShadowQuad.h"

#include <algorithm>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/geometry/SgTriBasedGeom.h"
#include "game/objects/CVeskGameLevelVizMgr.h"
#include "game/objects/CVeskGameObject.h"
#include "game/shadows/CVeskSgShadowRenderer.h"
#include "game/track/CShadowSkin.h"
#include "shell/CShadowSkinTriangles.h"

namespace {

SgPoint3 NormalizedQuad(SgPoint3 kVector) {
    kVector.Unitize();
    return kVector;
}

// The vector's horizontal part made at least the length long (a caster rolled on its side keeps
// a usable footprint); a vertical vector takes the fallback direction.
SgPoint3 WidenedHorizontally(const SgPoint3& kAxis, float fLength, const SgPoint3& kFallback) {
    const float fSquared = kAxis.x * kAxis.x + kAxis.y * kAxis.y;
    if (fSquared >= fLength * fLength) return kAxis;
    if (fSquared <= 1e-12f) return SgPoint3(kFallback.x * fLength, kFallback.y * fLength, kAxis.z);
    // A horizontal part of (0.3, 0.4) with length 0.75 has squared length 0.25, below 0.5625, so
    // it is scaled by 1.5 to (0.45, 0.6); z is kept.
    const float fScale = fLength / std::sqrt(fSquared);
    return SgPoint3(kAxis.x * fScale, kAxis.y * fScale, kAxis.z);
}

}  // namespace

CVeskSgDynamicProjectedShadowQuad::CVeskSgDynamicProjectedShadowQuad(SgTexture* pkTexture, CVeskGameObject* pkCaster)
    : m_kMesh(MESH_CAPACITY, pkTexture, false), m_spTexture(pkTexture) {
    SetCaster(pkCaster);
}

CVeskSgDynamicProjectedShadowQuad::~CVeskSgDynamicProjectedShadowQuad() = default;

void CVeskSgDynamicProjectedShadowQuad::SetEnabled(bool bOn) { m_kMesh.Switch(bOn, m_fAlpha); }

void CVeskSgDynamicProjectedShadowQuad::Hide() { m_kMesh.Switch(false, m_fAlpha); }

void CVeskSgDynamicProjectedShadowQuad::ClipRoadNode(SgNode* pkNode) {
    for (unsigned int c = 0; c < pkNode->GetArrayCount(); ++c) {
        SgAVObject* pkChild = pkNode->GetAt(c);
        if (SgTriBasedGeom* pkGeometry = SgDynamicCast<SgTriBasedGeom>(pkChild)) {
            // HasRoom is checked before each triangle, and a triangle with a missing vertex is
            // skipped.
            for (unsigned short t = 0; t < pkGeometry->GetTriangleCount() && HasRoom(); ++t) {
                SgPoint3* pkP0 = nullptr;
                SgPoint3* pkP1 = nullptr;
                SgPoint3* pkP2 = nullptr;
                pkGeometry->GetModelTriangleVertices(t, pkP0, pkP1, pkP2);
                if (pkP0 && pkP1 && pkP2) m_kMesh.ClipTriangle(*pkP0, *pkP1, *pkP2, m_akBoxPlanes, 4);
            }
        } else if (SgNode* pkChildNode = SgDynamicCast<SgNode>(pkChild)) {
            ClipRoadNode(pkChildNode);
        }
    }
}

void CVeskSgDynamicProjectedShadowQuad::ApplyTextureAndOffset(const SgPoint3& K, const SgPoint3& T) {
    if (m_spTexture) {
        const SgPoint3* pkVertices = m_kMesh.GetVertices();
        SgPoint2* pkTextures = m_kMesh.GetTextures();
        for (unsigned short i = 0; i < m_kMesh.GetVertexCount(); ++i) {
            // Each vertex's offset from the box centre along an axis is divided by the box size
            // and moved up by 0.5: with width 50, a vertex 25 to the right of K gets u = 1.
            pkTextures[i].x = m_kRightAxis.Dot(pkVertices[i] - K) / m_fWidth + 0.5f;
            pkTextures[i].y = m_kForwardAxis.Dot(pkVertices[i] - K) / m_fLength + 0.5f;
        }
    }
    // The offset is applied after the coordinates are set, so they come from the unshifted
    // positions.
    m_kMesh.ApplyOffsetAndLift(CVeskSgShadowMesh::SideOffset(m_pkRenderer->GetVizMgr(), GetCaster()->GetVizInfo(), T));
}

void CVeskSgDynamicProjectedShadowQuad::Update(float fDt) {
    CVeskGameObject* pkCaster = GetCaster();
    if (!pkCaster || !pkCaster->GetVizInfo() || !m_pkRenderer || !m_pkCasterNode) return;
    const float fRadius = pkCaster->GetNode() ? pkCaster->GetNode()->GetWorldBound().m_fRadius : 0.0f;

    SgNode* pkParent = m_kMesh.PlaceUnder(m_pkCasterNode);
    if (!pkParent) return;
    const SgMatrix3& R = pkParent->GetWorldRotate();
    const SgPoint3& T = pkParent->GetWorldTranslate();

    SgPoint3 kX;
    SgPoint3 kY;
    SgPoint3 kZ;
    R.GetCol(0, kX);
    R.GetCol(1, kY);
    R.GetCol(2, kZ);
    const SgPoint3 kUp(0.0f, 0.0f, 1.0f);
    // The heading is the frame's y column unless that points nearly straight up, in which case it
    // is minus z. For y = (0, 1, 0), right is (1, 0, 0) and forward is (0, 1, 0), both unit and
    // horizontal.
    const SgPoint3 d = kY.z > 0.9f ? -kZ : kY;
    m_kRightAxis = NormalizedQuad(d.Cross(kUp));
    m_kForwardAxis = NormalizedQuad(kUp.Cross(m_kRightAxis));
    // kX and kY only place the planes: the half width along the right axis is (kX · right) times
    // half of m_fWidth.
    kX = WidenedHorizontally(kX, 0.75f, m_kRightAxis);
    kY = WidenedHorizontally(kY, 0.5f, m_kForwardAxis);

    const SgPoint3 K = R * m_kCenterOffset + T;
    // All four normals are horizontal, so the box bounds receivers sideways only, at any height.
    m_akBoxPlanes[0] = SgPlane(m_kRightAxis, K + kX * (m_fWidth * 0.5f));
    m_akBoxPlanes[1] = SgPlane(-m_kRightAxis, K - kX * (m_fWidth * 0.5f));
    m_akBoxPlanes[2] = SgPlane(m_kForwardAxis, K + kY * (m_fLength * 0.5f));
    m_akBoxPlanes[3] = SgPlane(-m_kForwardAxis, K - kY * (m_fLength * 0.5f));

    m_kMesh.Clear();
    CVeskGameLevelVizMgr* pkVizMgr = m_pkRenderer->GetVizMgr();
    const SgPoint3 kStart(T.x, T.y, T.z - QUERY_DEPTH);
    const SgPoint3 kDir(0.0f, 0.0f, -QUERY_DEPTH);
    CShadowSkinTriangles* apkLists[RECEIVER_CAPACITY] = {};
    int iLists = 0;
    if (pkVizMgr) {
        pkVizMgr->GetShadowReceivers(kStart, kDir, fRadius, RECEIVER_CAPACITY, apkLists, &iLists, pkCaster->GetVizInfo());
    }
    iLists = std::clamp(iLists, 0, RECEIVER_CAPACITY);
    for (int l = 0; l < iLists; ++l) {
        const CShadowSkin* pkSkin = apkLists[l] ? dynamic_cast<const CShadowSkin*>(apkLists[l]->GetSkin()) : nullptr;
        if (!pkSkin) continue;
        const CVeskArray<uint32_t>& kIndices = apkLists[l]->GetIndices();
        const uint32_t uiPoints = static_cast<uint32_t>(pkSkin->m_kPoints.GetCount());
        for (int n = 0; n < kIndices.GetCount() && HasRoom(); ++n) {
            const uint32_t uiFirst = kIndices[n];
            // Each index starts three consecutive points: with 10 points, index 7 uses 7, 8 and 9,
            // and index 8 is skipped. uiPoints < 3 is tested first so that uiPoints - 3 cannot
            // wrap.
            if (uiPoints < 3 || uiFirst > uiPoints - 3) continue;
            m_kMesh.ClipTriangle(pkSkin->m_kPoints[uiFirst], pkSkin->m_kPoints[uiFirst + 1], pkSkin->m_kPoints[uiFirst + 2],
                                 m_akBoxPlanes, 4);
        }
    }
    // Road nodes are searched only when no skin list came back at all, not when lists came back
    // but clipped nothing.
    if (iLists == 0 && pkVizMgr) {
        SgNode* apkNodes[RECEIVER_CAPACITY] = {};
        int iNodes = 0;
        pkVizMgr->GetRoadNodesNear(kStart, kDir, fRadius, RECEIVER_CAPACITY, apkNodes, &iNodes, pkCaster->GetVizInfo());
        iNodes = std::clamp(iNodes, 0, RECEIVER_CAPACITY);
        for (int i = 0; i < iNodes; ++i) {
            if (apkNodes[i]) ClipRoadNode(apkNodes[i]);
        }
    }

    ApplyTextureAndOffset(K, T);

    if (m_kMesh.GetVertexCount() > 0) {
        // The alpha closes dt times ALPHA_RATE of its gap to 1: from 0 with dt 0.1 it reaches 0.5,
        // then 0.75.
        m_fAlpha += (1.0f - m_fAlpha) * std::clamp(fDt, 0.0f, 1.0f) * ALPHA_RATE;
        if (m_fAlpha > 0.01f) {
            m_kMesh.Show(m_fAlpha);
            return;
        }
    }
    m_kMesh.HideAt(T);
}
