#pragma once
// An element of the race's head-up display: a menu node the display code finds by its
// "OverlayEntity" name and shows, hides or makes blink through the members below, which it writes
// directly.
#include "menu/CVeskMenuNode.h"

class CVGOOverlayElement : public CVeskMenuNode {
public:
    CVGOOverlayElement(const VeskString& kName, CVeskGameObjectType* pkType) : CVeskMenuNode(kName, pkType) {}
    ~CVGOOverlayElement() override;

    // Shows the node when visible and not in the dark half of a blink; starts a blink asked for
    // by m_bRestartBlink at the frame time.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // "OverlayEntity" (added as "None" when missing).
    void SetupFromProperties(CVeskIniSection* pkSection) override;

    VeskString m_kOverlayEntity{"None"};
    bool m_bVisible = true;
    bool m_bBlinking = false;
    float m_fBlinkPeriod = 1.0f;
    float m_fBlinkStartTime = 0.0f;
    // Periods to blink; a negative count blinks until blinking is cleared.
    int32_t m_iBlinkCount = 1;
    bool m_bRestartBlink = false;
};
