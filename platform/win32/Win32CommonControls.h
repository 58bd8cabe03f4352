#pragma once
// The common controls the program uses: the status bar. A status bar keeps its parts and their
// texts and answers for them; it draws nothing. It sits at the bottom of its parent's client
// area, as wide as the area and kStatusBarHeight tall, and places itself there on WM_SIZE.
#include <cstdint>

#include "platform/win32/Win32Types.h"
#include "platform/win32/Win32Window.h"

struct INITCOMMONCONTROLSEX {
    uint32_t dwSize = sizeof(INITCOMMONCONTROLSEX);
    uint32_t dwICC = 0;
};
constexpr uint32_t ICC_BAR_CLASSES = 0x00000004;

// Registers the classes of the groups asked for.
bool InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls);

inline constexpr const char* STATUSCLASSNAMEA = "msctls_statusbar32";
constexpr int kStatusBarHeight = 20;
constexpr int kStatusBarMaxParts = 256;

// wParam: part index (low byte); lParam: the text. True on success.
constexpr UINT SB_SETTEXTA = WM_USER + 1;
// wParam: part index; lParam: buffer for the text. Returns the text's length.
constexpr UINT SB_GETTEXTA = WM_USER + 2;
constexpr UINT SB_GETTEXTLENGTHA = WM_USER + 3;
// wParam: part count; lParam: int array of the parts' right edges (-1: to the end). True on success.
constexpr UINT SB_SETPARTS = WM_USER + 4;
// wParam: room in the array; lParam: int array or null. Returns the part count.
constexpr UINT SB_GETPARTS = WM_USER + 6;
