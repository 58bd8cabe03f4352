#pragma once
// Start-up registrations of the animation key kinds that scene-file records of the core and of the
// application rely on: each fills its kind's entries of the key function tables once. The first
// call returns true, later calls change nothing and return false.
bool RegisterFloatKeyType();
bool RegisterPosKeyType();
bool RegisterRotKeyType();
bool RegisterColorKeyType();

// Forgets that the kinds were registered, so that the next calls register them again.
void ResetKeyTypeRegistrationsForTests();
