#include "game/track/CVeskRaceChunkVizMgr.h"

#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevelNodeInfo.h"
#include "game/objects/CVeskGameObject.h"
#include "game/objects/CVeskGameObjectsState.h"

namespace {

int HintChunk(const CVeskGameObjectVizInfo* pkInfo) {
    const auto* pkRace = dynamic_cast<const CVeskRaceGameObjectVizInfo*>(pkInfo);
    return pkRace ? pkRace->m_iChunk : -1;
}

}  // namespace

CVeskRaceChunkVizMgr::CVeskRaceChunkVizMgr(const CVeskRaceChunkVizMgrParams& kParams)
    : CVeskGameLevelVizMgr(MANAGER_NAME), m_spChunkSystem(new CVeskRaceChunkSystem(kParams.m_bRaceMode)) {}

CVeskRaceChunkVizMgr::~CVeskRaceChunkVizMgr() = default;

void CVeskRaceChunkVizMgr::SetShadowSkin(CVeskRCPtr<CShadowSkin> spSkin) { m_spChunkSystem->SetShadowSkin(spSkin); }

void CVeskRaceChunkVizMgr::Initialize(SgPointer<SgNode> spSceneRoot, const CVeskGameFrameInfo* pkInfo) {
    CVeskRCPtr<CVeskIniFile> spIni;
    if (m_kIniName.GetLength() > 0)
        CVeskIniFileSystem::OpenRef(spIni, m_kIniName.GetText());
    else
        spIni = CVeskGameObjectsState::GetApplicationIni();
    m_spChunkSystem->ReadChunkSystemSettings(spIni.Get());
    m_spChunkSystem->SetInitialized(true);
    m_spChunkSystem->Build(spSceneRoot, spIni, pkInfo);
}

void CVeskRaceChunkVizMgr::Finalize() {
    SgNode* pkSceneRoot = m_spChunkSystem->GetSceneRoot();
    if (!pkSceneRoot) return;
    if (SgNode* pkBatchRoot = m_spChunkSystem->GetBatchRoot()) pkSceneRoot->AttachChild(pkBatchRoot);
    pkSceneRoot->Update(0.0f, true);
    pkSceneRoot->UpdateProperties();
    pkSceneRoot->UpdateEffects();
    m_spChunkSystem->DetachChunkRoots();
}

void CVeskRaceChunkVizMgr::ReservedHook1(CVeskRCPtr<CVeskRC>) {}

void CVeskRaceChunkVizMgr::ReservedHook2(CVeskRCPtr<CVeskRC>) {}

void CVeskRaceChunkVizMgr::ApplyNodeInfo(SgPointer<SgAVObject> spNode, const CVeskGameLevelNodeInfo& kInfo) {
    if (spNode && kInfo.IsInvisible()) spNode->SetAppCulled(true);
}

void CVeskRaceChunkVizMgr::Cull(SgPointer<SgCamera> spCamera, CVeskGameObjectVizInfo* pkCameraInfo,
                                const CVeskGameFrameInfo* pkFrame) {
    if (!spCamera) return;
    m_spChunkSystem->Cull(spCamera, dynamic_cast<CVeskRaceGameObjectVizInfo*>(pkCameraInfo),
                          pkFrame ? pkFrame->m_fTime : 0.0f);
}

void CVeskRaceChunkVizMgr::Prepare(SgPointer<SgCamera> spCamera, const CVeskGameFrameInfo*) {
    if (!spCamera) return;
    if (m_spChunkSystem->IsBatchPassEnabled())
        m_spChunkSystem->RenderBatches(spCamera);
    else
        m_spChunkSystem->ClearBatchStatistics();
    spCamera->Render();
}

void CVeskRaceChunkVizMgr::Render(SgPointer<SgCamera>, const CVeskGameFrameInfo*) {}

void CVeskRaceChunkVizMgr::DoUpdateDynamicObject(CVeskGameObject* pkObject) {
    auto* pkInfo = dynamic_cast<CVeskRaceGameObjectVizInfo*>(pkObject->GetVizInfo());
    if (!pkInfo || !pkObject->GetNode()) return;
    const int iChunk = m_spChunkSystem->FindChunk(pkObject->GetNode()->GetWorldBound().m_kCenter, pkInfo->m_iChunk);
    if (iChunk == pkInfo->m_iChunk) return;
    if (pkInfo->m_bListed) {
        m_spChunkSystem->RemoveObjectFromChunk(pkObject, pkInfo->m_iChunk);
        pkInfo->m_bListed = false;
    }
    pkInfo->m_iChunk = iChunk;
    if (iChunk >= 0) {
        m_spChunkSystem->AddObjectToChunk(pkObject, iChunk);
        pkInfo->m_bListed = true;
    }
}

