/*
 * Lets one player spell a name on an edit control and ends the entry when ">" is typed. Every
 * typed character reaches OnTyping, which lowers capitals, ends or caps the name, and appends any
 * other character to the label the edit control types into. Ending stores the name and sets the
 * done result and flag. The select action then closes the window; any earlier select is consumed
 * without closing.
 */
#include "menus/windows/race/CWinInputName.h"

#include "menus/CAppMenuActionHandler.h"
#include "menus/MenuText.h"
#include "menus/windows/CWinBackground.h"

CWinInputName::CWinInputName(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile), m_kName("") {
    NameFields(m_akFields, kFieldNames);
}

CWinInputName::~CWinInputName() = default;

void CWinInputName::BindFields() { AddFields(m_akFields); }

void CWinInputName::Enter() {
    CAppStateWindow::Enter();
    if (m_iPlayerIndex == 0) SetActionHandler(new CAppMenuActionHandlerCtrl1(this));
    else if (m_iPlayerIndex == 1) SetActionHandler(new CAppMenuActionHandlerCtrl2(this));
}

void CWinInputName::RegisterEvents() {
    CVeskMenuControlEdit* pkEdit = GetNameEdit();
    if (!pkEdit) return;
    pkEdit->AddTypingEvent(CVeskMenuEvent::Bind<CWinInputName, &CWinInputName::OnTyping>(this));
    pkEdit->GetCurrentItemProperty()->GetChangedEvents().Add(
        CVeskMenuEvent::Bind<CAppStateWindow, &CAppStateWindow::PlaySelectionSound>(this));
}

void CWinInputName::SetupNavigation() {
    for (int i = 0; i < CWinBackground::FRAME_COUNT; ++i) ShowBackgroundFrame(i, i == 1 || i == 4);
    SetNavigationTextID(NAVIGATION_ACCEPT, true, kAcceptTextId);
    SetNavigationText(NAVIGATION_BACK, false, VeskString(""));
}

void CWinInputName::OnOpening() {
    CVeskMenuControlEdit* pkEdit = GetNameEdit();
    const VeskString& kItems = pkEdit ? pkEdit->GetItemsProperty()->Get(2) : VeskString("");
    if (pkEdit && !kItems.IsEmpty()) pkEdit->SetCurrentItem(kItems.GetAt(0));
    SetLabelText(GetNameLabel(), m_kName);
    // With a preset name the cursor starts on the end character; with none it starts on the first
    // letter.
    if (pkEdit) pkEdit->SetCurrentItem(m_kName.IsEmpty() ? kFirstCharacter : kEndCharacter);
    // Cleared on each opening, so a reopened window waits for a new ending.
    m_bDone = false;
}

void CWinInputName::OnOpened() {
    if (CVeskMenuControlEdit* pkEdit = GetNameEdit()) pkEdit->SetFocus(true);
}

bool CWinInputName::OnActionReleased(int iAction) {
    // Select is always consumed but closes only once a name has been ended; other actions return
    // false.
    if (iAction != MENU_ACTION_SELECT) return false;
    if (m_bDone) Close();
    return true;
}

void CWinInputName::SetTitleText(const VeskString& kText) { SetLabelText(GetTitleLabel(), kText); }

void CWinInputName::SetTitleTextID(int32_t iTextId) { SetLabelTextID(GetTitleLabel(), iTextId); }

CVeskMenuControlLabel* CWinInputName::EditLabel() const {
    CVeskMenuControlEdit* pkEdit = GetNameEdit();
    return pkEdit ? pkEdit->GetLabelProperty()->GetLinkedLabel(2) : nullptr;
}

VeskString CWinInputName::EditText() const {
    const CVeskMenuControlLabel* pkLabel = EditLabel();
    return pkLabel ? pkLabel->GetText() : VeskString("");
}

void CWinInputName::OnTyping(CVeskMenuNode*) {
    CVeskMenuControlEdit* pkEdit = GetNameEdit();
    if (!pkEdit) return;
    PlayConfirmSound();
    char cPending = pkEdit->GetPendingCharacter();
    // Capitals become small letters before anything else: 'Q' is handled as 'q'.
    if (cPending >= 'A' && cPending <= 'Z') cPending = static_cast<char>(cPending - 'A' + 'a');
    pkEdit->SetPendingCharacter(cPending);
    if (cPending == kEndCharacter) {
        pkEdit->SetPendingCharacter(0);
        const VeskString kText = EditText();
        // An empty name is not ended: the window stays open and m_bDone stays false.
        if (kText.IsEmpty()) return;
        SetResult(kResultDone);
        m_kName = kText;
        m_bDone = true;
        return;
    }
    // Backspace returns with its pending character left in place, and it is checked before the
    // length cap, so the cap never drops it.
    if (MenuSameCharacter(cPending, pkEdit->GetBackSpaceProperty()->Get(2))) return;
    // At eight characters the typed character is dropped and the cursor moves to ">", leaving the
    // end character at hand.
    if (EditText().GetLength() >= kMaxNameLength) {
        pkEdit->SetPendingCharacter(0);
        pkEdit->SetCurrentItem(kEndCharacter);
        return;
    }
    // The edit control types the character it was given, which a shifted letter key makes a
    // capital; the window types the small item itself, so that no capital reaches the name.
    pkEdit->SetPendingCharacter(0);
    VeskString kText = EditText();
    kText += cPending;
    // For example "abc" with 'D' pending becomes "abcd".
    SetLabelText(EditLabel(), kText);
}
