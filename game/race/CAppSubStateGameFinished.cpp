/*
 * Closes a race. Prepare, run ahead of time, builds one autopilot and one vehicle controller per
 * racing driver, plus the post-race menu. Enter records the results, selects wreck cameras, swaps
 * the drivers for the autopilots and hides overlays and mirrors. Update then walks the phases from
 * the race cameras to the menu and, after the countdown, to the finish cameras. Leave drops
 * whatever Prepare built that was not handed over, so each race prepares anew.
 */
#include "game/race/CAppSubStateGameFinished.h"

#include <algorithm>
#include <vector>

#include "game/ai/CAppAIAutoPilot.h"
#include "game/app/CAppSkipActionHandler.h"
#include "game/app/CAppStateNull.h"
#include "game/app/CApplication.h"
#include "game/cameras/CAppCameraPropertyOverlay.h"
#include "game/cameras/CVeskGameObjectCinematicDirector.h"
#include "game/cameras/properties/CVeskCameraPropertyStaticVisibilityManager.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/race/CAppRaceResultsState.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "game/vehicles/CVehicleType.h"
#include "game/vehicles/controls/CAppPlayerVehicleControllerStrategy.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "game/world/CRaceGameLevel.h"

namespace {

// The object type the autopilots are created with, looked up in the level by name.
constexpr const char* kFinishedDriverTypeName = "VehicleDriverType";
// Role numbers as stored both in the vehicle info and in the league entries.
constexpr int kFinishedRoleCop = 3;
constexpr int kFinishedRoleFugitive = 4;
// The autopilot's controller strategy: steering, gearbox, braking as for the computer racers.
constexpr int kFinishedStrategySteering = 0;
constexpr int kFinishedStrategyGearbox = 1;
constexpr int kFinishedStrategyBraking = 0;
// Larger than any finishing position or race time, so wrecked cars sort after every other car.
constexpr double kTotalLossKey = 1e20;
// The best lap police and fugitive cars are given: they run no laps.
constexpr float kChaseBestLap = 3000.0f;

// Missing run settings count as not a demo.
bool IsDemoRun() {
    const CGameRunSettings* pkSettings = CAppDataManager::Get().GetRunSettings();
    return pkSettings && pkSettings->m_byDemoRun != 0;
}

// Null when the object is not a CVehicleDriver or its vehicle is not a CAppPlayerVehicle.
CAppPlayerVehicle* VehicleOf(CVeskObjectWithRefProp* pkDriverObject) {
    auto* pkDriver = dynamic_cast<CVehicleDriver*>(pkDriverObject);
    return pkDriver ? dynamic_cast<CAppPlayerVehicle*>(pkDriver->GetVehicle()) : nullptr;
}

CAppPlayerVehicle* DirectorCar(CVeskGameObjectCinematicDirector* pkDirector) {
    return pkDirector ? dynamic_cast<CAppPlayerVehicle*>(pkDirector->GetFollowedObject()) : nullptr;
}

// Returns 0 when there is no application.
float GameTimeNow() {
    CApplication* pkApplication = GetApplication();
    return pkApplication ? pkApplication->GetGameTime(false)->m_fCurrentTime : 0.0f;
}

// 0.9 x the track's reference time; in play mode 1 no more than 0.9 x the target time.
float ParTime(const CAppLeagueData& kLeague) {
    // A current race index out of range passes track id -1 to the results state's lookup.
    const bool bHasRace = kLeague.m_iCurrentRace >= 0 && kLeague.m_iCurrentRace < kLeague.GetRaceCount();
    const int32_t iTrackId = bHasRace ? kLeague.GetRace(kLeague.m_iCurrentRace)->m_iTrackId : -1;
    float fPar = CAppRaceResultsState::Get().ParTime(iTrackId);
    // Play mode 1 caps the par at the results state's factor times the league's target time.
    if (kLeague.m_iPlayMode == 1) fPar = std::min(fPar, CAppRaceResultsState::PAR_FACTOR * kLeague.m_fTargetTime);
    return fPar;
}

// Writes a forced outcome, coded 1 to 5, without looking at the cars. In play mode 3 it sets only
// the result state: code 1 or 2 gives cops 0 and everyone else 2, and codes 3 to 5 do the reverse.
// Otherwise it fills places from both ends. With four racers, humans at indexes 1 and 3 and code
// 1, index 0 gets 4, index 1 gets 1, index 2 gets 3 and index 3 gets 2.
void ApplyPendingResult(CAppLeagueData& kLeague, int iCode, float fPar) {
    const int iCount = kLeague.GetRacerCount();
    if (kLeague.m_iPlayMode == 3) {
        for (int i = 0; i < iCount; ++i) {
            CAppLeagueRacerData* pkEntry = kLeague.GetRacer(i);
            const bool bCop = pkEntry->GetRole() == kFinishedRoleCop;
            if (iCode <= 2) pkEntry->m_iResultState = bCop ? 0 : 2;
            else pkEntry->m_iResultState = bCop ? 2 : 0;
        }
        return;
    }
    const bool bHasRace = kLeague.m_iCurrentRace >= 0 && kLeague.m_iCurrentRace < kLeague.GetRaceCount();
    const int iLaps = bHasRace ? kLeague.GetRace(kLeague.m_iCurrentRace)->m_iLaps : 0;
    // Codes 1 and 2 put the humans on top, 3 to 5 at the bottom.
    const bool bHumansOnTop = iCode <= 2;
    const bool bHumansTimed = iCode == 2 || iCode == 4;
    int iTop = 1;
    int iBottom = iCount;
    for (int i = 0; i < iCount; ++i) {
        CAppLeagueRacerData* pkEntry = kLeague.GetRacer(i);
        // Player ids 1 and 2 are the humans.
        const bool bHuman = pkEntry->GetPlayerId() == 1 || pkEntry->GetPlayerId() == 2;
        pkEntry->m_iResultPlace = bHuman == bHumansOnTop ? iTop++ : iBottom--;
        // Code 5 marks the humans with result state 1; every other entry gets 0.
        pkEntry->m_iResultState = bHuman && iCode == 5 ? 1 : 0;
        pkEntry->m_fResultTime = 0.0f;
        pkEntry->m_fResultBestLap = 0.0f;
        // Codes 2 and 4 give the humans par per lap: 3 laps at a par of 60 s write 180 s and a
        // best lap of 60 s. Everyone else keeps 0.
        if (bHuman && bHumansTimed) {
            pkEntry->m_fResultTime = static_cast<float>(iLaps) * fPar;
            pkEntry->m_fResultBestLap = fPar;
        }
    }
}

}  // namespace

