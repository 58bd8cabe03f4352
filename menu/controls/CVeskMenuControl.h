#pragma once
// The base of everything the user sees and operates in a menu window. A control derives a state
// name from its properties; the previous and current state names name the transition animation a
// property change plays, the current one the animation that loops while nothing changes. Controls
// form a tree below their window through owning links, and input a control does not handle goes
// to its window.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "menu/CVeskMenuNode.h"
#include "menu/CVeskMenuProperty.h"

class CVeskIniFile;

class CVeskMenuControlField;

// "Visible": acts at once while the properties are read or in immediate mode; otherwise the
// control's events on it show the node when the change starts and hide it when the change ends.
class CVeskMenuPropertyVisible : public CVeskMenuPropertyBool {
public:
    using CVeskMenuPropertyBool::CVeskMenuPropertyBool;
    bool ApplyValue(const bool& bValue) override;
};

class CVeskMenuControl : public CVeskMenuNode {
public:
    static const SgRuntimeType ms_RTTI;

    // Owns "Enabled", "Visible", "ContextHelp" and "ContextHelpID" in that order.
    CVeskMenuControl(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskMenuControl() override;

    // The animation queue plays before the game object's own update.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // Drops the parent and child links and the field, then the animation manager with its queued
    // references, which point into this control's properties.
    void DetachRelations() override;
    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    // Each entry goes to the first property of its key, compared without regard to case.
    void SetupFromProperties(CVeskIniSection* pkSection) override;

    // 0 names the state of the previous copies, 1 of the current ones.
    virtual VeskString GetStateName(int iWhich) const;
    virtual void OnWindowCreated() {}
    virtual void OnShownChanged(bool) {}
    virtual void OnControlCreated() {}
    virtual void OnPropertiesRead(CVeskIniSection*) {}
    // The input hooks forward to the window; false when the control is the window or has none.
    virtual bool OnKeyEvent(intptr_t iArgument, int iEvent, bool bFlag);
    virtual bool OnSecondKeyEvent(intptr_t iArgument, int iEvent, bool bFlag);
    virtual bool OnPointerPressed() { return false; }
    virtual bool OnPointerReleased() { return false; }
    virtual bool OnPointerMoved() { return false; }
    virtual bool OnPointerEntered() { return false; }
    virtual bool OnPointerLeft() { return false; }
    virtual bool OnActionPressed(int iAction, bool bFlag);
    virtual bool OnActionReleased(int iAction, bool bFlag);
    // The parent control's window; a window answers itself.
    virtual CVeskMenuControl* GetWindow();
    virtual VeskString GetCurrentStateName() const { return GetStateName(1); }
    virtual VeskString GetTransitionName() const { return GetStateName(0) + "_TO_" + GetStateName(1); }
    virtual void SetControlEnabled(bool bEnabled) { m_spEnabled->Set(bEnabled); }
    virtual void SetVisible(bool bVisible) { m_spVisible->Set(bVisible); }

    // While true, property changes take effect at once instead of queueing their transitions: set
    // on the control, or on the menu level it lives in.
    virtual bool IsImmediateMode() const;
    void SetImmediateMode(bool bImmediate) { m_bImmediateMode = bImmediate; }

    // Culls or uncovers the scene node and tells the kind.
    void Show();
    void Hide();
    // Show or Hide, for the race's screens that switch controls directly.
    void Show(bool bShow) {
        if (bShow) Show();
        else Hide();
    }
    bool IsVisible() const { return !m_bHidden; }
    // Reads what the node's "Properties" section holds for the race's screens' controls.
    virtual void ReadSettings(const CVeskIniFile* pkIni);
    bool IsHidden() const { return m_bHidden; }
    bool IsReadingProperties() const { return m_bReadingProperties; }

    // The properties in the order they were given to the control; not owned.
    CVeskArray<CVeskMenuPropertyBase*>& GetProperties() { return m_kProperties; }
    CVeskMenuPropertyBool* GetEnabledProperty() const { return m_spEnabled.Get(); }
    CVeskMenuPropertyVisible* GetVisibleProperty() const { return m_spVisible.Get(); }
    CVeskMenuPropertyString* GetContextHelpProperty() const { return m_spContextHelp.Get(); }
    CVeskMenuPropertyInt* GetContextHelpIDProperty() const { return m_spContextHelpID.Get(); }

    // Links this control below the parent and the parent to it; both links own.
    void LinkToParent(CVeskGameObject* pkParent);
    CVeskGameObject* GetParentObject() const;
    int GetChildCount() const { return m_kChildren.GetCount(); }
    CVeskGameObject* GetChild(int i) const;
    CVeskMenuControlField* GetField() const { return m_pkField; }
    void SetField(CVeskMenuControlField* pkField) { m_pkField = pkField; }

private:
    void OnVisibleChangingFromFalse(CVeskMenuNode*) { Show(); }
    void OnVisibleChangedToFalse(CVeskMenuNode*) { Hide(); }
    void SetCulled(bool bCulled);

    CVeskArray<CVeskObjectRef> m_kChildren;
    CVeskObjectRef m_kParent;
    CVeskMenuControlField* m_pkField = nullptr;
    CVeskArray<CVeskMenuPropertyBase*> m_kProperties;
    CVeskRCPtr<CVeskMenuPropertyBool> m_spEnabled;
    CVeskRCPtr<CVeskMenuPropertyVisible> m_spVisible;
    CVeskRCPtr<CVeskMenuPropertyString> m_spContextHelp;
    CVeskRCPtr<CVeskMenuPropertyInt> m_spContextHelpID;
    void ReleaseField();

    bool m_bHidden = true;
    bool m_bReadingProperties = false;
    bool m_bImmediateMode = false;
};
