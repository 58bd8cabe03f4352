#pragma once
// The input handler of the simple text menus. Held keys repeat, so its construction gives the
// keyboard the handler's repeat delay and interval.
//
// Until the text menu draws and moves through its lines, the handler reads no actions.
#include "game/app/CAppActionHandler.h"
#include "game/app/CAppState.h"

class CVeskInputManager;

class CSimpleMenuActionHandler : public CAppActionHandler {
public:
    // The input manager is the application's when none is given; without a keyboard nothing is
    // set.
    explicit CSimpleMenuActionHandler(CAppState* pkMenuState, CVeskInputManager* pkInputManager = nullptr);
    ~CSimpleMenuActionHandler() override;

    CAppState* GetMenuState() const { return m_pkMenuState; }

private:
    // Not counted: the menu state holds this handler, and a count each way would keep both alive.
    CAppState* m_pkMenuState;
};
