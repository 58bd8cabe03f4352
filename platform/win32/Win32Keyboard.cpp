/*
 * Keeps one process-wide KeyboardState: the installed layout lookup and the key-state array.
 * LookupOf chooses the lookup for each call: a given HKL is taken as the lookup function itself,
 * otherwise the installed one, otherwise the SDL-based one. MapVirtualKeyExA maps scan codes to
 * virtual keys through VirtualKeyOf. ToAsciiEx takes the unshifted character from the lookup and
 * applies Shift and Caps Lock through ShiftedCharacter.
 */
#include "platform/win32/Win32Keyboard.h"

#include <SDL.h>

#include <cstring>

#include "platform/win32/Win32ScanCode.h"

namespace {

struct KeyboardState {
    // Null means no layout is installed and the SDL-based lookup is used.
    Win32KeyboardLayoutLookup lookup = nullptr;
    // Only what SetKeyboardState stored, handed back by GetKeyboardState; ToAsciiEx reads the
    // array its caller passes, not this one.
    uint8_t keys[256] = {};
};

KeyboardState& KeyboardStateRef() {
    static KeyboardState state;
    return state;
}

bool IsNumericPad(int scanCode) {
    // The scan codes the US table gives numeric-pad characters: 0x47 to 0x53 for digits and signs,
    // 0x37 for '*', 0xB5 for '/', 0x9C for Enter.
    return (scanCode >= 0x47 && scanCode <= 0x53) || scanCode == 0x37 || scanCode == 0xB5 || scanCode == 0x9C;
}

// SDL tells the key of the current layout for a scan code; its numeric-pad keys carry no
// character, so those come from the US table, which every layout shares for them.
int SdlKeyboardLayout(int scanCode) {
    // Before SDL's video part is running SDL cannot be asked, so the US table answers.
    if (!SDL_WasInit(SDL_INIT_VIDEO) || IsNumericPad(scanCode)) return Win32UsKeyboardLayout(scanCode);
    const int sdl = Win32SdlFromScanCode(scanCode);
    if (sdl == SDL_SCANCODE_UNKNOWN) return 0;
    const SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sdl));
    // SDL keycodes below 256 are the key's character. Larger keycodes, and SDLK_DELETE, give no
    // character here.
    if (key <= 0 || key >= 256 || key == SDLK_DELETE) return 0;
    return static_cast<int>(key);
}

Win32KeyboardLayoutLookup LookupOf(HKL layout) {
    // An HKL is a lookup function pointer as GetKeyboardLayout hands it out; null means the
    // current layout.
    if (layout) return reinterpret_cast<Win32KeyboardLayoutLookup>(const_cast<void*>(layout));
    const KeyboardState& s = KeyboardStateRef();
    return s.lookup ? s.lookup : &SdlKeyboardLayout;
}

struct ScanVirtualKey {
    uint8_t scanCode;
    uint8_t virtualKey;
};

