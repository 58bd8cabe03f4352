/*
 * Runs the race itself. Enter installs the race action handler and unpauses. Each Update steps the
 * race, then either waits on the pause menu and acts on its choice, or applies the race rules and
 * ends the race or opens the pause menu. SetPause and RestoreAfterPause save and restore the
 * humans' held inputs and the physics switch around the pause.
 */
#include "game/race/CAppSubStateGamePlay.h"

#include "game/app/CAppRaceActionHandler.h"
#include "game/app/CAppStateNull.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/vehicles/controls/CAppHumanVehicleDriver.h"
#include "game/world/CRaceGameLevel.h"
#include "input/CVeskInputManager.h"

namespace {

// What the pause menu's result asks for beyond resuming: the post-race choice it stands for.
constexpr int kPauseRestart = 2;
// The pause menu's results that end the race; any other result resumes it.
constexpr int kPauseExit = 3;
// The post-race choices they stand for: race again, back to the menus.
constexpr int kChoiceRaceAgain = 1;
// Values written to the menu data's post-race choice.
constexpr int kChoiceToMenus = 2;

// Missing run settings count as not a demo.
bool IsDemoRace() {
    const CGameRunSettings* pkSettings = CAppDataManager::Get().GetRunSettings();
    return pkSettings && pkSettings->m_byDemoRun != 0;
}

}  // namespace

CAppSubStateGamePlay::CAppSubStateGamePlay(CGameControllerBase* pkController)
    : CAppRaceSubState("AppSubStateGamePlay", 5, pkController) {}

CAppSubStateGamePlay::~CAppSubStateGamePlay() {
    Stop();
    m_spPauseMenu.Release();
}

void CAppSubStateGamePlay::Enter() {
    CAppRaceSubState::Enter();
    SetActionHandler(new CAppRaceActionHandler(GetController()));
    // Unpausing also makes the racing child, numbered CHILD_RACING.
    SetPause(false);
}

void CAppSubStateGamePlay::Leave() {
    SetActionHandler(nullptr);
    SetChildState(nullptr);
}

void CAppSubStateGamePlay::SetPause(bool bPause) {
    CGameControllerBase* pkController = GetController();
    CRaceGameLevel* pkLevel = pkController ? pkController->GetLevel() : nullptr;
    // Resuming restarts the clock and physics and replaces the pause menu with a null racing
    // child.
    if (!bPause) {
        if (pkController) pkController->SetClockStopped(false);
        if (pkLevel) pkLevel->SetPhysicsRunning(true);
        SetChildState(new CAppStateNull(CHILD_RACING));
        return;
    }
    if (pkController) pkController->SetClockStopped(true);
    if (pkLevel) pkLevel->SetPhysicsRunning(false);
    // The saved physics flag is false, so RestoreAfterPause leaves physics stopped; only
    // SetPause(false) starts it again.
    m_bSavedPhysicsRunning = false;
    // Queued device events are dropped when the pause begins.
    if (CVeskInputManager* pkInput = CAppActionHandler::GetInputManager()) pkInput->ClearDeviceEvents();
    m_iSavedInputCount = 0;
    if (pkLevel) {
        auto& kHumans = pkLevel->GetHumanDrivers();
        // At most kMaxSavedInputs human drivers are saved, and non-human entries are skipped. Both
        // held-input slots are stored, then zeroed for the pause.
        for (int i = 0; i < kHumans.GetCount() && m_iSavedInputCount < kMaxSavedInputs; ++i) {
            auto* pkDriver = dynamic_cast<CAppHumanVehicleDriver*>(kHumans[i].Get());
            if (!pkDriver) continue;
            SavedInput& kSaved = m_akSavedInputs[m_iSavedInputCount++];
            kSaved.m_pkDriver = pkDriver;
            for (int j = 0; j < 2; ++j) {
                kSaved.m_abyInput[j] = pkDriver->GetHeldInput(j);
                pkDriver->SetHeldInput(j, 0);
            }
        }
    }
    // The pause menu is created once and reused by later pauses.
    if (!m_spPauseMenu.IsValid()) m_spPauseMenu = new CAppStateMenuPause(CHILD_PAUSE_MENU);
    SetChildState(m_spPauseMenu.Get());
}

