/*
 * Keeps every window class and every window in the one Win32WindowState, keyed by lowercased class
 * name and by handle. The Win32 window calls become changes to those records plus calls on the
 * current display. Only windows without a parent open a display window; a child's position is
 * relative to its parent and is resolved by walking up the parent chain. Creation inserts the
 * record before WM_CREATE, so the window procedure can already find it. Destruction has two
 * phases: messages go out while every record still exists, then records, display windows and
 * queued messages are dropped, children first.
 */
#include "platform/win32/Win32Window.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "platform/win32/Win32Message.h"
#include "platform/win32/Win32SdlDisplay.h"
#include "platform/win32/Win32WindowState.h"

namespace {

// Class names are compared lowercased. A null name becomes the empty string, which RegisterClassA
// refuses, so lookups with a null name miss.
std::string LowerName(const char* name) {
    std::string lower(name ? name : "");
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Pointer values up to 0xFFFF are integer resource ids made by MAKEINTRESOURCEA, not strings, and
// must never be read as text.
bool IsIntegerResource(const char* name) { return reinterpret_cast<uintptr_t>(name) <= 0xFFFF; }

uintptr_t Key(HWND window) { return reinterpret_cast<uintptr_t>(window); }

HWND HandleOf(uintptr_t key) { return reinterpret_cast<HWND>(key); }

bool IsTopLevel(const Win32WindowRecord& record) { return record.parent == nullptr; }

// Screen position of the window's client origin.
POINT ScreenOrigin(HWND window) {
    POINT origin;
    // Adds the window's offset and that of each ancestor: a top-level window at (100, 50) with a
    // child at (10, 20) gives (110, 70) for the child.
    for (Win32WindowRecord* r = Win32WindowState::Find(window); r; r = Win32WindowState::Find(r->parent)) {
        origin.x += r->x;
        origin.y += r->y;
    }
    return origin;
}

// Scans every window, so the cost grows with the number of windows.
std::vector<HWND> ChildrenOf(HWND window) {
    std::vector<HWND> children;
    for (auto& [key, record] : Win32WindowState::Get().windows)
        if (record->parent == window) children.push_back(HandleOf(key));
    return children;
}

void SendSizeAndMove(HWND window, bool sized, bool moved) {
    Win32WindowRecord* r = Win32WindowState::Find(window);
    if (r && sized) {
        // MAKELPARAM keeps 16 bits of each value, so a width of 70000 arrives as 4464.
        SendMessageA(window, WM_SIZE, SIZE_RESTORED,
                     MAKELPARAM(static_cast<uint16_t>(r->width), static_cast<uint16_t>(r->height)));
    }
    // The window is looked up again because the WM_SIZE handler may have destroyed it, which would
    // leave the old pointer dangling.
    r = Win32WindowState::Find(window);
    if (r && moved) {
        SendMessageA(window, WM_MOVE, 0, MAKELPARAM(static_cast<uint16_t>(r->x), static_cast<uint16_t>(r->y)));
    }
}

// WM_DESTROY goes to the window before its children and WM_NCDESTROY after them, as the windows
// still exist while either is handled.
void DestroyTree(HWND window, std::vector<HWND>& order) {
    Win32WindowRecord* r = Win32WindowState::Find(window);
    // The destroying flag stops a second pass when a handler calls DestroyWindow on a window
    // already being torn down.
    if (!r || r->destroying) return;
    r->destroying = true;
    if (r->visible && r->nativeId) Win32WindowState::Display().ShowWindow(r->nativeId, false);
    SendMessageA(window, WM_DESTROY, 0, 0);
    for (HWND child : ChildrenOf(window)) DestroyTree(child, order);
    SendMessageA(window, WM_NCDESTROY, 0, 0);
    // Each window is appended after its children, so Forget later drops children before their
    // parents.
    order.push_back(window);
}

void Forget(HWND window) {
    Win32WindowState& s = Win32WindowState::Get();
    auto it = s.windows.find(Key(window));
    if (it == s.windows.end()) return;
    // The display window is closed before the record holding its id is erased.
    if (it->second->nativeId) s.Display().CloseWindow(it->second->nativeId);
    s.windows.erase(it);
    // Messages already posted to the window are dropped, so none reach a handle that no longer
    // exists.
    std::erase_if(s.posted, [window](const MSG& m) { return m.hwnd == window; });
}

}  // namespace

Win32WindowState& Win32WindowState::Get() {
    static Win32WindowState state;
    return state;
}

Win32WindowRecord* Win32WindowState::Find(HWND window) {
    if (!window) return nullptr;
    Win32WindowState& s = Get();
    auto it = s.windows.find(Key(window));
    // A null handle or an unknown handle gives null, so callers test the result instead of the
    // handle.
    return it == s.windows.end() ? nullptr : it->second.get();
}

Win32Display& Win32WindowState::Display() {
    Win32WindowState& s = Get();
    // An injected display, such as the tests' scripted one, takes precedence over SDL's.
    return s.display ? *s.display : *Win32GetSdlDisplay();
}

void Win32SetDisplay(Win32Display* display) { Win32WindowState::Get().display = display; }

Win32Display* Win32GetDisplay() { return &Win32WindowState::Display(); }

bool Win32IsHeadless() { return Win32WindowState::Display().IsHeadless(); }

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
    if (!windowClass || !windowClass->lpszClassName || IsIntegerResource(windowClass->lpszClassName) ||
        !windowClass->lpfnWndProc) {
        return 0;
    }
    Win32WindowState& s = Win32WindowState::Get();
    const std::string key = LowerName(windowClass->lpszClassName);
    // A name that is already registered fails with 0, whatever its case.
    if (key.empty() || s.classes.count(key)) return 0;
    Win32ClassRecord& record = s.classes[key];
    record.info = *windowClass;
    record.name = windowClass->lpszClassName;
    // The record owns copies of the names, so the caller's strings need not outlive the call. An
    // integer menu name keeps its pointer value as it was given.
    record.info.lpszClassName = record.name.c_str();
    if (windowClass->lpszMenuName && !IsIntegerResource(windowClass->lpszMenuName)) {
        record.menuName = windowClass->lpszMenuName;
        record.info.lpszMenuName = record.menuName.c_str();
    }
    // Atoms of the class table start where the system's integer atoms end.
    return static_cast<ATOM>(0xC000 + (s.classes.size() & 0x3FFF));
}

