/*
 * Runs the level visibility manager's cull, prepare and render calls for the camera in pass 0,
 * then draws the rear-view mirror when it is shown. The mirror is set up on its first shown draw
 * with the texture cache, and a failed set-up is remembered so it is never retried. Each draw
 * hands the mirror a scene built from the manager, the visibility record, the markers property,
 * the vehicle and the background colour.
 */
#include "game/cameras/properties/CVeskCameraPropertyStaticVisibilityManager.h"

#include "game/objects/CVeskGameLevelVizMgr.h"
#include "game/objects/CVeskGameObject.h"
#include "shell/CVeskSgCamera.h"

CVeskCameraPropertyStaticVisibilityManager::CVeskCameraPropertyStaticVisibilityManager(CVeskGameLevelVizMgr* pkVizMgr,
                                                                                       CVeskGameObjectVizInfo* pkVizInfo)
    : CVeskCameraPropertyStatic(PROPERTY_NAME), m_pkVizMgr(pkVizMgr), m_spVizInfo(pkVizInfo) {}

CVeskCameraPropertyStaticVisibilityManager::~CVeskCameraPropertyStaticVisibilityManager() {
    // The mirror's texture is purged before the texture cache reference is dropped.
    m_kMirror.PurgeTexture();
    m_spTextureCache.Release();
    m_spSkyBox.Release();
    m_spMarkers.Release();
}

void CVeskCameraPropertyStaticVisibilityManager::SetVehicle(CVeskGameObject* pkVehicle) {
    m_kVehicle = static_cast<CVeskObjectWithRefProp*>(pkVehicle);
}

CVeskGameObject* CVeskCameraPropertyStaticVisibilityManager::GetVehicle() const {
    return static_cast<CVeskGameObject*>(m_kVehicle.Get());
}

void CVeskCameraPropertyStaticVisibilityManager::OnRender(const CVeskGameFrameInfo& kInfo, int iPass,
                                                          CVeskSgCamera* pkCamera) {
    // Outside pass 0, or without a manager, wrapper or engine camera, nothing runs, not even the
    // mirror.
    if (iPass != 0 || !m_pkVizMgr || !pkCamera || !pkCamera->GetCamera()) return;
    const SgPointer<SgCamera> spCamera = pkCamera->GetCamera();
    // The order is fixed: cull with the director's visibility record, then prepare, then render,
    // all for the same camera and frame.
    m_pkVizMgr->CullForCamera(spCamera, m_spVizInfo.Get(), &kInfo);
    m_pkVizMgr->PrepareCamera(spCamera, &kInfo);
    m_pkVizMgr->RenderForCamera(spCamera, &kInfo);
    // The mirror comes after the main view, with pass 0 handed on.
    DrawMirror(kInfo, 0, pkCamera);
}

bool CVeskCameraPropertyStaticVisibilityManager::SetUpMirror(CVeskSgCamera* pkCamera) {
    // The result is the mirror's own set-up result, given the camera and whatever texture cache
    // SetTextureCache last stored.
    return m_kMirror.SetUp(pkCamera, m_spTextureCache.Get());
}

void CVeskCameraPropertyStaticVisibilityManager::DrawMirror(const CVeskGameFrameInfo& kInfo, int, CVeskSgCamera* pkCamera) {
    // A hidden mirror costs nothing; once set-up has failed, nothing here clears the flag, so the
    // mirror stays off.
    if (!m_bMirrorShown || m_bMirrorFailed) return;
    // Set-up is tried only while the mirror is not set up, so it runs on the first shown draw.
    if (!m_kMirror.IsSetUp() && !SetUpMirror(pkCamera)) {
        m_bMirrorFailed = true;
        return;
    }
    // The scene is rebuilt on every draw, so a new vehicle, markers property or colour applies
    // from the next frame; a vehicle whose handle is empty is passed as null.
    CVeskRearViewMirror::Scene kScene;
    kScene.m_pkVizMgr = m_pkVizMgr;
    kScene.m_pkVizInfo = m_spVizInfo.Get();
    kScene.m_pkMarkers = m_spMarkers.Get();
    kScene.m_pkVehicle = GetVehicle();
    kScene.m_kBackgroundColor = m_kBackgroundColor;
    m_kMirror.Draw(kInfo, pkCamera, kScene);
}
