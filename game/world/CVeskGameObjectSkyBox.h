#pragma once
// One camera's sky: the sky scene and the camera inside it that follows the main camera's
// rotation and frustum. Drawn in pass 0 only, before the world.
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/objects/CVeskGameObject.h"
#include "shell/CVeskSgCamera.h"
#include "shell/CVeskSgScene.h"

class CVeskGameObjectSkyBoxType;

class CVeskGameObjectSkyBox : public CVeskGameObject {
public:
    CVeskGameObjectSkyBox(const VeskString& kName, CVeskGameObjectSkyBoxType* pkType, CVeskSgScene* pkScene,
                          CVeskSgCamera* pkCamera);
    ~CVeskGameObjectSkyBox() override;

    // Pass 0: the sky scene without its corona through the sky camera.
    void Render(const CVeskGameFrameInfo& kInfo, int iPass) override;

    void SetSkyCameraRotation(const SgMatrix3& kRotate);
    // The main camera's frustum sides; near and far stay the sky camera's.
    void SetSkyCameraFrustum(float fLeft, float fRight, float fTop, float fBottom);

    CVeskSgScene* GetSkyScene() const { return m_spScene.Get(); }
    CVeskSgCamera* GetSkyCamera() const { return m_spCamera.Get(); }
    CVeskGameObjectSkyBoxType* GetSkyBoxType() const;

private:
    CVeskRCPtr<CVeskSgScene> m_spScene;
    CVeskRCPtr<CVeskSgCamera> m_spCamera;
};
