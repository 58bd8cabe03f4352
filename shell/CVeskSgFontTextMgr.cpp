/*
 * Texts are appended with ids from a counter that only grows, and they are found and removed by
 * id. DrawQueue draws them in list order and then empties the list.
 */
#include "shell/CVeskSgFontTextMgr.h"

CVeskSgFontTextMgr::~CVeskSgFontTextMgr() {
    m_spFont.Release();
    m_kTexts.clear();
}

int CVeskSgFontTextMgr::AddText(CVeskSgFontText* pkText) {
    const int iId = m_iNextId++;
    // A null text still takes an id and a slot, but FindText and RemoveText never match it; only
    // emptying the list drops it.
    if (pkText) pkText->SetId(iId);
    m_kTexts.emplace_back(pkText);
    return iId;
}

CVeskSgFontText* CVeskSgFontTextMgr::FindText(int iId) const {
    for (const CVeskRCPtr<CVeskSgFontText>& kText : m_kTexts) {
        if (kText.Get() && kText->GetId() == iId) return kText.Get();
    }
    return nullptr;
}

bool CVeskSgFontTextMgr::RemoveText(int iId) {
    for (auto kIt = m_kTexts.begin(); kIt != m_kTexts.end(); ++kIt) {
        if (kIt->Get() && (*kIt)->GetId() == iId) {
            m_kTexts.erase(kIt);
            return true;
        }
    }
    return false;
}

void CVeskSgFontTextMgr::DrawQueue() {
    for (CVeskRCPtr<CVeskSgFontText>& kText : m_kTexts) {
        if (kText.Get()) kText->Draw();
    }
    m_kTexts.clear();
}
