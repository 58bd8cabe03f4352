#pragma once
// The geometry folder's part of the engine's start-up and test reset: the classes scene files may
// name and the loader's check of the skin instance's plain links.

void SgRegisterGeometry();
// Back to the state the registration left (tests only).
void SgGeometryResetForTests();
