#pragma once
// Keyboard scan codes: the PC set-1 codes the game numbers its keys by (an extended key has bit 7
// set, so every code fits a byte), and their link to SDL's scancodes. The input layer reads keys
// and the keyboard layout translates them through this one table.

// The scan code of an SDL scancode; 0 for a key the table does not know.
int Win32ScanCodeFromSdl(int sdlScancode);
// The table's entries in order, for walking a whole keyboard state: false past the end.
int Win32ScanCodeCount();
bool Win32ScanCodeEntry(int position, int* sdlScancode, int* scanCode);
// The SDL scancode of a scan code; 0 (SDL's unknown key) for a code the table does not know.
int Win32SdlFromScanCode(int scanCode);
