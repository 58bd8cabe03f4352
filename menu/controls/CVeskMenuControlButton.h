#pragma once
// The three small kinds a player presses or ticks with MenuSelect: the push button, whose release
// fires its pressed events; the check box with its "Checked"; and the option, a check box that
// unchecks the other options of its "Group" in its window when it is checked.
#include "menu/controls/CVeskMenuControlInteractive.h"

class CVeskMenuControlButton;

// "Pressed": fires the button's pressed events when a release with a click pending takes effect,
// and refuses a press while the button or a control above it is hidden or disabled.
class CVeskMenuPropertyPressed : public CVeskMenuPropertyBool {
public:
    using CVeskMenuPropertyBool::CVeskMenuPropertyBool;
    bool ApplyValue(const bool& bValue) override;
};

class CVeskMenuControlButton : public CVeskMenuControlInteractive {
public:
    static const SgRuntimeType ms_RTTI;

    CVeskMenuControlButton(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskMenuControlButton() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    // "Pressed" first, then the interactive names.
    VeskString GetStateName(int iWhich) const override;
    // Escape cancels a press without firing; tab moves the focus.
    bool OnKeyEvent(intptr_t iArgument, int iEvent, bool bFlag) override;
    bool OnPointerPressed() override;
    bool OnPointerReleased() override;
    bool OnActionPressed(int iAction, bool bFlag) override;
    bool OnActionReleased(int iAction, bool bFlag) override;
    // Losing the focus while pressed releases the button, which fires a pending click.
    void SetFocussedState(bool bGained) override;

    virtual void SetPressed(bool bPressed);
    // The list takes a reference.
    void AddPressedEvent(CVeskMenuEvent* pkEvent) { m_kPressedEvents.Add(CVeskRCPtr<CVeskMenuEvent>(pkEvent)); }
    CVeskMenuEventList& GetPressedEvents() { return m_kPressedEvents; }
    CVeskMenuPropertyPressed* GetPressedProperty() const { return m_spPressed.Get(); }
    bool IsClickPending() const { return m_bClickPending; }

private:
    friend class CVeskMenuPropertyPressed;

    CVeskRCPtr<CVeskMenuPropertyPressed> m_spPressed;
    bool m_bClickPending = false;
    CVeskMenuEventList m_kPressedEvents;
};

class CVeskMenuControlCheckBox : public CVeskMenuControlInteractive {
public:
    static const SgRuntimeType ms_RTTI;

    CVeskMenuControlCheckBox(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskMenuControlCheckBox() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    // The interactive name with "_Checked" appended while visible and checked in that copy.
    VeskString GetStateName(int iWhich) const override;
    bool OnPointerPressed() override;
    // MenuSelect toggles.
    bool OnActionPressed(int iAction, bool bFlag) override;

    virtual void SetChecked(bool bChecked);
    CVeskMenuPropertyBool* GetCheckedProperty() const { return m_spChecked.Get(); }

private:
    CVeskRCPtr<CVeskMenuPropertyBool> m_spChecked;
};

class CVeskMenuControlOption : public CVeskMenuControlCheckBox {
public:
    static const SgRuntimeType ms_RTTI;

    CVeskMenuControlOption(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskMenuControlOption() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    // MenuSelect only checks.
    bool OnActionPressed(int iAction, bool bFlag) override;
    // Checking first unchecks every option of the window's fields in the same group, this one
    // included, so checking a checked option plays both transitions.
    void SetChecked(bool bChecked) override;
    CVeskMenuPropertyInt* GetGroupProperty() const { return m_spGroup.Get(); }

private:
    CVeskRCPtr<CVeskMenuPropertyInt> m_spGroup;
};

class CVeskMenuControlButtonType : public CVeskMenuControlInteractiveType {
public:
    CVeskMenuControlButtonType() : CVeskMenuControlInteractiveType("ControlButton") {}
    ~CVeskMenuControlButtonType() override;
    CVeskMenuControl* CreateControl(const VeskString& kName) override { return new CVeskMenuControlButton(kName, this); }
};

class CVeskMenuControlCheckBoxType : public CVeskMenuControlInteractiveType {
public:
    CVeskMenuControlCheckBoxType() : CVeskMenuControlInteractiveType("ControlCheckBox") {}
    ~CVeskMenuControlCheckBoxType() override;
    CVeskMenuControl* CreateControl(const VeskString& kName) override { return new CVeskMenuControlCheckBox(kName, this); }
};

// Derives from the plain control type, not the interactive one.
class CVeskMenuControlOptionType : public CVeskMenuControlType {
public:
    CVeskMenuControlOptionType() : CVeskMenuControlType("ControlOption") {}
    ~CVeskMenuControlOptionType() override;
    CVeskMenuControl* CreateControl(const VeskString& kName) override { return new CVeskMenuControlOption(kName, this); }
};
