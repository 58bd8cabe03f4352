#pragma once
// An animation property: one object's playback of shared animation data. It keeps its own time,
// running forwards or backwards and wrapped by the data's cycle type, and yields the two keys to
// blend with the blend factor.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/objects/CVeskGameObjectAnimationPropertyData.h"

class SgAVObject;

class CVeskGameObjectAnimationPropertyBase : public CVeskRC {
public:
    // Below this distance from an end the time counts as having reached it.
    static constexpr float END_EPSILON = 0.001f;

    explicit CVeskGameObjectAnimationPropertyBase(CVeskGameObjectAnimationPropertyDataBase* pkData);
    ~CVeskGameObjectAnimationPropertyBase() override;

    // A new property over the same data, reset.
    virtual CVeskGameObjectAnimationPropertyBase* Clone() = 0;
    virtual void CopyState(const CVeskGameObjectAnimationPropertyBase& kOther);
    // Back to the data's start: direction, activity and start time (randomized when the data asks),
    // then the keys at that time.
    virtual void Reset();

    // The data's timing keys and values from the section, then Reset.
    void Load(CVeskIniSection* pkSection, const SgObject* pkNode);
    // Moves the time by the step in the current direction, wraps it by the cycle type and picks
    // the keys.
    void Advance(float fStep);
    bool IsFinished() const;

    CVeskGameObjectAnimationPropertyDataBase* GetData() const { return m_spData.Get(); }
    int GetCurrentKey() const { return m_sCurrentKey; }
    int GetNextKey() const { return m_sNextKey; }
    float GetBlend() const { return m_fBlend; }
    float GetTime() const { return m_fTime; }
    void SetTime(float fTime) { m_fTime = fTime; }
    bool IsForward() const { return m_bForward; }
    bool IsActive() const { return m_bActive; }
    void SetActive(bool bActive) { m_bActive = bActive; }

protected:
    CVeskRCPtr<CVeskGameObjectAnimationPropertyDataBase> m_spData;
    int16_t m_sCurrentKey = -1;
    int16_t m_sNextKey = -1;
    float m_fBlend = -1.0f;
    float m_fTime = 0.0f;
    bool m_bForward = true;
    bool m_bActive = true;

private:
    // The time after the step, wrapped into 0..duration; may turn the direction.
    float WrapTime(float fTime);
    void PickKeys(float fTime);
};

// Sets the first keyframe controller of every named node of the subtree (but the one named
// "Scene Root") to application time, looping and active; only nodes are descended into. Returns
// how many controllers were set.
int LoopKeyframeControllers(SgAVObject* pkRoot);
