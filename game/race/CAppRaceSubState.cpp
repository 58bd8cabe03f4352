#include "game/race/CAppRaceSubState.h"

CAppRaceSubState::CAppRaceSubState(const char* pcName, int iNumber, CGameControllerBase* pkController)
    : CAppState(pcName, iNumber), m_spController(pkController) {}

CAppRaceSubState::~CAppRaceSubState() {
    // The derived Leave is gone once this runs; stopping here keeps the controller until the end.
    Stop();
    m_spController.Release();
}

void CAppRaceSubState::Update() {
    CAppState::Update();
    SetResult(StandInResult());
    SetFinished(true);
}
