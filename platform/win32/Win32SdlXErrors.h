#pragma once
// Errors of SDL's X server connection while OpenGL is set up on a window. Xlib's default handler
// ends the process at the first error, and a server that will not draw OpenGL 3.3 core on a window
// (an indirect GLX, say) answers a window's or a context's creation with one; while a counter
// lives, such errors are only counted, so that the caller can refuse the window's OpenGL and go on.
// Without an X connection (another video driver, no display) it counts nothing.
struct SDL_Window;

class Win32SdlXErrorCounter {
public:
    Win32SdlXErrorCounter();
    ~Win32SdlXErrorCounter();
    Win32SdlXErrorCounter(const Win32SdlXErrorCounter&) = delete;
    Win32SdlXErrorCounter& operator=(const Win32SdlXErrorCounter&) = delete;

    // The errors so far, once the server has answered every request sent on the window's
    // connection (a null window: those that arrived).
    int Count(SDL_Window* pkWindow);

private:
    void* m_pfnPrevious = nullptr;
    bool m_bInstalled = false;
};
