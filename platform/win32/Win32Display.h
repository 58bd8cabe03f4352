#pragma once
// The display under the top-level windows: it opens and shows their display windows and reports
// what happens to them. The program uses SDL2 (the default); tests install a scripted display.
#include <cstdint>

struct Win32DisplayEvent {
    enum class Kind {
        Close,      // the user asked to close the window
        Resized,    // a, b: new client width and height
        Moved,      // a, b: new client position on the screen
        Exposed,    // the window must be painted again
        Minimized,
        Restored,
        Quit,       // the program was asked to end (every top-level window is asked to close)
    };
    Kind kind = Kind::Exposed;
    uint32_t window = 0;  // the display window's id; unused for Quit
    int32_t a = 0;
    int32_t b = 0;
};

class Win32Display {
public:
    virtual ~Win32Display() = default;
    // A hidden display window; 0 when the display cannot open one (the window then exists
    // without being shown anywhere).
    virtual uint32_t OpenWindow(const char* title, int x, int y, int width, int height) = 0;
    virtual void CloseWindow(uint32_t window) = 0;
    virtual void ShowWindow(uint32_t window, bool shown) = 0;
    virtual void SetWindowSize(uint32_t window, int width, int height) = 0;
    virtual void SetWindowPosition(uint32_t window, int x, int y) = 0;
    virtual void SetWindowTitle(uint32_t window, const char* title) = 0;
    // The next event, without waiting; false when none is pending.
    virtual bool PollEvent(Win32DisplayEvent* event) = 0;
    virtual void SetCursorVisible(bool visible) = 0;
    // True when nobody can see the windows (no display, or an offscreen driver).
    virtual bool IsHeadless() = 0;
    // Closes everything the display holds; it may be used again afterwards.
    virtual void Shutdown() = 0;
};

// Installs a display (null restores the SDL display). The caller keeps ownership; install it
// while no window exists.
void Win32SetDisplay(Win32Display* display);
Win32Display* Win32GetDisplay();
// The installed display's answer: nobody can see the windows.
bool Win32IsHeadless();
