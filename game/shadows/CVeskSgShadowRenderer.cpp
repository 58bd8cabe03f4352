/*
 * Implements the shadow renderer's lifetime and per-pass work. The constructor takes the corona
 * probe and makes the corona records, and the destructor gives them back. SetSun builds the sun
 * and its dimmed copies, and LightBySun attaches nodes to one of them. EndFrame detaches every
 * affected node from the sun copies and the clear-list lights, so the next pass starts with none.
 * Shadow maps come from a pool that only grows while the renderer lives.
 */
#include "game/shadows/CVeskSgShadowRenderer.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgDynamicEffect.h"
#include "game/shadows/CVeskSgCoronaProbe.h"
#include "game/shadows/CVeskSgCoronaVisibility.h"
#include "game/shadows/CVeskSgRealDynamicShadowMap.h"

bool CVeskSgShadowLightEntry::IsInRange(const SgAVObject* pkNode) const {
    // A range of zero reaches everything, so even a null node counts as in range here.
    if (m_fRange == 0.0f) return true;
    if (!pkNode || !m_pkLight) return false;
    const float fReach = pkNode->GetWorldBound().m_fRadius + m_fRange;
    // The node's bound radius plus the range must strictly exceed the distance between the
    // centres. Example: radius 2 and range 10 give a reach of 12 (144 squared); a node 11.9 away
    // (141.61) is in range, and one exactly 12 away is not.
    return fReach * fReach > (pkNode->GetWorldTranslate() - m_pkLight->GetWorldTranslate()).SqrLength();
}

CVeskSgShadowRenderer::CVeskSgShadowRenderer(SgRenderer* pkRenderer, CVeskGameLevelVizMgr* pkVizMgr)
    : m_pkRenderer(pkRenderer), m_pkVizMgr(pkVizMgr) {
    AcquireCoronaProbe(pkRenderer);
    // Each record keeps a pointer back to this renderer, which deletes it in the destructor.
    for (CVeskSgCoronaVisibility*& pkRecord : m_apkCoronaRecords) pkRecord = new CVeskSgCoronaVisibility(this);
}

CVeskSgShadowRenderer::~CVeskSgShadowRenderer() {
    ReleaseCoronaProbe();
    // The pool owns its maps, so each is deleted before the array is cleared.
    for (int i = 0; i < m_kShadowMaps.GetCount(); ++i) delete m_kShadowMaps[i];
    m_kShadowMaps.Clear(true);
    for (CVeskSgCoronaVisibility*& pkRecord : m_apkCoronaRecords) {
        delete pkRecord;
        pkRecord = nullptr;
    }
    m_pkTextureCache.reset();
    for (SgPointer<SgLight>& spLight : m_aspSunLights) spLight = nullptr;
}

CVeskSgTextureCache* CVeskSgShadowRenderer::GetTextureCache() {
    if (!m_pkTextureCache) m_pkTextureCache = std::make_unique<CVeskSgTextureCache>();
    return m_pkTextureCache.get();
}

void CVeskSgShadowRenderer::SetSun(SgLight* pkLight, uint32_t uiFlags) {
    m_uiSunFlags = uiFlags;
    m_aspSunLights[0] = pkLight;
    if (!pkLight) return;
    // The light passed in becomes the weakest copy at 1/8. Clone k gets (k+1)/8: k = 3 gives 0.5
    // and k = 7 gives 1.0.
    pkLight->SetDimmer(0.125f);
    pkLight->IncRevision();
    SgNode* pkParent = pkLight->GetParent();
    // Clones are attached beside the original under the same parent. Without a parent they are
    // still kept but never attached.
    for (int k = 1; k < SUN_LIGHT_COUNT; ++k) {
        SgObject* pkCopy = pkLight->Clone();
        if (!pkCopy || !pkCopy->IsKindOf(&SgLight::ms_RTTI)) {
            // A copy of another kind is dropped through its own reference count.
            SgPointer<SgObject> spDrop = pkCopy;
            m_aspSunLights[k] = nullptr;
            continue;
        }
        auto* pkDimmed = static_cast<SgLight*>(pkCopy);
        pkDimmed->IncRevision();
        pkDimmed->SetDimmer(static_cast<float>(k + 1) * 0.125f);
        m_aspSunLights[k] = pkDimmed;
        if (pkParent) pkParent->AttachChild(pkDimmed);
    }
    // The parent is updated once, after all copies are attached.
    if (pkParent) pkParent->Update(0.0f, true);
}

