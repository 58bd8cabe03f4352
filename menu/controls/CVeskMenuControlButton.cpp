/*
 * Implements the button, check box and option. SetPressed marks a pending click before the
 * "Pressed" change is applied, and the release that takes effect fires the pressed events; escape
 * and a refused press drop the click instead. The check box toggles "Checked" on select or a
 * pointer press. The option routes every check through a loop that first unchecks its group.
 */
#include "menu/controls/CVeskMenuControlButton.h"

#include "menu/CVeskMenuWindow.h"
#include "menu/controls/CVeskMenuControlField.h"

constinit const SgRuntimeType CVeskMenuControlButton::ms_RTTI("CVeskMenuControlButton", &CVeskMenuControlInteractive::ms_RTTI);
constinit const SgRuntimeType CVeskMenuControlCheckBox::ms_RTTI("CVeskMenuControlCheckBox",
                                                                &CVeskMenuControlInteractive::ms_RTTI);
constinit const SgRuntimeType CVeskMenuControlOption::ms_RTTI("CVeskMenuControlOption", &CVeskMenuControlCheckBox::ms_RTTI);

CVeskMenuControlButtonType::~CVeskMenuControlButtonType() = default;
CVeskMenuControlCheckBoxType::~CVeskMenuControlCheckBoxType() = default;
CVeskMenuControlOptionType::~CVeskMenuControlOptionType() = default;

// An owner that is not a button is left alone. Trace: a press while unfocusable clears the pending
// click and returns false, refusing the value, so the later release finds no click and fires
// nothing.
bool CVeskMenuPropertyPressed::ApplyValue(const bool& bValue) {
    CVeskMenuControl* pkOwner = GetOwner();
    if (!pkOwner || !pkOwner->IsKindOf(&CVeskMenuControlButton::ms_RTTI)) return true;
    auto* pkButton = static_cast<CVeskMenuControlButton*>(pkOwner);
    // The flag is cleared before the events fire, so a release reached again from a handler fires
    // nothing.
    if (!bValue && pkButton->m_bClickPending) {
        pkButton->m_bClickPending = false;
        FireMenuEvents(pkButton->m_kPressedEvents, pkButton);
    }
    // A release always goes through: a hidden button must not stay pressed.
    if (!bValue || CVeskMenuControlInteractive::IsFocusable(pkButton)) return true;
    // A refused press leaves no click for the release to fire.
    pkButton->m_bClickPending = false;
    return false;
}

