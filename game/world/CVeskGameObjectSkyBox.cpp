/*
 * A per-camera sky object that draws the shared sky scene through its own sky camera and lets the
 * caller steer that camera to match the main view. It keeps counted pointers to the scene and
 * camera its type handed out. Render draws only in pass 0 and hides the corona first, leaving the
 * corona to RenderSkyBoxCorona. Both setters write straight into the sky camera and do nothing
 * when the object has no camera.
 */
#include "game/world/CVeskGameObjectSkyBox.h"

#include "Libraries/SgSDK/render/SgCamera.h"
#include "game/world/CVeskGameObjectSkyBoxType.h"

CVeskGameObjectSkyBox::CVeskGameObjectSkyBox(const VeskString& kName, CVeskGameObjectSkyBoxType* pkType,
                                             CVeskSgScene* pkScene, CVeskSgCamera* pkCamera)
    : CVeskGameObject(kName, pkType), m_spScene(pkScene), m_spCamera(pkCamera) {}

CVeskGameObjectSkyBox::~CVeskGameObjectSkyBox() {
    // The camera holds the sky root as its scene while the root holds the camera: let go of one
    // side so that both can go.
    if (m_spCamera.Get() && m_spCamera->GetCamera()) m_spCamera->GetCamera()->SetScene(nullptr);
    m_spScene = nullptr;
    m_spCamera = nullptr;
}

CVeskGameObjectSkyBoxType* CVeskGameObjectSkyBox::GetSkyBoxType() const {
    // The constructor only accepts a CVeskGameObjectSkyBoxType, which is what makes this downcast
    // hold.
    return static_cast<CVeskGameObjectSkyBoxType*>(GetType());
}

void CVeskGameObjectSkyBox::Render(const CVeskGameFrameInfo&, int iPass) {
    // Every other pass, and a sky box without a camera, draws nothing.
    if (iPass != 0 || !m_spCamera.Get()) return;
    CVeskGameObjectSkyBoxType* pkType = GetSkyBoxType();
    CVeskGameObject* pkCorona = pkType ? pkType->GetCoronaObject() : nullptr;
    // RenderSkyBoxCorona un-culls every root child, the corona included, after its own draw, so
    // the corona has to be culled again before each sky draw.
    if (pkCorona && pkCorona->GetNode()) pkCorona->GetNode()->SetAppCulled(true);
    m_spCamera->GetCamera()->Render();
}

void CVeskGameObjectSkyBox::SetSkyCameraRotation(const SgMatrix3& kRotate) {
    if (!m_spCamera.Get()) return;
    SgCamera* pkCamera = m_spCamera->GetCamera();
    pkCamera->SetRotate(kRotate);
    // Updating without controller time recomputes the camera's world transform from the new
    // rotation, so the next Render already uses it.
    pkCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
}

void CVeskGameObjectSkyBox::SetSkyCameraFrustum(float fLeft, float fRight, float fTop, float fBottom) {
    if (!m_spCamera.Get()) return;
    SgCamera* pkCamera = m_spCamera->GetCamera();
    SgFrustum kFrustum = pkCamera->GetFrustum();
    kFrustum.m_fLeft = fLeft;
    kFrustum.m_fRight = fRight;
    kFrustum.m_fTop = fTop;
    kFrustum.m_fBottom = fBottom;
    pkCamera->SetFrustum(kFrustum);
}
