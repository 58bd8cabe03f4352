#include "game/cameras/CAppReplayCameraController.h"

#include "game/objects/CVeskGameObject.h"

CAppReplayCameraController::~CAppReplayCameraController() = default;

void CAppReplayCameraController::SetVehicle(CVeskGameObject* pkVehicle) {
    m_kVehicle = static_cast<CVeskObjectWithRefProp*>(pkVehicle);
}

CVeskGameObject* CAppReplayCameraController::GetVehicle() const {
    return static_cast<CVeskGameObject*>(m_kVehicle.Get());
}
