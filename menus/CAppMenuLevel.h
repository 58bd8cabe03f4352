#pragma once
// The game's menu level: the framework's level with the two actions every game menu adds, "MenuBack"
// and "MenuStart". They come from the application's input manager by number, so every menu level of
// the run shares the same two action objects.
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "input/CVeskBindedAction.h"
#include "menu/CVeskMenuLevel.h"

enum : int {
    MENU_ACTION_BACK = 3000,
    MENU_ACTION_START = 3004,
};

class CAppMenuLevel : public CVeskMenuLevel {
public:
    CAppMenuLevel();
    ~CAppMenuLevel() override;

    // Null without an application.
    CVeskBindedAction* GetBackAction() const { return m_spBack.Get(); }
    CVeskBindedAction* GetStartAction() const { return m_spStart.Get(); }

private:
    CVeskRCPtr<CVeskBindedAction> m_spBack;
    CVeskRCPtr<CVeskBindedAction> m_spStart;
};
