#include "platform/d3d7/GLDriver.h"

#include <cstring>

#include "platform/d3d7/GLDirectDraw.h"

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

HRESULT GLDriver::DirectDrawCreateEx(const GUID* pDriverGuid, IDirectDraw7** ppDirectDraw) {
    if (!ppDirectDraw)
        return DDERR_INVALIDPARAMS;
    *ppDirectDraw = nullptr;
    if (pDriverGuid)
        return DDERR_INVALIDPARAMS;
    *ppDirectDraw = GLDirectDraw::Create(m_pkWindow, m_uiTextureBudget);
    return *ppDirectDraw ? DD_OK : DDERR_GENERIC;
}

D3D7Driver* GLDriver::CreateDefault() {
    return new GLDriver;
}