bool UnregisterClassA(const char* className, HINSTANCE) {
    Win32WindowState& s = Win32WindowState::Get();
    const std::string key = LowerName(className);
    for (auto& [handle, record] : s.windows)
        if (LowerName(record->className.c_str()) == key) return false;
    return s.classes.erase(key) > 0;
}

bool GetClassInfoA(HINSTANCE, const char* className, WNDCLASSA* windowClass) {
    Win32WindowState& s = Win32WindowState::Get();
    auto it = s.classes.find(LowerName(className));
    if (it == s.classes.end()) return false;
    if (windowClass) *windowClass = it->second.info;
    return true;
}

// The offsets differ for icons and cursors, so the same id gives a different token for each, and
// the tokens are never null.
HICON LoadIconA(HINSTANCE, const char* name) { return reinterpret_cast<HICON>(0x1000 + reinterpret_cast<uintptr_t>(name)); }

HCURSOR LoadCursorA(HINSTANCE, const char* name) {
    return reinterpret_cast<HCURSOR>(0x2000 + reinterpret_cast<uintptr_t>(name));
}

HGDIOBJ GetStockObject(int object) { return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(0x100 + object)); }

HINSTANCE GetModuleHandleA(const char*) {
    // The address of one static byte is non-null and the same on every call.
    static char module = 0;
    return &module;
}

