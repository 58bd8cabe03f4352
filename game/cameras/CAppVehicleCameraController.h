#pragma once
// The phases that watch the player's car: "Race", "Bumber cam" and "TotalLoss". Active, they are
// not finished.
//
// For now it holds only its car; switching the rear-view mirror by play mode comes with the
// race's other cameras.
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/cameras/CVeskCameraController.h"

class CVeskGameObject;

class CAppVehicleCameraController : public CVeskCameraController {
public:
    explicit CAppVehicleCameraController(const VeskString& kName) : CVeskCameraController(kName) {}
    ~CAppVehicleCameraController() override;

    // Null for none.
    void SetVehicle(CVeskGameObject* pkVehicle);
    CVeskGameObject* GetVehicle() const;

private:
    CVeskObjectRef m_kVehicle;
};
