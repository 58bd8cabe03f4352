#include "game/race/CAppRaceSubState.h"

CAppRaceSubState::CAppRaceSubState(const char* pcName, int iNumber, CGameControllerBase* pkController)
    : CAppState(pcName, iNumber), m_spController(pkController) {}

CAppRaceSubState::~CAppRaceSubState() {
    // The derived Leave is gone once this runs; stopping here keeps the controller until the end.
    Stop();
    m_spController.Release();
}

void CAppRaceSubState::ControllerStep() {
    CGameControllerBase* pkController = m_spController.Get();
    if (!pkController || pkController->IsPaused()) return;
    if (!pkController->IsClockStopped()) pkController->GetClock().Tick();
    pkController->Update();
}

void CAppRaceSubState::RenderController(int iPass) {
    CGameControllerBase* pkController = m_spController.Get();
    if (pkController && !pkController->IsPaused()) pkController->Render(iPass);
}
