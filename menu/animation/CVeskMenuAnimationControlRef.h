#pragma once
// Plays the animation named by a control's current state: the resting animation of the state the
// control is in when the reference starts.
#include "menu/animation/CVeskMenuAnimationRef.h"

class CVeskMenuControl;

class CVeskMenuAnimationControlRef : public CVeskMenuAnimationRef {
public:
    // The control is not owned; it owns the manager the reference is queued in.
    CVeskMenuAnimationControlRef(CVeskMenuControl* pkControl, bool bLoop, bool bInterruptible, bool bHurry)
        : CVeskMenuAnimationRef(bLoop, bInterruptible, bHurry), m_pkControl(pkControl) {}
    ~CVeskMenuAnimationControlRef() override;

    // Null without a control, before the reference is queued, or when no animation has the
    // state's name.
    CVeskMenuAnimation* GetAnimation() override;

    CVeskMenuControl* GetControl() const { return m_pkControl; }

private:
    CVeskMenuControl* m_pkControl;
};
