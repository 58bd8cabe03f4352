#pragma once
// The "Line up" phase: the camera circles the player's car along the track's line-up path (the
// level's first intro camera path). The phase is finished once the path has played to its end;
// without a path it never reports finished and the race's state ends it on a skip. The path plays
// once per race: a second activation finds none.
#include "game/cameras/CVeskCameraController.h"

class CAppCameraPropertyLineUpAnimation;
class CVeskGameLevel;
class CVeskGameObject;
class CVeskGameObjectIntroCameraAnimation;

class CAppLineUpCameraController : public CVeskCameraController {
public:
    static constexpr const char* PHASE_NAME = "Line up";

    CAppLineUpCameraController() : CVeskCameraController(PHASE_NAME) {}
    ~CAppLineUpCameraController() override;

    bool IsFinished() const override;
    // Binds the path and the car to the phase's "Animation" property.
    void OnActivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;
    void OnDeactivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;

    // The level's first intro camera path, or none.
    void FindLineUpAnimation(const CVeskGameLevel* pkLevel);
    // The path and the car belong to the race's level; null for none.
    void SetLineUpAnimation(CVeskGameObjectIntroCameraAnimation* pkAnimation) { m_pkLineUpAnimation = pkAnimation; }
    CVeskGameObjectIntroCameraAnimation* GetLineUpAnimation() const { return m_pkLineUpAnimation; }
    void SetVehicle(CVeskGameObject* pkVehicle) { m_pkVehicle = pkVehicle; }
    CVeskGameObject* GetVehicle() const { return m_pkVehicle; }
    CAppCameraPropertyLineUpAnimation* GetCurrentProperty() const { return m_pkCurrentProperty; }

private:
    CAppCameraPropertyLineUpAnimation* m_pkCurrentProperty = nullptr;
    CVeskGameObjectIntroCameraAnimation* m_pkLineUpAnimation = nullptr;
    CVeskGameObject* m_pkVehicle = nullptr;
};
