#pragma once
// The input handler of the simple text menus: the arrow keys move through the shown list and step
// the options of a choice line, Return chooses the selected line when it is let go. Held arrow
// keys repeat, after the handler's repeat delay and at its interval.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/app/CAppActionHandler.h"

class CSimpleMenuState;
class CVeskIOProperty;
class CVeskInputManager;

class CSimpleMenuActionHandler : public CAppActionHandler {
public:
    enum : int { ACTION_UP, ACTION_DOWN, ACTION_LEFT, ACTION_RIGHT, ACTION_SELECT, ACTION_BACK, ACTION_COUNT };
    // Per action: its name and its key index on the keyboard (arrows, Return, Backspace).
    struct Key {
        const char* pcName;
        int iKey;
    };
    static const Key kKeys[ACTION_COUNT];

    // The input manager is the application's when none is given; without a keyboard the actions
    // have no keys.
    explicit CSimpleMenuActionHandler(CSimpleMenuState* pkMenuState, CVeskInputManager* pkInputManager = nullptr);
    // Takes the actions out of the input manager and stops the arrow keys repeating.
    ~CSimpleMenuActionHandler() override;

    void ProcessInput() override;

    CSimpleMenuState* GetMenuState() const { return m_pkMenuState; }
    CVeskBindedAction* GetAction(int iAction) const { return m_aspActions[iAction].Get(); }
    // How often Select has put a line into the menu's text window.
    int GetSelectCount() const { return m_iSelectCount; }

private:
    // The operation's answer moves the shown list: into the selected line, or back to the parent.
    void Follow(int iResult);

    // Not counted: the menu state holds this handler, and a count each way would keep both alive.
    CSimpleMenuState* m_pkMenuState;
    CVeskInputManager* m_pkInputManager;
    CVeskRCPtr<CVeskBindedAction> m_aspActions[ACTION_COUNT];
    uint8_t m_aucLatches[ACTION_COUNT] = {};
    // The keys that repeat while this handler is there.
    CVeskRCPtr<CVeskIOProperty> m_aspRepeating[ACTION_COUNT];
    int m_iSelectCount = 0;
};
