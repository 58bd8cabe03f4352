#pragma once
// Phase 1 with the menus: an empty step, then the main menu flow; the menu's 1 starts a race
// (result 1) and its 2 ends the game (result 0).
#include "game/app/CAppState.h"

class CAppStateGameInitialize : public CAppState {
public:
    explicit CAppStateGameInitialize(int iNumber);
    ~CAppStateGameInitialize() override;

    void Enter() override;
    void Update() override;
};
