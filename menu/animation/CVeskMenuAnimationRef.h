#pragma once
// A queued request to play one animation of a manager: which one its kind decides when it starts
// running. The manager owns queued and running references outright and deletes each once, when it
// ends, is dropped or the manager is cleared; OnFinish is called when it ends or is dropped, but
// not when the manager is cleared.
#include "menu/CVeskMenuObject.h"

class CVeskMenuAnimation;
class CVeskMenuAnimationManager;

class CVeskMenuAnimationRef : public CVeskMenuObject {
public:
    // bLoop: the animation wraps round while nothing else waits. bInterruptible: dropped as soon
    // as another reference waits. bHurry: double speed while more than 3 references wait.
    CVeskMenuAnimationRef(bool bLoop, bool bInterruptible, bool bHurry)
        : m_bLoop(bLoop), m_bInterruptible(bInterruptible), m_bHurry(bHurry) {}
    ~CVeskMenuAnimationRef() override;

    // When the reference becomes the running one.
    virtual void OnStart() {}
    // When it ends or is dropped.
    virtual void OnFinish() {}
    // The animation to play, or null.
    virtual CVeskMenuAnimation* GetAnimation() = 0;

    CVeskMenuAnimationManager* GetManager() const { return m_pkManager; }
    void SetManager(CVeskMenuAnimationManager* pkManager) { m_pkManager = pkManager; }
    bool IsLooping() const { return m_bLoop; }
    bool IsInterruptible() const { return m_bInterruptible; }
    bool IsHurrying() const { return m_bHurry; }

private:
    CVeskMenuAnimationManager* m_pkManager = nullptr;
    bool m_bLoop;
    bool m_bInterruptible;
    bool m_bHurry;
};
