#pragma once
// An overlay element whose animation is posed at a fraction of its length rather than played:
// needles, bars, sliding panels.
#include "game/hud/CVGOOverlayElement.h"

class CVGOOverlayElementAnimable : public CVGOOverlayElement {
public:
    CVGOOverlayElementAnimable(const VeskString& kName, CVeskGameObjectType* pkType)
        : CVGOOverlayElement(kName, pkType) {}
    ~CVGOOverlayElementAnimable() override;

    // Poses the node at start + fraction x length, the fraction kept in 0..1.
    void SetAnimationPosition(float fFraction);

    float m_fAnimationStart = 0.0f;
    float m_fAnimationLength = 0.0f;
};
