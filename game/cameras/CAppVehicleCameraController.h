#pragma once
// The phases that watch the player's car: "Race", "Bumber cam" and "TotalLoss". Active, they are
// not finished. On activation they switch the rear-view mirror by the run's modes: on for one
// player racing or chased by the police, off in split screen, untouched otherwise (so off, as
// every deactivation switches it off).
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/cameras/CVeskCameraController.h"

class CVeskGameObject;

class CAppVehicleCameraController : public CVeskCameraController {
public:
    explicit CAppVehicleCameraController(const VeskString& kName) : CVeskCameraController(kName) {}
    ~CAppVehicleCameraController() override;

    void OnActivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;
    void OnDeactivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;

    // Null for none.
    void SetVehicle(CVeskGameObject* pkVehicle);
    CVeskGameObject* GetVehicle() const;

private:
    CVeskObjectRef m_kVehicle;
};
