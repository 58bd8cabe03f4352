/*
 * Start-up installs the scene loader hooks and registers the track stream classes; shutdown
 * releases the physics options, input state, texture hooks and loader-hook state, in that order.
 */
#include "shell/PelvorGameStartup.h"

#include "game/objects/CVeskTrackStreamClasses.h"
#include "game/physics/CPhysicalGlobalOptions.h"
#include "input/CVeskInputState.h"
#include "shell/CVeskSgLoaderHooks.h"

void PelvorGameStartup() {
    InstallSceneLoaderHooks();
    CVeskTrackStreamClasses::Register();
}

void PelvorGameShutdown() {
    CPhysicalGlobalOptions::Destroy();
    CVeskInputState::Shutdown();
    SgTextureHooks::Reset();
    CVeskSgLoaderHooksState::Release();
}
