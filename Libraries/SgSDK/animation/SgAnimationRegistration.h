#pragma once
// The animation folder's part of the engine's start-up and test reset: the key kinds fill their
// entries of the key function tables, and the key data classes and the keyframe controller are
// entered into the scene-file loader's registry.

void SgRegisterAnimation();
// Empties the key function tables and forgets the registrations (tests only); the start-up fills
// them again.
void SgAnimationResetForTests();
