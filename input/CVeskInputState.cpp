/*
 * Keeps one process-wide input state in a function-local static, created on the first Get.
 * Shutdown drops the key values, and ResetForTests also releases DirectInput and clears the
 * enumeration, layout and key-state fields.
 */
#include "input/CVeskInputState.h"

#include <cstring>

CVeskInputState& CVeskInputState::Get() {
    static CVeskInputState state;
    return state;
}

void CVeskInputState::Shutdown() {
    for (CVeskRCPtr<CVeskIOProperty>& value : Get().m_akKeyValues) value.Release();
}

void CVeskInputState::ResetForTests() {
    Shutdown();
    CVeskInputState& s = Get();
    if (s.m_pDirectInput) s.m_pDirectInput->Release();
    s.m_pDirectInput = nullptr;
    s.m_iDirectInputUsers = 0;
    s.m_iEnumWanted = 0;
    s.m_iEnumCounter = 0;
    s.m_bLayoutRead = false;
    s.m_hLayout = nullptr;
    std::memset(s.m_auiKeyState, 0, sizeof(s.m_auiKeyState));
}
