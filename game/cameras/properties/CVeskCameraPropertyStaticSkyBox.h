#pragma once
// Draws the level's sky for the camera: the director's sky-box object follows the camera's
// rotation, viewport and view angles, and is drawn in pass 0 before the world.
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/cameras/properties/CVeskCameraPropertyStatic.h"

class CVeskGameObjectSkyBox;

class CVeskCameraPropertyStaticSkyBox : public CVeskCameraPropertyStatic {
public:
    explicit CVeskCameraPropertyStaticSkyBox(CVeskGameObjectSkyBox* pkSkyBox);
    ~CVeskCameraPropertyStaticSkyBox() override;

    void OnUpdate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;
    void OnRender(const CVeskGameFrameInfo& kInfo, int iPass, CVeskSgCamera* pkCamera) override;

    // Null when there is none or it has left the level.
    CVeskGameObjectSkyBox* GetSkyBox() const;

private:
    CVeskObjectRef m_kSkyBox;
};
