#pragma once
// Start-up and shutdown of the engine, called once by the program and the test runners after the
// support library's start-up. Every engine part registers its classes, tables and hooks here;
// nothing registers itself statically.

void SgEngineStartup();
void SgEngineShutdown();
// Puts every process-wide state of the engine back as the start-up left it (test runners call it
// before every test). Objects still alive stay alive and counted.
void SgEngineResetForTests();
