#pragma once
// The handler of the cheat buttons, installed by the main menu and during a race. Until the
// cheats exist it binds nothing and reads nothing.
#include "game/app/CAppActionHandler.h"

class CAppMenuActionHandlerCheat : public CAppActionHandler {
public:
    CAppMenuActionHandlerCheat() = default;
    ~CAppMenuActionHandlerCheat() override;
};
