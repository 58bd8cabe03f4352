#pragma once
// The OpenGL context the Direct3D layer draws with: an SDL GL context on the program's window
// when there is one, otherwise an offscreen context through EGL (Mesa's surfaceless platform on
// machines without a display, as in the tests).
#include <memory>
#include <string>

#include "platform/d3d7/GLFunctions.h"

struct SDL_Window;

class GLContext {
public:
    // Null when no OpenGL 3.3 core context with clip control can be made; the reason is in
    // GetLastError.
    static std::unique_ptr<GLContext> CreateOffscreen();
    static std::unique_ptr<GLContext> CreateForWindow(SDL_Window* window);
    static const std::string& GetLastError();
    // Ends the offscreen display and the driver threads that run for it; contexts still made on it
    // end with it (their objects may still be destroyed later). The next offscreen context starts
    // it again. For the end of the process, once the window's context is gone: the display and
    // its threads would otherwise outlive everything else.
    static void EndOffscreen();

    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // Cheap when the context is current already (several DirectDraw objects may live at once).
    bool MakeCurrent();
    const GLFunctions& GL() const { return m_gl; }
    bool HasExtension(const char* name) const;
    bool HasWindow() const { return m_window != nullptr; }
    // Copies the framebuffer's top-left-origin picture to the window (turned the right way up) and
    // shows it; nothing without a window.
    void Present(unsigned framebuffer, int width, int height);

private:
    GLContext() = default;
    bool Finish();

    GLFunctions m_gl;
    void* m_eglContext = nullptr;
    unsigned m_uiDisplayEnds = 0;
    SDL_Window* m_window = nullptr;
    void* m_sdlContext = nullptr;
};
