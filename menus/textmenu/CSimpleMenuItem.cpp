/*
 * Builds and moves through the menu's lines. Each line holds its children through counted pointers
 * and keeps an uncounted link back to its parent, lays its text out in a font once set up, and
 * keeps a selected index that wraps around. Action lines and choice lines link back to a
 * definition item: an action line marks the item chosen, and a choice line copies the option it
 * shows into the item's value. The toggle list rebuilds its "label : option" text each time its
 * index changes.
 */
#include "menus/textmenu/CSimpleMenuItem.h"

#include "menus/textmenu/CSimpleMenuDefItem.h"

CSimpleMenuItem::CSimpleMenuItem(const VeskString& kText) : m_kText(kText) {}

CSimpleMenuItem::~CSimpleMenuItem() {
    // Children may stay alive through other counted references, so their uncounted parent links
    // are cleared rather than left pointing at this line.
    for (int i = 0; i < m_kChildren.GetCount(); ++i) m_kChildren[i]->m_pkParent = nullptr;
}

void CSimpleMenuItem::AddItem(CSimpleMenuItem* pkItem, CVeskSgFont* pkFont) {
    const CVeskRCPtr<CSimpleMenuItem> spItem = pkItem;
    // A null line or a failed Add returns before the line is linked or set up.
    if (!pkItem || !m_kChildren.Add(spItem)) return;
    pkItem->m_pkParent = this;
    pkItem->SetupText(pkFont);
    if (m_iSelected < 0) m_iSelected = 0;
}

void CSimpleMenuItem::SetupText(CVeskSgFont* pkFont) {
    if (!m_spFontText.IsValid()) m_spFontText = new CVeskSgFontText;
    m_bHasFontText = true;
    m_spFontText->Setup(m_kText.GetText(), pkFont, 0.0f, 0.0f, CVeskSgFontText::ALIGN_CENTER, kTextSize, 1.0f, 1.0f,
                        1.0f, 1.0f, 0.0f, {}, {}, CVeskSgFontText::WRAP_NONE);
}

void CSimpleMenuItem::SetText(const VeskString& kText) {
    m_kText = kText;
    // Before SetupText there is no font text, so only the string changes, and SetupText lays out
    // the new text later.
    if (m_bHasFontText) m_spFontText->Layout(m_kText.GetText());
}

void CSimpleMenuItem::SelectPrevious() {
    const int iCount = m_kChildren.GetCount();
    if (iCount == 0) return;
    // With 3 lines, index 1 goes to 0, while 0 or -1 goes to 2.
    m_iSelected = m_iSelected <= 0 ? iCount - 1 : m_iSelected - 1;
}

void CSimpleMenuItem::SelectNext() {
    const int iCount = m_kChildren.GetCount();
    if (iCount == 0) return;
    // With 3 lines, index 1 goes to 2, while 2 or -1 goes to 0.
    m_iSelected = m_iSelected < 0 || m_iSelected >= iCount - 1 ? 0 : m_iSelected + 1;
}

CSimpleMenuItem* CSimpleMenuItem::GetSelected() const {
    return m_iSelected >= 0 && m_iSelected < m_kChildren.GetCount() ? m_kChildren[m_iSelected].Get() : nullptr;
}

CActionItem::CActionItem(CSimpleMenuDefItem* pkItem) : CSimpleMenuItem(pkItem->GetLabel()), m_pkItem(pkItem) {}

int CActionItem::Select() {
    // Returns STAY: the menu state sees the chosen flag in its own Update and finishes there.
    m_pkItem->SetChosen(true);
    return STAY;
}

CSimpleMenuItemToggleList::CSimpleMenuItemToggleList(const VeskString& kLabel)
    : CSimpleMenuItem(kLabel), m_kLabel(kLabel) {}

void CSimpleMenuItemToggleList::SetOptionIndex(int iIndex) {
    // With two options, 2 or -5 become -1, so the label shows alone.
    m_iIndex = iIndex >= 0 && iIndex < m_kOptions.GetCount() ? iIndex : -1;
    Refresh();
}

int CSimpleMenuItemToggleList::Left() {
    const int iCount = m_kOptions.GetCount();
    // With 3 options, index 2 goes to 1, and 0 or -1 goes to 2. With none, the index stays -1.
    m_iIndex = iCount == 0 ? -1 : (m_iIndex <= 0 ? iCount - 1 : m_iIndex - 1);
    Refresh();
    return OnValueChanged();
}

int CSimpleMenuItemToggleList::Right() {
    const int iCount = m_kOptions.GetCount();
    m_iIndex = iCount == 0 ? -1 : (m_iIndex < 0 || m_iIndex >= iCount - 1 ? 0 : m_iIndex + 1);
    Refresh();
    return OnValueChanged();
}

void CSimpleMenuItemToggleList::Refresh() {
    SetText(m_iIndex >= 0 ? VeskString::Format("%s : %s", m_kLabel.GetText(), m_kOptions[m_iIndex].GetText())
                          : m_kLabel);
}

CToggleItem::CToggleItem(CSimpleMenuDefItem* pkItem)
    : CSimpleMenuItemToggleList(pkItem->GetLabel()), m_pkItem(pkItem) {
    // The options are copied in order, so their indexes match the item's, and GetValueIndex
    // selects the current value. A value not among them gives -1.
    for (int i = 0; i < pkItem->GetOptionCount(); ++i) AddOption(pkItem->GetOption(i));
    SetOptionIndex(pkItem->GetValueIndex());
}

int CToggleItem::OnValueChanged() {
    // While no option is shown, the item keeps its previous value.
    if (GetOptionIndex() >= 0) m_pkItem->SetValue(GetOption());
    return STAY;
}
