/*
 * Keeps the base manager's bookkeeping: each wrapper records the running pass in m_iPass before
 * calling the virtual operation, and sets the initialised or finalised flag after Initialize or
 * Finalize returns. The object wrappers filter objects by node and visibility mode before the
 * virtual calls, and effect cones mark themselves changed when moved.
 */
#include "game/objects/CVeskGameLevelVizMgr.h"

#include "Libraries/SgSDK/render/SgCamera.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObject.h"
#include "game/shadows/CVeskSgShadowRenderer.h"

CVeskGameLevelVizMgr::CVeskGameLevelVizMgr(const VeskString& kName) : m_kName(kName) {}

CVeskGameLevelVizMgr::~CVeskGameLevelVizMgr() = default;

void CVeskGameLevelVizMgr::Init(SgNode* pkSceneRoot, const CVeskGameFrameInfo* pkInfo) {
    Initialize(pkSceneRoot, pkInfo);
    m_bInitialized = true;
}

void CVeskGameLevelVizMgr::Finish() {
    Finalize();
    m_bFinalized = true;
}

void CVeskGameLevelVizMgr::CullForCamera(SgPointer<SgCamera> spCamera, CVeskGameObjectVizInfo* pkCameraInfo,
                                         const CVeskGameFrameInfo* pkFrame) {
    // The pass stays set after Cull and Prepare return; only RenderForCamera resets it to
    // PASS_NONE.
    m_iPass = PASS_CULL;
    Cull(spCamera, pkCameraInfo, pkFrame);
}

void CVeskGameLevelVizMgr::PrepareCamera(SgPointer<SgCamera> spCamera, const CVeskGameFrameInfo* pkFrame) {
    m_iPass = PASS_PREPARE;
    Prepare(spCamera, pkFrame);
}

void CVeskGameLevelVizMgr::RenderForCamera(SgPointer<SgCamera> spCamera, const CVeskGameFrameInfo* pkFrame) {
    m_iPass = PASS_RENDER;
    Render(spCamera, pkFrame);
    // A null frame or a level without a shadow renderer skips the corona and shadow-frame calls; a
    // level is taken only from a non-null frame, so the frame step below is read from a real
    // frame.
    CVeskGameLevel* pkLevel = pkFrame ? pkFrame->m_pkLevel : nullptr;
    if (CVeskSgShadowRenderer* pkShadows = pkLevel ? pkLevel->GetShadowRenderer() : nullptr) {
        pkShadows->UpdateCoronas(pkFrame->m_fFrameStep, spCamera.Get());
        pkShadows->DrawCoronas(spCamera.Get());
        pkShadows->NextFrame();
        pkShadows->EndFrame();
    }
    m_iPass = PASS_NONE;
}

void CVeskGameLevelVizMgr::UpdateDynamicObject(CVeskGameObject* pkObject) {
    if (pkObject && pkObject->GetNode() && pkObject->GetVizMode() == CVeskGameObject::VIZ_DYNAMIC)
        DoUpdateDynamicObject(pkObject);
}

void CVeskGameLevelVizMgr::DetachObject(CVeskGameObject* pkObject) {
    if (!pkObject) return;
    // The same test under which BindToLevelVizMgr calls AddObject, so only objects that were added
    // get removed.
    if (pkObject->GetNode() && pkObject->GetVizMode() != CVeskGameObject::VIZ_NONE) RemoveObject(pkObject);
    pkObject->ForgetVizMgr();
}

// ---- Effect cones

CVeskGameLevelVizMgr::CEffectCone::CEffectCone(CVeskRC* pkOwner) : m_spOwner(pkOwner) {
    // m_uiFlags starts at 0, so a new cone holds 0x300: changed and new.
    m_uiFlags = (m_uiFlags & ~0xFFu) | FLAG_CHANGED | FLAG_NEW;
}

CVeskGameLevelVizMgr::CEffectCone::~CEffectCone() = default;

void CVeskGameLevelVizMgr::CEffectCone::SetPosition(const SgPoint3& kPosition) {
    // Setting the stored value again leaves the changed bit as it was; no setter ever clears it.
    if (kPosition == m_kPosition) return;
    m_kPosition = kPosition;
    m_uiFlags |= FLAG_CHANGED;
}

void CVeskGameLevelVizMgr::CEffectCone::SetDirection(const SgPoint3& kDirection) {
    if (kDirection == m_kDirection) return;
    m_kDirection = kDirection;
    m_uiFlags |= FLAG_CHANGED;
}

void CVeskGameLevelVizMgr::CEffectCone::SetRange(float fRange) {
    if (fRange == m_fRange) return;
    m_fRange = fRange;
    m_uiFlags |= FLAG_CHANGED;
}

bool CVeskGameLevelVizMgr::QuerySurface(const SgPoint3& kPoint, SgPoint3* pkHit, unsigned char* pucKind,
                                        SgPoint3* pkNormal, CVeskGameObject*) {
    // Each output is optional and written only when given; the normal points along +Z.
    if (pkHit) *pkHit = kPoint;
    if (pucKind) *pucKind = 0;
    if (pkNormal) *pkNormal = SgPoint3(0.0f, 0.0f, 1.0f);
    return false;
}
