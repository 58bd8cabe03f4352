/*
 * Shows a text carousel. OnPropertiesRead fills two parallel lists, literal texts and language
 * ids, from the node's section, stopping at the highest item that has a key, then binds the
 * generator and draws. Actions, pointer presses and SelectItem change "CurrentItem", and every
 * redraw goes through UpdateText. UpdateText copies the layout properties into the generator, then
 * lays out the current item's text and id. SetItemText fills items later, padding both lists so
 * that each one covers the item.
 */
#include "menu/controls/CVeskMenuControlCarouselText.h"

#include <strings.h>

#include <cctype>
#include <cstdlib>

#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menu/text/CVeskMenuPointerText.h"

constinit const SgRuntimeType CVeskMenuControlCarouselText::ms_RTTI("CVeskMenuControlCarouselText",
                                                                    &CVeskMenuControlInteractive::ms_RTTI);

CVeskMenuControlCarouselTextType::~CVeskMenuControlCarouselTextType() = default;

namespace {
// The number after the prefix when the key is the prefix and decimal digits alone, else -1.
int64_t KeyIndex(const VeskString& kKey, const char* pcPrefix, size_t iPrefix) {
    const char* pcKey = kKey.GetText();
    // The prefix compare ignores case, so "text3" and "TEXT3" both count.
    if (strncasecmp(pcKey, pcPrefix, iPrefix) != 0) return -1;
    const char* pcDigits = pcKey + iPrefix;
    // The bare prefix, such as "Text" with no digits, is not an item key.
    if (!*pcDigits) return -1;
    for (const char* pc = pcDigits; *pc; ++pc) {
        // Any non-digit, a sign or a space included, rejects the key, so strtoll sees only digits.
        // For "TextID5", the "Text" prefix leaves "ID5", which fails here, so one key is never
        // counted under both prefixes.
        if (!std::isdigit(static_cast<unsigned char>(*pc))) return -1;
    }
    // A digit run too long for 64 bits saturates in strtoll and then fails the count check in
    // ItemsGiven.
    return std::strtoll(pcDigits, nullptr, 10);
}

// One past the highest item index below the count that the section names a text or id for. The
// items after it have neither key and show the defaults, which the bounds-checked reads give, so
// a large "ItemCount" costs no lists of defaults.
int32_t ItemsGiven(const CVeskIniSection* pkSection, int32_t iCount) {
    int64_t iGiven = 0;
    // A null section gives 0 items.
    for (int i = 0; pkSection && i < pkSection->GetEntryCount(); ++i) {
        const VeskString kKey = VeskIniEntryKey(*pkSection->GetEntry(i));
        int64_t iIndex = KeyIndex(kKey, "TextID", 6);
        // "TextID" is tried first. "Text5" fails that compare at its fifth character and then
        // matches "Text".
        if (iIndex < 0) iIndex = KeyIndex(kKey, "Text", 4);
        // Indices at or beyond the count are ignored. The && order evaluates iIndex + 1 only once
        // iIndex is below the 32-bit count. Example: count 4 with keys Text0, TextID2 and Text7
        // gives 3.
        if (iIndex >= 0 && iIndex < iCount && iIndex + 1 > iGiven) iGiven = iIndex + 1;
    }
    // iGiven never exceeds iCount, and a count of zero or less gives 0, so the cast keeps the
    // value.
    return static_cast<int32_t>(iGiven);
}
}  // namespace

