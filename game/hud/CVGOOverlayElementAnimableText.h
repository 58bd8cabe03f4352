#pragma once
// An animable overlay element with a text (lap counter, position, money, timer), whose animation
// can also run by itself for a number of periods.
#include "game/hud/CVGOOverlayElementAnimable.h"
#include "menu/text/CVeskMenuTextGenerator.h"

class CVGOOverlayElementAnimableText : public CVGOOverlayElementAnimable {
public:
    CVGOOverlayElementAnimableText(const VeskString& kName, CVeskGameObjectType* pkType)
        : CVGOOverlayElementAnimable(kName, pkType) {}
    ~CVGOOverlayElementAnimableText() override;

    // The element's update, then the auto-animation: the animation runs over each period for the
    // repeat count (for ever when negative) and then rests at its start.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // The element's settings, then the text generator's.
    void SetupFromProperties(CVeskIniSection* pkSection) override;
    // Regenerates the text after the display code set it on the generator.
    void RefreshText() { m_kTextGenerator.Generate(); }

    CVeskMenuTextGenerator m_kTextGenerator;
    bool m_bAutoAnimate = false;
    float m_fAutoAnimatePeriod = 1.0f;
    bool m_bRestart = false;
    float m_fAutoAnimateStartTime = 0.0f;
    int32_t m_iRepeatCount = 0;
};
