/*
 * Keeps the director's sky-box object in step with the main camera. Each update copies the
 * camera's rotation to the sky, matches the sky camera's viewport and view angles to the main
 * camera's current frustum, and then lets the sky box update when due. Rendering draws the sky box
 * in pass 0 only. The sky box is held through an object handle.
 */
#include "game/cameras/properties/CVeskCameraPropertyStaticSkyBox.h"

#include "game/world/CVeskGameObjectSkyBox.h"
#include "shell/CVeskSgCamera.h"

CVeskCameraPropertyStaticSkyBox::CVeskCameraPropertyStaticSkyBox(CVeskGameObjectSkyBox* pkSkyBox)
    : m_kSkyBox(pkSkyBox) {}

CVeskCameraPropertyStaticSkyBox::~CVeskCameraPropertyStaticSkyBox() = default;

CVeskGameObjectSkyBox* CVeskCameraPropertyStaticSkyBox::GetSkyBox() const {
    return static_cast<CVeskGameObjectSkyBox*>(m_kSkyBox.Get());
}

void CVeskCameraPropertyStaticSkyBox::OnUpdate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) {
    CVeskGameObjectSkyBox* pkSkyBox = GetSkyBox();
    SgCamera* pkMain = pkCamera ? pkCamera->GetCamera() : nullptr;
    // Without a sky box or an engine camera the whole update is skipped, including the sky box's
    // own update.
    if (!pkSkyBox || !pkMain) return;
    pkSkyBox->SetSkyCameraRotation(pkMain->GetRotate());
    if (CVeskSgCamera* pkSkyCamera = pkSkyBox->GetSkyCamera()) {
        pkSkyCamera->GetCamera()->SetViewport(pkMain->GetViewport());
        // From the frustum as it is now: the main camera's may have changed since it was wrapped.
        float fHorizontal = 0.0f;
        float fVertical = 0.0f;
        // The angles are read back from the frustum into the two floats, then set on the sky
        // camera.
        CVeskSgCamera::GetFieldOfView(pkMain->GetFrustum(), fHorizontal, fVertical);
        pkSkyCamera->SetFieldOfView(fHorizontal, fVertical);
    }
    // This runs after the view data has been copied, so the sky box updates with this frame's
    // camera.
    pkSkyBox->UpdateIfDue(kInfo);
}

void CVeskCameraPropertyStaticSkyBox::OnRender(const CVeskGameFrameInfo& kInfo, int iPass, CVeskSgCamera*) {
    if (iPass != 0) return;
    // The camera argument is not used here, and pass 0 is handed on.
    if (CVeskGameObjectSkyBox* pkSkyBox = GetSkyBox()) pkSkyBox->RenderIfDue(kInfo, 0);
}
