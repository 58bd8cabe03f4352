#pragma once
// A node whose time controllers the object drives: on the game clock, or forwards, backwards or
// looped over a range of frames at a frequency, switched on and off by events ("on", "off",
// "toggle"), and after "off" still playing for its life time of animation time before it stops.
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgTimeController.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "game/objects/CVeskCountdown.h"
#include "game/objects/CVeskGameObject.h"

class CVeskIniFile;

class CGOTimeControllerAnimation : public CVeskGameObject {
public:
    enum PlayMode : int32_t { PLAY_FORWARDS = 0, PLAY_BACKWARDS = 1, PLAY_LOOPED = 2, PLAY_NONE = 3, PLAY_GAME_TIME = 4 };
    // Frames of the settings count at 30 per second.
    static constexpr float kFrameTime = 1.0f / 30.0f;

    CGOTimeControllerAnimation(const VeskString& kName, CVeskGameObjectType* pkType) : CVeskGameObject(kName, pkType) {}
    ~CGOTimeControllerAnimation() override;

    // Collects the controllers of the node's subtree (a path controller wins over keyframe
    // controllers on the same object), applies the [Animation] settings and starts them.
    void Setup(SgAVObject* pkNode, CVeskIniFile* pkIni);

    // Advances the current time by the play mode, then poses the node; nothing while disabled.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // Enabled: "off" or "toggle" arm the life timer. Disabled: "on" or "toggle" enable. The event
    // then goes to the listeners.
    void HandleEvent(intptr_t iValue, const VeskString& kEvent) override;
    // Runs the node's controllers at the time; an armed life timer that has run out disables the
    // object first.
    void Pose(float fTime);

    int GetControllerCount() const { return m_kControllers.GetCount(); }
    SgTimeController* GetController(int i) const { return m_kControllers[i]; }
    bool IsAnimationEnabled() const { return m_bEnabled; }
    bool IsLifeTimerArmed() const { return m_bLifeTimerArmed; }
    bool UpdatesAlways() const { return m_bUpdateAlways; }
    float GetLifeTime() const { return m_fLifeTime; }
    float GetCurrentTime() const { return m_fCurrentTime; }
    int32_t GetPlayMode() const { return m_iPlayMode; }
    float GetStartTime() const { return m_fStartTime; }
    float GetEndTime() const { return m_fEndTime; }

private:
    void Collect(SgObjectNET* pkObject);

    CVeskArray<SgPointer<SgTimeController>> m_kControllers;
    bool m_bEnabled = false;
    bool m_bLifeTimerArmed = false;
    bool m_bUpdateAlways = false;
    CVeskCountdown m_kLifeTimer;
    float m_fLifeTime = 0.0f;
    float m_fCurrentTime = 0.0f;
    int32_t m_iPlayMode = PLAY_GAME_TIME;
    float m_fStartTime = 0.0f;
    float m_fEndTime = 0.0f;
};
