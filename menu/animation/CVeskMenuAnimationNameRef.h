#pragma once
// Plays the manager's first animation of a name, compared without regard to case.
#include "Libraries/vesksupport2/VeskString.h"
#include "menu/animation/CVeskMenuAnimationRef.h"

class CVeskMenuAnimationNameRef : public CVeskMenuAnimationRef {
public:
    CVeskMenuAnimationNameRef(const VeskString& kName, bool bLoop, bool bInterruptible, bool bHurry)
        : CVeskMenuAnimationRef(bLoop, bInterruptible, bHurry), m_kName(kName) {}
    ~CVeskMenuAnimationNameRef() override;

    // Null before the reference is queued or when the manager has no such animation.
    CVeskMenuAnimation* GetAnimation() override;

    const VeskString& GetName() const { return m_kName; }

private:
    VeskString m_kName;
};
