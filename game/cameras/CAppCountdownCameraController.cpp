/*
 * On activation the countdown phase takes the phase's overlay property and turns its countdown on.
 * It then counts as finished once the overlay turns the countdown off or is gone.
 */
#include "game/cameras/CAppCountdownCameraController.h"

#include "game/objects/CVeskGameObject.h"

CAppCountdownCameraController::~CAppCountdownCameraController() = default;

bool CAppCountdownCameraController::IsFinished() const {
    // With no overlay there is nothing to wait for, so the phase ends at once.
    return !m_spOverlay.IsValid() || !m_spOverlay->IsCountdownActive();
}

void CAppCountdownCameraController::OnActivate(const CVeskGameFrameInfo&, CVeskSgCamera*) {
    m_spOverlay = dynamic_cast<CAppCameraPropertyOverlay*>(FindProperty(CAppCameraPropertyOverlay::PROPERTY_NAME));
    if (m_spOverlay.IsValid()) m_spOverlay->SetCountdownActive(true);
}

// Releasing the overlay here makes IsFinished answer finished after deactivation.
void CAppCountdownCameraController::OnDeactivate(const CVeskGameFrameInfo&, CVeskSgCamera*) { m_spOverlay = nullptr; }

void CAppCountdownCameraController::SetVehicle(CVeskGameObject* pkVehicle) {
    // The car is stored through its CVeskObjectWithRefProp base, and GetVehicle casts it back.
    m_kVehicle = static_cast<CVeskObjectWithRefProp*>(pkVehicle);
}

CVeskGameObject* CAppCountdownCameraController::GetVehicle() const {
    return static_cast<CVeskGameObject*>(m_kVehicle.Get());
}
