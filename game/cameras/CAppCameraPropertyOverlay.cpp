#include "game/cameras/CAppCameraPropertyOverlay.h"

#include "game/objects/CVeskGameObject.h"

CAppCameraPropertyOverlay::CAppCameraPropertyOverlay(const VeskString& kName, const int* piSplitScreenLayout,
                                                     CVeskGameObject* pkVehicle)
    : CVeskCameraPropertyStatic(kName), m_piSplitScreenLayout(piSplitScreenLayout), m_kVehicle(pkVehicle) {}

CAppCameraPropertyOverlay::~CAppCameraPropertyOverlay() = default;

CVeskGameObject* CAppCameraPropertyOverlay::GetVehicle() const {
    return static_cast<CVeskGameObject*>(m_kVehicle.Get());
}