CAppSubStateGameFinished::CAppSubStateGameFinished(CGameControllerBase* pkController)
    : CAppRaceSubState("AppSubStateGameFinished", 6, pkController) {}

CAppSubStateGameFinished::~CAppSubStateGameFinished() {
    Stop();
    ReleasePrepared();
}

void CAppSubStateGameFinished::Prepare() {
    // A second call does nothing until ReleasePrepared clears the flag.
    if (m_bPrepared) return;
    // Frees leftovers of an earlier preparation before building new ones.
    ReleasePrepared();
    CAppDataManager& kData = CAppDataManager::Get();
    // The menu is built ahead only outside demos and only with menu and game mode both 0;
    // otherwise ShowMenu makes it when needed.
    if (!IsDemoRun() && kData.m_iMenuMode == 0 && kData.m_iGameMode == 0) {
        m_spMenu = new CAppStateMenuFinalize(CHILD_MENU);
        m_spMenu->CreateWindows();
    }
    CGameControllerBase* pkController = GetController();
    CRaceGameLevel* pkLevel = pkController ? pkController->GetLevel() : nullptr;
    if (pkLevel) {
        auto& kRacers = pkLevel->GetRacingDrivers();
        // One autopilot and one controller slot per racer, in racer order, so HandOverToAutopilots
        // can pair them by index. A racer without a vehicle gets a null controller, which keeps
        // the arrays aligned.
        for (int i = 0; i < kRacers.GetCount(); ++i) {
            CAppPlayerVehicle* pkVehicle = VehicleOf(kRacers[i].Get());
            // Without a vehicle, the racer's index names the autopilot.
            const int iPlayerId = pkVehicle ? pkVehicle->GetInfo().m_iPlayerId : i;
            auto* pkAutopilot = new CAppAIAutoPilot(VeskString::Format("AutoPilot%d", iPlayerId),
                                                    pkLevel->FindObjectType(VeskString(kFinishedDriverTypeName)));
            VeskString kTemplate;
            // Settings are read only when a physics template is found; an empty template name
            // falls back to the vehicle's own name.
            if (pkVehicle && CVehicleType::GetPhysicsTemplateName(pkVehicle->GetVehicleName().GetText(), 0, kTemplate))
                pkAutopilot->ReadSettings(kTemplate.IsEmpty() ? pkVehicle->GetVehicleName() : kTemplate);
            m_kAutopilots.Add(pkAutopilot);
            m_kControllers.Add(CVeskRCPtr<CVehicleController>(pkVehicle ? new CVehicleController(pkVehicle) : nullptr));
        }
    }
    m_bPrepared = true;
}

