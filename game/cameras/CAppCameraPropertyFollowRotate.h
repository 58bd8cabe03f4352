#pragma once
// The camera that circles a wrecked car ("TotalLoss").
//
// For now it follows the car like the chase camera it derives from; the circling comes with the
// race's other cameras.
#include "game/cameras/CAppCameraPropertyFollowVehicle.h"

class CAppCameraPropertyFollowRotate : public CAppCameraPropertyFollowVehicle {
public:
    explicit CAppCameraPropertyFollowRotate(CVeskGameObject* pkVehicle) : CAppCameraPropertyFollowVehicle(pkVehicle) {}
    ~CAppCameraPropertyFollowRotate() override;
};
