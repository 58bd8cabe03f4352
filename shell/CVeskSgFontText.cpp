#include "shell/CVeskSgFontText.h"

#include "shell/CVeskSgFontTextMgr.h"

void CVeskSgFontText::Draw() {
    if (m_spCamera && m_bShown) m_spCamera->Render();
}

void CVeskSgFontTextMgr::DrawQueue() {
    for (CVeskRCPtr<CVeskSgFontText>& kText : m_kQueue) {
        if (kText.Get()) kText.Get()->Draw();
    }
    m_kQueue.clear();
}
