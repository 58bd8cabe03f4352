#include "game/race/CAppStateWaitForSkip.h"

CAppStateWaitForSkip::CAppStateWaitForSkip(int iNumber, CGameControllerBase* pkController)
    : CAppRaceSubState("AppStateWaitForSkip", iNumber, pkController) {}

CAppStateWaitForSkip::~CAppStateWaitForSkip() = default;
