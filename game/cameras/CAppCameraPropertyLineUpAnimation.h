#pragma once
// Circles the player's car along the track's animated line-up offset ("Line up"): the camera
// stands at the path node's offset from the car and looks at the car, until the path has played
// to the end of its keys; then it freezes on that frame and reports the animation ended.
//
// Without a path the camera is left as the previous phase placed it.
#include "game/cameras/properties/CVeskCameraPropertyDynamicFollowOutside.h"

class CVeskGameObject;
class CVeskGameObjectIntroCameraAnimation;

class CAppCameraPropertyLineUpAnimation : public CVeskCameraPropertyDynamicFollowOutside {
public:
    static constexpr const char* PROPERTY_NAME = "Animation";

    CAppCameraPropertyLineUpAnimation() : CVeskCameraPropertyDynamicFollowOutside(PROPERTY_NAME) {}
    ~CAppCameraPropertyLineUpAnimation() override;

    // Starts the path.
    void OnActivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;
    // Lets go of the path.
    void OnDeactivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;
    void OnUpdate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;

    // The path and the car belong to the race's level; null for none.
    void SetAnimation(CVeskGameObjectIntroCameraAnimation* pkAnimation) { m_pkAnimation = pkAnimation; }
    CVeskGameObjectIntroCameraAnimation* GetAnimation() const { return m_pkAnimation; }
    void SetVehicle(CVeskGameObject* pkVehicle) { m_pkVehicle = pkVehicle; }
    CVeskGameObject* GetVehicle() const { return m_pkVehicle; }

    bool HasAnimationEnded() const { return m_bAnimationEnded; }

private:
    CVeskGameObjectIntroCameraAnimation* m_pkAnimation = nullptr;
    bool m_bAnimationEnded = false;
    CVeskGameObject* m_pkVehicle = nullptr;
};
