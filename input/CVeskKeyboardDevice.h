#pragma once
// The keyboard: 106 key values numbered by key index (the key table maps each to its scan code),
// the key state of the last read, and the character of a key on the current keyboard layout.
#include <cstdint>

#include "input/CVeskDirectInputDevice.h"
#include "input/CVeskInputState.h"

class CVeskKeyboardDevice : public CVeskDirectInputDevice {
public:
    CVeskKeyboardDevice();
    ~CVeskKeyboardDevice() override;

    // Only index 0 exists: there is one keyboard.
    bool Initialize(void* instance, HWND window, int kind, int index) override;
    void Update(float time) override;

    // The character the key gives on the current layout, with Shift when either Shift key was
    // down at the last update; 0 for a key without one.
    char GetCharacter(int keyIndex);
    bool IsShiftHeld() const { return m_bShiftHeld; }

    // The scan code of a key index, 0 outside 0-105; and back, -1 for a code without a key.
    static int GetScanCode(int keyIndex);
    static int GetKeyIndex(int scanCode);

private:
    uint8_t m_auiKeyState[256] = {};
    bool m_bShiftHeld = false;
};
