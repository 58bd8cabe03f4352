#pragma once
// A display for tests: it keeps its windows as records, hands out the events a test queues, and
// logs every call, so that tests drive the window layer without SDL or a screen.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/win32/Win32Display.h"

class Win32ScriptedDisplay final : public Win32Display {
public:
    struct Window {
        uint32_t id = 0;
        std::string title;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool shown = false;
        bool open = true;
    };

    uint32_t OpenWindow(const char* title, int x, int y, int width, int height) override;
    void CloseWindow(uint32_t window) override;
    void ShowWindow(uint32_t window, bool shown) override;
    void SetWindowSize(uint32_t window, int width, int height) override;
    void SetWindowPosition(uint32_t window, int x, int y) override;
    void SetWindowTitle(uint32_t window, const char* title) override;
    bool PollEvent(Win32DisplayEvent* event) override;
    void SetCursorVisible(bool visible) override;
    bool IsHeadless() override { return headless; }
    void Shutdown() override;

    void Queue(Win32DisplayEvent::Kind kind, uint32_t window, int32_t a = 0, int32_t b = 0);
    // Null for an id never opened.
    Window* Find(uint32_t window);

    std::vector<Window> windows;
    std::deque<Win32DisplayEvent> events;
    std::vector<std::string> calls;
    bool cursorVisible = true;
    bool headless = true;
    // When set, OpenWindow fails (returns 0) as a display without a screen does.
    bool refuseWindows = false;
};
