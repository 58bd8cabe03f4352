#include "game/cameras/CAppVehicleCameraController.h"

#include "game/objects/CVeskGameObject.h"

CAppVehicleCameraController::~CAppVehicleCameraController() = default;

void CAppVehicleCameraController::SetVehicle(CVeskGameObject* pkVehicle) {
    m_kVehicle = static_cast<CVeskObjectWithRefProp*>(pkVehicle);
}

CVeskGameObject* CAppVehicleCameraController::GetVehicle() const {
    return static_cast<CVeskGameObject*>(m_kVehicle.Get());
}
