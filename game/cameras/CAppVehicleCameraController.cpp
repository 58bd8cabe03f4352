/*
 * Tracks the watched car and switches the rear-view mirror through the controller's static
 * visibility property. Activation decides from the run's player and play modes, and deactivation
 * always hides the mirror. Both do nothing when the controller has no such property.
 */
#include "game/cameras/CAppVehicleCameraController.h"

#include "game/cameras/properties/CVeskCameraPropertyStaticVisibilityManager.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CGameRunSettings.h"
#include "game/objects/CVeskGameObject.h"

namespace {

// The run's player modes and play modes ("Player mode" and "Play Mode" lists).
constexpr int32_t kSinglePlayer = 0;
// Compared against the run settings' m_iPlayerMode and m_iPlayMode.
constexpr int32_t kTwoPlayers = 1;
constexpr int32_t kPlayRace = 0;
constexpr int32_t kPlayVersusCop = 3;

CVeskCameraPropertyStaticVisibilityManager* VisibilityOf(const CVeskCameraController& kController) {
    return dynamic_cast<CVeskCameraPropertyStaticVisibilityManager*>(
        kController.FindProperty(CVeskCameraPropertyStaticVisibilityManager::PROPERTY_NAME));
}

}  // namespace

CAppVehicleCameraController::~CAppVehicleCameraController() = default;

void CAppVehicleCameraController::OnActivate(const CVeskGameFrameInfo&, CVeskSgCamera*) {
    CVeskCameraPropertyStaticVisibilityManager* pkVisibility = VisibilityOf(*this);
    const CGameRunSettings* pkRun = CAppDataManager::Get().GetRunSettings();
    // Without the visibility property or the run settings, the mirror is left as it was.
    if (!pkVisibility || !pkRun) return;
    // Two players hide the mirror whatever the play mode. One player shows it only in the race and
    // versus-cop modes, and any other combination leaves it untouched.
    if (pkRun->m_iPlayerMode == kTwoPlayers)
        pkVisibility->SetMirrorShown(false);
    else if (pkRun->m_iPlayerMode == kSinglePlayer && (pkRun->m_iPlayMode == kPlayRace || pkRun->m_iPlayMode == kPlayVersusCop))
        pkVisibility->SetMirrorShown(true);
}

void CAppVehicleCameraController::OnDeactivate(const CVeskGameFrameInfo&, CVeskSgCamera*) {
    // Because every deactivation hides the mirror, the next phase starts with it off unless that
    // phase shows it.
    if (CVeskCameraPropertyStaticVisibilityManager* pkVisibility = VisibilityOf(*this)) pkVisibility->SetMirrorShown(false);
}

void CAppVehicleCameraController::SetVehicle(CVeskGameObject* pkVehicle) {
    // The car is stored through its CVeskObjectWithRefProp base, and GetVehicle casts it back.
    m_kVehicle = static_cast<CVeskObjectWithRefProp*>(pkVehicle);
}

CVeskGameObject* CAppVehicleCameraController::GetVehicle() const {
    return static_cast<CVeskGameObject*>(m_kVehicle.Get());
}
