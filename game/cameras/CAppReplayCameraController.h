#pragma once
// The "Finish" phase: the chase camera, handing over to the track's placed replay cameras along
// the stretches the track marks.
//
// For now it is a plain controller holding its car; the replay cameras come with the finish
// cameras.
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/cameras/CVeskCameraController.h"

class CVeskGameObject;

class CAppReplayCameraController : public CVeskCameraController {
public:
    static constexpr const char* PHASE_NAME = "Finish";

    CAppReplayCameraController() : CVeskCameraController(PHASE_NAME) {}
    ~CAppReplayCameraController() override;

    // Null for none.
    void SetVehicle(CVeskGameObject* pkVehicle);
    CVeskGameObject* GetVehicle() const;

private:
    CVeskObjectRef m_kVehicle;
};
