#include "shell/PelvorGameStartup.h"

#include "game/objects/CVeskTrackStreamClasses.h"
#include "game/physics/CPhysicalGlobalOptions.h"

void PelvorGameStartup() {
    CVeskTrackStreamClasses::Register();
}

void PelvorGameShutdown() {
    CPhysicalGlobalOptions::Destroy();
}
