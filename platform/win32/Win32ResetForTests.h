#pragma once
// Puts the platform layer's process-wide state back as the program starts with it: the path
// cache, and the clock source, debug-output sink and message-box presenter that tests install.
// Test runners call it before every test.
void Win32ResetForTests();
