#include "game/race/CAppSubStateGamePlay.h"

#include "game/app/CApplicationState.h"

CAppSubStateGamePlay::CAppSubStateGamePlay(CGameControllerBase* pkController)
    : CAppRaceSubState("AppSubStateGamePlay", 5, pkController) {}

CAppSubStateGamePlay::~CAppSubStateGamePlay() {
    Stop();
    m_spPauseMenu.Release();
}

int CAppSubStateGamePlay::StandInResult() const { return CApplicationState::Get().m_iRaceResult; }
