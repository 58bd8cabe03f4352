/*
 * Runs a race sub-state that only waits. Each frame it steps the race, then ends itself when the
 * skip handler reports a skip, or when any director's phase has finished or has no controller.
 * Render draws only the race.
 */
#include "game/race/CAppStateWaitForSkip.h"

#include "game/app/CAppSkipActionHandler.h"
#include "game/cameras/CVeskGameObjectCinematicDirector.h"

CAppStateWaitForSkip::CAppStateWaitForSkip(int iNumber, CGameControllerBase* pkController)
    : CAppRaceSubState("AppStateWaitForSkip", iNumber, pkController) {}

CAppStateWaitForSkip::~CAppStateWaitForSkip() { Stop(); }

void CAppStateWaitForSkip::Enter() {
    CAppRaceSubState::Enter();
    // Only sub-states 2, 3 and 6 get the skip handler. For any other number the dynamic_cast in
    // Update yields null, so only the directors can end it.
    if (GetNumber() == 2 || GetNumber() == 3 || GetNumber() == 6) SetActionHandler(new CAppSkipActionHandler);
}

void CAppStateWaitForSkip::Leave() { SetActionHandler(nullptr); }

void CAppStateWaitForSkip::Update() {
    ControllerStep();
    if (auto* pkSkip = dynamic_cast<CAppSkipActionHandler*>(GetActionHandler()); pkSkip && pkSkip->IsSkipped()) {
        SetFinished(true);
        return;
    }
    CGameControllerBase* pkController = GetController();
    if (!pkController) return;
    const auto& kDirectors = pkController->GetDirectors();
    // One director reaching either state is enough; the rest are not checked.
    for (int i = 0; i < kDirectors.GetCount(); ++i) {
        auto* pkDirector = static_cast<CVeskGameObjectCinematicDirector*>(kDirectors[i].Get());
        if (!pkDirector) continue;
        const int iState = pkDirector->GetPhaseState();
        if (iState == CVeskGameObjectCinematicDirector::PHASE_FINISHED ||
            iState == CVeskGameObjectCinematicDirector::PHASE_NO_CONTROLLER) {
            SetFinished(true);
            return;
        }
    }
}

void CAppStateWaitForSkip::Render(int iPass) { RenderController(iPass); }