void CAppSubStateGameFinished::ReleasePrepared() {
    m_spMenu.Release();
    // Autopilots still owned here are deleted; handed-over slots hold null, which delete ignores.
    for (int i = 0; i < m_kAutopilots.GetCount(); ++i) delete m_kAutopilots[i];
    m_kAutopilots.Clear(true);
    m_kControllers.Clear(true);
    m_bPrepared = false;
}

void CAppSubStateGameFinished::Enter() {
    CAppRaceSubState::Enter();
    // Prepare normally ran after loading; this covers a sub-state entered without it.
    if (!m_bPrepared) Prepare();
    // Results are recorded before the handover, while the racer list still holds the race's own
    // drivers, whose vehicles are ranked.
    RecordResults();
    CGameControllerBase* pkController = GetController();
    if (pkController) {
        const auto& kDirectors = pkController->GetDirectors();
        for (int i = 0; i < kDirectors.GetCount(); ++i) {
            auto* pkDirector = static_cast<CVeskGameObjectCinematicDirector*>(kDirectors[i].Get());
            CAppPlayerVehicle* pkCar = DirectorCar(pkDirector);
            // Cars wrecked in the race get their director's TotalLoss phase before the cameras run
            // on.
            if (pkCar && pkCar->IsTotalLoss()) pkDirector->SelectPhase("TotalLoss");
        }
    }
    HandOverToAutopilots();
    if (pkController) {
        const auto& kDirectors = pkController->GetDirectors();
        for (int i = 0; i < kDirectors.GetCount(); ++i) {
            auto* pkDirector = static_cast<CVeskGameObjectCinematicDirector*>(kDirectors[i].Get());
            CVeskCameraController* pkCamera = pkDirector ? pkDirector->GetCurrentController() : nullptr;
            if (!pkCamera) continue;
            // Hides every overlay property and the mirror of each director's current camera
            // controller for the post-race cameras.
            for (int j = 0; j < pkCamera->GetPropertyCount(); ++j) {
                CVeskCameraProperty* pkProperty = pkCamera->GetProperty(j);
                if (auto* pkOverlay = dynamic_cast<CAppCameraPropertyOverlay*>(pkProperty)) pkOverlay->SetShown(false);
                if (auto* pkViz = dynamic_cast<CVeskCameraPropertyStaticVisibilityManager*>(pkProperty))
                    pkViz->SetMirrorShown(false);
            }
        }
    }
    // The skip handler lets the player cut phase 0 short; the null child numbered 0 marks that
    // phase.
    SetActionHandler(new CAppSkipActionHandler);
    SetChildState(new CAppStateNull(CHILD_CAMERAS));
    m_iPhase = CHILD_CAMERAS;
}

