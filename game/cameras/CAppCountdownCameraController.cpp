#include "game/cameras/CAppCountdownCameraController.h"

#include "game/objects/CVeskGameObject.h"

CAppCountdownCameraController::~CAppCountdownCameraController() = default;

bool CAppCountdownCameraController::IsFinished() const { return true; }

void CAppCountdownCameraController::SetVehicle(CVeskGameObject* pkVehicle) {
    m_kVehicle = static_cast<CVeskObjectWithRefProp*>(pkVehicle);
}

CVeskGameObject* CAppCountdownCameraController::GetVehicle() const {
    return static_cast<CVeskGameObject*>(m_kVehicle.Get());
}
