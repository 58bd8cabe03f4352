/*
 * Moves the shared cursor counter and tells the display only when the count crosses between -1 and
 * 0.
 */
#include "platform/win32/Win32Cursor.h"

#include "platform/win32/Win32WindowState.h"

int ShowCursor(BOOL show) {
    Win32WindowState& s = Win32WindowState::Get();
    const bool wasVisible = s.cursorCount >= 0;
    s.cursorCount += show ? 1 : -1;
    const bool visible = s.cursorCount >= 0;
    if (visible != wasVisible) s.Display().SetCursorVisible(visible);
    return s.cursorCount;
}
