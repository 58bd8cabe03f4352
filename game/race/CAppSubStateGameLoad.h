#pragma once
// Loads the race one step per frame behind the loading screen.
#include "game/race/CAppRaceSubState.h"

class CAppSubStateGameLoad : public CAppRaceSubState {
public:
    explicit CAppSubStateGameLoad(CGameControllerBase* pkController);
    ~CAppSubStateGameLoad() override;
};
