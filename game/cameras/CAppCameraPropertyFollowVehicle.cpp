#include "game/cameras/CAppCameraPropertyFollowVehicle.h"

#include "game/objects/CVeskGameObject.h"

CAppCameraPropertyFollowVehicle::CAppCameraPropertyFollowVehicle(CVeskGameObject* pkVehicle, const VeskString& kName)
    : CVeskCameraPropertyDynamicFollow(kName), m_kVehicle(pkVehicle) {
    SetTarget(pkVehicle);
}

CAppCameraPropertyFollowVehicle::~CAppCameraPropertyFollowVehicle() = default;

void CAppCameraPropertyFollowVehicle::ReadSettings(CVeskIniSection*) {}

CVeskGameObject* CAppCameraPropertyFollowVehicle::GetVehicle() const {
    return static_cast<CVeskGameObject*>(m_kVehicle.Get());
}
