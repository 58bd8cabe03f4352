#pragma once
// The application runner: the program's outermost loop around the one application object.
#include "platform/win32/Win32Types.h"

// Asks the application factory for the application, registers the window class, creates the
// windows, initialises the application, pumps messages and runs the idle step whenever no
// message waits and a frame is due, then terminates and deletes the application. Returns the
// process exit code (0 in every case, also when the application is refused).
int RunApplication(HINSTANCE hInstance, const char* pcCommandLine, int iShow);

// Posts WM_DESTROY to the current application's top-level window, which ends the loop.
void PostQuitToMainWindow();

// The window procedure of the top-level window and the render child.
LRESULT SgAppWindowProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);

// The texts of the runner's message boxes (captioned kSgAppClassName).
inline constexpr const char* kSgAppAlreadyActiveText = "Application already active";
inline constexpr const char* kSgAppCreateFailedText = "Unable to create application";
