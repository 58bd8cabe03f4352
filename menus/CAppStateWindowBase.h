#pragma once
// A menu window: an application state that owns one menu scene and the window control built from
// it in its menu state's level. Its menu state makes it the child state to show it and reads its
// result once it has finished. The state's name is the window's type name.
//
// Showing sets the window control's "Visible", whose transition carries the window through
// Opening to Active; closing carries it through Closing to Closed, where the state finishes. Menu
// input reaches the window only while it is Active; a popup is the window's child state and takes
// the input while it is open. Derived windows fill the hooks: they register their control fields
// in BindFields, which runs as soon as the window control exists, and react to the window's
// events, actions and popups.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/app/CAppState.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "menus/CAppMenuWindow.h"
#include "shell/CVeskSgScene.h"

class CAppMenuLevel;
class CAppStateMenu;
class CVeskBindedAction;
class CVeskMenuControlField;
class CVeskMenuNode;

class CAppStateWindowBase : public CAppState, public CAppMenuWindowBinder {
public:
    enum WindowSubState : int32_t { Closed = 0, Opening = 1, Active = 2, Closing = 3, PopupOpen = 4 };
    // Popup types of ShowPopupText: the info popup, the yes/no popup, the info popup asking.
    enum PopupType : int32_t { POPUP_INFO = 0, POPUP_YES_NO = 1, POPUP_QUESTION = 2 };

    CAppStateWindowBase(CAppStateMenu* pkOwner, const char* pcTypeName, const char* pcSceneFile);
    // The window control and everything built below it leave the level: nothing of the level may
    // call back into a window state that is gone.
    ~CAppStateWindowBase() override;

    void Enter() override;
    void Leave() override;
    void Update() override;
    void Render(int iPass) override;
    void ProcessInput() override;

    // The hooks, all empty; OnActionPressed and OnActionReleased return false (not handled).
    virtual void BindFields() {}
    virtual void RegisterEvents() {}
    virtual void OnSceneLoaded(CVeskSgScene*) {}
    virtual void SetupNavigation() {}
    virtual void OnOpening() {}
    virtual void OnOpened() {}
    virtual void OnOpenedLate() {}
    virtual void OnPopupResult(int) {}
    virtual void OnFocusChanged() {}
    virtual bool OnActionPressed(int) { return false; }
    virtual bool OnActionReleased(int) { return false; }

    // Loads the scene and builds the window now unless the window control exists; menu states
    // load windows ahead of showing them.
    void Load() { LoadScene(m_kSceneFile); }
    bool IsLoaded() const { return GetWindowControl() != nullptr; }
    // "Visible" on: the window starts opening. Off: it starts closing and finishes once closed.
    void Show();
    void Close();
    // Registers the field with the window control; done in BindFields.
    void AddField(CVeskMenuControlField* pkField);
    // The popup becomes the child state with the level's immediate mode off while it starts.
    void OpenPopup(CAppState* pkPopup);
    // The owner's popup of the type with the text, opened; the window waits in PopupOpen.
    void ShowPopupText(int iType, int32_t iTextId);
    void ShowPopupString(int iType, const VeskString& kText);
    // The focused control, if any, lets go of the focus.
    void ClearFocus();
    // One of the menu actions of this frame, while Active: the window's hook first, then the focus.
    void RouteAction(CVeskBindedAction* pkAction);

    // The framework's side of the window build.
    void BindWindowControl(CAppMenuWindow* pkWindow) override;

    CAppStateMenu* GetOwner() const { return m_pkOwner; }
    const VeskString& GetSceneFileName() const { return m_kSceneFile; }
    int32_t GetSubState() const { return m_iSubState; }
    CVeskSgScene* GetScene() const { return m_spScene.Get(); }
    CAppMenuWindow* GetWindowControl() const { return static_cast<CAppMenuWindow*>(m_kWindowControl.Get()); }
    // The owner's level; null without an owner.
    CAppMenuLevel* GetMenuLevel() const;
    // The frame of the application's game time in the owner's level.
    CVeskGameFrameInfo GetFrameInfo() const;

protected:
    void LoadScene(const VeskString& kSceneFile);
    const VeskString& GetLoadMessage() const { return m_kLoadMessage; }

private:
    void OnWindowOpening(CVeskMenuNode*);
    void OnWindowOpened(CVeskMenuNode*);
    void OnWindowClosing(CVeskMenuNode*);
    void OnWindowClosed(CVeskMenuNode*);
    void OnWindowFocusChanged(CVeskMenuNode*);
    void HookWindowEvents();
    // The two hooks run with the level's immediate mode on, which is off afterwards.
    void RunImmediate(void (CAppStateWindowBase::*pfnFirst)(), void (CAppStateWindowBase::*pfnSecond)());
    void PopupFinished(int iResult);
    void TakeOutWindowControl();

    // Not owned: the owner holds its windows.
    CAppStateMenu* m_pkOwner;
    VeskString m_kSceneFile;
    int32_t m_iSubState = Closed;
    CVeskRCPtr<CVeskSgScene> m_spScene;
    CVeskObjectRef m_kWindowControl;
    // Why the last load gave no window control; empty after a good one.
    VeskString m_kLoadMessage;
    // The level the window control lives in, held while it does.
    CVeskRCPtr<CAppMenuLevel> m_spLevel;
};
