#pragma once
// The driver module of the OpenGL device: one display driver whose DirectDraw objects draw with
// OpenGL, on an SDL window when it has one, offscreen otherwise.
#include <cstdint>

#include "platform/d3d7/D3D7Driver.h"

struct SDL_Window;

class GLDriver : public D3D7Driver {
public:
    static constexpr uint32_t kDefaultTextureBudget = 64u * 1024u * 1024u;

    explicit GLDriver(SDL_Window* pkWindow = nullptr, uint32_t uiTextureBudget = kDefaultTextureBudget);

    bool HasEntryPoint(const char* szName) const override;
    HRESULT DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA pCallback, void* pContext, uint32_t dwFlags) override;
    HRESULT DirectDrawEnumerateA(LPDDENUMCALLBACKA pCallback, void* pContext) override;
    HRESULT DirectDrawCreateEx(const GUID* pDriverGuid, IDirectDraw7** ppDirectDraw) override;

    // The default-driver factory the program installs (D3D7SetDefaultDriverFactory): a driver that
    // draws on the program's main window whenever a display shows it, and offscreen through EGL
    // when there is none (no display, or SDL's dummy or offscreen driver).
    static D3D7Driver* CreateDefault();

    // Told once, with a line of text, when the display refuses an OpenGL context on the window and
    // the driver draws offscreen instead. The default writes the line to the debug channel.
    using FallbackReporter = void (*)(const char* pcLine);
    static void SetFallbackReporter(FallbackReporter pfnReporter);

private:
    SDL_Window* FindWindow();

    SDL_Window* m_pkWindow;
    uint32_t m_uiTextureBudget;
    bool m_bFollowDisplay = false;
    // Once refused, the window is not asked again: every later object draws offscreen at once.
    bool m_bWindowRefused = false;
};
