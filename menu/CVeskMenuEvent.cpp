#include "menu/CVeskMenuEvent.h"

constinit const SgRuntimeType CVeskMenuEvent::ms_RTTI("CVeskMenuEvent", &CVeskMenuObject::ms_RTTI);

CVeskMenuEvent::~CVeskMenuEvent() = default;

void CVeskMenuEvent::Call(CVeskMenuNode* pkSender) const {
    if (m_pTarget && m_pfnCallback) m_pfnCallback(m_pTarget, pkSender);
}

void FireMenuEvents(const CVeskMenuEventList& kList, CVeskMenuNode* pkSender) {
    for (int i = 0; i < kList.GetCount(); ++i) {
        // A copy, not a reference into the list: the callback may grow or shrink the list.
        const CVeskRCPtr<CVeskMenuEvent> spEvent = kList[i];
        if (spEvent.IsValid()) spEvent->Call(pkSender);
    }
}
