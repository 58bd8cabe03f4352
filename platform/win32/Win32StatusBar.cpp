// The status-bar class of the common controls.
#include <algorithm>
#include <cstring>

#include "platform/win32/Win32CommonControls.h"
#include "platform/win32/Win32Message.h"
#include "platform/win32/Win32WindowState.h"

namespace {

// Keeps to the bottom of the parent's client area, full width.
void PlaceAtBottom(HWND bar) {
    // With no parent, or a parent without a record, GetClientRect fails and the bar stays where it
    // is.
    RECT client;
    if (!GetClientRect(GetParent(bar), &client)) return;
    MoveWindow(bar, 0, client.bottom - kStatusBarHeight, client.right, kStatusBarHeight, true);
}

// edges points at count ints, which are copied. A count of 0, a count over kStatusBarMaxParts or a
// null pointer is refused. Resizing the texts keeps one slot per part and drops the texts of parts
// that were removed.
LRESULT SetParts(Win32WindowRecord& r, WPARAM count, LPARAM edges) {
    if (count == 0 || count > static_cast<WPARAM>(kStatusBarMaxParts) || edges == 0) return FALSE;
    const int* given = reinterpret_cast<const int*>(edges);
    r.statusParts.assign(given, given + count);
    r.statusTexts.resize(count);
    return TRUE;
}

LRESULT SetText(HWND bar, Win32WindowRecord& r, WPARAM part, LPARAM text) {
    // Only the low byte of wParam selects the part. The max with 1 lets a bar with no parts set
    // take text for part 0 alone.
    const size_t index = part & 0xFF;
    if (index >= std::max<size_t>(r.statusParts.size(), 1)) return FALSE;
    if (r.statusTexts.size() <= index) r.statusTexts.resize(index + 1);
    r.statusTexts[index] = text ? reinterpret_cast<const char*>(text) : "";
    InvalidateRect(bar, nullptr, false);
    return TRUE;
}

// The buffer must hold the text plus its terminator. The result is the length without the
// terminator. A part with no text gives an empty string and 0. SB_GETTEXTLENGTHA reuses this with
// a null buffer.
LRESULT GetText(const Win32WindowRecord& r, WPARAM part, LPARAM buffer) {
    const size_t index = part & 0xFF;
    if (index >= r.statusTexts.size()) {
        if (buffer) reinterpret_cast<char*>(buffer)[0] = '\0';
        return 0;
    }
    const std::string& text = r.statusTexts[index];
    if (buffer) memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

// At most room edges are written, but the result is the full count: 3 parts and room 2 writes 2
// edges and returns 3.
LRESULT GetParts(const Win32WindowRecord& r, WPARAM room, LPARAM edges) {
    // A bar without parts set has one part that runs to its end.
    const std::vector<int> parts = r.statusParts.empty() ? std::vector<int>{-1} : r.statusParts;
    if (edges) {
        int* out = reinterpret_cast<int*>(edges);
        const size_t n = std::min<size_t>(room, parts.size());
        std::copy_n(parts.begin(), n, out);
    }
    return static_cast<LRESULT>(parts.size());
}

LRESULT StatusBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32WindowRecord* r = Win32WindowState::Find(bar);
    // A handle with no record answers every message with 0.
    if (!r) return 0;
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_SIZE:
        PlaceAtBottom(bar);
        return 0;
    case SB_SETPARTS:
        return SetParts(*r, wParam, lParam);
    case SB_SETTEXTA:
        return SetText(bar, *r, wParam, lParam);
    case SB_GETTEXTA:
        return GetText(*r, wParam, lParam);
    case SB_GETTEXTLENGTHA:
        return GetText(*r, wParam, 0);
    case SB_GETPARTS:
        return GetParts(*r, wParam, lParam);
    default:
        return DefWindowProcA(bar, message, wParam, lParam);
    }
}

}  // namespace

// A wrong dwSize fails. The status class is registered only once, because a later call finds it
// through GetClassInfoA. Flags other than ICC_BAR_CLASSES register nothing and still succeed.
bool InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls) {
    if (!controls || controls->dwSize != sizeof(INITCOMMONCONTROLSEX)) return false;
    if (controls->dwICC & ICC_BAR_CLASSES) {
        WNDCLASSA statusBar;
        if (!GetClassInfoA(nullptr, STATUSCLASSNAMEA, &statusBar)) {
            statusBar.style = CS_HREDRAW | CS_VREDRAW;
            statusBar.lpfnWndProc = StatusBarProc;
            statusBar.lpszClassName = STATUSCLASSNAMEA;
            if (!RegisterClassA(&statusBar)) return false;
        }
    }
    return true;
}
