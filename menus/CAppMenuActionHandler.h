#pragma once
// The input of a shown menu window: the seven menu actions bound to their keyboard keys, each key
// a binding of its own, and handed to the window every frame. A new handler is made each time a
// window is entered; the actions are the level's shared objects, so the newest handler's keys are
// the ones in force. The two player handlers of the car selection and name entry windows behave
// the same and differ only in their class.
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/app/CAppActionHandler.h"
#include "input/CVeskBindedAction.h"

class CAppStateWindowBase;

class CAppMenuActionHandler : public CAppActionHandler {
public:
    // Left, right, up, down, select, back, start.
    static constexpr int ACTION_COUNT = 7;
    // Keyboard key indexes: the arrows, space, return and keypad enter, escape, home.
    static constexpr int kKeyLeft = 96;
    static constexpr int kKeyRight = 97;
    static constexpr int kKeyUp = 94;
    static constexpr int kKeyDown = 99;
    static constexpr int kKeySpace = 56;
    static constexpr int kKeyReturn = 27;
    static constexpr int kKeyPadEnter = 88;
    static constexpr int kKeyEscape = 0;
    static constexpr int kKeyHome = 93;

    explicit CAppMenuActionHandler(CAppStateWindowBase* pkWindow);
    ~CAppMenuActionHandler() override;

    // Every action goes to the window's RouteAction, in field order.
    void ProcessInput() override;

    CAppStateWindowBase* GetWindow() const { return m_pkWindow; }
    CVeskBindedAction* GetAction(int i) const { return i >= 0 && i < ACTION_COUNT ? m_aspActions[i].Get() : nullptr; }

private:
    // Not owned: the window holds its handler.
    CAppStateWindowBase* m_pkWindow;
    CVeskRCPtr<CVeskBindedAction> m_aspActions[ACTION_COUNT];
};

// The first player's menu input.
class CAppMenuActionHandlerCtrl1 : public CAppMenuActionHandler {
public:
    explicit CAppMenuActionHandlerCtrl1(CAppStateWindowBase* pkWindow) : CAppMenuActionHandler(pkWindow) {}
    ~CAppMenuActionHandlerCtrl1() override;
};

// The second player's menu input.
class CAppMenuActionHandlerCtrl2 : public CAppMenuActionHandler {
public:
    explicit CAppMenuActionHandlerCtrl2(CAppStateWindowBase* pkWindow) : CAppMenuActionHandler(pkWindow) {}
    ~CAppMenuActionHandlerCtrl2() override;
};
