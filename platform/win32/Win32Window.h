#pragma once
// Windows: the top-level window, its child areas and their rectangles, over SDL2.
#include "platform/win32/Win32Types.h"

// Client rectangle of a window (left and top are 0). False for a window that does not exist.
bool GetClientRect(HWND window, RECT* rect);
// Window rectangle in screen coordinates.
bool GetWindowRect(HWND window, RECT* rect);
// Converts a point from a window's client coordinates to screen coordinates.
bool ClientToScreen(HWND window, POINT* point);
bool IsWindow(HWND window);
