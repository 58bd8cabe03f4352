#pragma once
// The base of everything the user sees and operates in a menu window. Until the controls come with
// their properties, a control is a menu node with a current state name, which names the resting
// animation its state references play.
#include "menu/CVeskMenuNode.h"

class CVeskMenuControl : public CVeskMenuNode {
public:
    static const SgRuntimeType ms_RTTI;

    CVeskMenuControl(const VeskString& kName, CVeskGameObjectType* pkType) : CVeskMenuNode(kName, pkType) {}
    ~CVeskMenuControl() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    // The name of the state the control is in.
    virtual VeskString GetCurrentStateName() const { return m_kCurrentStateName; }
    void SetCurrentStateName(const VeskString& kName) { m_kCurrentStateName = kName; }

private:
    VeskString m_kCurrentStateName;
};
