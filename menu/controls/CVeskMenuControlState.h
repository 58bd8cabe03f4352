#pragma once
// A control whose state is a number: its state animations are named "0", "1", "2" ... after
// "CurrentState", with transitions such as "0_TO_2" between them, whatever "Visible" says.
#include "menu/controls/CVeskMenuControl.h"
#include "menu/controls/CVeskMenuControlType.h"

class CVeskMenuControlState : public CVeskMenuControl {
public:
    static const SgRuntimeType ms_RTTI;

    CVeskMenuControlState(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskMenuControlState() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    VeskString GetStateName(int iWhich) const override;

    CVeskMenuPropertyInt* GetCurrentStateProperty() const { return m_spCurrentState.Get(); }
    // Read from the text for the scene's sake; the control itself does not use it.
    CVeskMenuPropertyInt* GetStateCountProperty() const { return m_spStateCount.Get(); }

private:
    CVeskRCPtr<CVeskMenuPropertyInt> m_spCurrentState;
    CVeskRCPtr<CVeskMenuPropertyInt> m_spStateCount;
};

class CVeskMenuControlStateType : public CVeskMenuControlType {
public:
    CVeskMenuControlStateType() : CVeskMenuControlType("ControlState") {}
    ~CVeskMenuControlStateType() override;

    CVeskMenuControl* CreateControl(const VeskString& kName) override { return new CVeskMenuControlState(kName, this); }
};