CVeskMenuControlButton::CVeskMenuControlButton(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskMenuControlInteractive(kName, pkType), m_spPressed(new CVeskMenuPropertyPressed("Pressed", false, true)) {
    m_spPressed->SetOwner(this);
}

CVeskMenuControlButton::~CVeskMenuControlButton() { m_kPressedEvents.Clear(true); }

VeskString CVeskMenuControlButton::GetStateName(int iWhich) const {
    if (m_spPressed->Get(iWhich)) return "Pressed";
    return CVeskMenuControlInteractive::GetStateName(iWhich);
}

// The click is marked only on a rising edge and before Set, so a refusal in ApplyValue can still
// clear it. A value equal to the current one sets nothing.
void CVeskMenuControlButton::SetPressed(bool bPressed) {
    if (bPressed && !m_spPressed->Get(2)) m_bClickPending = true;
    if (bPressed == m_spPressed->Get(2)) return;
    m_spPressed->Set(bPressed);
}

bool CVeskMenuControlButton::OnActionPressed(int iAction, bool bFlag) {
    // An action that moves the focus is consumed before select is checked.
    if (MoveFocusForAction(iAction)) return true;
    if (iAction == MENU_ACTION_SELECT) {
        SetPressed(true);
        return true;
    }
    return CVeskMenuControl::OnActionPressed(iAction, bFlag);
}

bool CVeskMenuControlButton::OnActionReleased(int iAction, bool bFlag) {
    // Select's release is always consumed, even without a pending click.
    if (iAction == MENU_ACTION_SELECT) {
        SetPressed(false);
        return true;
    }
    return CVeskMenuControl::OnActionReleased(iAction, bFlag);
}

void CVeskMenuControlButton::SetFocussedState(bool bGained) {
    // Gaining the focus changes nothing.
    if (!bGained && m_spPressed->Get(2)) SetPressed(false);
}

bool CVeskMenuControlButton::OnKeyEvent(intptr_t iArgument, int iEvent, bool bFlag) {
    if (iEvent == MENU_KEY_ESCAPE) {
        // Clearing the click first makes the release that follows fire nothing.
        m_bClickPending = false;
        SetPressed(false);
        return true;
    }
    return CVeskMenuControlInteractive::OnKeyEvent(iArgument, iEvent, bFlag);
}

bool CVeskMenuControlButton::OnPointerPressed() {
    SetPressed(true);
    SetFocus(true);
    return false;
}

bool CVeskMenuControlButton::OnPointerReleased() {
    SetPressed(false);
    return false;
}

CVeskMenuControlCheckBox::CVeskMenuControlCheckBox(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskMenuControlInteractive(kName, pkType), m_spChecked(new CVeskMenuPropertyBool("Checked", false, true)) {
    m_spChecked->SetOwner(this);
}

CVeskMenuControlCheckBox::~CVeskMenuControlCheckBox() = default;

VeskString CVeskMenuControlCheckBox::GetStateName(int iWhich) const {
    const VeskString kName = CVeskMenuControlInteractive::GetStateName(iWhich);
    if (GetVisibleProperty()->Get(iWhich) && m_spChecked->Get(iWhich))
        return VeskString::Format("%s_%s", kName.GetText(), "Checked");
    return kName;
}

void CVeskMenuControlCheckBox::SetChecked(bool bChecked) {
    // An unchanged value sets nothing, so no transition is queued.
    if (bChecked != m_spChecked->Get(2)) m_spChecked->Set(bChecked);
}

bool CVeskMenuControlCheckBox::OnActionPressed(int iAction, bool bFlag) {
    if (MoveFocusForAction(iAction)) return true;
    if (iAction == MENU_ACTION_SELECT) {
        SetChecked(!m_spChecked->Get(2));
        return true;
    }
    return CVeskMenuControl::OnActionPressed(iAction, bFlag);
}

bool CVeskMenuControlCheckBox::OnPointerPressed() {
    SetChecked(!m_spChecked->Get(2));
    SetFocus(true);
    return false;
}

CVeskMenuControlOption::CVeskMenuControlOption(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskMenuControlCheckBox(kName, pkType), m_spGroup(new CVeskMenuPropertyInt("Group", 0, false)) {
    m_spGroup->SetOwner(this);
}

CVeskMenuControlOption::~CVeskMenuControlOption() = default;

bool CVeskMenuControlOption::OnActionPressed(int iAction, bool bFlag) {
    if (iAction == MENU_ACTION_SELECT) {
        SetChecked(true);
        return true;
    }
    // Other actions go to the check box, where focus moves still apply; select never reaches its
    // toggle.
    return CVeskMenuControlCheckBox::OnActionPressed(iAction, bFlag);
}

void CVeskMenuControlOption::SetChecked(bool bChecked) {
    // Unchecking skips the loop because the window is null. The inner call goes through the
    // virtual SetChecked with false, so it runs no loop of its own. Groups are compared by value,
    // so all options left at the default 0 share one group. Fields without a control, or with a
    // control that is not an option, are skipped.
    CVeskMenuWindow* pkWindow = bChecked ? GetMenuWindow() : nullptr;
    for (int i = 0; pkWindow && i < pkWindow->GetControlFieldCount(); ++i) {
        CVeskMenuControl* pkControl = pkWindow->GetControlField(i)->GetControl();
        if (!pkControl || !pkControl->IsKindOf(&ms_RTTI)) continue;
        auto* pkOption = static_cast<CVeskMenuControlOption*>(pkControl);
        if (pkOption->m_spGroup->Get(2) == m_spGroup->Get(2)) pkOption->SetChecked(false);
    }
    CVeskMenuControlCheckBox::SetChecked(bChecked);
}
