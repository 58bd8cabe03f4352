#pragma once
// An effect that plays the animation of the scene subtree it is placed on under the effect switch.
// The race cameras rewind a track's intro animation with Reset and wait for its state to reach
// STATE_ENDED. For now it keeps its state and animation time and rewinds its node; collecting the
// subtree's controllers and advancing them with the game clock come with the effects' own classes.
#include "game/effects/CEffect.h"
#include "game/objects/CVeskGameObjectType.h"

class CEffectAnimationController : public CEffect {
public:
    enum State { STATE_START_DELAY = 0, STATE_RUNNING = 1, STATE_STOP_DELAY = 2, STATE_ENDED = 3 };

    CEffectAnimationController(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffectAnimationController() override;

    // Animation time 0 and the node posed there: a downward update at time 0 with controllers.
    void Reset();

    int GetAnimationState() const { return m_iState; }
    void SetAnimationState(int iState) { m_iState = iState; }
    float GetAnimationTime() const { return m_fAnimationTime; }
    void SetAnimationTime(float fTime) { m_fAnimationTime = fTime; }

private:
    int m_iState = STATE_START_DELAY;
    float m_fAnimationTime = 0.0f;
};

// Its effects play the time controllers below their node themselves, so an animation effect
// higher up leaves their subtrees alone.
class CEffectAnimationControllerType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "EffectAnimationController";

    CEffectAnimationControllerType();
    ~CEffectAnimationControllerType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
    bool OwnsNodeAnimation(SgAVObject* pkNode) const override;
};
