#pragma once
// Message boxes. Without a window layer (or without a display) the box is written to standard
// error and answered with its default button.

#include "platform/win32/Win32Types.h"

constexpr unsigned int MB_OK = 0x0;
constexpr unsigned int MB_OKCANCEL = 0x1;
constexpr unsigned int MB_YESNO = 0x4;
constexpr unsigned int MB_ICONERROR = 0x10;
constexpr unsigned int MB_ICONWARNING = 0x30;
constexpr unsigned int MB_ICONINFORMATION = 0x40;
constexpr unsigned int MB_TOPMOST = 0x00040000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows a message box and returns the button chosen.
int MessageBoxA(HWND owner, const char* text, const char* caption, unsigned int type);

// A presenter for message boxes; the window layer installs one that shows real boxes, tests
// install one that records them. Returning 0 means "not shown": the text goes to standard error.
using Win32MessageBoxPresenter = int (*)(HWND owner, const char* text, const char* caption,
                                         unsigned int type, void* context);
void Win32SetMessageBoxPresenter(Win32MessageBoxPresenter presenter, void* context);
