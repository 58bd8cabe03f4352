#pragma once
// The base of everything the user sees and operates in a menu window. Until the controls come with
// their properties, a control is a menu node with a current state name, which names the resting
// animation its state references play.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "menu/CVeskMenuNode.h"

class CVeskMenuPropertyBase;

class CVeskMenuControl : public CVeskMenuNode {
public:
    static const SgRuntimeType ms_RTTI;

    CVeskMenuControl(const VeskString& kName, CVeskGameObjectType* pkType) : CVeskMenuNode(kName, pkType) {}
    ~CVeskMenuControl() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    // The name of the state the control is in.
    virtual VeskString GetCurrentStateName() const { return m_kCurrentStateName; }
    void SetCurrentStateName(const VeskString& kName) { m_kCurrentStateName = kName; }
    // The name of the animation a change plays: the previous state, "_TO_", the current state.
    virtual VeskString GetTransitionName() const { return m_kPreviousStateName + "_TO_" + GetCurrentStateName(); }
    void SetPreviousStateName(const VeskString& kName) { m_kPreviousStateName = kName; }
    // While true, property changes take effect at once instead of queueing their transitions.
    virtual bool IsImmediateMode() const { return m_bImmediateMode; }
    void SetImmediateMode(bool bImmediate) { m_bImmediateMode = bImmediate; }
    // The properties in the order they were given to the control; not owned.
    CVeskArray<CVeskMenuPropertyBase*>& GetProperties() { return m_kProperties; }

private:
    VeskString m_kCurrentStateName;
    VeskString m_kPreviousStateName;
    bool m_bImmediateMode = false;
    CVeskArray<CVeskMenuPropertyBase*> m_kProperties;
};
