#include "shell/PelvorGameStartup.h"

#include "game/physics/CPhysicalGlobalOptions.h"
#include "game/physics/SgVeskPhysicsStreamable.h"

void PelvorGameStartup() {
    SgVeskPhysicsStreamable::RegisterLoader();
}

void PelvorGameShutdown() {
    CPhysicalGlobalOptions::Destroy();
}
