#pragma once
// The "Countdown" phase: the chase camera while the head-up display counts the start down. On
// activation it asks the phase's overlay property for the count; the phase is finished once the
// overlay has dropped the request (after the third second), or when there is no overlay.
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/cameras/CAppCameraPropertyOverlay.h"
#include "game/cameras/CVeskCameraController.h"

class CVeskGameObject;

class CAppCountdownCameraController : public CVeskCameraController {
public:
    static constexpr const char* PHASE_NAME = "Countdown";

    CAppCountdownCameraController() : CVeskCameraController(PHASE_NAME) {}
    ~CAppCountdownCameraController() override;

    bool IsFinished() const override;
    void OnActivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;
    void OnDeactivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;

    // Null for none.
    void SetVehicle(CVeskGameObject* pkVehicle);
    CVeskGameObject* GetVehicle() const;
    // The overlay held while active.
    CAppCameraPropertyOverlay* GetOverlay() const { return m_spOverlay.Get(); }

private:
    CVeskObjectRef m_kVehicle;
    CVeskRCPtr<CAppCameraPropertyOverlay> m_spOverlay;
};
