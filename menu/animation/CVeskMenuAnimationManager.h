#pragma once
// A menu node's named animations and the queue of references that plays them on the node's scene
// object one after another: a state change queues its transition and then the new state's resting
// loop, and quick changes play in turn. Playing an animation means posing the scene object's
// keyframe controllers at a time of the scene's time line.
//
// The manager owns its references outright: each is deleted once, whatever its reference count,
// when it ends, is dropped, or the manager is cleared or destroyed.
#include <cstdint>

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "menu/animation/CVeskMenuAnimation.h"

class CVeskMenuAnimationRef;
struct CVeskGameFrameInfo;

class CVeskMenuAnimationManager : public CVeskMenuObject {
public:
    CVeskMenuAnimationManager() = default;
    ~CVeskMenuAnimationManager() override;

    void AddAnimation(const VeskString& kName, int32_t iStartFrame, int32_t iEndFrame, float fDuration);
    // The first animation of the name, compared without regard to case; null when there is none.
    CVeskMenuAnimation* FindAnimation(const char* pcName) const;
    // Lets go of every animation and deletes every reference, queued or running, without their
    // OnFinish.
    void ClearAnimations();
    void SetSceneNode(SgAVObject* pkNode) { m_spSceneNode = pkNode; }
    SgAVObject* GetSceneNode() const { return m_spSceneNode; }

    // Takes the reference over and appends it to the queue (null is ignored).
    void QueueRef(CVeskMenuAnimationRef* pkRef);
    // Plays the queue for one frame: references that are interruptible or have no animation pass
    // within the frame while others wait (one without animation and nothing behind it ends in the
    // next frame); a running transition plays at double speed when it
    // hurries and more than 3 references wait. Returns the time the scene object was last posed at
    // in this frame (0 when it was not posed).
    float Update(const CVeskGameFrameInfo& kInfo);

    // Plays an animation outside the queue: the one already played under that name moves on
    // (looping when asked); another name starts its first animation from its start. Returns the
    // time the scene object was posed at; 0 for a name without animation.
    float PlayNamedAnimation(const char* pcName, const CVeskGameFrameInfo& kInfo, bool bLoop);
    // Forgets the animation played outside the queue, so that its name starts it afresh.
    void ReleasePlayedAnimation() { m_spPlayed.Release(); }

    int GetAnimationCount() const { return m_kAnimations.GetCount(); }
    CVeskMenuAnimation* GetAnimation(int iIndex) const { return m_kAnimations[iIndex].Get(); }
    int GetQueueLength() const { return m_kQueue.GetCount(); }
    CVeskMenuAnimationRef* GetQueuedRef(int iIndex) const { return m_kQueue[iIndex]; }
    CVeskMenuAnimationRef* GetRunningRef() const { return m_pkRunningRef; }
    CVeskMenuAnimation* GetRunningAnimation() const { return m_pkRunningAnimation; }
    CVeskMenuAnimation* GetPlayedAnimation() const { return m_spPlayed.Get(); }
    float GetTime() const { return m_fTime; }

private:
    // Ends the running reference (OnFinish, deleted) and starts the oldest queued one, posing the
    // scene object at its animation's start.
    void StartNextRef();
    // StartNextRef within Update; false when the update is to stop: a reference without animation
    // that started with nothing behind it ends only in the next update, so that its start and its
    // finish fall in two frames.
    bool StartNextRefInUpdate();
    // The running reference ends: OnFinish, then it is deleted.
    void EndRunningRef();
    void PoseSceneNode(float fTime);
    static void DeleteRef(CVeskMenuAnimationRef* pkRef);

    SgPointer<SgAVObject> m_spSceneNode;
    CVeskRCPtr<CVeskMenuAnimation> m_spPlayed;
    CVeskArray<CVeskRCPtr<CVeskMenuAnimation>> m_kAnimations;
    CVeskArray<CVeskMenuAnimationRef*> m_kQueue;
    CVeskMenuAnimation* m_pkRunningAnimation = nullptr;
    CVeskMenuAnimationRef* m_pkRunningRef = nullptr;
    float m_fTime = 0.0f;
};
