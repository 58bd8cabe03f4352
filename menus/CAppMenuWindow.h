#pragma once
// The window control of every game menu window, registered in the menu level as "AppWindow". It
// hands an action to the focused control, or takes it itself when nothing has the focus. While a
// window state builds its window, the type tells it the window control the moment it exists, so
// that the state registers its fields before any control below the window is made.
#include "menu/CVeskMenuWindow.h"

class CAppMenuWindow;

// The receiver of a window control under construction.
class CAppMenuWindowBinder {
public:
    virtual ~CAppMenuWindowBinder() = default;
    virtual void BindWindowControl(CAppMenuWindow* pkWindow) = 0;
};

class CAppMenuWindowType : public CVeskMenuWindowType {
public:
    static constexpr const char* TYPE_NAME = "AppWindow";

    CAppMenuWindowType() : CVeskMenuWindowType(VeskString(TYPE_NAME)) {}
    ~CAppMenuWindowType() override;

    CVeskMenuWindow* CreateWindow() override;
    // A new CAppMenuWindow, handed to the binder in place before it is returned.
    CVeskMenuControl* CreateControl(const VeskString& kName) override;

    // Set for the length of one window build; null afterwards.
    void SetBinder(CAppMenuWindowBinder* pkBinder) { m_pkBinder = pkBinder; }
    CAppMenuWindowBinder* GetBinder() const { return m_pkBinder; }

private:
    CAppMenuWindowBinder* m_pkBinder = nullptr;
};

class CAppMenuWindow : public CVeskMenuWindow {
public:
    CAppMenuWindow(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CAppMenuWindow() override;

    // The focused control's action operation, or the window's own without a focus; what it returns.
    bool PassActionPressed(int iAction);
    bool PassActionReleased(int iAction);

private:
    CVeskMenuControl* ActionTarget();
};