HWND CreateWindowExA(uint32_t exStyle, const char* className, const char* windowName, uint32_t style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    Win32WindowState& s = Win32WindowState::Get();
    auto cls = s.classes.find(LowerName(className));
    if (cls == s.classes.end()) return nullptr;
    // A parent handle that is given must exist, and a WS_CHILD window must have one.
    if (parent && !Win32WindowState::Find(parent)) return nullptr;
    if ((style & WS_CHILD) && !parent) return nullptr;

    auto record = std::make_unique<Win32WindowRecord>();
    record->className = cls->second.name;
    record->proc = cls->second.info.lpfnWndProc;
    record->background = cls->second.info.hbrBackground;
    record->title = windowName ? windowName : "";
    record->style = style;
    record->exStyle = exStyle;
    record->parent = parent;
    record->menu = menu;
    record->instance = instance;
    record->x = x;
    record->y = y;
    // Negative sizes are stored as 0, but CREATESTRUCTA below receives the values as they were
    // passed.
    record->width = std::max(width, 0);
    record->height = std::max(height, 0);
    // The display window exists before WM_CREATE is sent, so the procedure can already query its
    // native id.
    if (!parent) record->nativeId = s.Display().OpenWindow(record->title.c_str(), x, y, record->width, record->height);

    const HWND window = HandleOf(s.nextHandle);
    // Handles step by 0x10 and nextHandle only grows, so a handle is never handed out twice.
    s.nextHandle += 0x10;
    s.windows[Key(window)] = std::move(record);

    CREATESTRUCTA create;
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cy = height;
    create.cx = width;
    create.y = y;
    create.x = x;
    create.style = style;
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    // A result of -1 destroys the window, sending WM_DESTROY and WM_NCDESTROY, and the creation
    // yields null.
    if (SendMessageA(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    // The WM_CREATE handler may itself have destroyed the window.
    if (!IsWindow(window)) return nullptr;
    SendSizeAndMove(window, true, true);
    if (Win32WindowRecord* r = Win32WindowState::Find(window); r && (style & WS_VISIBLE)) {
        // ShowWindow then sets WS_VISIBLE again, together with the visible flag, shows the display
        // window and marks the window for painting.
        r->style &= ~WS_VISIBLE;
        ShowWindow(window, SW_SHOW);
    }
    // Null when a handler has destroyed the window by this point.
    return IsWindow(window) ? window : nullptr;
}

bool DestroyWindow(HWND window) {
    // Every record stays alive while WM_DESTROY and WM_NCDESTROY are handled; only afterwards are
    // they forgotten, in the order DestroyTree collected.
    if (!Win32WindowState::Find(window)) return false;
    std::vector<HWND> order;
    DestroyTree(window, order);
    for (HWND w : order) Forget(w);
    return true;
}

bool ShowWindow(HWND window, int command) {
    Win32WindowRecord* r = Win32WindowState::Find(window);
    if (!r) return false;
    const bool wasVisible = r->visible;
    // Every command except SW_HIDE shows the window.
    const bool visible = command != SW_HIDE;
    r->visible = visible;
    if (visible) {
        r->style |= WS_VISIBLE;
    } else {
        r->style &= ~WS_VISIBLE;
    }
    // The display is told only when visibility actually changes, and only top-level windows have a
    // display window to tell.
    if (r->nativeId && visible != wasVisible) Win32WindowState::Display().ShowWindow(r->nativeId, visible);
    if (visible && !wasVisible) InvalidateRect(window, nullptr, true);
    return wasVisible;
}

bool UpdateWindow(HWND window) {
    Win32WindowRecord* r = Win32WindowState::Find(window);
    if (!r) return false;
    // Nothing is sent for a hidden window or for one that owes no paint.
    if (r->owedPaint && r->visible) SendMessageA(window, WM_PAINT, 0, 0);
    return true;
}

bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint) {
    Win32WindowRecord* r = Win32WindowState::Find(window);
    if (!r) return false;
    // Sizes below 0 become 0, so MoveWindow(w, 0, 0, -10, 20, false) stores a width of 0.
    width = std::max(width, 0);
    height = std::max(height, 0);
    const bool sized = width != r->width || height != r->height;
    const bool moved = x != r->x || y != r->y;
    r->x = x;
    r->y = y;
    r->width = width;
    r->height = height;
    // Only a top-level window moves a display window; a child only changes its record.
    if (r->nativeId) {
        if (sized) Win32WindowState::Display().SetWindowSize(r->nativeId, width, height);
        if (moved) Win32WindowState::Display().SetWindowPosition(r->nativeId, x, y);
    }
    SendSizeAndMove(window, sized, moved);
    // A repaint is requested even when nothing changed.
    if (repaint) InvalidateRect(window, nullptr, true);
    return true;
}

// The rectangle is ignored, so the whole window owes a paint. A request to erase sticks until the
// paint is handled, even if a later call passes false.
bool InvalidateRect(HWND window, const RECT*, bool erase) {
    Win32WindowRecord* r = Win32WindowState::Find(window);
    if (!r) return false;
    r->owedPaint = true;
    r->owedErase = r->owedErase || erase;
    return true;
}

// Any non-null rectangle succeeds and is left unchanged.
bool AdjustWindowRect(RECT* rect, uint32_t, bool) { return rect != nullptr; }

bool GetClientRect(HWND window, RECT* rect) {
    const Win32WindowRecord* r = Win32WindowState::Find(window);
    if (!r || !rect) return false;
    *rect = RECT{0, 0, r->width, r->height};
    return true;
}

bool GetWindowRect(HWND window, RECT* rect) {
    const Win32WindowRecord* r = Win32WindowState::Find(window);
    if (!r || !rect) return false;
    const POINT origin = ScreenOrigin(window);
    *rect = RECT{origin.x, origin.y, origin.x + r->width, origin.y + r->height};
    return true;
}

bool ClientToScreen(HWND window, POINT* point) {
    if (!Win32WindowState::Find(window) || !point) return false;
    const POINT origin = ScreenOrigin(window);
    point->x += origin.x;
    point->y += origin.y;
    return true;
}

bool IsWindow(HWND window) { return Win32WindowState::Find(window) != nullptr; }

bool IsWindowVisible(HWND window) {
    // The window counts as visible only when it and every ancestor are visible.
    for (const Win32WindowRecord* r = Win32WindowState::Find(window); r; r = Win32WindowState::Find(r->parent))
        if (!r->visible) return false;
    // This final lookup is needed because for a missing window the loop never runs, and the
    // function would otherwise report true.
    return Win32WindowState::Find(window) != nullptr;
}

HWND GetParent(HWND window) {
    const Win32WindowRecord* r = Win32WindowState::Find(window);
    return r ? r->parent : nullptr;
}

bool SetWindowTextA(HWND window, const char* text) {
    Win32WindowRecord* r = Win32WindowState::Find(window);
    if (!r) return false;
    r->title = text ? text : "";
    if (r->nativeId) Win32WindowState::Display().SetWindowTitle(r->nativeId, r->title.c_str());
    return true;
}

int GetWindowTextA(HWND window, char* text, int size) {
    const Win32WindowRecord* r = Win32WindowState::Find(window);
    // A null buffer or a size of 0 or less writes nothing. A missing window gives an empty string.
    if (!text || size <= 0) return 0;
    text[0] = '\0';
    if (!r) return 0;
    // The copy is cut to size - 1 characters: the title "Hello" with size 4 gives "Hel" and
    // returns 3.
    const int n = std::min(static_cast<int>(r->title.size()), size - 1);
    memcpy(text, r->title.data(), static_cast<size_t>(n));
    text[n] = '\0';
    return n;
}

intptr_t GetWindowLongPtrA(HWND window, int index) {
    const Win32WindowRecord* r = Win32WindowState::Find(window);
    // Only the GWLP_USERDATA slot exists; every other index reads 0.
    return r && index == GWLP_USERDATA ? r->userData : 0;
}

intptr_t SetWindowLongPtrA(HWND window, int index, intptr_t value) {
    Win32WindowRecord* r = Win32WindowState::Find(window);
    // Writes to any other index change nothing and return 0.
    if (!r || index != GWLP_USERDATA) return 0;
    const intptr_t old = r->userData;
    r->userData = value;
    return old;
}

uint32_t Win32GetNativeWindowId(HWND window) {
    // A child has no display window of its own, so the walk climbs to its top-level ancestor and
    // returns that window's id.
    for (const Win32WindowRecord* r = Win32WindowState::Find(window); r; r = Win32WindowState::Find(r->parent))
        if (IsTopLevel(*r)) return r->nativeId;
    return 0;
}

HWND Win32FindWindowOfNativeId(uint32_t nativeId) {
    // The id 0 never matches a window, even though children store 0.
    if (nativeId == 0) return nullptr;
    for (auto& [key, record] : Win32WindowState::Get().windows)
        if (record->nativeId == nativeId && !record->destroying) return HandleOf(key);
    return nullptr;
}

HWND Win32GetMainWindow() {
    // Handles grow with every creation, so the map's order is the order of creation.
    for (auto& [key, record] : Win32WindowState::Get().windows)
        if (IsTopLevel(*record) && record->nativeId && !record->destroying) return HandleOf(key);
    return nullptr;
}

void Win32WindowsShutdown() {
    Win32WindowState& s = Win32WindowState::Get();
    // The display is fetched once, before the records are cleared, and is shut down only after
    // every display window has been closed.
    Win32Display& display = s.Display();
    for (auto& [key, record] : s.windows)
        if (record->nativeId) display.CloseWindow(record->nativeId);
    s.windows.clear();
    s.classes.clear();
    s.posted.clear();
    s.quitPosted = false;
    s.quitCode = 0;
    s.cursorCount = 0;
    display.Shutdown();
}
