#pragma once
// The mouse cursor's display counter: the cursor shows while the counter is 0 or more.
#include "platform/win32/Win32Types.h"

// Raises (show) or lowers the counter and returns its new value.
int ShowCursor(BOOL show);
