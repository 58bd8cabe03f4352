/*
 * Provides the display over SDL2's video subsystem. Video is started on the first OpenWindow, and
 * a failed start is remembered and not retried until Shutdown. SDL window ids serve directly as
 * the display's window ids, with 0 for failure. Only quit and the window events the window layer
 * uses are converted; every other SDL event is skipped. The file also provides a presenter that
 * shows message boxes through SDL.
 */
#include "platform/win32/Win32SdlDisplay.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32SdlXErrors.h"

namespace {

bool IsOffscreenDriver(const char* driver) {
    // Driver names compare without regard to case; a null driver counts as not offscreen.
    return driver && (SDL_strcasecmp(driver, "dummy") == 0 || SDL_strcasecmp(driver, "offscreen") == 0);
}

class SdlDisplay final : public Win32Display {
public:
    uint32_t OpenWindow(const char* title, int x, int y, int width, int height) override {
        if (!Start()) return 0;
        // Windows start hidden and appear only through ShowWindow.
        const Uint32 flags = SDL_WINDOW_HIDDEN;
        // The renderer draws with OpenGL where the driver has it; a driver without it (the
        // dummy driver) still gets a window.
        SDL_Window* window = nullptr;
        {
            // An X server that refuses OpenGL on the window refuses it here already.
            Win32SdlXErrorCounter errors;
            window = SDL_CreateWindow(title ? title : "", x, y, width, height, flags | SDL_WINDOW_OPENGL);
            // When errors are counted for the OpenGL window, it is destroyed so that the plain
            // attempt below replaces it.
            if (window && errors.Count(window) > 0) {
                SDL_DestroyWindow(window);
                window = nullptr;
            }
        }
        // Also reached when the OpenGL creation itself failed; this second window lacks
        // SDL_WINDOW_OPENGL.
        if (!window) window = SDL_CreateWindow(title ? title : "", x, y, width, height, flags);
        return window ? SDL_GetWindowID(window) : 0;
    }

    void CloseWindow(uint32_t window) override {
        if (SDL_Window* w = Find(window)) SDL_DestroyWindow(w);
    }

    void ShowWindow(uint32_t window, bool shown) override {
        if (SDL_Window* w = Find(window)) {
            if (shown) {
                SDL_ShowWindow(w);
            } else {
                SDL_HideWindow(w);
            }
        }
    }

    void SetWindowSize(uint32_t window, int width, int height) override {
        if (SDL_Window* w = Find(window)) SDL_SetWindowSize(w, width, height);
    }

    void SetWindowPosition(uint32_t window, int x, int y) override {
        if (SDL_Window* w = Find(window)) SDL_SetWindowPosition(w, x, y);
    }

    void SetWindowTitle(uint32_t window, const char* title) override {
        if (SDL_Window* w = Find(window)) SDL_SetWindowTitle(w, title ? title : "");
    }

    bool PollEvent(Win32DisplayEvent* event) override {
        // Before video has started there is nothing to poll.
        if (!m_started) return false;
        SDL_Event e;
        // Events that Convert rejects are consumed and lost; the loop stops at the first event it
        // accepts.
        while (SDL_PollEvent(&e)) {
            if (Convert(e, event)) return true;
        }
        return false;
    }

    void SetCursorVisible(bool visible) override {
        // The setting is remembered so that Start applies it if video starts later.
        m_cursorVisible = visible;
        if (m_started) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }

    // A run counts as headless when video never started or failed to start, or when the driver is
    // dummy or offscreen.
    bool IsHeadless() override { return !m_started || IsOffscreenDriver(SDL_GetCurrentVideoDriver()); }

    void Shutdown() override {
        if (!m_started) return;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_started = false;
        // Clearing m_failed lets the next OpenWindow try to start video again.
        m_failed = false;
    }

private:
    bool Start() {
        if (m_started) return true;
        if (m_failed) return false;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            m_failed = true;
            return false;
        }
        m_started = true;
        // Applies a cursor setting made before video started.
        SDL_ShowCursor(m_cursorVisible ? SDL_ENABLE : SDL_DISABLE);
        return true;
    }

    // Id 0 and any id before start find no window, so every call that uses Find does nothing for
    // them.
    SDL_Window* Find(uint32_t window) const { return m_started && window ? SDL_GetWindowFromID(window) : nullptr; }

    static bool Convert(const SDL_Event& e, Win32DisplayEvent* event) {
        using Kind = Win32DisplayEvent::Kind;
        if (e.type == SDL_QUIT) {
            *event = Win32DisplayEvent{Kind::Quit, 0, 0, 0};
            return true;
        }
        if (e.type != SDL_WINDOWEVENT) return false;
        const uint32_t id = e.window.windowID;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            *event = Win32DisplayEvent{Kind::Close, id, 0, 0};
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            *event = Win32DisplayEvent{Kind::Resized, id, e.window.data1, e.window.data2};
            return true;
        case SDL_WINDOWEVENT_MOVED:
            *event = Win32DisplayEvent{Kind::Moved, id, e.window.data1, e.window.data2};
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
            *event = Win32DisplayEvent{Kind::Exposed, id, 0, 0};
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            *event = Win32DisplayEvent{Kind::Minimized, id, 0, 0};
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            *event = Win32DisplayEvent{Kind::Restored, id, 0, 0};
            return true;
        default:
            return false;
        }
    }

    bool m_started = false;
    bool m_failed = false;
    bool m_cursorVisible = true;
};

}  // namespace

Win32Display* Win32GetSdlDisplay() {
    static SdlDisplay display;
    return &display;
}

int Win32SdlMessageBoxPresenter(HWND, const char* text, const char* caption, unsigned int type, void*) {
    // An offscreen run must never wait for a click on a box that some other screen shows.
    if (IsOffscreenDriver(SDL_getenv("SDL_VIDEODRIVER"))) return 0;

    SDL_MessageBoxButtonData buttons[2] = {};
    int count = 1;
    // The low four bits choose the buttons; MB_OK and any unknown set get a single OK that answers
    // both Return and Escape.
    switch (type & 0xF) {
    case MB_OKCANCEL:
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
        buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"};
        count = 2;
        break;
    case MB_YESNO:
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
        buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
        count = 2;
        break;
    default:
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"};
        break;
    }
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    // The icon bits choose the box kind; MB_ICONINFORMATION and no icon both stay informational.
    switch (type & 0xF0) {
    case MB_ICONERROR:
        flags = SDL_MESSAGEBOX_ERROR;
        break;
    case MB_ICONWARNING:
        flags = SDL_MESSAGEBOX_WARNING;
        break;
    default:
        break;
    }
    SDL_MessageBoxData box = {};
    box.flags = flags;
    box.title = caption ? caption : "";
    box.message = text ? text : "";
    box.numbuttons = count;
    box.buttons = buttons;
    int chosen = 0;
    // A failed box, or one closed without choosing a button, returns 0, so MessageBoxA prints it
    // and answers with the default button.
    if (SDL_ShowMessageBox(&box, &chosen) != 0 || chosen <= 0) return 0;
    return chosen;
}
