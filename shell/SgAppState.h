#pragma once
// The application shell's process-wide state: the current application, the module instance and
// the quit flag of the message loop. One thread touches it: the one that runs the loop.
#include "platform/win32/Win32Types.h"

class SgApplication;
class SgDX7DeviceDesc;
struct SgDX7DisplayMode;

struct SgAppState {
    // Set by the application's constructor, cleared by its destructor.
    SgApplication* m_pkCurrent = nullptr;
    // Stored by the runner before any window is created.
    HINSTANCE m_hInstance = nullptr;
    // Set when the main window is destroyed or WM_QUIT arrives; the loop ends on it.
    bool m_bQuit = false;

    // The device dialog's choices, kept between its runs.
    bool m_bDialogFullScreen = false;
    const SgDX7DeviceDesc* m_pkDialogDevice = nullptr;
    const SgDX7DisplayMode* m_pkDialogMode = nullptr;
    bool m_bDialogDeepZBuffer = false;

    static SgAppState& Get();
    static void ResetForTests();
};
