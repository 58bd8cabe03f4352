#include "platform/d3d7/GLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/win32/Win32SdlXErrors.h"

namespace {

std::string& LastError() {
    static std::string text;
    return text;
}

bool Fail(const char* text) {
    LastError() = text;
    return false;
}

// The EGL display lives until GLContext::EndOffscreen (the end of the process): initialising Mesa
// again for every device would make each renderer creation pay for the driver's start-up.
struct OffscreenDisplayState {
    bool m_bStarted = false;
    EGLDisplay m_pDisplay = EGL_NO_DISPLAY;
    // Counts the ends, so that a context made on an ended display is known as gone with it.
    unsigned m_uiEnds = 0;
};

OffscreenDisplayState& OffscreenState() {
    static OffscreenDisplayState s_kState;
    return s_kState;
}

std::set<std::string> LoadedModules() {
    std::set<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* context) {
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::set<std::string>*>(context)->insert(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

// The driver that EGL loads for the display is unloaded again when the display ends. What it keeps
// in its globals until then would be reported as leaked from a module that no longer exists, which
// no suppression can name, and a later start would load it all over again: it stays loaded.
void KeepLoadedSince(const std::set<std::string>& kBefore) {
    for (const std::string& kName : LoadedModules()) {
        if (kBefore.count(kName))
            continue;
        if (void* module = dlopen(kName.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE))
            dlclose(module);
    }
}

EGLDisplay StartOffscreenDisplay() {
    const std::set<std::string> kBefore = LoadedModules();
    EGLDisplay found = EGL_NO_DISPLAY;
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (extensions && std::strstr(extensions, "EGL_MESA_platform_surfaceless") && getPlatformDisplay)
        found = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (found == EGL_NO_DISPLAY)
        found = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0;
    EGLint minor = 0;
    if (found != EGL_NO_DISPLAY && !eglInitialize(found, &major, &minor))
        found = EGL_NO_DISPLAY;
    KeepLoadedSince(kBefore);
    return found;
}

// A display that cannot be had is not asked for again until the next start.
EGLDisplay OffscreenDisplay() {
    OffscreenDisplayState& rkState = OffscreenState();
    if (!rkState.m_bStarted) {
        rkState.m_pDisplay = StartOffscreenDisplay();
        rkState.m_bStarted = true;
    }
    return rkState.m_pDisplay;
}

void* EglLookup(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

void* SdlLookup(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

const GLContext* s_pkCurrent = nullptr;


}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Mesa's driver and LLVM are loaded at run time, so their thread-locals live in dynamic TLS blocks
// that glibc takes from malloc. The leak checker of GCC 12 and 13 (and LLVM before 17) records such
// a block's range when it is first reached, and takes a block that happens to begin 16 bytes into
// a page for one with a pre-2.25 glibc header: it reads the allocator's chunk header as a range
// and its tracer crashes scanning that range at exit, after every test has passed. Without the
// recording only the drivers' own thread-locals go unscanned: the executables' code has no dynamic
// TLS, and what Mesa and LLVM allocate is outside the leak check already (lsan-mesa.supp).
extern "C" const char* __lsan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif

const std::string& GLContext::GetLastError() {
    return LastError();
}

std::unique_ptr<GLContext> GLContext::CreateOffscreen() {
    EGLDisplay display = OffscreenDisplay();
    if (display == EGL_NO_DISPLAY) {
        Fail("OpenGL: no EGL display");
        return nullptr;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        Fail("OpenGL: EGL offers no desktop OpenGL");
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        Fail("OpenGL: cannot create an OpenGL 3.3 core context");
        return nullptr;
    }
    std::unique_ptr<GLContext> result(new GLContext);
    result->m_eglContext = context;
    result->m_uiDisplayEnds = OffscreenState().m_uiEnds;
    if (!result->MakeCurrent() || !result->m_gl.Load(EglLookup) || !result->Finish())
        return nullptr;
    return result;
}

std::unique_ptr<GLContext> GLContext::CreateForWindow(SDL_Window* window) {
    if (!window) {
        Fail("OpenGL: no window");
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    Win32SdlXErrorCounter kErrors;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // The OpenGL library SDL loaded for the window and the driver it loads for the context go
    // when SDL's video ends, before the leak check: they stay loaded, as the offscreen driver does.
    KeepLoadedSince({});
    if (!context) {
        Fail("OpenGL: cannot create an OpenGL 3.3 core context on the window");
        return nullptr;
    }
    std::unique_ptr<GLContext> result(new GLContext);
    result->m_window = window;
    result->m_sdlContext = context;
    if (!result->MakeCurrent() || !result->m_gl.Load(SdlLookup) || !result->Finish())
        return nullptr;
    if (kErrors.Count(window) > 0) {
        Fail("OpenGL: the X server refused an OpenGL 3.3 core context on the window");
        return nullptr;
    }
    return result;
}

bool GLContext::Finish() {
    if (!HasExtension("GL_ARB_clip_control"))
        return Fail("OpenGL: GL_ARB_clip_control is missing");
    // Direct3D's conventions once for all: the first row is the top one and depth runs 0..1.
    m_gl.ClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    m_gl.ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    m_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    m_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return true;
}

GLContext::~GLContext() {
    if (s_pkCurrent == this)
        s_pkCurrent = nullptr;
    // A context that outlived its display went with it (EndOffscreen).
    if (m_eglContext && m_uiDisplayEnds == OffscreenState().m_uiEnds) {
        EGLDisplay display = OffscreenDisplay();
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, static_cast<EGLContext>(m_eglContext));
    }
    if (m_sdlContext)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_sdlContext));
}

void GLContext::EndOffscreen() {
    OffscreenDisplayState& rkState = OffscreenState();
    if (rkState.m_bStarted && rkState.m_pDisplay != EGL_NO_DISPLAY) {
        if (s_pkCurrent && s_pkCurrent->m_eglContext)
            s_pkCurrent = nullptr;
        eglMakeCurrent(rkState.m_pDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        // Contexts still made on the display go with it; the driver's threads end with it.
        eglTerminate(rkState.m_pDisplay);
        // What EGL keeps for this thread (its bound API, its last error) would otherwise live
        // until the process ends.
        eglReleaseThread();
    }
    const unsigned uiEnds = rkState.m_uiEnds + 1;
    rkState = OffscreenDisplayState();
    rkState.m_uiEnds = uiEnds;
}

bool GLContext::MakeCurrent() {
    if (s_pkCurrent == this)
        return true;
    s_pkCurrent = nullptr;
    if (m_eglContext) {
        if (m_uiDisplayEnds != OffscreenState().m_uiEnds)
            return Fail("OpenGL: the context ended with its display");
        if (!eglMakeCurrent(OffscreenDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE,
                            static_cast<EGLContext>(m_eglContext)))
            return Fail("OpenGL: cannot make the context current");
        s_pkCurrent = this;
        return true;
    }
    if (SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_sdlContext)) != 0)
        return Fail("OpenGL: cannot make the window's context current");
    s_pkCurrent = this;
    return true;
}

bool GLContext::HasExtension(const char* name) const {
    GLint count = 0;
    m_gl.GetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* extension = reinterpret_cast<const char*>(m_gl.GetStringi(GL_EXTENSIONS, i));
        if (extension && std::strcmp(extension, name) == 0)
            return true;
    }
    return false;
}

void GLContext::Present(unsigned framebuffer, int width, int height) {
    if (!m_window)
        return;
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GL_GetDrawableSize(m_window, &windowWidth, &windowHeight);
    m_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    m_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The window's framebuffer keeps OpenGL's bottom-up rows: the copy turns the picture over.
    m_gl.BlitFramebuffer(0, 0, width, height, 0, windowHeight, windowWidth, 0, GL_COLOR_BUFFER_BIT,
                         GL_LINEAR);
    SDL_GL_SwapWindow(m_window);
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}
