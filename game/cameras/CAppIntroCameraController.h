#pragma once
// The "Intro" phase: the camera flies along the first of the track's animated intro cameras (the
// level's "IntroCamera" animations). The phase is finished once that animation has ended, and at
// once when the track has none.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "game/cameras/CVeskCameraController.h"

class CAppCameraPropertyAnimation;
class CEffectAnimationController;
class CVeskGameLevel;

class CAppIntroCameraController : public CVeskCameraController {
public:
    static constexpr const char* PHASE_NAME = "Intro";
    static constexpr const char* ANIMATION_NAME = "IntroCamera";
    static constexpr const char* TARGET_NODE_NAME = "IntroCamera.Target";

    CAppIntroCameraController() : CVeskCameraController(PHASE_NAME) {}
    ~CAppIntroCameraController() override;

    bool IsFinished() const override;
    // Binds the first intro animation and its two nodes to the phase's "Animation" property.
    void OnActivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;
    void OnDeactivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;

    // Appends every animation effect of the level named "IntroCamera" (any letter case), in level
    // order.
    void CollectIntroAnimations(const CVeskGameLevel* pkLevel);
    // The animations belong to the level, which outlives its directors.
    void AddIntroAnimation(CEffectAnimationController* pkAnimation);
    int GetIntroAnimationCount() const { return m_kIntroAnimations.GetCount(); }
    CEffectAnimationController* GetIntroAnimation(int iIndex) const { return m_kIntroAnimations[iIndex]; }
    CAppCameraPropertyAnimation* GetCurrentProperty() const { return m_pkCurrentProperty; }

private:
    CVeskArray<CEffectAnimationController*> m_kIntroAnimations;
    CAppCameraPropertyAnimation* m_pkCurrentProperty = nullptr;
    bool m_bHasAnimation = false;
};
