/*
 * Wires the game library into the engine at start-up, releases part of its process-wide state at
 * shutdown and rebuilds all of it for the test runners. Startup installs the log and loader hooks,
 * registers the track stream classes and the physics loader, and gives the race-results state the
 * menu functions that name the track, championship and league. The test reset empties each state
 * first and then runs startup again, so the registrations are made once more.
 */
#include "game/app/PelvorGameStartup.h"

#include "Libraries/vesksupport2/VeskLog.h"
#include "game/app/CApplicationState.h"
#include "game/cameras/CCamerasState.h"
#include "game/database/CFixedDatabaseState.h"
#include "game/gamedata/CAppDataState.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "game/physics/CPhysicalGlobalOptions.h"
#include "game/physics/CPhysicsState.h"
#include "game/physics/SgVeskPhysicsStreamable.h"
#include "game/race/CAppRaceResultsState.h"
#include "game/shadows/CVeskSgEffectsState.h"
#include "game/track/CVeskTrackStreamClasses.h"
#include "game/vehicles/CVehiclesState.h"
#include "input/CVeskInputState.h"
#include "menus/CAppMenusState.h"
#include "menus/MenuText.h"
#include "platform/video/VideoState.h"
#include "shell/CVeskSgLoaderHooks.h"
#include "shell/CVeskSgShadowVolumeState.h"
#include "shell/SgAppFactory.h"
#include "shell/SgAppRunHook.h"
#include "shell/SgAppState.h"
#include "sound/CSndEnginePC.h"
#include "sound/CSndState.h"

void PelvorGameStartup() {
    // The video layer's failure lines join the game's own in "Debug.log".
    VideoInstallLog(VeskDebugLog);
    InstallSceneLoaderHooks();
    CVeskTrackStreamClasses::Register();
    SgVeskPhysicsStreamable::RegisterLoader();
    // The race's loading screen names the track as the menus do.
    CAppRaceResultsState::Get().m_pfnTrackName = GetTrackNameText;
    // A league race's loading screen names the championship and league chosen in the menus.
    CAppRaceResultsState::Get().m_pfnChampionshipName = GetSelectedChampionshipName;
    // The three hooks are plain function pointers on the results state's singleton;
    // PelvorGameResetForTests resets that state and then calls this function, so they are set
    // again.
    CAppRaceResultsState::Get().m_pfnChampionshipNumber = GetSelectedLeagueNumber;
}

void PelvorGameShutdown() {
    // Only these eight states are released here; game objects, cameras, physics state, menus and
    // the application state are emptied only by PelvorGameResetForTests.
    DestroySndEngine();
    CPhysicalGlobalOptions::Destroy();
    CVehiclesState::Release();
    CVeskInputState::Shutdown();
    CAppDataState::Release();
    SgTextureHooks::Reset();
    CVeskSgLoaderHooksState::Release();
    CVeskSgShadowVolumeState::Release();
}

void PelvorGameResetForTests() {
    SgAppState::ResetForTests();
    SgAppFactory::Reset();
    SgAppRunHook::ResetForTests();
    CVeskInputState::ResetForTests();
    CVeskGameObjectsState::ResetForTests();
    // The physics options are destroyed rather than reset, as in shutdown.
    CPhysicalGlobalOptions::Destroy();
    CPhysicsState::ResetForTests();
    CVehiclesState::ResetForTests();
    CCamerasState::ResetForTests();
    CVeskSgLoaderHooksState::ResetForTests();
    CVeskSgShadowVolumeState::ResetForTests();
    CVeskSgEffectsState::ResetForTests();
    CSndState::ResetForTests();
    CAppDataState::ResetForTests();
    CFixedDatabaseState::ResetForTests();
    CApplicationState::ResetForTests();
    CAppRaceResultsState::ResetForTests();
    CAppMenusState::ResetForTests();
    // Startup comes last, after every reset above, so the registrations and the three name hooks
    // are made on the emptied states.
    PelvorGameStartup();
}
