/*
 * Each frame, decides whether the element's node is culled from its visible and blink state. The
 * blink phase is the time since the blink started divided by the period.
 */
#include "game/hud/CVGOOverlayElement.h"

#include <cmath>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/objects/CVeskGameFrameInfo.h"

CVGOOverlayElement::~CVGOOverlayElement() = default;

void CVGOOverlayElement::Update(const CVeskGameFrameInfo& kInfo) {
    SgNode* pkNode = SgDynamicCast<SgNode>(GetNode());
    if (!pkNode) return;
    if (m_bRestartBlink) {
        m_bRestartBlink = false;
        m_fBlinkStartTime = kInfo.m_fTime;
    }
    bool bLit = true;
    bool bOver = true;
    if (m_bBlinking) {
        if (m_fBlinkPeriod == 0.0f) m_fBlinkPeriod = 0.001f;
        // Worked example: with a period of 0.5, a start of 10 and a time of 10.6, fX is 1.2. The
        // fraction 0.2 is lit, and with a count of 1, whole 1 means the blink is over.
        const float fX = (kInfo.m_fTime - m_fBlinkStartTime) / m_fBlinkPeriod;
        const float fWhole = std::floor(fX);
        bLit = fX - fWhole <= 0.5f;
        bOver = m_iBlinkCount >= 0 && fWhole >= static_cast<float>(m_iBlinkCount);
    }
    // The node is drawn only when visible and either not blinking, in the lit half of a period or
    // past the last period.
    pkNode->SetAppCulled(!(m_bVisible && (!m_bBlinking || bLit || bOver)));
}

void CVGOOverlayElement::SetupFromProperties(CVeskIniSection* pkSection) {
    // Without a section, the entity name keeps its "None" default.
    if (pkSection) m_kOverlayEntity = pkSection->GetStringOrAdd("OverlayEntity", "None");
}
