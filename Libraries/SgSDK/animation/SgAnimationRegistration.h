#pragma once
// The animation folder's part of the engine's start-up and test reset: the key kinds fill their
// entries of the key function tables.

void SgRegisterAnimation();
// Empties the key function tables and forgets the registrations (tests only); the start-up fills
// them again.
void SgAnimationResetForTests();
