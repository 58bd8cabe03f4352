/*
 * Runs the character-stepping text entry. "CurrentItem" holds the selected character, and its
 * changes queue scrolls of the "Carousel" node through CVeskMenuFrameScroll, at frame positions
 * found with FindItemIndex. Left and Right step that position. Select and key presses go through
 * TypeCharacter, which fires the typing events and then appends to or backspaces the linked
 * label's text. Update advances the scroll manager every frame, and ClearScroll runs before
 * teardown.
 */
#include "menu/controls/CVeskMenuControlEdit.h"

#include <cctype>

#include "input/CVeskKeyboardDevice.h"
#include "menu/controls/CVeskMenuControlLabel.h"

constinit const SgRuntimeType CVeskMenuControlEdit::ms_RTTI("CVeskMenuControlEdit", &CVeskMenuControlInteractive::ms_RTTI);

CVeskMenuControlEditType::~CVeskMenuControlEditType() = default;

// Characters equal in any case count as a hold, so a change between 'a' and 'A' scrolls nothing.
bool CVeskMenuAnimationEditRef::IsHold() const { return MenuSameCharacter(GetFrom(), GetTo()); }

CVeskMenuControlEdit::CVeskMenuControlEdit(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskMenuControlInteractive(kName, pkType),
      CVeskMenuFrameScroll(HOLD_SILENT),
      m_spBackSpace(new CVeskMenuPropertyChar("BackSpace", '~', false)),
      m_spCarousel(new CVeskMenuPropertyEdit("Carousel", SgPointer<SgNode>(), false)),
      m_spCurrentItem(new CVeskMenuPropertyEditItem("CurrentItem", 'A', true)),
      m_spItems(new CVeskMenuPropertyString("Items", "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890", false)),
      m_spLabel(new CVeskMenuPropertyControlLabel("Label", nullptr, false)),
      m_spLooping(new CVeskMenuPropertyBool("Looping", true, false)),
      m_spScrollTime(new CVeskMenuPropertyFloat("ScrollTime", 0.1f, false)) {
    m_spBackSpace->SetOwner(this);
    m_spCarousel->SetOwner(this);
    m_spCurrentItem->SetOwner(this);
    m_spItems->SetOwner(this);
    m_spLabel->SetOwner(this);
    m_spLooping->SetOwner(this);
    m_spScrollTime->SetOwner(this);
    // The starting hold at 'A' matches the default of "CurrentItem".
    m_spCurrentItem->QueueStateAnimation('A');
}

CVeskMenuControlEdit::~CVeskMenuControlEdit() {
    // The queued scrolls point into "CurrentItem" and this control.
    ClearScroll();
    m_kTypingEvents.Clear(true);
}

void CVeskMenuControlEdit::DetachRelations() {
    // The queued scrolls are dropped before the base detaches, as in the destructor.
    ClearScroll();
    CVeskMenuControlInteractive::DetachRelations();
}

void CVeskMenuControlEdit::Update(const CVeskGameFrameInfo& kInfo) {
    CVeskMenuControlInteractive::Update(kInfo);
    UpdateScroll(kInfo);
}

int32_t CVeskMenuControlEdit::GetScrollWrapCount() const {
    // Without looping the wrap count is 0. With looping it is the length of "Items", for example
    // 36 for the default list.
    return m_spLooping->Get(2) ? m_spItems->Get(2).GetLength() : 0;
}

int CVeskMenuControlEdit::FindItemIndex(char cCharacter) const {
    const VeskString& kItems = m_spItems->Get(2);
    // A zero character never matches, so 0 is never an item, and OnKeyEvent relies on that for
    // keys without a character.
    for (int i = 0; cCharacter != 0 && i < kItems.GetLength(); ++i) {
        if (MenuSameCharacter(kItems.GetAt(i), cCharacter)) return i;
    }
    return -1;
}

void CVeskMenuControlEdit::SetCurrentItem(char cCharacter) {
    if (IsItem(cCharacter)) m_spCurrentItem->Set(cCharacter);
}

bool CVeskMenuControlEdit::OnActionPressed(int iAction, bool bFlag) {
    if (iAction == MENU_ACTION_LEFT || iAction == MENU_ACTION_RIGHT) {
        // p is -1 when the current character is not in "Items".
        const int p = FindItemIndex(m_spCurrentItem->Get(2));
        const VeskString& kItems = m_spItems->Get(2);
        const int n = kItems.GetLength();
        const bool bLooping = m_spLooping->Get(2);
        int q;
        if (iAction == MENU_ACTION_LEFT) {
            q = p - 1;
            // Looping with n = 36, p = 0 steps to 35; without looping it stays at 0. With p = -1
            // and n = 5, looping gives 3.
            if (q < 0) q = bLooping ? p - 1 + n : 0;
        } else {
            q = p + 1;
            // Right from p = -1 gives q = 0, the first character.
            if (q >= n) q = bLooping ? 0 : n - 1;
        }
        // Without items there is no character to take; a current item that is no item steps
        // left to position -1 in a looping list of one. Neither changes anything.
        if (q >= 0 && q < n) SetCurrentItem(kItems.GetAt(q));
        return true;
    }
    // Focus moves are handled before Select is checked.
    if (MoveFocusForAction(iAction)) return true;
    if (iAction == MENU_ACTION_SELECT) {
        TypeCharacter(m_spCurrentItem->Get(2));
        return true;
    }
    return CVeskMenuControl::OnActionPressed(iAction, bFlag);
}

void CVeskMenuControlEdit::TypeCharacter(char cCharacter) {
    const int iIndex = FindItemIndex(cCharacter);
    if (iIndex < 0) return;
    const char cItem = m_spItems->Get(2).GetAt(iIndex);
    // Listeners see the item's own spelling from "Items", and a listener vetoes by setting a
    // pending character that is no item.
    m_cPending = cItem;
    FireMenuEvents(m_kTypingEvents, this);
    if (!IsItem(m_cPending)) return;
    // After the events the pending value goes back to the item. What gets typed is still
    // cCharacter, so a listener that swaps in another item does not change the typed character.
    m_cPending = cItem;

    CVeskMenuControlLabel* pkLabel = m_spLabel->GetLinkedLabel(2);
    // Without a linked label nothing is typed, but the events have already fired.
    if (!pkLabel) return;
    VeskString kText = pkLabel->GetText();
    if (MenuSameCharacter(cCharacter, m_spBackSpace->Get(2))) {
        if (!kText.IsEmpty()) kText.Delete(kText.GetLength() - 1);
    } else {
        // The character is appended as passed, so a lower-case key gives a lower-case letter.
        kText += cCharacter;
    }
    pkLabel->SetText(kText);
}

bool CVeskMenuControlEdit::OnKeyEvent(intptr_t iArgument, int iEvent, bool bFlag) {
    auto* pkKeyboard = reinterpret_cast<CVeskKeyboardDevice*>(iArgument);
    char cCharacter = 0;
    // Backspace maps to the "BackSpace" character, so it acts only when that character is in
    // "Items".
    if (iEvent == MENU_KEY_BACKSPACE) cCharacter = m_spBackSpace->Get(2);
    else if (pkKeyboard) cCharacter = pkKeyboard->GetCharacter(iEvent);
    if (IsItem(cCharacter)) {
        // Selecting only on a real change queues no scroll for the character already shown.
        if (!MenuSameCharacter(cCharacter, m_spCurrentItem->Get(2))) SetCurrentItem(cCharacter);
        TypeCharacter(cCharacter);
        return true;
    }
    return CVeskMenuControlInteractive::OnKeyEvent(iArgument, iEvent, bFlag);
}
