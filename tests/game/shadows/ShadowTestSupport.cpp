/*
 * Builds the shadow test fixtures. The visibility manager answers receiver and road queries by
 * recording the arguments and handing back the lists and nodes it holds. Each list indexes
 * triangles whose points sit in one skin shared by all its lists. A list must come from AddList
 * before AddTriangle or AddGrid fill it. The scene hangs the caster node under a parent the test
 * moves and lights it by a point light high above.
 */
#include "tests/game/shadows/ShadowTestSupport.h"

#include <algorithm>

ShadowReceiverVizMgr::ShadowReceiverVizMgr() : TestVizMgr("ShadowReceivers", m_kReceiverLog), m_spSkin(new CShadowSkin) {}

CShadowSkinTriangles* ShadowReceiverVizMgr::AddList() {
    CShadowSkinTriangles* pkList = new CShadowSkinTriangles;
    pkList->SetSkin(m_spSkin.Get());
    m_kLists.emplace_back(pkList);
    return pkList;
}

void ShadowReceiverVizMgr::AddTriangle(CShadowSkinTriangles* pkList, const SgPoint3& a0, const SgPoint3& a1,
                                       const SgPoint3& a2) {
    // The stored index is the skin's point count before this triangle's points go in, so it names
    // the first of its three points: the first triangle stores 0, the second 3.
    pkList->GetIndices().Add(static_cast<uint32_t>(m_spSkin->m_kPoints.GetCount()));
    m_spSkin->m_kPoints.Add(a0);
    m_spSkin->m_kPoints.Add(a1);
    m_spSkin->m_kPoints.Add(a2);
}

void ShadowReceiverVizMgr::AddGrid(CShadowSkinTriangles* pkList, float x0, float y0, float x1, float y1, float fHeight,
                                   int n) {
    // Cell sizes: from −30 to 30 with n = 4, each cell is 15 units square, giving 16 cells and 32
    // triangles.
    const float fDx = (x1 - x0) / static_cast<float>(n);
    const float fDy = (y1 - y0) / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const SgPoint3 p00(x0 + fDx * static_cast<float>(i), y0 + fDy * static_cast<float>(j), fHeight);
            const SgPoint3 p10 = p00 + SgPoint3(fDx, 0.0f, 0.0f);
            const SgPoint3 p11 = p00 + SgPoint3(fDx, fDy, 0.0f);
            const SgPoint3 p01 = p00 + SgPoint3(0.0f, fDy, 0.0f);
            // Both triangles of a cell share p00 and p11 and run in the same turning order.
            AddTriangle(pkList, p00, p10, p11);
            AddTriangle(pkList, p00, p11, p01);
        }
    }
}

void ShadowReceiverVizMgr::GetShadowReceivers(const SgPoint3& kPoint, const SgPoint3& kOffset, float fRadius,
                                              int iCapacity, CShadowSkinTriangles** ppkLists, int* piCount,
                                              const CVeskGameObjectVizInfo*) {
    m_kQueryPoint = kPoint;
    m_kQueryOffset = kOffset;
    m_fQueryRadius = fRadius;
    ++m_iReceiverQueries;
    *piCount = std::min(iCapacity, static_cast<int>(m_kLists.size()));
    for (int i = 0; i < *piCount; ++i) ppkLists[i] = m_kLists[i].Get();
}

void ShadowReceiverVizMgr::GetRoadNodesNear(const SgPoint3&, const SgPoint3&, float, int iCapacity, SgNode** ppkNodes,
                                            int* piCount, const CVeskGameObjectVizInfo*) {
    ++m_iRoadQueries;
    *piCount = std::min(iCapacity, static_cast<int>(m_kRoadNodes.size()));
    for (int i = 0; i < *piCount; ++i) ppkNodes[i] = m_kRoadNodes[i];
}

ShadowCasterScene::ShadowCasterScene() {
    m_kRenderer.SetVizMgr(m_spVizMgr.Get());
    m_spRoot = new SgNode;
    m_spRoot->SetName("Scene");
    m_spCasterParent = new SgNode;
    m_spCasterParent->SetName("Car");
    m_spCasterNode = new SgNode;
    m_spCasterNode->SetName("Body");
    m_spRoot->AttachChild(m_spCasterParent);
    m_spCasterParent->AttachChild(m_spCasterNode);
    m_spSun = new SgPointLight;
    // High above the origin, so the light falls almost straight down on casters near it.
    m_spSun->SetTranslate(SgPoint3(0.0f, 0.0f, 50000.0f));
    m_spRoot->AttachChild(m_spSun);
    m_kRenderer.SetSun(m_spSun, 0);
    CVeskGameObject* pkCaster = new CVeskGameObject("Car", nullptr);
    pkCaster->SetNode(m_spCasterNode, CVeskGameObject::VIZ_DYNAMIC);
    pkCaster->SetVizInfo(new CVeskGameObjectVizInfo);
    m_kCaster = pkCaster;
    // Sets world transforms for the new nodes before any test reads them.
    m_spRoot->Update(0.0f);
}

// Releases the caster reference taken in the constructor.
ShadowCasterScene::~ShadowCasterScene() { m_kCaster.Release(); }

void ShadowCasterScene::MoveCaster(const SgPoint3& kPosition) {
    m_spCasterParent->SetTranslate(kPosition);
    // The whole scene is updated so the caster node's world position follows its parent.
    m_spRoot->Update(0.0f);
}

void ShadowCasterScene::SetSunOffset(const SgPoint3& kOffset) { m_spSun->SetTranslate(kOffset); }
