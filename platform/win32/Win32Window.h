#pragma once
// Windows: window classes, top-level windows and their child areas, their rectangles and the
// operations that move, show and destroy them.
//
// A top-level window is a window of the display (SDL2, or the scripted display of the tests); a
// child window is an area of its top-level window with no display window of its own. Windows
// have no frame of ours (the window manager draws it), so a window's client area is the whole
// window. Handles are never reused: a destroyed window's handle stays invalid.
#include <cstdint>

#include "platform/win32/Win32Types.h"

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
using ATOM = uint16_t;

// Messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_USER = 0x0400;

// wParam of WM_SIZE.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// Window styles.
constexpr uint32_t WS_OVERLAPPED = 0x00000000;
constexpr uint32_t WS_POPUP = 0x80000000;
constexpr uint32_t WS_CHILD = 0x40000000;
constexpr uint32_t WS_MINIMIZE = 0x20000000;
constexpr uint32_t WS_VISIBLE = 0x10000000;
constexpr uint32_t WS_CAPTION = 0x00C00000;
constexpr uint32_t WS_SYSMENU = 0x00080000;
constexpr uint32_t WS_THICKFRAME = 0x00040000;
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000;
constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWDEFAULT = 10;

// Window data slots.
constexpr int GWLP_USERDATA = -21;

// Integer resource names and the system resources the program asks for.
inline const char* MAKEINTRESOURCEA(uint16_t id) { return reinterpret_cast<const char*>(static_cast<uintptr_t>(id)); }
inline const char* const IDI_APPLICATION = MAKEINTRESOURCEA(32512);
inline const char* const IDC_ARROW = MAKEINTRESOURCEA(32512);
constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;

struct WNDCLASSA {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
};

// What WM_CREATE's lParam points at.
struct CREATESTRUCTA {
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    HMENU hMenu = nullptr;
    HWND hwndParent = nullptr;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    uint32_t style = 0;
    const char* lpszName = nullptr;
    const char* lpszClass = nullptr;
    uint32_t dwExStyle = 0;
};

// Classes. Names compare without regard to case. Registering a name twice fails (0).
ATOM RegisterClassA(const WNDCLASSA* windowClass);
bool UnregisterClassA(const char* className, HINSTANCE instance);
bool GetClassInfoA(HINSTANCE instance, const char* className, WNDCLASSA* windowClass);

// System resources: tokens that are never null (there is nothing to draw them with).
HICON LoadIconA(HINSTANCE instance, const char* name);
HCURSOR LoadCursorA(HINSTANCE instance, const char* name);
HGDIOBJ GetStockObject(int object);
// The program's instance handle.
HINSTANCE GetModuleHandleA(const char* moduleName);

// Creates a window: WM_CREATE (a result of -1 destroys the window again and gives null), then
// WM_SIZE and WM_MOVE with its client size and position. Null for an unknown class or a child
// without a valid parent.
HWND CreateWindowExA(uint32_t exStyle, const char* className, const char* windowName, uint32_t style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
// Sends WM_DESTROY to the window and then to its children, WM_NCDESTROY to each, and forgets
// them; messages still queued for them are dropped.
bool DestroyWindow(HWND window);
// Returns whether the window was visible before.
bool ShowWindow(HWND window, int command);
// Sends WM_PAINT at once when the window has something to paint.
bool UpdateWindow(HWND window);
// Position and size (a child's position is in its parent's client area); WM_SIZE and WM_MOVE
// follow when they changed, and a repaint is asked for when repaint is set.
bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint);
// Marks the window as needing a paint; WM_PAINT comes when the queue is otherwise empty.
bool InvalidateRect(HWND window, const RECT* rect, bool erase);
// The window rectangle for a client rectangle; windows have no frame of ours, so it is unchanged.
bool AdjustWindowRect(RECT* rect, uint32_t style, bool menu);

// Client rectangle of a window (left and top are 0). False for a window that does not exist.
bool GetClientRect(HWND window, RECT* rect);
// Window rectangle in screen coordinates.
bool GetWindowRect(HWND window, RECT* rect);
// Converts a point from a window's client coordinates to screen coordinates.
bool ClientToScreen(HWND window, POINT* point);
bool IsWindow(HWND window);
bool IsWindowVisible(HWND window);
HWND GetParent(HWND window);
bool SetWindowTextA(HWND window, const char* text);
// Copies at most size - 1 characters and a terminating zero; returns the characters copied.
int GetWindowTextA(HWND window, char* text, int size);
intptr_t GetWindowLongPtrA(HWND window, int index);
// Returns the previous value.
intptr_t SetWindowLongPtrA(HWND window, int index, intptr_t value);

// The display window (SDL window id) that shows a window: its own or its top-level ancestor's;
// 0 when it has none (no display, or a window that does not exist).
uint32_t Win32GetNativeWindowId(HWND window);
// The top-level window of a display window, or null.
HWND Win32FindWindowOfNativeId(uint32_t nativeId);
// The program's main window: the first top-level window still open that has a display window,
// or null.
HWND Win32GetMainWindow();

// Destroys every window without messages, forgets every class and queued message, resets the
// cursor count and closes the display: at program exit, and between tests.
void Win32WindowsShutdown();