CVeskMenuControlCarouselText::CVeskMenuControlCarouselText(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskMenuControlInteractive(kName, pkType),
      m_spCurrentItem(new CVeskMenuPropertyInt("CurrentItem", 0, true)),
      m_spItemCount(new CVeskMenuPropertyInt("ItemCount", 1, false)),
      m_spLooping(new CVeskMenuPropertyBool("Looping", true, false)),
      m_spAlignment(new CVeskMenuPropertyInt("Alignment", 0, false)),
      m_spBilerp(new CVeskMenuPropertyBool("Bilerp", false, false)),
      m_spCharSpacing(new CVeskMenuPropertySgPoint2("CharSpacing", SgPoint2(0.0f, 0.0f), false)),
      m_spClip(new CVeskMenuPropertyBool("Clip", false, false)),
      m_spColor(new CVeskMenuPropertySgColorA("Color", SgColorA(1.0f, 1.0f, 1.0f, 1.0f), false)),
      m_spCRLF(new CVeskMenuPropertyChar("CRLF", '~', false)),
      m_spDisplacement(new CVeskMenuPropertySgPoint2("Displacement", SgPoint2(0.0f, 0.0f), false)),
      m_spFixedBlending(new CVeskMenuPropertyBool("FixedBlending", true, false)),
      m_spFixedColor(new CVeskMenuPropertyBool("FixedColor", true, false)),
      m_spFont(new CVeskMenuPropertyFont("Font", CVeskRCPtr<CVeskSgFont>(), false)),
      m_spLines(new CVeskMenuPropertyInt("Lines", 1, false)),
      m_spScale(new CVeskMenuPropertyFloat("Scale", 1.0f, false)),
      m_spTextNode(new CVeskMenuPropertyNode("TextNode", SgPointer<SgNode>(), false)),
      m_spWordWrap(new CVeskMenuPropertyBool("WordWrap", false, false)) {
    CVeskMenuPropertyBase* apkProperties[] = {
        m_spCurrentItem.Get(), m_spItemCount.Get(),    m_spLooping.Get(),       m_spAlignment.Get(),
        m_spBilerp.Get(),      m_spCharSpacing.Get(),  m_spClip.Get(),          m_spColor.Get(),
        m_spCRLF.Get(),        m_spDisplacement.Get(), m_spFixedBlending.Get(), m_spFixedColor.Get(),
        m_spFont.Get(),        m_spLines.Get(),        m_spScale.Get(),         m_spTextNode.Get(),
        m_spWordWrap.Get()};
    // All seventeen properties in the array get this control as owner.
    for (CVeskMenuPropertyBase* pkProperty : apkProperties) pkProperty->SetOwner(this);
}

CVeskMenuControlCarouselText::~CVeskMenuControlCarouselText() = default;

void CVeskMenuControlCarouselText::OnPropertiesRead(CVeskIniSection* pkSection) {
    // Clearing first makes a second read replace the lists instead of appending to them.
    m_kItemTexts.Clear(true);
    m_kItemTextIDs.Clear(true);
    const int32_t iGiven = ItemsGiven(pkSection, m_spItemCount->Get(2));
    for (int32_t i = 0; i < iGiven; ++i) {
        // A missing Text key gives the empty string and a missing TextID gives -1, the same values
        // the getters return past the lists. Example: keys Text0 and TextID2 store three entries,
        // and entry 1 holds "" and -1.
        const VeskString kText = VeskIniSectionGetString(pkSection, VeskString::Format("Text%d", i).GetText(), "");
        m_kItemTexts.Add(kText);
        m_kItemTextIDs.Add(VeskIniSectionGetInt(pkSection, VeskString::Format("TextID%d", i).GetText(), -1));
    }
    // Binding comes before UpdateText, so the first draw goes to the "TextNode" just read.
    m_kGenerator.BindGeometry(m_spTextNode->Get(2).Get());
    UpdateText();
}

VeskString CVeskMenuControlCarouselText::GetItemText(int iItem) const {
    return iItem >= 0 && iItem < m_kItemTexts.GetCount() ? m_kItemTexts[iItem] : VeskString();
}

int32_t CVeskMenuControlCarouselText::GetItemTextID(int iItem) const {
    return iItem >= 0 && iItem < m_kItemTextIDs.GetCount() ? m_kItemTextIDs[iItem] : -1;
}

void CVeskMenuControlCarouselText::SetItemText(int32_t iItem, const VeskString& kText, int32_t iTextId) {
    // Items at or beyond the count are refused even when the lists are shorter than the count.
    if (iItem < 0 || iItem >= m_spItemCount->Get(2)) return;
    while (m_kItemTexts.GetCount() <= iItem) m_kItemTexts.Add(VeskString(""));
    while (m_kItemTextIDs.GetCount() <= iItem) m_kItemTextIDs.Add(-1);
    // The padding above makes both lists at least iItem + 1 long, with the empty text and -1 in
    // any gaps. Example: lists of length 1 and item 3 add entries 1 to 3.
    m_kItemTexts[iItem] = kText;
    m_kItemTextIDs[iItem] = iTextId;
    // Only the shown item needs a redraw.
    if (iItem == m_spCurrentItem->Get(2)) UpdateText();
}

void CVeskMenuControlCarouselText::UpdateText() {
    // The layout goes into the generator on every redraw, so a layout property changed since the
    // last draw shows with the next one.
    CopyMenuTextLayout({m_spAlignment.Get(), m_spBilerp.Get(), m_spCharSpacing.Get(), m_spClip.Get(), m_spColor.Get(),
                        m_spCRLF.Get(), m_spDisplacement.Get(), m_spFixedBlending.Get(), m_spFixedColor.Get(),
                        m_spFont.Get(), m_spLines.Get(), m_spScale.Get(), m_spWordWrap.Get()},
                       m_kGenerator);
    // The item's literal text and its language id (-1: the literal) go to the generator, which
    // lays out whichever the id chooses.
    const int32_t iItem = m_spCurrentItem->Get(2);
    m_kGenerator.SetText(GetItemText(iItem));
    m_kGenerator.SetTextID(GetItemTextID(iItem));
    m_kGenerator.Generate();
}

void CVeskMenuControlCarouselText::ChangeItem(int32_t iItem) {
    m_spCurrentItem->Set(iItem);
    UpdateText();
}

void CVeskMenuControlCarouselText::SelectItem(int32_t iItem) {
    if (iItem >= 0 && iItem < m_spItemCount->Get(2)) ChangeItem(iItem);
}

bool CVeskMenuControlCarouselText::OnActionPressed(int iAction, bool bFlag) {
    const int64_t iCount = m_spItemCount->Get(2);
    int64_t i = m_spCurrentItem->Get(2);
    const char* pcClick = nullptr;
    // StepChooserItem returns false for actions it does not step. Then Up and Down move the focus
    // between windows, and any other action goes to CVeskMenuControl's handler.
    if (!StepChooserItem(iAction, iCount, m_spLooping->Get(2), i, pcClick)) {
        switch (iAction) {
        case MENU_ACTION_UP: MoveWindowFocus(LINK_UP); return true;
        case MENU_ACTION_DOWN: MoveWindowFocus(LINK_DOWN); return true;
        default: return CVeskMenuControl::OnActionPressed(iAction, bFlag);
        }
    }
    // The stepped index is checked again, so a count of zero changes no item. The click is queued
    // either way.
    if (i >= 0 && i < iCount) ChangeItem(static_cast<int32_t>(i));
    QueueChooserClick(pcClick);
    return true;
}

bool CVeskMenuControlCarouselText::OnPointerPressed() {
    int32_t iItem = 0;
    // Nothing changes when the pointer text has no "Item" or names an item outside the count.
    if (CVeskMenuPointerText::ReadInt(this, "Item", iItem) && iItem >= 0 && iItem < m_spItemCount->Get(2)) {
        // Set runs only on a real change, but the text is drawn again either way.
        if (iItem != m_spCurrentItem->Get(2)) m_spCurrentItem->Set(iItem);
        UpdateText();
    }
    SetFocus(true);
    // The press is reported as unhandled even after the control takes the focus.
    return false;
}