// Virtual keys of the keys whose virtual key does not follow from their character: the
// punctuation keys keep their US-position keys on every layout, as letters and digits do not.
constexpr ScanVirtualKey kVirtualKeys[] = {
    {0x01, VK_ESCAPE}, {0x0C, 0xBD}, {0x0D, 0xBB}, {0x0E, VK_BACK}, {0x0F, VK_TAB},  {0x1A, 0xDB},
    {0x1B, 0xDD},      {0x1C, VK_RETURN}, {0x1D, 0xA2}, {0x27, 0xBA}, {0x28, 0xDE}, {0x29, 0xC0},
    {0x2A, VK_LSHIFT}, {0x2B, 0xDC}, {0x33, 0xBC}, {0x34, 0xBE}, {0x35, 0xBF}, {0x36, VK_RSHIFT},
    {0x37, 0x6A},      {0x38, 0xA4}, {0x39, VK_SPACE}, {0x3A, VK_CAPITAL}, {0x3B, 0x70}, {0x3C, 0x71},
    {0x3D, 0x72},      {0x3E, 0x73}, {0x3F, 0x74}, {0x40, 0x75}, {0x41, 0x76}, {0x42, 0x77},
    {0x43, 0x78},      {0x44, 0x79}, {0x45, 0x90}, {0x46, 0x91}, {0x47, 0x67}, {0x48, 0x68},
    {0x49, 0x69},      {0x4A, 0x6D}, {0x4B, 0x64}, {0x4C, 0x65}, {0x4D, 0x66}, {0x4E, 0x6B},
    {0x4F, 0x61},      {0x50, 0x62}, {0x51, 0x63}, {0x52, 0x60}, {0x53, 0x6E}, {0x56, 0xE2},
    {0x57, 0x7A},      {0x58, 0x7B}, {0x64, 0x7C}, {0x65, 0x7D}, {0x66, 0x7E}, {0x9C, VK_RETURN},
    {0x9D, 0xA3},      {0xB5, 0x6F}, {0xB7, 0x2C}, {0xB8, 0xA5}, {0xC5, 0x13}, {0xC7, 0x24},
    {0xC8, 0x26},      {0xC9, 0x21}, {0xCB, 0x25}, {0xCD, 0x27}, {0xCF, 0x23}, {0xD0, 0x28},
    {0xD1, 0x22},      {0xD2, 0x2D}, {0xD3, 0x2E}, {0xDB, 0x5B}, {0xDC, 0x5C}, {0xDD, 0x5D},
};

bool IsLowerLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7); }

uint32_t VirtualKeyOf(int scanCode, Win32KeyboardLayoutLookup lookup) {
    // The digit row is fixed on every layout: 0x02 gives '1', 0x0A gives '9' and 0x0B gives '0'.
    if (scanCode >= 0x02 && scanCode <= 0x0B) return scanCode == 0x0B ? '0' : static_cast<uint32_t>('1' + scanCode - 0x02);
    const int c = lookup(scanCode);
    // Letters a-z give their upper-case virtual key: a lookup answer of 'q' gives 'Q'. This is
    // checked before the table, so a letter on a punctuation key's scan code gets the letter's
    // key.
    if (c >= 'a' && c <= 'z') return static_cast<uint32_t>(c - 'a' + 'A');
    for (const ScanVirtualKey& entry : kVirtualKeys)
        if (entry.scanCode == scanCode) return entry.virtualKey;
    // A letter key of a layout whose letter lies outside A-Z.
    return c != 0 ? 0xE5 : 0;
}

int ShiftedCharacter(int c) {
    static constexpr const char* kPlain = "1234567890-=[]\\;',./`";
    static constexpr const char* kShifted = "!@#$%^&*()_+{}|:\"<>?~";
    // Lower-case letters drop 0x20, except 0xDF and 0xFF, which stay as they are.
    if (IsLowerLetter(c)) return c == 0xDF || c == 0xFF ? c : c - 0x20;
    // Pairs by position in the US tables: '1' gives '!' and '/' gives '?'. Characters found in
    // neither are returned unchanged.
    for (int i = 0; kPlain[i] != '\0'; ++i)
        if (kPlain[i] == c) return static_cast<unsigned char>(kShifted[i]);
    return c;
}

}  // namespace

