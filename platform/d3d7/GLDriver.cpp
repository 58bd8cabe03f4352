/*
 * Implements the OpenGL display driver. It answers entry-point queries for three DirectDraw
 * functions, enumerates a single display device, and creates GLDirectDraw objects.
 * DirectDrawCreateEx picks a window through FindWindow. That is either the window given at
 * construction or, for the default driver, the SDL window behind the program's main Win32 window.
 * If creation fails on a followed window, the driver remembers the refusal, reports it through
 * ReportFallback and retries offscreen. The reporter is stored in the shared D3D7State, so
 * SetFallbackReporter applies to every driver at once.
 */
#include "platform/d3d7/GLDriver.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <string>

#include "platform/d3d7/D3D7State.h"
#include "platform/d3d7/GLDirectDraw.h"
#include "platform/win32/Win32Debug.h"
#include "platform/win32/Win32Display.h"
#include "platform/win32/Win32Window.h"

namespace {

// Hands the line to the reporter installed with SetFallbackReporter; only when none is set does it
// go to the debug channel, followed by a newline.
void ReportFallback(const char* pcLine) {
    if (GLDriver::FallbackReporter pfnReporter = D3D7State::Get().m_pfnWindowFallbackReporter) {
        pfnReporter(pcLine);
        return;
    }
    OutputDebugStringA(pcLine);
    OutputDebugStringA("\n");
}

}  // namespace

GLDriver::GLDriver(SDL_Window* pkWindow, uint32_t uiTextureBudget)
    : m_pkWindow(pkWindow), m_uiTextureBudget(uiTextureBudget) {}

bool GLDriver::HasEntryPoint(const char* szName) const {
    return szName && (std::strcmp(szName, "DirectDrawEnumerateExA") == 0 ||
                      std::strcmp(szName, "DirectDrawEnumerateA") == 0 ||
                      std::strcmp(szName, "DirectDrawCreateEx") == 0);
}

HRESULT GLDriver::DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA pCallback, void* pContext, uint32_t) {
    if (!pCallback)
        return DDERR_INVALIDPARAMS;
    // The callback takes non-const strings, so the text lives in writable local arrays. The null
    // GUID passed here is the only device offered, and it is the only one DirectDrawCreateEx
    // accepts.
    char description[] = "OpenGL display driver";
    char name[] = "display";
    pCallback(nullptr, description, name, pContext, nullptr);
    return DD_OK;
}

HRESULT GLDriver::DirectDrawEnumerateA(LPDDENUMCALLBACKA pCallback, void* pContext) {
    if (!pCallback)
        return DDERR_INVALIDPARAMS;
    char description[] = "OpenGL display driver";
    char name[] = "display";
    pCallback(nullptr, description, name, pContext);
    return DD_OK;
}

// A window given to the constructor always wins. Otherwise only a driver made by CreateDefault
// follows the display, and it stops after a refusal or when headless. A main window with no native
// SDL id yields null, which sends creation offscreen.
SDL_Window* GLDriver::FindWindow() {
    if (m_pkWindow || !m_bFollowDisplay || m_bWindowRefused || Win32IsHeadless())
        return m_pkWindow;
    const uint32_t uiId = Win32GetNativeWindowId(Win32GetMainWindow());
    return uiId ? SDL_GetWindowFromID(uiId) : nullptr;
}

HRESULT GLDriver::DirectDrawCreateEx(const GUID* pDriverGuid, IDirectDraw7** ppDirectDraw) {
    if (!ppDirectDraw)
        return DDERR_INVALIDPARAMS;
    *ppDirectDraw = nullptr;
    // Any non-null GUID names a device that enumeration never offered.
    if (pDriverGuid)
        return DDERR_INVALIDPARAMS;
    SDL_Window* pkWindow = FindWindow();
    *ppDirectDraw = GLDirectDraw::Create(pkWindow, m_uiTextureBudget);
    // Retries only when the failed window came from following the display. A window passed to the
    // constructor fails outright. Setting m_bWindowRefused makes FindWindow return null from now
    // on, so the report is made once.
    if (!*ppDirectDraw && pkWindow && pkWindow != m_pkWindow) {
        // A display that shows the window but will not draw on it with OpenGL 3.3 core: the game
        // still runs, drawn offscreen, and says once why its window stays empty.
        m_bWindowRefused = true;
        const std::string kLine = "OpenGL: the display refuses drawing on the window (" + GLContext::GetLastError() +
                                  "); drawing offscreen instead";
        ReportFallback(kLine.c_str());
        *ppDirectDraw = GLDirectDraw::Create(nullptr, m_uiTextureBudget);
    }
    // DDERR_GENERIC only when even the offscreen object could not be created.
    return *ppDirectDraw ? DD_OK : DDERR_GENERIC;
}

D3D7Driver* GLDriver::CreateDefault() {
    auto* pkDriver = new GLDriver;
    pkDriver->m_bFollowDisplay = true;
    return pkDriver;
}

void GLDriver::SetFallbackReporter(FallbackReporter pfnReporter) {
    D3D7State::Get().m_pfnWindowFallbackReporter = pfnReporter;
}
