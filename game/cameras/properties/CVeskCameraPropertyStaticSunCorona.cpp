/*
 * Draws the held sky box's sun corona through RenderSkyBoxCorona in pass 0; another pass or a null
 * sky box draws nothing.
 */
#include "game/cameras/properties/CVeskCameraPropertyStaticSunCorona.h"

#include "game/world/CVeskGameObjectSkyBoxType.h"

CVeskCameraPropertyStaticSunCorona::~CVeskCameraPropertyStaticSunCorona() = default;

void CVeskCameraPropertyStaticSunCorona::OnRender(const CVeskGameFrameInfo&, int iPass, CVeskSgCamera*) {
    if (iPass != 0 || !m_pkSkyBox) return;
    RenderSkyBoxCorona(m_pkSkyBox, false);
}
