#include "game/cameras/CAppCameraPropertyBumperCam.h"

CAppCameraPropertyBumperCam::CAppCameraPropertyBumperCam(CVeskGameObject* pkVehicle) { SetTarget(pkVehicle); }

CAppCameraPropertyBumperCam::~CAppCameraPropertyBumperCam() = default;

void CAppCameraPropertyBumperCam::ReadSettings(CVeskIniSection*) {}
