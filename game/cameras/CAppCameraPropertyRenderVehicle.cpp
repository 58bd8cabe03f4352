#include "game/cameras/CAppCameraPropertyRenderVehicle.h"

CAppCameraPropertyRenderVehicle::~CAppCameraPropertyRenderVehicle() = default;
