#pragma once
// Start-up registrations of the animation key kinds: each fills its kind's entries of the key
// function tables once. The first call returns true, later calls change nothing and return false.
// The engine's start-up runs all of them; the records of the core and of the application that use
// a kind may call its registration again, and rely only on the tables being filled.
bool RegisterFloatKeyType();
bool RegisterLinFloatKeyType();
bool RegisterBezFloatKeyType();
bool RegisterTCBFloatKeyType();
bool RegisterPosKeyType();
bool RegisterLinPosKeyType();
bool RegisterBezPosKeyType();
bool RegisterTCBPosKeyType();
bool RegisterRotKeyType();
bool RegisterLinRotKeyType();
bool RegisterBezRotKeyType();
bool RegisterTCBRotKeyType();
bool RegisterEulerRotKeyType();
bool RegisterColorKeyType();
bool RegisterLinColorKeyType();

// Empties the key function tables and forgets that the kinds were registered, so that the next
// calls register them again.
void ResetKeyTypeRegistrationsForTests();
