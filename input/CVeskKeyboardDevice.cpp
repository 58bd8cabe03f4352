/*
 * Maps key indices to keyboard scan codes and back, and reads the 256-byte DirectInput keyboard
 * state each update. Each registered key value is driven from the byte at its scan code, and
 * either Shift key being down is recorded. Initialize also stores each key value in the shared
 * CVeskInputState at its key index. GetCharacter turns a key index into a character through the
 * Win32 layout functions, using the key-state array held in that shared state. It depends on
 * m_bShiftHeld, so its Shift handling reflects the last Update.
 */
#include "input/CVeskKeyboardDevice.h"

#include "platform/win32/Win32Keyboard.h"

namespace {

// Key indices 0-82 are the scan codes 1-83; the rest follow.
constexpr uint8_t kHighKeys[VeskKeyCount - 83] = {0x57, 0x58, 0x64, 0x65, 0x66, 0x9C, 0x9D, 0xB5, 0xB7, 0xB8, 0xC7, 0xC8,
                                                  0xC9, 0xCB, 0xCD, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3, 0xDB, 0xDC, 0xDD};

constexpr int kLeftShift = 0x2A;
constexpr int kRightShift = 0x36;

}  // namespace

int CVeskKeyboardDevice::GetScanCode(int keyIndex) {
    if (keyIndex < 0 || keyIndex >= VeskKeyCount) return 0;
    // Example: index 0 gives scan code 1, index 82 gives 83, and index 83 gives the first table
    // entry.
    return keyIndex <= 82 ? keyIndex + 1 : kHighKeys[keyIndex - 83];
}

int CVeskKeyboardDevice::GetKeyIndex(int scanCode) {
    // A linear search over all key indices that returns the first index whose scan code matches.
    for (int index = 0; index < VeskKeyCount; ++index)
        if (GetScanCode(index) == scanCode) return index;
    return -1;
}

CVeskKeyboardDevice::CVeskKeyboardDevice() = default;

CVeskKeyboardDevice::~CVeskKeyboardDevice() = default;

bool CVeskKeyboardDevice::Initialize(void* instance, HWND window, int kind, int index) {
    if (index >= 1) return false;
    if (!InitializeDirectInput(instance, window, kind, index, DIDEVTYPE_KEYBOARD, c_dfDIKeyboard)) return false;
    AcquireDevice();
    m_iCountA = VeskKeyCount;
    CVeskInputState& s = CVeskInputState::Get();
    // The shared input state keeps the property returned for each key at its key index.
    for (int code = 0; code < VeskKeyCount; ++code) s.m_akKeyValues[code] = AddValue(code);
    return true;
}

void CVeskKeyboardDevice::Update(float time) {
    CVeskDirectInputDevice::Update(time);
    ReadState(m_auiKeyState, sizeof(m_auiKeyState), false);
    for (int i = 0; i < m_akValues.GetCount(); ++i) {
        CVeskIOProperty* key = m_akValues[i].Get();
        // The key's code is used as a key index. An out-of-range code maps to scan code 0 and
        // reads byte 0.
        if (key) UpdateButton(key, m_auiKeyState[GetScanCode(key->GetCode())]);
    }
    // The high bit 0x80 of a scan code's byte marks the key as down.
    m_bShiftHeld = ((m_auiKeyState[kLeftShift] | m_auiKeyState[kRightShift]) & 0x80) != 0;
}

char CVeskKeyboardDevice::GetCharacter(int keyIndex) {
    const int scanCode = GetScanCode(keyIndex);
    if (scanCode == 0) return 0;
    CVeskInputState& s = CVeskInputState::Get();
    // The layout is read once and kept in the shared state, so a later layout switch is not picked
    // up.
    if (!s.m_bLayoutRead) {
        s.m_hLayout = GetKeyboardLayout(0);
        s.m_bLayoutRead = true;
    }
    // Shift is cleared as well as set: the array would otherwise keep Shift down for every key
    // after the first shifted one.
    s.m_auiKeyState[VK_SHIFT] = m_bShiftHeld ? 0x80 : 0;
    // Set and then Get: SetKeyboardState puts in the Shift byte, and GetKeyboardState reads the
    // thread's full state back into the same array that ToAsciiEx uses.
    SetKeyboardState(s.m_auiKeyState);
    if (!GetKeyboardState(s.m_auiKeyState)) return 0;
    const uint32_t virtualKey = MapVirtualKeyExA(static_cast<uint32_t>(scanCode), MAPVK_VSC_TO_VK, s.m_hLayout);
    uint16_t out[2] = {};
    const int produced = ToAsciiEx(virtualKey, static_cast<uint32_t>(scanCode), s.m_auiKeyState, out, 0, s.m_hLayout);
    // ToAsciiEx returns 2 when a stored dead key combines with this key, and only the first
    // character is kept. A return of 0 or a negative value gives 0.
    return produced == 1 || produced == 2 ? static_cast<char>(out[0]) : 0;
}