// Gives each racer's car to its prepared autopilot. The count is the smaller of the two lists, in
// case the racer list has changed since Prepare.
void CAppSubStateGameFinished::HandOverToAutopilots() {
    CGameControllerBase* pkController = GetController();
    CRaceGameLevel* pkLevel = pkController ? pkController->GetLevel() : nullptr;
    if (!pkLevel) return;
    auto& kRacers = pkLevel->GetRacingDrivers();
    auto& kHumans = pkLevel->GetHumanDrivers();
    const int iCount = std::min(kRacers.GetCount(), m_kAutopilots.GetCount());
    for (int i = 0; i < iCount; ++i) {
        CAppAIAutoPilot* pkAutopilot = m_kAutopilots[i];
        CVehicleController* pkVehicleController = m_kControllers[i].Get();
        auto* pkOld = dynamic_cast<CVehicleDriver*>(kRacers[i].Get());
        CAppPlayerVehicle* pkVehicle = VehicleOf(pkOld);
        // Wrecked cars, and slots with no autopilot, controller or vehicle, keep their old driver.
        if (!pkAutopilot || !pkVehicleController || !pkVehicle || pkVehicle->IsTotalLoss()) continue;
        // The autopilot replaces the old driver in the racer list and in the human list, so later
        // lookups in either list find the new driver.
        kRacers[i] = CVeskObjectRef(pkAutopilot);
        for (int j = 0; j < kHumans.GetCount(); ++j) {
            if (kHumans[j].Get() == pkOld) kHumans[j] = CVeskObjectRef(pkAutopilot);
        }
        // The old driver is marked for removal, not deleted here.
        pkOld->MarkForRemoval();
        pkAutopilot->SetController(pkVehicleController);
        pkVehicle->SetDriver(pkAutopilot);
        // Uses the computer racers' steering, gearbox and braking choices, with the autopilot's
        // drive system type.
        pkVehicleController->SetStrategy(new CAppPlayerVehicleControllerStrategy(
            pkVehicleController, kFinishedStrategySteering, kFinishedStrategyGearbox, kFinishedStrategyBraking, pkAutopilot->GetDriveSystemType()));
        pkLevel->AddObject(pkAutopilot);
        // Nulling the slots leaves ownership with the level and the autopilot, so ReleasePrepared
        // will not delete them.
        m_kAutopilots[i] = nullptr;
        m_kControllers[i] = nullptr;
    }
}

