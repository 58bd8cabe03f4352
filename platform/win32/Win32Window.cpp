#include "platform/win32/Win32Window.h"

// No windows exist yet: every query answers that the window is unknown.
bool GetClientRect(HWND, RECT*) {
    return false;
}

bool GetWindowRect(HWND, RECT*) {
    return false;
}

bool ClientToScreen(HWND, POINT*) {
    return false;
}

bool IsWindow(HWND) {
    return false;
}
