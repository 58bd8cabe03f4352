#include "shell/PelvorGameStartup.h"

#include "game/physics/CPhysicalGlobalOptions.h"

void PelvorGameStartup() {
}

void PelvorGameShutdown() {
    CPhysicalGlobalOptions::Destroy();
}
