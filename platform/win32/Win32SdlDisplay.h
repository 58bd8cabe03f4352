#pragma once
// The SDL2 display and message boxes. The video subsystem starts with the first window.
#include "platform/win32/Win32Display.h"
#include "platform/win32/Win32Types.h"

Win32Display* Win32GetSdlDisplay();

// A message-box presenter (Win32SetMessageBoxPresenter) that shows SDL message boxes; it
// declines (0) when SDL cannot show one or the video driver is an offscreen one, so the text
// goes to standard error instead.
int Win32SdlMessageBoxPresenter(HWND owner, const char* text, const char* caption, unsigned int type, void* context);
