#pragma once
// The "Countdown" phase: the chase camera while the head-up display counts the start down; the
// phase ends with the count.
//
// For now it holds no head-up display while active, and without one the phase is finished.
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/cameras/CVeskCameraController.h"

class CVeskGameObject;

class CAppCountdownCameraController : public CVeskCameraController {
public:
    static constexpr const char* PHASE_NAME = "Countdown";

    CAppCountdownCameraController() : CVeskCameraController(PHASE_NAME) {}
    ~CAppCountdownCameraController() override;

    bool IsFinished() const override;

    // Null for none.
    void SetVehicle(CVeskGameObject* pkVehicle);
    CVeskGameObject* GetVehicle() const;

private:
    CVeskObjectRef m_kVehicle;
};
