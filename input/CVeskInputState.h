#pragma once
// Process-wide state of the input devices: the DirectInput object the devices share and its user
// count, the enumeration in progress, the keyboard's key values by key index, and the keyboard
// layout and key-state array of character translation.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "input/CVeskIOProperty.h"
#include "platform/dinput/DInput.h"
#include "platform/win32/Win32Keyboard.h"

inline constexpr int VeskKeyCount = 106;

struct CVeskInputState {
    IDirectInputA* m_pDirectInput = nullptr;
    int m_iDirectInputUsers = 0;
    // The device index the running enumeration looks for, and how many it has passed.
    int m_iEnumWanted = 0;
    int m_iEnumCounter = 0;
    // The current keyboard's value of each key index.
    CVeskRCPtr<CVeskIOProperty> m_akKeyValues[VeskKeyCount];
    bool m_bLayoutRead = false;
    HKL m_hLayout = nullptr;
    uint8_t m_auiKeyState[256] = {};

    static CVeskInputState& Get();
    // At program exit: lets the key values go (they live on the framework heap).
    static void Shutdown();
    // Back to the state of a fresh run; the shared DirectInput object is released.
    static void ResetForTests();
};
