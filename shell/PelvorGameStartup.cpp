#include "shell/PelvorGameStartup.h"

void PelvorGameStartup() {
}

void PelvorGameShutdown() {
}
