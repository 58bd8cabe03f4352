#pragma once
// The driver module of the OpenGL device: one display driver whose DirectDraw objects draw with
// OpenGL, on the program's SDL window when it has one, offscreen otherwise.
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

    // The default-driver factory the program installs (D3D7SetDefaultDriverFactory).
    static D3D7Driver* CreateDefault();

private:
    SDL_Window* m_pkWindow;
    uint32_t m_uiTextureBudget;
};