void CAppSubStateGamePlay::RestoreAfterPause() {
    CGameControllerBase* pkController = GetController();
    CRaceGameLevel* pkLevel = pkController ? pkController->GetLevel() : nullptr;
    if (pkLevel) pkLevel->SetPhysicsRunning(m_bSavedPhysicsRunning);
    // The drivers saved are the level's human drivers, which live as long as the level; a
    // driver that has left the human list since is not written to.
    for (int i = 0; i < m_iSavedInputCount; ++i) {
        SavedInput& kSaved = m_akSavedInputs[i];
        bool bStillThere = false;
        if (pkLevel) {
            auto& kHumans = pkLevel->GetHumanDrivers();
            for (int j = 0; j < kHumans.GetCount(); ++j) bStillThere |= kHumans[j].Get() == kSaved.m_pkDriver;
        }
        if (!bStillThere) continue;
        for (int j = 0; j < 2; ++j) kSaved.m_pkDriver->SetHeldInput(j, kSaved.m_abyInput[j]);
    }
    m_iSavedInputCount = 0;
}

void CAppSubStateGamePlay::EndRace(int iResult) {
    // The result is set before the finished flag.
    SetResult(iResult);
    SetFinished(true);
}

void CAppSubStateGamePlay::Update() {
    ControllerStep();
    CAppState::Update();
    CAppState* pkChild = GetChildState();
    CGameControllerBase* pkController = GetController();
    if (!pkChild || !pkController) return;
    // While the pause menu is open, the race rules are not run.
    if (pkChild->GetNumber() == CHILD_PAUSE_MENU) {
        if (!pkChild->IsFinished()) return;
        RestoreAfterPause();
        const int iChoice = pkChild->GetResult();
        // Restart and exit map to race again and back to the menus; the controller is paused and
        // the race ends with result 0. Any other choice clears the pause request and resumes.
        if (iChoice == kPauseRestart || iChoice == kPauseExit) {
            CAppDataManager::Get().GetMenuData().m_iPostRaceChoice = iChoice == kPauseRestart ? kChoiceRaceAgain : kChoiceToMenus;
            pkController->SetPaused(true);
            EndRace(0);
        } else {
            pkController->SetPauseRequest(false);
            SetPause(false);
        }
        return;
    }
    pkController->UpdateRaceRules();
    // A pending league result, a demo run or the controller's race-over ends the race with result
    // 1.
    if (CAppDataManager::Get().GetLeagueData().m_iPendingResult != 0 || IsDemoRace() || pkController->IsRaceOver()) {
        // The drivers take their race-over phase from the level's race state.
        if (CRaceGameLevel* pkLevel = pkController->GetLevel()) pkLevel->SetRaceState(2);
        EndRace(1);
    } else if (pkController->IsPauseRequested()) {
        pkController->SetPauseRequest(false);
        SetPause(true);
    }
}

void CAppSubStateGamePlay::Render(int iPass) {
    RenderController(iPass);
    CGameControllerBase* pkController = GetController();
    // Only the first director's camera has its viewport cleared with 4.
    if (pkController && pkController->GetDirectors().GetCount() > 0) {
        auto* pkDirector = static_cast<CVeskGameObjectCinematicDirector*>(pkController->GetDirectors()[0].Get());
        CVeskSgCamera* pkCamera = pkDirector ? pkDirector->GetCamera() : nullptr;
        if (pkCamera && pkCamera->GetCamera()) pkCamera->GetCamera()->ClearViewport(4);
    }
    // A finished child, such as a closed pause menu, is not drawn.
    if (CAppState* pkChild = GetChildState(); pkChild && !pkChild->IsFinished()) pkChild->Render(iPass);
}

void CAppSubStateGamePlay::ProcessInput() {
    CAppState* pkChild = GetChildState();
    // An open pause menu takes all input; the race action handler gets none until the menu closes.
    if (pkChild && pkChild->GetNumber() == CHILD_PAUSE_MENU) {
        if (!pkChild->IsFinished()) pkChild->ProcessInput();
        return;
    }
    if (CAppActionHandler* pkHandler = GetActionHandler()) pkHandler->ProcessInput();
}
