#include "shell/PelvorGameStartup.h"

#include "game/physics/CPhysicalGlobalOptions.h"
#include "shell/CVeskSgLoaderHooks.h"

void PelvorGameStartup() {
    InstallSceneLoaderHooks();
}

void PelvorGameShutdown() {
    CPhysicalGlobalOptions::Destroy();
    SgTextureHooks::Reset();
    CVeskSgLoaderHooksState::Release();
}
