#pragma once
// Process-wide state of the DirectInput layer: the source tests install and the SDL source that
// serves when none is installed.
#include "platform/dinput/DInputSdlSource.h"

struct DInputState {
    DInputSource* m_pkInstalledSource = nullptr;
    DInputSdlSource m_kSdlSource;

    static DInputState& Get();
    // Back to the state of a fresh run: no source installed, and whatever of SDL the SDL source
    // started for objects a test left behind given back.
    static void ResetForTests();
};
