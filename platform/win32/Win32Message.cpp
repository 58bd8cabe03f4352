/*
 * Runs the program's one message queue, kept in Win32WindowState. Each PeekMessageA first drains
 * the display's events through Translate, which turns them into posted messages and paint
 * requests. It then serves posted messages in the order they were posted, then a pending quit,
 * then WM_PAINT for windows whose owedPaint flag is set. DispatchMessageA and SendMessageA call
 * the window procedure directly. BeginPaint clears the owed flags, so a window keeps receiving
 * WM_PAINT until it is painted.
 */
#include "platform/win32/Win32Message.h"

#include "platform/win32/Win32Time.h"
#include "platform/win32/Win32Window.h"
#include "platform/win32/Win32WindowState.h"

namespace {

// Both bounds 0 means no filter; otherwise the range is inclusive, so first = last = WM_PAINT
// matches WM_PAINT alone.
bool InRange(UINT message, UINT first, UINT last) {
    if (first == 0 && last == 0) return true;
    return message >= first && message <= last;
}

// A null filter matches every window, including messages posted with no window.
bool WindowMatches(HWND wanted, HWND window) { return wanted == nullptr || wanted == window; }

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m;
    m.hwnd = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    // The time is stamped when the message is posted, not when it is taken; pt keeps its default.
    m.time = timeGetTime();
    Win32WindowState::Get().posted.push_back(m);
}

// Each value is cut to 16 bits, a in the low word and b in the high word, so a coordinate of -1
// arrives as 0xFFFF.
LPARAM Pair(int32_t a, int32_t b) { return MAKELPARAM(static_cast<uint16_t>(a), static_cast<uint16_t>(b)); }

// The display's events become the messages a window would get for them.
void Translate(const Win32DisplayEvent& e) {
    using Kind = Win32DisplayEvent::Kind;
    // Quit does not post WM_QUIT; it asks each top-level window that is not already being
    // destroyed to close, and the window procedures decide what follows.
    if (e.kind == Kind::Quit) {
        for (auto& [key, record] : Win32WindowState::Get().windows)
            if (!record->parent && !record->destroying) Post(reinterpret_cast<HWND>(key), WM_CLOSE, 0, 0);
        return;
    }
    const HWND window = Win32FindWindowOfNativeId(e.window);
    Win32WindowRecord* r = Win32WindowState::Find(window);
    // Events for a native window that has no record here are dropped.
    if (!r) return;
    switch (e.kind) {
    case Kind::Close:
        Post(window, WM_CLOSE, 0, 0);
        break;
    case Kind::Resized:
        // Sizes the window layer set itself come back from the display; they are no news.
        if (e.a == r->width && e.b == r->height) break;
        // The record is updated before posting, so a repeat event with the same size is filtered
        // out by the check above.
        r->width = e.a;
        r->height = e.b;
        Post(window, WM_SIZE, SIZE_RESTORED, Pair(e.a, e.b));
        InvalidateRect(window, nullptr, true);
        break;
    case Kind::Moved:
        if (e.a == r->x && e.b == r->y) break;
        r->x = e.a;
        r->y = e.b;
        Post(window, WM_MOVE, 0, Pair(e.a, e.b));
        break;
    case Kind::Exposed:
        InvalidateRect(window, nullptr, true);
        break;
    case Kind::Minimized:
        // Minimizing leaves the stored size alone, so Restored can report it again.
        Post(window, WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    case Kind::Restored:
        Post(window, WM_SIZE, SIZE_RESTORED, Pair(r->width, r->height));
        InvalidateRect(window, nullptr, true);
        break;
    // Quit returned earlier; this case only makes the switch complete.
    case Kind::Quit:
        break;
    }
}

void PumpDisplay() {
    Win32Display& display = Win32WindowState::Display();
    Win32DisplayEvent e;
    while (display.PollEvent(&e)) Translate(e);
}

}  // namespace

BOOL PeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT remove) {
    if (!message) return FALSE;
    PumpDisplay();
    Win32WindowState& s = Win32WindowState::Get();
    // The first matching posted message wins; without PM_REMOVE it stays in place and the next
    // peek returns it again.
    for (auto it = s.posted.begin(); it != s.posted.end(); ++it) {
        if (!WindowMatches(window, it->hwnd) || !InRange(it->message, first, last)) continue;
        *message = *it;
        if (remove & PM_REMOVE) s.posted.erase(it);
        return TRUE;
    }
    // WM_QUIT comes only after all matching posted messages and only for a null window filter; it
    // stays pending until taken with PM_REMOVE.
    if (s.quitPosted && window == nullptr && InRange(WM_QUIT, first, last)) {
        *message = MSG{};
        message->message = WM_QUIT;
        message->wParam = static_cast<WPARAM>(s.quitCode);
        message->time = timeGetTime();
        if (remove & PM_REMOVE) s.quitPosted = false;
        return TRUE;
    }
    // WM_PAINT is never removed here, even with PM_REMOVE; only BeginPaint clears owedPaint, so a
    // loop that does not paint gets the same window's WM_PAINT on every peek.
    if (InRange(WM_PAINT, first, last)) {
        for (auto& [key, record] : s.windows) {
            const HWND w = reinterpret_cast<HWND>(key);
            if (!record->owedPaint || !WindowMatches(window, w) || !IsWindowVisible(w)) continue;
            *message = MSG{};
            message->hwnd = w;
            message->message = WM_PAINT;
            message->time = timeGetTime();
            return TRUE;
        }
    }
    return FALSE;
}

// Always returns FALSE and produces no character messages.
BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* message) {
    if (!message) return 0;
    return SendMessageA(message->hwnd, message->message, message->wParam, message->lParam);
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    // Without BeginPaint the window would stay owed a paint and PeekMessageA would keep returning
    // WM_PAINT for it.
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        // A nonzero answer tells BeginPaint the background was erased, so fErase comes back false.
        return 1;
    default:
        return 0;
    }
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null window is accepted; such a message is returned only by a peek with a null window
    // filter.
    if (window && !IsWindow(window)) return FALSE;
    Post(window, message, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    Win32WindowState& s = Win32WindowState::Get();
    // Only the latest exit code is kept; one WM_QUIT is served however often this is called.
    s.quitPosted = true;
    s.quitCode = exitCode;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const Win32WindowRecord* r = Win32WindowState::Find(window);
    // A window without a procedure answers 0, as a missing window does.
    if (!r || !r->proc) return 0;
    return r->proc(window, message, wParam, lParam);
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    Win32WindowRecord* r = Win32WindowState::Find(window);
    if (!r || !paint) return nullptr;
    // Both flags are read and cleared before WM_ERASEBKGND is sent, so an invalidation made by the
    // erase handler counts toward the next paint.
    const bool erase = r->owedErase;
    r->owedPaint = false;
    r->owedErase = false;
    BOOL erased = FALSE;
    if (erase) erased = SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(window), 0) != 0;
    *paint = PAINTSTRUCT{};
    paint->hdc = reinterpret_cast<HDC>(window);
    // fErase is true only when an erase was owed and the procedure returned 0 to WM_ERASEBKGND;
    // with DefWindowProcA, which returns 1, it is false.
    paint->fErase = erase && !erased;
    // The paint rectangle is always the whole client area.
    GetClientRect(window, &paint->rcPaint);
    return paint->hdc;
}

// Only checks that the window still exists; nothing is flushed.
BOOL EndPaint(HWND window, const PAINTSTRUCT*) { return IsWindow(window) ? TRUE : FALSE; }
