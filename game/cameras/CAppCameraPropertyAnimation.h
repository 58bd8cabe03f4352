#pragma once
// Moves the camera along the track's animated intro camera ("Intro"): the camera sits on the
// animation's "IntroCamera" node and looks at its "IntroCamera.Target" node. The intro controller
// binds the animation and the nodes when the phase begins.
#include "game/cameras/properties/CVeskCameraPropertyDynamicFollowOutside.h"

class CEffectAnimationController;
class SgAVObject;

class CAppCameraPropertyAnimation : public CVeskCameraPropertyDynamicFollowOutside {
public:
    static constexpr const char* PROPERTY_NAME = "Animation";

    CAppCameraPropertyAnimation() : CVeskCameraPropertyDynamicFollowOutside(PROPERTY_NAME) {}
    ~CAppCameraPropertyAnimation() override;

    // Restarts the animation and switches it on.
    void OnActivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;
    void OnDeactivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;
    void OnUpdate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;

    // The animation and its nodes belong to the track's level, which outlives the race's
    // directors; null for none.
    void SetAnimation(CEffectAnimationController* pkAnimation, SgAVObject* pkCameraNode, SgAVObject* pkTargetNode);
    CEffectAnimationController* GetAnimation() const { return m_pkAnimation; }
    SgAVObject* GetCameraNode() const { return m_pkCameraNode; }
    SgAVObject* GetTargetNode() const { return m_pkTargetNode; }

private:
    CEffectAnimationController* m_pkAnimation = nullptr;
    SgAVObject* m_pkCameraNode = nullptr;
    SgAVObject* m_pkTargetNode = nullptr;
};
