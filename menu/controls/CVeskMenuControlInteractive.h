#pragma once

// A control that can hold its window's focus. Its six links name the neighbours the focus moves to
// with the menu actions and the tab key; it gives the focus up before it is hidden or disabled, so
// a window never keeps its focus on a control the player cannot see or use.
#include <cctype>
#include <cstdint>

#include "menu/controls/CVeskMenuControl.h"
#include "menu/controls/CVeskMenuControlType.h"

class CVeskMenuWindow;

// The menu actions every menu level registers.
enum : int {
    MENU_ACTION_LEFT = 1001,
    MENU_ACTION_RIGHT = 1002,
    MENU_ACTION_UP = 1003,
    MENU_ACTION_DOWN = 1004,
    MENU_ACTION_SELECT = 1005,
};

// Key ids of the keyboard numbering the menu reacts to.
enum : int {
    MENU_KEY_ESCAPE = 0,
    MENU_KEY_BACKSPACE = 13,
    MENU_KEY_TAB = 14,
};

// Typed characters compare without regard to case.
inline bool MenuSameCharacter(char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

class CVeskMenuControlInteractive : public CVeskMenuControl {
public:
    static const SgRuntimeType ms_RTTI;

    // The links in the order of their properties.
    enum Link { LINK_TAB_NEXT, LINK_TAB_PREV, LINK_UP, LINK_DOWN, LINK_LEFT, LINK_RIGHT, LINK_COUNT };

    CVeskMenuControlInteractive(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskMenuControlInteractive() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    // "Focussed" names the state whatever the other properties say.
    VeskString GetStateName(int iWhich) const override;
    bool OnKeyEvent(intptr_t iArgument, int iEvent, bool bFlag) override;
    bool OnPointerPressed() override;
    bool OnPointerEntered() override;
    bool OnActionPressed(int iAction, bool bFlag) override;
    void SetControlEnabled(bool bEnabled) override;
    void SetVisible(bool bVisible) override;

    // Told by the window before "Focussed" changes: false to the control that loses the focus,
    // true to the one that gains it.
    virtual void SetFocussedState(bool) {}
    // Takes the focus through the window, or gives it up when this control holds it.
    virtual void SetFocus(bool bTake);

    // The control and every control above it have "Visible" and "Enabled" targets true; targets,
    // so a control already on its way out is no longer eligible.
    static bool IsFocusable(CVeskMenuControl* pkControl);

    CVeskMenuPropertyBool* GetFocussedProperty() const { return m_spFocussed.Get(); }
    CVeskMenuPropertyControlInteractive* GetLinkProperty(Link eLink) const;
    // The control the link's target names when it is interactive, else null.
    CVeskMenuControlInteractive* GetLinkedInteractive(Link eLink) const;
    // The window of the control, when it is a menu window.
    CVeskMenuWindow* GetMenuWindow();

protected:
    // Moves the window's focus along the link; false without a window.
    bool MoveWindowFocus(Link eLink);
    // The four direction actions move the focus; true when the action was one of them.
    bool MoveFocusForAction(int iAction);
    // MenuLeft and MenuRight of an item chooser: the item before or after, wrapping when looping
    // and held at the ends when not, and the click it plays. False for any other action. 64 bits:
    // an item read from the designer's text may sit at the end of the 32-bit range.
    static bool StepChooserItem(int iAction, int64_t iCount, bool bLooping, int64_t& iItem, const char*& pcClick);
    // A chooser's press on the control's own manager: the click, then the control's state.
    void QueueChooserClick(const char* pcClick);

private:
    CVeskRCPtr<CVeskMenuPropertyBool> m_spFocussed;
    CVeskRCPtr<CVeskMenuPropertyControlInteractive> m_aspLinks[LINK_COUNT];
};

// The common base of the interactive kinds' types; it makes no control itself.
class CVeskMenuControlInteractiveType : public CVeskMenuControlType {
public:
    static const SgRuntimeType ms_RTTI;

    explicit CVeskMenuControlInteractiveType(const VeskString& kName) : CVeskMenuControlType(kName) {}
    ~CVeskMenuControlInteractiveType() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
};
