/*
 * Gives interactive controls their focus property and six link properties, and turns input into
 * focus moves. Direction actions and tab ask the menu window to move the focus along a link.
 * Pointer presses and entries take the focus. Hiding or disabling gives the focus up before the
 * base change. The window holds the focus, and SetFocus only asks it, except that giving up also
 * clears this control's "Focussed" target. Item choosers share the step and click helpers.
 */
#include "menu/controls/CVeskMenuControlInteractive.h"

#include "menu/animation/CVeskMenuAnimationControlRef.h"
#include "menu/animation/CVeskMenuAnimationManager.h"
#include "menu/animation/CVeskMenuAnimationNameRef.h"

#include "menu/CVeskMenuWindow.h"
#include "menu/controls/CVeskMenuControlField.h"

constinit const SgRuntimeType CVeskMenuControlInteractive::ms_RTTI("CVeskMenuControlInteractive",
                                                                   &CVeskMenuControl::ms_RTTI);
constinit const SgRuntimeType CVeskMenuControlInteractiveType::ms_RTTI("CVeskMenuControlInteractiveType",
                                                                       &CVeskMenuControlType::ms_RTTI);

namespace {
// These are the property names in the order of the Link enum, so m_aspLinks[LINK_UP] reads
// "NextUp"; the array size ties the name count to LINK_COUNT.
constexpr const char* kLinkNames[CVeskMenuControlInteractive::LINK_COUNT] = {"TabNext",  "TabPrev",  "NextUp",
                                                                             "NextDown", "NextLeft", "NextRight"};
}

