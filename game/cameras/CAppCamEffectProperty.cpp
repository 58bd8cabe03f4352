/*
 * Records the camera's world direction on each update and clears the valid flag on both activation
 * and deactivation, so a direction is only reported after an update of the current activation.
 */
#include "game/cameras/CAppCamEffectProperty.h"

#include "shell/CVeskSgCamera.h"

CAppCamEffectProperty::~CAppCamEffectProperty() = default;

void CAppCamEffectProperty::OnActivate(const CVeskGameFrameInfo&, CVeskSgCamera*) { m_bValid = false; }

void CAppCamEffectProperty::OnDeactivate(const CVeskGameFrameInfo&, CVeskSgCamera*) { m_bValid = false; }

void CAppCamEffectProperty::OnUpdate(const CVeskGameFrameInfo&, CVeskSgCamera* pkCamera) {
    if (!pkCamera || !pkCamera->GetCamera()) return;
    m_kDirection = pkCamera->GetCamera()->GetWorldDirection();
    m_bValid = true;
}
