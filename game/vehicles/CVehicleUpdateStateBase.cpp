/*
 * Provides the base detail-level bookkeeping. SetFrameTimes stores each frame's times. OnVisible,
 * on each culling, picks a level from the camera distance once per frame and camera, hides or
 * shows the collected part groups when that level changes, and then hands over to the derived
 * per-camera work. The groups are gathered from the model once, on the first level change that
 * finds a root.
 */
#include "game/vehicles/CVehicleUpdateStateBase.h"

#include <strings.h>

#include "Libraries/SgSDK/render/SgCamera.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/vehicles/CVehicleBase.h"
#include "game/vehicles/CVehicleUpdateStateSettings.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"

CVehicleUpdateStateBase::CNodeCulling::~CNodeCulling() = default;

CVehicleUpdateStateBase::CVehicleUpdateStateBase(CVehicleBase* pkOwner, const CVeskGameObjectDescription&)
    : m_pkOwner(pkOwner) {
    CVehicleUpdateStateSettings::Get();
}

CVehicleUpdateStateBase::~CVehicleUpdateStateBase() {
    m_spCollectedRoot = nullptr;
    m_kGroups.Clear(true);
}

void CVehicleUpdateStateBase::UpdatePerCamera(SgAVObject*, SgCamera*) {}

void CVehicleUpdateStateBase::UpdatePerFrame(const CVeskGameFrameInfo&) {}

void CVehicleUpdateStateBase::OnLevelChanged(int) {}

// With the camera 30 units from the node, a bound radius of 2 and a zoom of 2: d = 900 - 4 = 896,
// then 896 / 4 = 224. That value is compared with the thresholds from the smallest up. A zoom
// outside the range leaves d unscaled.
int CVehicleUpdateStateBase::ChooseDetailLevel(SgCamera* pkCamera) {
    const SgAVObject* pkNode = m_pkOwner ? m_pkOwner->GetNode() : nullptr;
    if (!pkCamera || !pkNode) return LEVEL_MAX;
    const float fRadius = pkNode->GetWorldBound().m_fRadius;
    float d = (pkCamera->GetWorldTranslate() - pkNode->GetWorldTranslate()).SqrLength() - fRadius * fRadius;
    const float z = pkCamera->GetLODAdjust();
    if (z > 0.05f && z < 5.0f) d *= 1.0f / (z * z);
    const CVehicleUpdateStateSettings& kSettings = CVehicleUpdateStateSettings::Get();
    if (d < kSettings.m_fLowSquared) return LEVEL_MAX;
    if (d < kSettings.m_fMediumSquared) return LEVEL_HIGH;
    if (d < kSettings.m_fHighSquared) return LEVEL_MEDIUM;
    if (d < kSettings.m_fMaxSquared) return LEVEL_LOW;
    return LEVEL_MIN;
}

void CVehicleUpdateStateBase::AddNodeCulling(const char* pcName, int iMinLevel) {
    m_kGroups.Add(CVeskRCPtr<CNodeCulling>(new CNodeCulling(pcName, iMinLevel)));
}

void CVehicleUpdateStateBase::OnVisible(SgAVObject* pkObject, SgCamera* pkCamera) {
    if (m_fGameTime == -1.0f) return;
    // The level is chosen again when the game time has moved or a different camera culls.
    // m_iDetailLevel starts at 0, below every LEVEL_ constant, so the first choice always applies
    // the culling and the level-change hook.
    if (m_fGameTime != m_fChoiceTime || pkCamera != m_pkChoiceCamera) {
        ++m_iChoices;
        const int iLevel = ChooseDetailLevel(pkCamera);
        if (iLevel != m_iDetailLevel) {
            m_iDetailLevel = iLevel;
            ApplyNodeCulling(iLevel, GetCullingRoot());
            OnLevelChanged(iLevel);
        }
    }
    // This runs on every culling; the derived steps guard themselves by game time.
    UpdatePerCamera(pkObject, pkCamera);
    m_fChoiceTime = m_fGameTime;
    m_pkChoiceCamera = pkCamera;
}

void CVehicleUpdateStateBase::SetFrameTimes(const CVeskGameFrameInfo& kInfo) {
    m_fGameTime = kInfo.m_fTime;
    m_fFrameTime = kInfo.m_fFrameStep;
    UpdatePerFrame(kInfo);
}

SgNode* CVehicleUpdateStateBase::GetCullingRoot() const {
    if (!m_pkOwner) return nullptr;
    if (CVeskGameObjectGraphicalVehicle* pkPart = m_pkOwner->GetGraphicalPart())
        if (pkPart->GetRoot()) return pkPart->GetRoot();
    return SgDynamicCast<SgNode>(m_pkOwner->GetNode());
}

void CVehicleUpdateStateBase::CollectGroups(SgNode* pkNode) {
    const char* pcName = pkNode->GetName();
    // A node joins at most the first group whose name matches case-insensitively. Children that
    // are not SgNode are not descended into.
    for (int g = 0; pcName && g < m_kGroups.GetCount(); ++g) {
        if (strcasecmp(pcName, m_kGroups[g]->m_kName.GetText()) != 0) continue;
        m_kGroups[g]->m_kNodes.emplace_back(pkNode);
        break;
    }
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
        if (auto* pkChild = SgDynamicCast<SgNode>(pkNode->GetAt(i))) CollectGroups(pkChild);
}

void CVehicleUpdateStateBase::ApplyNodeCulling(int iLevel, SgNode* pkRoot) {
    // Without a root nothing is collected and the flag stays false, so collection is tried again
    // on the next call.
    if (!m_bGroupsCollected) {
        if (!pkRoot) return;
        m_bGroupsCollected = true;
        m_spCollectedRoot = pkRoot;
        CollectGroups(pkRoot);
    }
    // m_iAppliedLevel starts at 0, so the first call after collection sets the culling of every
    // collected node.
    if (iLevel == m_iAppliedLevel) return;
    m_iAppliedLevel = iLevel;
    for (int g = 0; g < m_kGroups.GetCount(); ++g) {
        const CNodeCulling& kGroup = *m_kGroups[g];
        for (const SgPointer<SgNode>& spNode : kGroup.m_kNodes) spNode->SetAppCulled(iLevel < kGroup.m_iMinLevel);
    }
}
