#pragma once
// "ControlForm": a plain control that groups part of a window, shown, hidden, enabled and
// disabled like any control; hiding it culls its node and keeps the focus from the controls below.
#include "menu/controls/CVeskMenuControl.h"
#include "menu/controls/CVeskMenuControlType.h"

class CVeskMenuControlForm : public CVeskMenuControl {
public:
    static const SgRuntimeType ms_RTTI;
    static constexpr const char* TYPE_NAME = "ControlForm";

    CVeskMenuControlForm(const VeskString& kName, CVeskGameObjectType* pkType) : CVeskMenuControl(kName, pkType) {}
    ~CVeskMenuControlForm() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
};

class CVeskMenuControlFormType : public CVeskMenuControlType {
public:
    CVeskMenuControlFormType() : CVeskMenuControlType(CVeskMenuControlForm::TYPE_NAME) {}
    ~CVeskMenuControlFormType() override;
    CVeskMenuControl* CreateControl(const VeskString& kName) override { return new CVeskMenuControlForm(kName, this); }
};
