/*
 * Implements the display as plain records. Every call is logged as a short text line in calls.
 * Windows live in the windows vector, and PollEvent hands out, first in first out, the events a
 * test placed with Queue.
 */
#include "platform/win32/Win32ScriptedDisplay.h"

uint32_t Win32ScriptedDisplay::OpenWindow(const char* title, int x, int y, int width, int height) {
    // The attempt is logged even when refuseWindows makes it fail.
    calls.push_back("open " + std::string(title ? title : ""));
    if (refuseWindows) return 0;
    Window window;
    // Ids run 1, 2, 3 in the order windows are opened, and 0 stays free to mean failure. Closed
    // windows stay in the vector, so ids are never reused.
    window.id = static_cast<uint32_t>(windows.size()) + 1;
    window.title = title ? title : "";
    window.x = x;
    window.y = y;
    window.width = width;
    window.height = height;
    windows.push_back(window);
    return window.id;
}

void Win32ScriptedDisplay::CloseWindow(uint32_t window) {
    calls.push_back("close " + std::to_string(window));
    // Closing only clears open, so Find still returns the record; calls naming an unknown id are
    // logged and otherwise ignored.
    if (Window* w = Find(window)) w->open = false;
}

void Win32ScriptedDisplay::ShowWindow(uint32_t window, bool shown) {
    calls.push_back(std::string(shown ? "show " : "hide ") + std::to_string(window));
    if (Window* w = Find(window)) w->shown = shown;
}

void Win32ScriptedDisplay::SetWindowSize(uint32_t window, int width, int height) {
    calls.push_back("size " + std::to_string(window) + " " + std::to_string(width) + "x" + std::to_string(height));
    if (Window* w = Find(window)) {
        w->width = width;
        w->height = height;
    }
}

void Win32ScriptedDisplay::SetWindowPosition(uint32_t window, int x, int y) {
    calls.push_back("move " + std::to_string(window) + " " + std::to_string(x) + "," + std::to_string(y));
    if (Window* w = Find(window)) {
        w->x = x;
        w->y = y;
    }
}

void Win32ScriptedDisplay::SetWindowTitle(uint32_t window, const char* title) {
    calls.push_back("title " + std::to_string(window));
    if (Window* w = Find(window)) w->title = title ? title : "";
}

bool Win32ScriptedDisplay::PollEvent(Win32DisplayEvent* event) {
    if (events.empty()) return false;
    *event = events.front();
    // Each queued event is handed out once, in the order it was queued.
    events.pop_front();
    return true;
}

void Win32ScriptedDisplay::SetCursorVisible(bool visible) {
    calls.push_back(visible ? "cursor on" : "cursor off");
    // The cursor state is stored whether or not any window exists.
    cursorVisible = visible;
}

void Win32ScriptedDisplay::Shutdown() {
    calls.push_back("shutdown");
    // Every window is marked closed but kept, so tests can still inspect it.
    for (Window& w : windows) w.open = false;
}

void Win32ScriptedDisplay::Queue(Win32DisplayEvent::Kind kind, uint32_t window, int32_t a, int32_t b) {
    Win32DisplayEvent event;
    event.kind = kind;
    event.window = window;
    event.a = a;
    event.b = b;
    events.push_back(event);
}

Win32ScriptedDisplay::Window* Win32ScriptedDisplay::Find(uint32_t window) {
    // Linear search by id, which also finds windows that are already closed.
    for (Window& w : windows)
        if (w.id == window) return &w;
    return nullptr;
}
