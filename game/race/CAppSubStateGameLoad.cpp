#include "game/race/CAppSubStateGameLoad.h"

CAppSubStateGameLoad::CAppSubStateGameLoad(CGameControllerBase* pkController)
    : CAppRaceSubState("AppSubStateGameLoad", 1, pkController) {}

CAppSubStateGameLoad::~CAppSubStateGameLoad() = default;
