/*
 * Creates the game's menu window controls and passes actions to the focused control. CreateControl
 * hands each new window to the binder, if one is set, before returning it, so the binder can
 * attach fields before the properties are read.
 */
#include "menus/CAppMenuWindow.h"

CAppMenuWindowType::~CAppMenuWindowType() = default;

// The window takes the type's own name.
CVeskMenuWindow* CAppMenuWindowType::CreateWindow() { return new CAppMenuWindow(GetName(), this); }

CVeskMenuControl* CAppMenuWindowType::CreateControl(const VeskString& kName) {
    auto* pkWindow = new CAppMenuWindow(kName, this);
    // Before the window's properties are read: "FirstControl" and the focus links name fields.
    if (m_pkBinder) m_pkBinder->BindWindowControl(pkWindow);
    return pkWindow;
}

CAppMenuWindow::CAppMenuWindow(const VeskString& kName, CVeskGameObjectType* pkType) : CVeskMenuWindow(kName, pkType) {}

CAppMenuWindow::~CAppMenuWindow() = default;

CVeskMenuControl* CAppMenuWindow::ActionTarget() {
    CVeskMenuControl* pkFocus = GetFocus();
    // When nothing has the focus, the window itself receives the action.
    return pkFocus ? pkFocus : this;
}

bool CAppMenuWindow::PassActionPressed(int iAction) { return ActionTarget()->OnActionPressed(iAction, false); }

bool CAppMenuWindow::PassActionReleased(int iAction) { return ActionTarget()->OnActionReleased(iAction, false); }