CVeskMenuControlInteractive::CVeskMenuControlInteractive(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskMenuControl(kName, pkType), m_spFocussed(new CVeskMenuPropertyBool("Focussed", false, true)) {
    m_spFocussed->SetOwner(this);
    for (int i = 0; i < LINK_COUNT; ++i) {
        // Each link starts naming no control.
        m_aspLinks[i] = new CVeskMenuPropertyControlInteractive(kLinkNames[i], nullptr, false);
        m_aspLinks[i]->SetOwner(this);
    }
}

CVeskMenuControlInteractive::~CVeskMenuControlInteractive() = default;

CVeskMenuControlInteractiveType::~CVeskMenuControlInteractiveType() = default;

VeskString CVeskMenuControlInteractive::GetStateName(int iWhich) const {
    if (m_spFocussed->Get(iWhich)) return "Focussed";
    return CVeskMenuControl::GetStateName(iWhich);
}

CVeskMenuPropertyControlInteractive* CVeskMenuControlInteractive::GetLinkProperty(Link eLink) const {
    // The range check makes a cast value such as LINK_COUNT, or a negative one, yield null instead
    // of reading past the array.
    return eLink >= 0 && eLink < LINK_COUNT ? m_aspLinks[eLink].Get() : nullptr;
}

CVeskMenuControlInteractive* CVeskMenuControlInteractive::GetLinkedInteractive(Link eLink) const {
    CVeskMenuPropertyControlInteractive* pkLink = GetLinkProperty(eLink);
    // A link that names a control which is not interactive gives null through the RTTI check
    // below, just as an empty link does.
    CVeskMenuControl* pkControl = pkLink ? pkLink->GetLinkedControl(2) : nullptr;
    return pkControl && pkControl->IsKindOf(&ms_RTTI) ? static_cast<CVeskMenuControlInteractive*>(pkControl) : nullptr;
}

CVeskMenuWindow* CVeskMenuControlInteractive::GetMenuWindow() {
    CVeskMenuControl* pkWindow = GetWindow();
    return pkWindow && pkWindow->IsKindOf(&CVeskMenuWindow::ms_RTTI) ? static_cast<CVeskMenuWindow*>(pkWindow) : nullptr;
}

bool CVeskMenuControlInteractive::IsFocusable(CVeskMenuControl* pkControl) {
    // Bounded walk: parent links follow the scene tree, which has no cycles, but a bad link must
    // not hang the menu.
    for (int iDepth = 0; pkControl && iDepth < 1024; ++iDepth) {
        // The walk stops at the first hidden or disabled level: an enabled button inside a hidden
        // form fails when the walk reaches the form.
        if (!pkControl->GetVisibleProperty()->Get(2) || !pkControl->GetEnabledProperty()->Get(2)) return false;
        auto* pkParent = dynamic_cast<CVeskMenuControl*>(pkControl->GetParentObject());
        // A control that is its own parent is treated as the top; a parent that is not a control
        // comes back null from the cast, which ends the loop with true.
        if (pkParent == pkControl) break;
        pkControl = pkParent;
    }
    return true;
}

bool CVeskMenuControlInteractive::MoveWindowFocus(Link eLink) {
    CVeskMenuWindow* pkWindow = GetMenuWindow();
    if (!pkWindow) return false;
    // The result is true as soon as a window exists, whether or not MoveFocus found a neighbour on
    // that link.
    pkWindow->MoveFocus(eLink);
    return true;
}

bool CVeskMenuControlInteractive::MoveFocusForAction(int iAction) {
    // Each direction counts as handled even when there is no window, so direction actions never
    // fall through to the base handler.
    switch (iAction) {
    case MENU_ACTION_LEFT: MoveWindowFocus(LINK_LEFT); return true;
    case MENU_ACTION_RIGHT: MoveWindowFocus(LINK_RIGHT); return true;
    case MENU_ACTION_UP: MoveWindowFocus(LINK_UP); return true;
    case MENU_ACTION_DOWN: MoveWindowFocus(LINK_DOWN); return true;
    default: return false;
    }
}

bool CVeskMenuControlInteractive::OnActionPressed(int iAction, bool bFlag) {
    // Every action other than the four directions, including MenuSelect, goes on to
    // CVeskMenuControl.
    if (MoveFocusForAction(iAction)) return true;
    return CVeskMenuControl::OnActionPressed(iAction, bFlag);
}

bool CVeskMenuControlInteractive::OnKeyEvent(intptr_t iArgument, int iEvent, bool bFlag) {
    if (iEvent == MENU_KEY_TAB) {
        // With bFlag set, the TabPrev link is walked; with it clear, TabNext. Tab is reported
        // handled even without a window.
        MoveWindowFocus(bFlag ? LINK_TAB_PREV : LINK_TAB_NEXT);
        return true;
    }
    return CVeskMenuControl::OnKeyEvent(iArgument, iEvent, bFlag);
}

bool CVeskMenuControlInteractive::OnPointerPressed() {
    SetFocus(true);
    // Returning false means taking the focus does not consume the press.
    return false;
}

bool CVeskMenuControlInteractive::OnPointerEntered() {
    SetFocus(true);
    // Returning true means entering is fully handled by taking the focus.
    return true;
}

void CVeskMenuControlInteractive::SetControlEnabled(bool bEnabled) {
    // The focus is given up before the base change; enabling again does not take it back.
    if (!bEnabled) SetFocus(false);
    CVeskMenuControl::SetControlEnabled(bEnabled);
}

void CVeskMenuControlInteractive::SetVisible(bool bVisible) {
    if (!bVisible) SetFocus(false);
    CVeskMenuControl::SetVisible(bVisible);
}

void CVeskMenuControlInteractive::SetFocus(bool bTake) {
    CVeskMenuWindow* pkWindow = GetMenuWindow();
    if (!pkWindow) return;
    if (bTake) {
        pkWindow->SetFocus(this);
        return;
    }
    // Only the holder can give the focus up: SetFocus(false) on any other control leaves the
    // window's focus alone.
    if (pkWindow->GetFocus() != this) return;
    SetFocussedState(false);
    // The notification comes before the property changes, and "Focussed" is set only while its
    // target is still true, so an already-cleared target is not set again.
    if (m_spFocussed->Get(2)) m_spFocussed->Set(false);
    // The window is left with no focused control; no neighbour takes over.
    pkWindow->ClearFocus();
}

bool CVeskMenuControlInteractive::StepChooserItem(int iAction, int64_t iCount, bool bLooping, int64_t& iItem,
                                                  const char*& pcClick) {
    switch (iAction) {
    case MENU_ACTION_LEFT:
        // With 5 items and looping, item 0 steps to -1 and wraps to 4; without looping it holds at
        // 0. An item already at -3 loops to 1.
        if (--iItem < 0) iItem = bLooping ? iItem + iCount : 0;
        pcClick = "ClickLeft";
        return true;
    case MENU_ACTION_RIGHT:
        // With 5 items and looping, item 4 steps to 5 and wraps to 0; without looping it holds at
        // 4.
        if (++iItem >= iCount) iItem = bLooping ? 0 : iCount - 1;
        pcClick = "ClickRight";
        return true;
    default: return false;
    }
}

void CVeskMenuControlInteractive::QueueChooserClick(const char* pcClick) {
    if (CVeskMenuAnimationManager* pkManager = GetAnimationManager()) {
        // The click goes first with loop and interruptible off and hurry on, so it plays once
        // before the control's state reference takes over.
        pkManager->QueueRef(new CVeskMenuAnimationNameRef(pcClick, false, false, true));
        pkManager->QueueRef(new CVeskMenuAnimationControlRef(this, true, true, false));
    }
}
