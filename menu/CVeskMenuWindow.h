#pragma once
// A menu window: the root control of one menu screen, a game object of a menu level whose control
// fields receive the controls of their names, which binds its events when it is created and shows
// itself; the nodes of its scene find it by its class record. It draws its scene through the
// cameras it collects there. The window type is the
// factory a menu level registers under the window's type name.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/objects/CVeskGameObject.h"
#include "game/objects/CVeskGameObjectType.h"
#include "menu/CVeskMenuControl.h"
#include "menu/CVeskMenuControlField.h"
#include "shell/CVeskSgCamera.h"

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

    // Fields are the game window's members, registered before the controls are created; the list
    // does not own them.
    void AddField(CVeskMenuControlField* pkField) { m_kControlFields.Add(pkField); }
    int GetControlFieldCount() const { return m_kControlFields.GetCount(); }
    // The first field of the name, compared without regard to case, or null.
    CVeskMenuControlField* FindField(const char* pcName) const;

    // Binds the fields still without a control to the level's controls of their names, binds the
    // events, then shows the window.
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
    struct Event {
        VeskString m_kName;
        EventHandler m_pfnHandler = nullptr;
    };
    CVeskArray<Event*> m_kEvents;
    CVeskArray<CVeskMenuControlField*> m_kControlFields;
    CVeskSgSceneCameraList m_kCameras;
    bool m_bShown = false;
};