void CVeskSgShadowRenderer::RemoveSun() {
    for (SgPointer<SgLight>& spLight : m_aspSunLights) {
        // The original light at index 0 is detached from its parent too, not only the copies.
        if (spLight && spLight->GetParent()) spLight->GetParent()->DetachChild(spLight);
        spLight = nullptr;
    }
}

void CVeskSgShadowRenderer::LightBySun(SgAVObject* pkNode, float fAmount) {
    // Nothing is lit unless a sun is set and its flags carry SUN_LIGHTS_DYNAMIC.
    if (!m_aspSunLights[0] || !(m_uiSunFlags & SUN_LIGHTS_DYNAMIC)) return;
    if (!pkNode || !pkNode->IsKindOf(&SgNode::ms_RTTI)) return;
    // The amount is truncated to eighths. For example, 0.5 gives k = 4, the copy at index 3 with
    // dimmer 0.5, and 0.1 gives k = 0, which leaves the node unlit.
    int k = static_cast<int>(fAmount * 8.0f);
    // Amounts of 1.125 and more would name a ninth copy: the full-strength copy is the last.
    if (k > SUN_LIGHT_COUNT) k = SUN_LIGHT_COUNT;
    if (k <= 0) return;
    if (SgLight* pkLight = m_aspSunLights[k - 1]) pkLight->AttachAffectedNode(static_cast<SgNode*>(pkNode));
}

CVeskSgRealDynamicShadowMap* CVeskSgShadowRenderer::GetFreeShadowMap(SgRenderer* pkRenderer, CVeskGameObject* pkCaster) {
    for (int i = 0; i < m_kShadowMaps.GetCount(); ++i) {
        // The first free map is reused; only when none is free does the pool grow.
        if (m_kShadowMaps[i]->GetState() == CVeskSgDynamicShadow::STATE_FREE) return m_kShadowMaps[i];
    }
    auto* pkMap = new CVeskSgRealDynamicShadowMap(SHADOW_MAP_SIZE, SHADOW_MAP_SIZE, pkRenderer, pkCaster);
    if (!m_kShadowMaps.Add(pkMap)) {
        delete pkMap;
        return nullptr;
    }
    return pkMap;
}

void CVeskSgShadowRenderer::UpdateCoronas(float fFrameStep, SgCamera* pkCamera) {
    if (!pkCamera) return;
    for (CVeskSgCoronaVisibility* pkRecord : m_apkCoronaRecords) {
        // Only the records viewing this camera advance, so other cameras' fades are untouched.
        if (pkRecord->GetViewCamera() == pkCamera) pkRecord->Update(fFrameStep);
    }
}

void CVeskSgShadowRenderer::DrawCoronas(SgCamera* pkCamera) {
    if (!pkCamera) return;
    for (CVeskSgCoronaVisibility* pkRecord : m_apkCoronaRecords) {
        if (pkRecord->GetViewCamera() == pkCamera) pkRecord->Draw();
    }
}

void CVeskSgShadowRenderer::EndFrame() {
    for (CVeskSgShadowLightEntry* pkEntry : m_kClearList) {
        if (pkEntry && pkEntry->m_pkLight) pkEntry->m_pkLight->DetachAllAffectedNodes();
    }
    // Without a sun there are no sun copies to clear.
    if (!m_aspSunLights[0]) return;
    for (SgPointer<SgLight>& spLight : m_aspSunLights) {
        if (spLight) spLight->DetachAllAffectedNodes();
    }
}
