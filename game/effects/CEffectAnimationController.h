#pragma once
// An effect that takes over the time controllers of the scene subtree it is placed on and plays
// them under the effect switch: after a start delay when switched on, through a stop delay when
// switched off, for at most a maximum running time, on the game clock or over a fixed frame range
// (forwards, backwards or looped). "RESET" rewinds it without switching; the race cameras rewind
// a track's intro animation with Reset and wait for its state to reach STATE_ENDED.
//
// The delays are progressive by default: the animation speeds up as a start delay runs out and
// slows down as a stop delay runs out, and switching again in the middle of a delay starts the
// other delay from the matching point, so a quick off-on-off keeps the visible progress continuous.
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgTimeController.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "game/effects/CEffect.h"
#include "game/objects/CVeskCountdown.h"
#include "game/objects/CVeskGameObjectType.h"

class CVeskGameLevel;
class CVeskIniFile;

class CEffectAnimationController : public CEffect {
public:
    enum State { STATE_START_DELAY = 0, STATE_RUNNING = 1, STATE_STOP_DELAY = 2, STATE_ENDED = 3 };
    // What the animation time follows.
    enum AnimKind { KIND_FORWARDS = 0, KIND_BACKWARDS = 1, KIND_LOOPED = 2, KIND_NONE = 3, KIND_GAME_TIME = 4 };
    // Frames of the settings count at 30 per second.
    static constexpr float kFrameTime = 1.0f / 30.0f;

    CEffectAnimationController(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffectAnimationController() override;

    // The kind's creation steps after the effect's Load: the node bound, its subtree's controllers
    // collected (a child node that another animation effect owns is left to it; pkLevel answers
    // which types own their node's animation), the [Animation] settings read when there are any
    // controllers, and the update asked for when needed.
    void Setup(SgAVObject* pkNode, CVeskIniFile* pkIni, const CVeskGameLevel* pkLevel);

    // Animation time 0 and the node posed there: a downward update at time 0 with controllers.
    void Reset();
    // One step of the delays, the animation time and the running time for the frame; a frame time
    // seen already, an ended or an unconfigured animation do nothing.
    void Advance(const CVeskGameFrameInfo& kInfo);

    // Advances when UpdateAlways, then re-places the object in its visibility manager.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // Drawing the node advances the animation with the level's frame; always drawn.
    bool IsInViewRange(SgAVObject* pkNode, SgCamera* pkCamera) override;
    // Switch words test the running states, not the bare flag; "RESET" rewinds.
    void HandleEvent(intptr_t iValue, const VeskString& kEvent) override;
    // The node bound dynamically, or configured and updated always.
    bool WantsUpdate() const override;

    int GetAnimationState() const { return m_iState; }
    void SetAnimationState(int iState) { m_iState = iState; }
    float GetAnimationTime() const { return m_fAnimationTime; }
    void SetAnimationTime(float fTime) { m_fAnimationTime = fTime; }
    bool IsConfigured() const { return m_bConfigured; }
    int GetAnimKind() const { return m_iAnimKind; }
    float GetStartDelay() const { return m_fStartDelay; }
    float GetStopDelay() const { return m_fStopDelay; }
    float GetMaxAnimationTime() const { return m_fMaxAnimationTime; }
    float GetRunningTime() const { return m_fRunningTime; }
    const CVeskCountdown& GetCountdown() const { return m_kCountdown; }
    int GetControllerCount() const { return m_kControllers.GetCount(); }
    SgTimeController* GetController(int i) const { return m_kControllers[i]; }

protected:
    // Starts the delay that belongs to the new switch, shortened by what the other delay had done.
    void OnEnabledChanged() override;

private:
    void Collect(SgObjectNET* pkObject, const CVeskGameLevel* pkLevel);
    void ReadSettings(CVeskIniFile* pkIni);
    // The delay's countdown started on fDelay, or the state after it at once when fDelay is not
    // positive.
    void BeginStartDelay(float fDelay);
    void BeginStopDelay(float fDelay);
    // Ended: the countdown idle and the switch cleared.
    void End();
    void Pose(float fTime);

    CVeskArray<SgPointer<SgTimeController>> m_kControllers;
    bool m_bUpdateAlways = true;
    bool m_bStopDelayProgressive = true;
    bool m_bStartDelayProgressive = true;
    bool m_bConfigured = false;
    int m_iState = STATE_START_DELAY;
    CVeskCountdown m_kCountdown;
    float m_fStopDelay = 0.0f;
    float m_fStartDelay = 0.0f;
    float m_fAnimationTime = 0.0f;
    float m_fMaxAnimationTime = -1.0f;
    float m_fRunningTime = 0.0f;
    float m_fLastFrameTime = -1.0f;
    int m_iAnimKind = KIND_GAME_TIME;
    float m_fStartTime = 0.0f;
    float m_fEndTime = 0.0f;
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