int Win32UsKeyboardLayout(int scanCode) {
    static constexpr const char* kRow1 = "1234567890-=";  // 0x02..0x0D
    static constexpr const char* kRow2 = "qwertyuiop[]";  // 0x10..0x1B
    static constexpr const char* kRow3 = "asdfghjkl;'`";  // 0x1E..0x29
    static constexpr const char* kRow4 = "\\zxcvbnm,./";  // 0x2B..0x35
    static constexpr const char* kPad = "789-456+1230.";  // 0x47..0x53
    // Each row is indexed from its first scan code; codes in the gaps, such as the Shift keys,
    // fall to the switch and give 0.
    if (scanCode >= 0x02 && scanCode <= 0x0D) return kRow1[scanCode - 0x02];
    if (scanCode >= 0x10 && scanCode <= 0x1B) return kRow2[scanCode - 0x10];
    if (scanCode >= 0x1E && scanCode <= 0x29) return kRow3[scanCode - 0x1E];
    if (scanCode >= 0x2B && scanCode <= 0x35) return kRow4[scanCode - 0x2B];
    if (scanCode >= 0x47 && scanCode <= 0x53) return kPad[scanCode - 0x47];
    switch (scanCode) {
        case 0x01: return 0x1B;
        case 0x0E: return '\b';
        case 0x0F: return '\t';
        case 0x1C: return '\r';
        case 0x37: return '*';
        case 0x39: return ' ';
        case 0x56: return '\\';
        case 0x9C: return '\r';
        case 0xB5: return '/';
        default: return 0;
    }
}

void Win32SetKeyboardLayoutLookup(Win32KeyboardLayoutLookup lookup) { KeyboardStateRef().lookup = lookup; }

// The thread is ignored. The lookup itself is returned as the handle, the SDL-based one when none
// is installed.
HKL GetKeyboardLayout(uint32_t) { return reinterpret_cast<HKL>(LookupOf(nullptr)); }

bool GetKeyboardState(uint8_t* keyState) {
    if (!keyState) return false;
    std::memcpy(keyState, KeyboardStateRef().keys, sizeof(KeyboardStateRef().keys));
    return true;
}

bool SetKeyboardState(const uint8_t* keyState) {
    if (!keyState) return false;
    std::memcpy(KeyboardStateRef().keys, keyState, sizeof(KeyboardStateRef().keys));
    return true;
}

uint32_t MapVirtualKeyExA(uint32_t code, uint32_t mapType, HKL layout) {
    const Win32KeyboardLayoutLookup lookup = LookupOf(layout);
    // Scan codes 0 and 256 or above give 0.
    if (mapType == MAPVK_VSC_TO_VK) return code > 0 && code < 256 ? VirtualKeyOf(static_cast<int>(code), lookup) : 0;
    if (mapType == MAPVK_VK_TO_VSC) {
        // Scans every scan code and returns the lowest one that matches. VK_RETURN therefore gives
        // 0x1C, not 0x9C. Code 0 never matches.
        for (uint32_t scanCode = 1; scanCode < 256; ++scanCode)
            if (code != 0 && VirtualKeyOf(static_cast<int>(scanCode), lookup) == code) return scanCode;
    }
    return 0;
}

int ToAsciiEx(uint32_t virtualKey, uint32_t scanCode, const uint8_t* keyState, uint16_t* out, uint32_t,
              HKL layout) {
    // The virtual key is only checked for being non-zero; the character comes from the scan code.
    if (virtualKey == 0 || !keyState || !out || scanCode == 0 || scanCode > 255) return 0;
    const int code = static_cast<int>(scanCode);
    const int c = LookupOf(layout)(code);
    if (c == 0) return 0;
    // Shift counts as down when bit 7 is set in any of the three Shift entries.
    const bool shift = ((keyState[VK_SHIFT] | keyState[VK_LSHIFT] | keyState[VK_RSHIFT]) & 0x80) != 0;
    const bool capsLock = (keyState[VK_CAPITAL] & 0x01) != 0;
    int result = c;
    if (IsLowerLetter(c)) {
        // For letters Shift and Caps Lock cancel each other: 'a' with both gives 'a', with either
        // alone 'A'.
        if (shift != capsLock) result = ShiftedCharacter(c);
    } else if (shift && !IsNumericPad(code)) {
        result = ShiftedCharacter(c);
    }
    out[0] = static_cast<uint16_t>(result);
    return 1;
}

void Win32KeyboardResetForTests() {
    KeyboardState& s = KeyboardStateRef();
    s.lookup = nullptr;
    std::memset(s.keys, 0, sizeof(s.keys));
}
