/*
 * Holds one menu line: its name, its shown label, its current value and the options it can take.
 * Each option is paired with an int of data at the same index. Adding an option as selected sets
 * the value to that option's text.
 */
#include "menus/textmenu/CSimpleMenuDefItem.h"

// A null name becomes empty, and the label starts equal to the name.
CSimpleMenuDefItem::CSimpleMenuDefItem(const char* pcName) : m_kName(pcName ? pcName : ""), m_kLabel(m_kName) {}

CSimpleMenuDefItem::~CSimpleMenuDefItem() = default;

void CSimpleMenuDefItem::AddOption(const char* pcText, bool bSelect) { AddOption(pcText, 0, bSelect); }

void CSimpleMenuDefItem::AddOption(const char* pcText, int32_t iData, bool bSelect) {
    const VeskString kText(pcText ? pcText : "");
    // Options and their data stay in step: an option that cannot be added takes no data either.
    if (!m_kOptions.Add(kText)) return;
    if (!m_kOptionData.Add(iData)) {
        m_kOptions.RemoveAt(m_kOptions.GetCount() - 1);
        return;
    }
    // When several options are added as selected, the last one wins; when none is, the value stays
    // as it was.
    if (bSelect) m_kValue = kText;
}

void CSimpleMenuDefItem::AddOptions(const CVeskArray<VeskString>& kTexts, int iSelected) {
    // An iSelected outside the texts, such as -1, selects none of them.
    for (int i = 0; i < kTexts.GetCount(); ++i) AddOption(kTexts[i].GetText(), i == iSelected);
}

int CSimpleMenuDefItem::IndexOfOption(const char* pcText) const {
    for (int i = 0; i < m_kOptions.GetCount(); ++i)
        if (m_kOptions[i] == pcText) return i;
    return -1;
}

int32_t CSimpleMenuDefItem::GetOptionData(const char* pcText) const {
    const int iIndex = IndexOfOption(pcText);
    // An unknown option gives 0, the same data that AddOption stores when given none.
    return iIndex < 0 ? 0 : m_kOptionData[iIndex];
}
