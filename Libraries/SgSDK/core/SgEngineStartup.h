#pragma once
// Start-up and shutdown of the engine, called once by the program and the test runners after the
// support library's start-up. Every engine part registers its classes, tables and hooks here;
// nothing registers itself statically.

void SgEngineStartup();
void SgEngineShutdown();
