#pragma once
// The root control of one menu screen. Until the window comes with its focus, fields and cameras,
// it is a control that answers its own class record, so that the nodes of its scene find it.
#include "menu/CVeskMenuControl.h"

class CVeskMenuWindow : public CVeskMenuControl {
public:
    static const SgRuntimeType ms_RTTI;

    CVeskMenuWindow(const VeskString& kName, CVeskGameObjectType* pkType) : CVeskMenuControl(kName, pkType) {}
    ~CVeskMenuWindow() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    CVeskMenuControl* GetWindow() override { return this; }
};
