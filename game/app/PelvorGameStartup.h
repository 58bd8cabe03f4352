#pragma once
// Start-up and shutdown of the game side (shell, input, sound, game objects, menus), called once by
// the program and the test runners after the engine's start-up. Each part of the game library
// registers its stream classes, object types and hooks from here; nothing registers itself
// statically.

void PelvorGameStartup();
void PelvorGameShutdown();
// Empties the game side's process-wide state and registers its classes and hooks again; the test
// runners call it after the engine's reset, which empties the loader's tables.
void PelvorGameResetForTests();
