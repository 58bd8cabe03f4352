#pragma once
// Draws the glow of the sky's sun over the world, in pass 0, through the sky box's camera.
#include "game/cameras/properties/CVeskCameraPropertyStatic.h"

class CVeskGameObjectSkyBox;

class CVeskCameraPropertyStaticSunCorona : public CVeskCameraPropertyStatic {
public:
    // The sky box belongs to the director, which outlives the controllers that draw it.
    explicit CVeskCameraPropertyStaticSunCorona(CVeskGameObjectSkyBox* pkSkyBox) : m_pkSkyBox(pkSkyBox) {}
    ~CVeskCameraPropertyStaticSunCorona() override;

    void OnRender(const CVeskGameFrameInfo& kInfo, int iPass, CVeskSgCamera* pkCamera) override;

    CVeskGameObjectSkyBox* GetSkyBox() const { return m_pkSkyBox; }

private:
    CVeskGameObjectSkyBox* m_pkSkyBox;
};
