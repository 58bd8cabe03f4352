#include "game/race/CAppSubStateGameFinished.h"

CAppSubStateGameFinished::CAppSubStateGameFinished(CGameControllerBase* pkController)
    : CAppRaceSubState("AppSubStateGameFinished", 6, pkController) {}

CAppSubStateGameFinished::~CAppSubStateGameFinished() { Stop(); }

void CAppSubStateGameFinished::Prepare() {
    if (m_bPrepared) return;
    ReleasePrepared();
    m_bPrepared = true;
}

void CAppSubStateGameFinished::ReleasePrepared() { m_bPrepared = false; }

void CAppSubStateGameFinished::Enter() {
    CAppRaceSubState::Enter();
    Prepare();
}

void CAppSubStateGameFinished::Leave() {
    ReleasePrepared();
    if (GetController()) GetController()->SetPaused(true);
}
