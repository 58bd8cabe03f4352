#pragma once
// The render folder's part of the engine's start-up, shutdown and test reset: the classes scene
// files may name, the default properties, the image converter and the texture-preload switch.

void SgRegisterRender();
void SgRenderShutdown();
// Back to the state the registration left (tests only).
void SgRenderResetForTests();