void CVeskRaceChunkVizMgr::AddObject(CVeskGameObject* pkObject) {
    if (!pkObject || !pkObject->GetNode()) return;
    CVeskRCPtr<CVeskRaceGameObjectVizInfo> spInfo = new CVeskRaceGameObjectVizInfo;
    const int iCount = m_spChunkSystem->GetChunkCount();
    int iChunk = -1;
    const int iMode = pkObject->GetVizMode();
    if (!IsFinalized() && (iMode == CVeskGameObject::VIZ_STATIC || iMode == CVeskGameObject::VIZ_STATIC_FIXED) &&
        SgDynamicCast<SgNode>(pkObject->GetNode())) {
        const CVeskGameLevelNodeInfo kNodeInfo(pkObject->GetNode(), pkObject->GetLevel());
        if (const CVeskIniFile* pkIni = kNodeInfo.GetIni()) iChunk = pkIni->GetInt("Viz", "ChunkNumber", -1);
        if (iChunk < 0 || iChunk >= iCount) iChunk = -1;
    }
    if (iChunk < 0) iChunk = m_spChunkSystem->FindNearestChunkStart(pkObject->GetNode()->GetWorldBound().m_kCenter);
    if (iChunk >= 0) {
        m_spChunkSystem->AddObjectToChunk(pkObject, iChunk);
        spInfo->m_bListed = true;
    }
    spInfo->m_iChunk = iChunk;
    pkObject->SetVizInfo(spInfo.Get());
}

void CVeskRaceChunkVizMgr::RemoveObject(CVeskGameObject* pkObject) {
    if (!pkObject) return;
    auto* pkInfo = dynamic_cast<CVeskRaceGameObjectVizInfo*>(pkObject->GetVizInfo());
    if (pkInfo && pkInfo->m_bListed && pkInfo->m_iChunk >= 0) {
        m_spChunkSystem->RemoveObjectFromChunk(pkObject, pkInfo->m_iChunk);
        pkInfo->m_bListed = false;
    }
    pkObject->SetVizInfo(nullptr);
}

CVeskGameObjectVizInfo* CVeskRaceChunkVizMgr::CreateVizInfo() { return new CVeskRaceGameObjectVizInfo; }

// The radius and the capacity are not used: the four lists always fit the room callers give.
void CVeskRaceChunkVizMgr::GetShadowReceivers(const SgPoint3& kPoint, const SgPoint3& kOffset, float, int,
                                              CShadowSkinTriangles** ppkLists, int* piCount,
                                              const CVeskGameObjectVizInfo* pkHint) {
    const int iCount = ppkLists ? CShadowSkin::GetReceivers(*m_spChunkSystem, kPoint, kOffset, ppkLists, HintChunk(pkHint)) : 0;
    if (piCount) *piCount = iCount;
}

void CVeskRaceChunkVizMgr::GetRoadNodesNear(const SgPoint3& kPoint, const SgPoint3& kOffset, float fMargin, int iCapacity,
                                            SgNode** ppkNodes, int* piCount, const CVeskGameObjectVizInfo* pkHint) {
    const int iCount =
        ppkNodes ? CShadowSkin::GetRoadNodesNear(*m_spChunkSystem, kPoint, kOffset, fMargin, iCapacity, ppkNodes, HintChunk(pkHint)) : 0;
    if (piCount) *piCount = iCount;
}

CVeskGameLevelVizMgr::CEffectCone* CVeskRaceChunkVizMgr::CreateEffectCone(CVeskRC* pkOwner) {
    return m_spChunkSystem->AddEffectCone(pkOwner);
}

void CVeskRaceChunkVizMgr::UpdateEffectCone(CEffectCone*) {}

void CVeskRaceChunkVizMgr::RemoveEffectCone(CEffectCone* pkCone) { m_spChunkSystem->RemoveEffectCone(pkCone); }

void CVeskRaceChunkVizMgr::ReloadSettings() { m_spChunkSystem->ReloadSettings(); }

float CVeskRaceChunkVizMgr::GetCameraCeiling(const SgAVObject* pkCamera) {
    const int iChunk = pkCamera ? m_spChunkSystem->FindNearestChunkStart(pkCamera->GetWorldTranslate()) : -1;
    return iChunk >= 0 ? m_spChunkSystem->GetChunk(iChunk)->m_fCameraCeiling : 0.0f;
}

int CVeskRaceChunkVizMgr::SampleTrackColor(const SgPoint3& kPoint, SgColorA* pkColor, unsigned char* pucFlag,
                                           SgPoint3* pkSamplePosition, const CVeskGameObjectVizInfo* pkHint) {
    return m_spChunkSystem->SampleTrackColor(kPoint, pkColor, pucFlag, pkSamplePosition, HintChunk(pkHint));
}
