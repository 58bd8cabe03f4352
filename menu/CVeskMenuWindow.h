#pragma once
// A menu window: the root control of one menu screen, a game object of a menu level that binds its
// control fields by name to the level's controls, binds its events when it is created and shows
// itself; the nodes of its scene find it by its class record. The window type is the
// factory a menu level registers under the window's type name.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/objects/CVeskGameObject.h"
#include "game/objects/CVeskGameObjectType.h"
#include "menu/CVeskMenuControl.h"
#include "menu/CVeskMenuControlField.h"

class CVeskMenuLevel;
class CVeskMenuWindow;

class CVeskMenuWindowType : public CVeskGameObjectType {
public:
    explicit CVeskMenuWindowType(const VeskString& kName) : CVeskGameObjectType(kName) {}
    ~CVeskMenuWindowType() override;
    // A new window of the type, not yet created.
    virtual CVeskMenuWindow* CreateWindow() = 0;
};

class CVeskMenuWindow : public CVeskMenuControl {
public:
    static const SgRuntimeType ms_RTTI;
    using EventHandler = void (*)(CVeskMenuWindow* pkWindow);

    CVeskMenuWindow(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskMenuWindow() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    CVeskMenuControl* GetWindow() override { return this; }
    using CVeskMenuControl::GetField;

    // Fields are the game window's members; the list does not own them.
    void AddField(CVeskMenuControlField* pkField) { m_kControlFields.Add(pkField); }
    // The first field of the name, compared without regard to case, or null.
    CVeskMenuControlField* FindField(const char* pcName) const;

    // Binds the fields, binds the events, then shows the window.
    void Create(CVeskMenuLevel* pkLevel);
    // Once a frame by the menu level.
    virtual void UpdateWindow(const CVeskGameFrameInfo& kInfo);
    // A control of the window shown (null: the window itself) and the "Show" event sent.
    virtual void ShowControl(CVeskMenuControl* pkControl);
    // Runs the handler bound to the event; false when none is.
    bool SendEvent(const char* pcEvent);

    int GetFieldCount() const { return m_kFields.GetCount(); }
    // Null when the level has no control of the field's name.
    CVeskMenuControl* GetField(int iIndex) const { return static_cast<CVeskMenuControl*>(m_kFields[iIndex].Get()); }
    int GetEventCount() const { return m_kEvents.GetCount(); }
    bool IsShown() const { return m_bShown; }

protected:
    // The names of the control fields, in field order.
    virtual const char* const* FieldNames(int& iCount) const;
    virtual void BindEvents() {}
    void BindEvent(const char* pcEvent, EventHandler pfnHandler);

private:
    struct Event {
        VeskString m_kName;
        EventHandler m_pfnHandler = nullptr;
    };
    // Handles to the level's controls; a control the level dropped reads null.
    CVeskArray<CVeskObjectRef> m_kFields;
    CVeskArray<Event*> m_kEvents;
    CVeskArray<CVeskMenuControlField*> m_kControlFields;
    bool m_bShown = false;
};
