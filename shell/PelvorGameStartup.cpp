#include "shell/PelvorGameStartup.h"

#include "game/objects/CVeskTrackStreamClasses.h"
#include "game/physics/CPhysicalGlobalOptions.h"
#include "input/CVeskInputState.h"

void PelvorGameStartup() {
    CVeskTrackStreamClasses::Register();
}

void PelvorGameShutdown() {
    CPhysicalGlobalOptions::Destroy();
    CVeskInputState::Shutdown();
}
