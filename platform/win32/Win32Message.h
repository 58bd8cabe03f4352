#pragma once
// The message queue of the program's one thread: posted messages, the quit request and the
// paints that windows are owed, fed by the display's window events (closing a window posts
// WM_CLOSE, resizing and moving post WM_SIZE and WM_MOVE, exposing asks for WM_PAINT).
#include <cstdint>

#include "platform/win32/Win32Types.h"

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    uint32_t time = 0;
    POINT pt;
};

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint;
};

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Takes the next message for the window (null: any window) within [first, last] (both 0: any
// message) without waiting: posted messages in order, then WM_QUIT once PostQuitMessage was
// called, then WM_PAINT for a window owed a paint (which stays owed until it is painted). False
// when there is none.
BOOL PeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT remove);
// Keyboard messages would become characters here; the display sends none, so nothing is made.
BOOL TranslateMessage(const MSG* message);
// Calls the window procedure of the message's window; 0 for a window that no longer exists.
LRESULT DispatchMessageA(const MSG* message);
// WM_CLOSE destroys the window, WM_PAINT validates it, WM_ERASEBKGND reports the background
// erased; everything else gives 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// False for a window that does not exist (a null window posts a message with no window).
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Calls the window procedure at once; 0 for a window that does not exist.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Sends WM_ERASEBKGND when the window asked for an erase, validates the window and fills the
// paint record (its device context is a token: nothing is drawn through it).
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
