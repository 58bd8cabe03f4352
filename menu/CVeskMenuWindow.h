#pragma once
// A menu window: the root control of one menu screen, a game object of a menu level whose control
// fields receive the controls of their names, which binds its events when it is created and shows
// itself; the nodes of its scene find it by its class record. It draws its scene through the
// cameras it collects there. The window type is the
// factory a menu level registers under the window's type name. The window owns its screen's focus
// and moves it along the links of its interactive controls; it keeps its level's list of shown
// windows and switches its scene's lights with its visibility.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/objects/CVeskGameObject.h"
#include "game/objects/CVeskGameObjectType.h"
#include "menu/CVeskMenuEvent.h"
#include "menu/controls/CVeskMenuControl.h"
#include "menu/controls/CVeskMenuControlField.h"
#include "menu/controls/CVeskMenuControlInteractive.h"
#include "menu/controls/CVeskMenuControlType.h"
#include "shell/CVeskSgCamera.h"

class CVeskMenuLevel;
class CVeskMenuWindow;

// Makes nothing itself: the game's window types derive from it.
class CVeskMenuWindowType : public CVeskMenuControlType {
public:
    explicit CVeskMenuWindowType(const VeskString& kName) : CVeskMenuControlType(kName) {}
    ~CVeskMenuWindowType() override;
    // A new window of the type for a window made at once, not yet created; the base makes none.
    virtual CVeskMenuWindow* CreateWindow() { return nullptr; }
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
    // Pass 0 only, and only while shown: the current camera draws the window's scene.
    void Render(const CVeskGameFrameInfo& kInfo, int iPass) override;
    // Fields (which keep their controls), focus and cameras go before the control's relations.
    void DetachRelations() override;
    void OnShownChanged(bool bShown) override;
    // Tab moves along "TabPrev" with the flag, else along "TabNext".
    bool OnKeyEvent(intptr_t iArgument, int iEvent, bool bFlag) override;
    // The four direction actions move the focus along their links.
    bool OnActionPressed(int iAction, bool bFlag) override;

    // Gives the focus to the control (null: to none). Nothing changes for the focused control or
    // for one that is not eligible; the focus-changed events fire after every change.
    void SetFocus(CVeskMenuControlInteractive* pkControl);
    // Moves the focus along the link; without a focus "FirstControl" or the first eligible
    // interactive control of the fields takes it.
    void MoveFocus(CVeskMenuControlInteractive::Link eLink);
    CVeskMenuControlInteractive* GetFocus() const;
    // Drops the focus link and fires the focus-changed events; the control's side is the caller's.
    void ClearFocus();
    CVeskMenuPropertyControlInteractive* GetFirstControlProperty() const { return m_spFirstControl.Get(); }
    CVeskMenuEventList& GetFocusChangedEvents() { return m_kFocusChanged; }
    // Calls OnWindowCreated on the fields' controls in field order, then on the window.
    void NotifyWindowCreated();
    CVeskMenuControlField* GetControlField(int i) const {
        return i >= 0 && i < m_kControlFields.GetCount() ? m_kControlFields[i] : nullptr;
    }

    // Fields are the game window's members, registered before the controls are created; the list
    // does not own them.
    void AddField(CVeskMenuControlField* pkField) { m_kControlFields.Add(pkField); }
    int GetControlFieldCount() const { return m_kControlFields.GetCount(); }
    // The first field of the name, compared without regard to case, or null.
    CVeskMenuControlField* FindField(const char* pcName) const;

    // Binds the events, then shows the window.
    void Create(CVeskMenuLevel* pkLevel);
    // Once a frame by the menu level.
    virtual void UpdateWindow(const CVeskGameFrameInfo& kInfo);
    // A control of the window shown (null: the window itself) and the "Show" event sent.
    virtual void ShowControl(CVeskMenuControl* pkControl);
    // Runs the handler bound to the event; false when none is.
    bool SendEvent(const char* pcEvent);

    int GetEventCount() const { return m_kEvents.GetCount(); }
    bool IsShown() const { return m_bShown; }

    // The cameras of the window's scene, which has them all drawn with the application's renderer.
    // The cameras name the scene root, which holds them: clearing the list releases that hold.
    CVeskSgSceneCameraList& GetCameras() { return m_kCameras; }
    void CollectCameras(SgAVObject* pkSceneRoot);

protected:
    virtual void BindEvents() {}
    void BindEvent(const char* pcEvent, EventHandler pfnHandler);

private:
    // bTest false: the designer's first control takes the focus even while it is on its way in.
    void ChangeFocus(CVeskMenuControlInteractive* pkControl, bool bTest);

    struct Event {
        VeskString m_kName;
        EventHandler m_pfnHandler = nullptr;
    };
    CVeskArray<Event*> m_kEvents;
    CVeskArray<CVeskMenuControlField*> m_kControlFields;
    CVeskRCPtr<CVeskMenuPropertyControlInteractive> m_spFirstControl;
    CVeskObjectRef m_kFocus;
    CVeskMenuEventList m_kFocusChanged;
    CVeskSgSceneCameraList m_kCameras;
    bool m_bShown = false;
};
