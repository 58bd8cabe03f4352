/*
 * Runs the level visibility manager's cull, prepare and render calls for the camera in render pass
 * 0, then calls the mirror hook, which draws nothing here. The vehicle is stored through an object
 * handle and read back through a cast. The destructor drops the texture cache, sky-box and marker
 * references.
 */
#include "game/cameras/CVeskCameraPropertyStaticVisibilityManager.h"

#include "game/objects/CVeskGameLevelVizMgr.h"
#include "game/objects/CVeskGameObject.h"
#include "shell/CVeskSgCamera.h"

CVeskCameraPropertyStaticVisibilityManager::CVeskCameraPropertyStaticVisibilityManager(CVeskGameLevelVizMgr* pkVizMgr,
                                                                                       CVeskGameObjectVizInfo* pkVizInfo)
    : CVeskCameraPropertyStatic(PROPERTY_NAME), m_pkVizMgr(pkVizMgr), m_spVizInfo(pkVizInfo) {}

CVeskCameraPropertyStaticVisibilityManager::~CVeskCameraPropertyStaticVisibilityManager() {
    m_spTextureCache.Release();
    m_spSkyBox.Release();
    m_spMarkers.Release();
}

void CVeskCameraPropertyStaticVisibilityManager::SetVehicle(CVeskGameObject* pkVehicle) {
    // Stored through its object-reference base, so GetVehicle casts back and reads null when the
    // handle holds nothing.
    m_kVehicle = static_cast<CVeskObjectWithRefProp*>(pkVehicle);
}

CVeskGameObject* CVeskCameraPropertyStaticVisibilityManager::GetVehicle() const {
    return static_cast<CVeskGameObject*>(m_kVehicle.Get());
}

void CVeskCameraPropertyStaticVisibilityManager::OnRender(const CVeskGameFrameInfo& kInfo, int iPass,
                                                          CVeskSgCamera* pkCamera) {
    // Only pass 0 does any work, and only with a manager, a camera wrapper and an engine camera.
    if (iPass != 0 || !m_pkVizMgr || !pkCamera || !pkCamera->GetCamera()) return;
    const SgPointer<SgCamera> spCamera = pkCamera->GetCamera();
    // The order is fixed: cull with the director's visibility record, then prepare, then render,
    // all for the same camera and frame.
    m_pkVizMgr->CullForCamera(spCamera, m_spVizInfo.Get(), &kInfo);
    m_pkVizMgr->PrepareCamera(spCamera, &kInfo);
    m_pkVizMgr->RenderForCamera(spCamera, &kInfo);
    // Pass 0 is handed on explicitly, because only that pass reaches this line.
    DrawMirror(kInfo, 0, pkCamera);
}

void CVeskCameraPropertyStaticVisibilityManager::DrawMirror(const CVeskGameFrameInfo&, int, CVeskSgCamera*) {}
