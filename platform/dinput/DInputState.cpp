/*
 * Keeps one DInputState per process, built on first use, and lets tests set it back to a fresh
 * run's state.
 */
#include "platform/dinput/DInputState.h"

DInputState& DInputState::Get() {
    static DInputState s_kState;
    return s_kState;
}

void DInputState::ResetForTests() {
    DInputState& rkState = Get();
    rkState.m_pkInstalledSource = nullptr;
    rkState.m_kSdlSource.StopAll();
}
