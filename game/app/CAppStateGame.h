#pragma once
// The root of the game's state tree: phases 0 boot, 1 initialize (the menus), 2 run (one race),
// 3 finalize, 4 end. Until the boot, menu and race states exist every phase is the base's empty
// state, so the game runs through its phases and ends.
#include "game/app/CAppStateApplication.h"

class CAppStateGame : public CAppStateApplication {
public:
    CAppStateGame() : CAppStateApplication("CAppStateGame", 0) {}
    ~CAppStateGame() override;
};
