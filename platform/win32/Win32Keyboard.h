#pragma once
// Key-to-character translation: the keyboard layout, the thread's key-state array and the
// translation of a scan code into a virtual key and a character.
//
// A layout is a lookup from a scan code (Win32ScanCode.h) to the character the key gives without
// Shift. The current layout asks SDL for the key of the scan code; tests and programs without a
// display install a lookup of their own (the US layout is offered). Shift forms are this layer's:
// letters go to upper case and other characters through the US shift table, whatever the layout,
// because SDL tells the unshifted key only. Dead keys cannot be told apart from their characters
// through SDL and translate as those characters.
#include <cstdint>

using HKL = const void*;

constexpr uint32_t MAPVK_VK_TO_VSC = 0;
constexpr uint32_t MAPVK_VSC_TO_VK = 1;

constexpr uint8_t VK_BACK = 0x08;
constexpr uint8_t VK_TAB = 0x09;
constexpr uint8_t VK_RETURN = 0x0D;
constexpr uint8_t VK_SHIFT = 0x10;
constexpr uint8_t VK_CONTROL = 0x11;
constexpr uint8_t VK_MENU = 0x12;
constexpr uint8_t VK_CAPITAL = 0x14;
constexpr uint8_t VK_ESCAPE = 0x1B;
constexpr uint8_t VK_SPACE = 0x20;
constexpr uint8_t VK_NUMPAD0 = 0x60;
constexpr uint8_t VK_LSHIFT = 0xA0;
constexpr uint8_t VK_RSHIFT = 0xA1;

// The unshifted character of a scan code on a layout, 0 for a key without one.
using Win32KeyboardLayoutLookup = int (*)(int scanCode);

// The US layout.
int Win32UsKeyboardLayout(int scanCode);
// The layout GetKeyboardLayout reports from now on (null: SDL's current layout, or the US layout
// while SDL's video part is not running).
void Win32SetKeyboardLayoutLookup(Win32KeyboardLayoutLookup lookup);

// The current layout. The thread argument is ignored: there is one layout per process.
HKL GetKeyboardLayout(uint32_t threadId);

// The thread's key-state array (bit 7: down; bit 0 of VK_CAPITAL: Caps Lock on). It holds what
// SetKeyboardState last set; both fail only for a null array.
bool GetKeyboardState(uint8_t* keyState);
bool SetKeyboardState(const uint8_t* keyState);

// Scan code to virtual key (MAPVK_VSC_TO_VK) or back (MAPVK_VK_TO_VSC) on a layout; 0 when none.
uint32_t MapVirtualKeyExA(uint32_t code, uint32_t mapType, HKL layout);

// The character a key gives with the key-state array on a layout: writes it to out[0] and returns
// 1, or returns 0 for a key without a character. Numeric-pad keys give their digits and signs
// (Num Lock is taken as on).
int ToAsciiEx(uint32_t virtualKey, uint32_t scanCode, const uint8_t* keyState, uint16_t* out, uint32_t flags,
              HKL layout);

// Back to SDL's layout and an empty key-state array.
void Win32KeyboardResetForTests();
