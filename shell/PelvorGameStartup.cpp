#include "shell/PelvorGameStartup.h"

#include "input/CVeskInputState.h"

void PelvorGameStartup() {
}

void PelvorGameShutdown() {
    CVeskInputState::Shutdown();
}
