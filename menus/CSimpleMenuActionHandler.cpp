/*
 * Sets up the simple menu handler: it keeps the menu state without a count and gives keyboard 0
 * the handler's key repeat delay and interval.
 */
#include "menus/CSimpleMenuActionHandler.h"

#include "game/app/CApplication.h"
#include "input/CVeskInputManager.h"

CSimpleMenuActionHandler::CSimpleMenuActionHandler(CAppState* pkMenuState, CVeskInputManager* pkInputManager)
    : m_pkMenuState(pkMenuState) {
    // Without an application there is no input manager to fall back on, so the keyboard's repeat
    // settings stay as they were.
    if (!pkInputManager) {
        CApplication* pkApplication = GetApplication();
        if (!pkApplication) return;
        pkInputManager = pkApplication->GetInputManager();
    }
    if (CVeskInputDevice* pkKeyboard = pkInputManager->GetDevice(VeskInputKeyboard, 0))
        pkKeyboard->SetRepeat(GetRepeatDelay(), GetRepeatInterval());
}

CSimpleMenuActionHandler::~CSimpleMenuActionHandler() = default;