void CAppSubStateGameFinished::RecordResults() {
    // Demo runs leave the league data untouched.
    if (IsDemoRun()) return;
    CAppLeagueData& kLeague = CAppDataManager::Get().GetLeagueData();
    const float fPar = ParTime(kLeague);
    const int iCode = kLeague.m_iPendingResult;
    // A pending code from 1 to 5 overrides the ranking of the cars. The code is cleared either
    // way, so it applies to one race only.
    if (iCode >= 1 && iCode <= 5) {
        ApplyPendingResult(kLeague, iCode, fPar);
        kLeague.m_iPendingResult = 0;
        return;
    }
    kLeague.m_iPendingResult = 0;
    CGameControllerBase* pkController = GetController();
    CRaceGameLevel* pkLevel = pkController ? pkController->GetLevel() : nullptr;
    if (!pkLevel) return;
    // Each car with the key it is ranked by; lower keys sort first.
    struct Ranked {
        CAppPlayerVehicle* m_pkVehicle;
        double m_dKey;
    };
    std::vector<Ranked> kCars;
    auto& kRacers = pkLevel->GetRacingDrivers();
    for (int i = 0; i < kRacers.GetCount(); ++i) {
        // Racers without a player vehicle are left out of the ranking.
        if (CAppPlayerVehicle* pkVehicle = VehicleOf(kRacers[i].Get())) kCars.push_back({pkVehicle, 0.0});
    }
    // The place written for cops whose time ran out and for fugitives that did not get away.
    const int iLast = static_cast<int>(kCars.size());
    // The race clock, which timed the start and the laps (the crash camera slows it), not the
    // application's.
    CVeskGameFrameInfo kFrame = pkController->ClockFrameInfo();
    kFrame.m_pkLevel = pkLevel;
    for (Ranked& kCar : kCars) {
        CAppPlayerVehicle* pkVehicle = kCar.m_pkVehicle;
        CAppPlayerVehicleInfo& kInfo = pkVehicle->GetInfo();
        const bool bTotalLoss = pkVehicle->IsTotalLoss();
        // Whether the car finished on its own: an estimated car ranks by its estimated time.
        const bool bFinished = kInfo.m_bFinished;
        // Cops get position iLast when their time is up, else 0. Fugitives get 0 only when they
        // finished whole. Other unfinished, unwrecked cars get a finish time estimated from the
        // race clock.
        if (kInfo.m_iRole == kFinishedRoleCop) {
            kInfo.m_iPosition = kInfo.IsTimeUp() ? iLast : 0;
        } else if (kInfo.m_iRole == kFinishedRoleFugitive) {
            kInfo.m_iPosition = bTotalLoss ? iLast : (bFinished ? 0 : iLast);
        } else if (!bTotalLoss && !bFinished) {
            pkVehicle->FinishByEstimate(kFrame);
        }
        // Wrecks sort last, finished cars by their position, the rest by race time. Keys 1, 2,
        // 245.3 and 1e20 rank a winner, a runner-up, an estimated car and a wreck in that order;
        // stable_sort keeps racer order among equal keys.
        if (bTotalLoss) kCar.m_dKey = kTotalLossKey;
        else if (bFinished) kCar.m_dKey = kInfo.m_iPosition;
        else kCar.m_dKey = kInfo.m_fRaceTime;
    }
    std::stable_sort(kCars.begin(), kCars.end(), [](const Ranked& a, const Ranked& b) { return a.m_dKey < b.m_dKey; });
    // A fugitive over its last line in one piece got away: the chase is lost for the police as
    // surely as when their time runs out, though they may have time left.
    const bool bFugitiveGotAway = std::any_of(kCars.begin(), kCars.end(), [](const Ranked& kCar) {
        return kCar.m_pkVehicle->GetInfo().m_iRole == kFinishedRoleFugitive && kCar.m_pkVehicle->GetInfo().m_bFinished &&
               !kCar.m_pkVehicle->IsTotalLoss();
    });
    for (size_t k = 0; k < kCars.size(); ++k) {
        CAppPlayerVehicle* pkVehicle = kCars[k].m_pkVehicle;
        const CAppPlayerVehicleInfo& kInfo = pkVehicle->GetInfo();
        // A race not started from a league has no entries to write.
        CAppLeagueRacerData* pkEntry = kLeague.FindRacer(kInfo.m_iPlayerId);
        if (!pkEntry) continue;
        // Places follow the sorted order, starting at 1.
        pkEntry->m_iResultPlace = static_cast<int32_t>(k) + 1;
        // A wrecked car gets state 1, no time and its best lap so far.
        if (pkVehicle->IsTotalLoss()) {
            pkEntry->m_iResultState = 1;
            pkEntry->m_fResultTime = 0.0f;
            pkEntry->m_fResultBestLap = kInfo.GetBestLapTime();
            continue;
        }
        const bool bChaseRole = pkEntry->GetRole() == kFinishedRoleCop || pkEntry->GetRole() == kFinishedRoleFugitive;
        // A chase is lost on time-up, or, for a cop, when any fugitive got away. Such a cop or
        // fugitive gets state 2; everyone else gets 0.
        const bool bChaseLost = kInfo.IsTimeUp() || (pkEntry->GetRole() == kFinishedRoleCop && bFugitiveGotAway);
        pkEntry->m_iResultState = bChaseRole && bChaseLost ? 2 : 0;
        pkEntry->m_fResultTime = kInfo.m_fRaceTime;
        pkEntry->m_fResultBestLap =
            kInfo.m_iRole == kFinishedRoleCop || kInfo.m_iRole == kFinishedRoleFugitive ? kChaseBestLap : kInfo.GetBestLapTime();
    }
}

