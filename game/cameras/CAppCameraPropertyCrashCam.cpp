#include "game/cameras/CAppCameraPropertyCrashCam.h"

#include "game/objects/CVeskGameObject.h"

CAppCameraPropertyCrashCam::CAppCameraPropertyCrashCam(CVeskGameObject* pkVehicle, CVeskGameClock* pkClock,
                                                       bool bTimeEffects)
    : CVeskCameraPropertyStatic(PROPERTY_NAME), m_kVehicle(pkVehicle), m_pkClock(pkClock), m_bTimeEffects(bTimeEffects) {}

CAppCameraPropertyCrashCam::~CAppCameraPropertyCrashCam() = default;

CVeskGameObject* CAppCameraPropertyCrashCam::GetVehicle() const {
    return static_cast<CVeskGameObject*>(m_kVehicle.Get());
}
