/*
 * Finds the level's first intro camera path and plays it through the phase's line-up property with
 * the car attached. The phase ends once that property reports the path has reached its end.
 */
#include "game/cameras/CAppLineUpCameraController.h"

#include "game/cameras/CAppCameraPropertyLineUpAnimation.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/props/CVeskGameObjectIntroCameraAnimation.h"

CAppLineUpCameraController::~CAppLineUpCameraController() = default;

void CAppLineUpCameraController::FindLineUpAnimation(const CVeskGameLevel* pkLevel) {
    m_pkLineUpAnimation = nullptr;
    // A null level leaves the path cleared, because the reset above runs first.
    for (int i = 0; pkLevel && i < pkLevel->GetObjectCount(); ++i) {
        if (auto* pkPath = dynamic_cast<CVeskGameObjectIntroCameraAnimation*>(pkLevel->GetObject(i))) {
            m_pkLineUpAnimation = pkPath;
            return;
        }
    }
}

bool CAppLineUpCameraController::IsFinished() const {
    // Without a path or a bound property this stays false, so something else has to end the phase.
    return m_pkLineUpAnimation && m_pkCurrentProperty && m_pkCurrentProperty->HasAnimationEnded();
}

void CAppLineUpCameraController::OnActivate(const CVeskGameFrameInfo&, CVeskSgCamera*) {
    m_pkCurrentProperty =
        dynamic_cast<CAppCameraPropertyLineUpAnimation*>(FindProperty(CAppCameraPropertyLineUpAnimation::PROPERTY_NAME));
    if (!m_pkLineUpAnimation || !m_pkCurrentProperty) return;
    // The path is set before the car, each on the property found at activation.
    m_pkCurrentProperty->SetAnimation(m_pkLineUpAnimation);
    m_pkCurrentProperty->SetVehicle(m_pkVehicle);
}

void CAppLineUpCameraController::OnDeactivate(const CVeskGameFrameInfo&, CVeskSgCamera*) {
    m_pkCurrentProperty = nullptr;
    // Because the path is cleared here, a later activation binds nothing unless
    // FindLineUpAnimation or SetLineUpAnimation runs again.
    m_pkLineUpAnimation = nullptr;
}