// Restarts the menu countdown at kMenuDelay seconds. In a demo the child is a null state numbered
// 2 instead of the menu; otherwise the prepared menu is used, or made now.
void CAppSubStateGameFinished::ShowMenu() {
    m_kCountdown = CVeskCountdown(kMenuDelay);
    if (IsDemoRun()) {
        SetChildState(new CAppStateNull(CHILD_MENU));
        m_iPhase = CHILD_MENU;
        return;
    }
    if (!m_spMenu.IsValid()) m_spMenu = new CAppStateMenuFinalize(CHILD_MENU);
    SetChildState(m_spMenu.Get());
    m_iPhase = CHILD_MENU;
}

void CAppSubStateGameFinished::FinishCameras() {
    // Each director shows TotalLoss only for a car that was wrecked without finishing; finished
    // wrecks and directors without a car get Finish.
    if (CGameControllerBase* pkController = GetController()) {
        const auto& kDirectors = pkController->GetDirectors();
        for (int i = 0; i < kDirectors.GetCount(); ++i) {
            auto* pkDirector = static_cast<CVeskGameObjectCinematicDirector*>(kDirectors[i].Get());
            if (!pkDirector) continue;
            CAppPlayerVehicle* pkCar = DirectorCar(pkDirector);
            const bool bWreck = pkCar && pkCar->IsTotalLoss() && !pkCar->GetInfo().m_bFinished;
            pkDirector->SelectPhase(bWreck ? "TotalLoss" : "Finish");
        }
    }
    // The child is left as it is, so the menu stays on under the finish cameras.
    m_iPhase = CHILD_FINISH_CAMERAS;
}

void CAppSubStateGameFinished::Update() {
    // The race keeps stepping in every phase, under the cameras and under the menu.
    ControllerStep();
    CAppState::Update();
    CAppState* pkChild = GetChildState();
    // No child counts as finished.
    const bool bChildFinished = !pkChild || pkChild->IsFinished();
    switch (m_iPhase) {
        case CHILD_CAMERAS:
            if (bChildFinished) ShowMenu();
            break;
        case CHILD_MENU:
            // Outside a demo, the menu's end ends this sub-state. While the menu is open, or in a
            // demo, the countdown runs, and when its Update returns false the finish cameras are
            // selected.
            if (!IsDemoRun() && bChildFinished) {
                SetFinished(true);
            } else if (!m_kCountdown.Update(GameTimeNow())) {
                FinishCameras();
            }
            break;
        case CHILD_FINISH_CAMERAS:
            // In a demo nothing here ends the sub-state; it stays on the finish cameras.
            if (!IsDemoRun() && bChildFinished) SetFinished(true);
            break;
        default: break;
    }
}

void CAppSubStateGameFinished::Render(int iPass) {
    RenderController(iPass);
    if (CAppState* pkChild = GetChildState()) pkChild->Render(iPass);
}

void CAppSubStateGameFinished::ProcessInput() {
    // Phase 0 takes no input here. Phase 2 sends input to the action handler, and the
    // finish-camera phase sends it to the child while the child is unfinished.
    if (m_iPhase == CHILD_CAMERAS) return;
    if (m_iPhase == CHILD_FINISH_CAMERAS) {
        if (CAppState* pkChild = GetChildState(); pkChild && !pkChild->IsFinished()) pkChild->ProcessInput();
        return;
    }
    if (CAppActionHandler* pkHandler = GetActionHandler()) pkHandler->ProcessInput();
}

void CAppSubStateGameFinished::Leave() {
    // Prepared items not handed over are released, so the next race's Prepare rebuilds them. The
    // race controller is then paused behind whatever follows.
    ReleasePrepared();
    if (CGameControllerBase* pkController = GetController()) pkController->SetPaused(true);
    SetActionHandler(nullptr);
}
