#pragma once
// The race controller of a race on one screen or split between two players.
#include "game/race/CGameControllerBase.h"

class CAppGameCtrl1PlayerRace : public CGameControllerBase {
public:
    CAppGameCtrl1PlayerRace() = default;
    ~CAppGameCtrl1PlayerRace() override;
};
