/*
 * Makes the held car visible on each render pass; a null car is skipped.
 */
#include "game/cameras/CAppCameraPropertyRenderVehicle.h"

#include "game/vehicles/CVehicle.h"

CAppCameraPropertyRenderVehicle::~CAppCameraPropertyRenderVehicle() = default;

void CAppCameraPropertyRenderVehicle::OnRender(const CVeskGameFrameInfo&, int, CVeskSgCamera*) {
    if (m_pkVehicle) m_pkVehicle->SetVisible(true);
}
