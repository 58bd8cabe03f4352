/*
 * Swaps Xlib's error handler for a counting one while a Win32SdlXErrorCounter lives, then puts the
 * previous handler back. Xlib is looked up by name in the loaded libraries, and all counters share
 * one file-level count.
 */
#include "platform/win32/Win32SdlXErrors.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace {

// Xlib is SDL's, reached at run time: nothing links it where SDL draws without X.
using XErrorHandlerFn = int (*)(void*, void*);
using XSetErrorHandlerFn = XErrorHandlerFn (*)(XErrorHandlerFn);
using XSyncFn = int (*)(void*, int);

int s_iErrors = 0;

int CountError(void*, void*) {
    ++s_iErrors;
    return 0;
}

XSetErrorHandlerFn SetHandler() {
    return reinterpret_cast<XSetErrorHandlerFn>(dlsym(RTLD_DEFAULT, "XSetErrorHandler"));
}

}  // namespace

Win32SdlXErrorCounter::Win32SdlXErrorCounter() {
    const char* pcDriver = SDL_GetCurrentVideoDriver();
    XSetErrorHandlerFn pfnSet = SetHandler();
    // The handler is installed only under the x11 driver and only when Xlib's symbol resolves;
    // otherwise the counter stays inert and Count returns 0.
    if (!pcDriver || SDL_strcmp(pcDriver, "x11") != 0 || !pfnSet) return;
    s_iErrors = 0;
    m_pfnPrevious = reinterpret_cast<void*>(pfnSet(CountError));
    m_bInstalled = true;
}

Win32SdlXErrorCounter::~Win32SdlXErrorCounter() {
    if (m_bInstalled) SetHandler()(reinterpret_cast<XErrorHandlerFn>(m_pfnPrevious));
}

int Win32SdlXErrorCounter::Count(SDL_Window* pkWindow) {
    if (!m_bInstalled) return 0;
    SDL_SysWMinfo kInfo;
    SDL_VERSION(&kInfo.version);
    auto pfnSync = reinterpret_cast<XSyncFn>(dlsym(RTLD_DEFAULT, "XSync"));
    // XSync with discard 0 waits until the server has answered every request, so errors still in
    // flight reach CountError before the count is read.
    if (pkWindow && pfnSync && SDL_GetWindowWMInfo(pkWindow, &kInfo) && kInfo.subsystem == SDL_SYSWM_X11)
        pfnSync(kInfo.info.x11.display, 0);
    return s_iErrors;
}
