#pragma once
// "IntroCameraAnimation": the camera path of a track's intro. Its children are made invisible,
// the path waits at time 0 until the intro camera starts it and then plays once at game speed to
// the end of the node's keyframes; the intro camera reads the time.
#include "game/props/CVeskRaceGameObjectAnimation.h"
#include "game/props/CVeskRaceGameObjectAnimationType.h"

class CVeskGameObjectIntroCameraAnimation : public CVeskRaceGameObjectAnimation {
public:
    CVeskGameObjectIntroCameraAnimation(const VeskString& kName, CVeskGameObjectType* pkType)
        : CVeskRaceGameObjectAnimation(kName, pkType) {}
    ~CVeskGameObjectIntroCameraAnimation() override;

    // Binds the node as the animation object does, then holds the node's own keyframes at their
    // end instead of looping them.
    void Setup(SgAVObject* pkNode);
    void Update(const CVeskGameFrameInfo& kInfo) override;

    void Start() { m_bStarted = true; }
    bool IsStarted() const { return m_bStarted; }
    float GetTime() const { return m_fTime; }
    float GetEndTime() const { return m_fEndTime; }

private:
    float m_fTime = 0.0f;
    bool m_bStarted = false;
    float m_fEndTime = 0.0f;
};

class CVeskGameObjectIntroCameraAnimationType : public CVeskRaceGameObjectAnimationType {
public:
    static constexpr const char* TYPE_NAME = "IntroCameraAnimation";

    CVeskGameObjectIntroCameraAnimationType() : CVeskRaceGameObjectAnimationType(TYPE_NAME) {}
    ~CVeskGameObjectIntroCameraAnimationType() override;

    // Named "<node name>_<created count>".
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
