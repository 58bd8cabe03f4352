#include "shell/PelvorGameStartup.h"

#include "game/physics/CPhysicalGlobalOptions.h"
#include "input/CVeskInputState.h"

void PelvorGameStartup() {
}

void PelvorGameShutdown() {
    CPhysicalGlobalOptions::Destroy();
    CVeskInputState::Shutdown();
}
