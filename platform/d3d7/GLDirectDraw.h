#pragma once
// The OpenGL device's DirectDraw object. It owns the OpenGL context that all its surfaces, its
// Direct3D and its devices draw with, the display mode it pretends to run and the texture-memory
// budget that device textures are counted against.
#include <memory>

#include "platform/d3d7/GLContext.h"
#include "platform/d3d7/IDirectDraw7.h"

class GLDirectDraw : public IDirectDraw7 {
public:
    // Null when no OpenGL context can be made. Without a window the context is offscreen.
    static GLDirectDraw* Create(SDL_Window* pkWindow, uint32_t uiTextureBudget);

    HRESULT QueryInterface(IDirect3D7** ppDirect3D) override;
    HRESULT GetCaps(DDCAPS* pHardwareCaps, DDCAPS* pEmulationCaps) override;
    HRESULT GetDeviceIdentifier(DDDEVICEIDENTIFIER2* pIdentifier, uint32_t dwFlags) override;
    HRESULT SetCooperativeLevel(HWND hWnd, uint32_t dwFlags) override;
    HRESULT EnumDisplayModes(uint32_t dwFlags, DDSURFACEDESC2* pFilter, void* pContext,
                             LPDDENUMMODESCALLBACK2 pCallback) override;
    HRESULT SetDisplayMode(uint32_t dwWidth, uint32_t dwHeight, uint32_t dwBitsPerPixel, uint32_t dwRefreshRate,
                           uint32_t dwFlags) override;
    HRESULT RestoreDisplayMode() override;
    HRESULT GetDisplayMode(DDSURFACEDESC2* pDesc) override;
    HRESULT CreateSurface(DDSURFACEDESC2* pDesc, IDirectDrawSurface7** ppSurface, void* pUnknownOuter) override;
    HRESULT CreatePalette(uint32_t dwFlags, const PALETTEENTRY* pEntries, IDirectDrawPalette** ppPalette,
                          void* pUnknownOuter) override;
    HRESULT CreateClipper(uint32_t dwFlags, IDirectDrawClipper** ppClipper, void* pUnknownOuter) override;
    HRESULT GetAvailableVidMem(const DDSCAPS2* pCaps, uint32_t* pdwTotal, uint32_t* pdwFree) override;

    GLContext& Context() { return *m_spContext; }
    const GLFunctions& GL() const { return m_spContext->GL(); }
    bool HasCompressedTextures() const { return m_bCompressed; }
    uint32_t GetDisplayBits() const { return m_uiDisplayBits; }

    // Device texture memory: false when the bytes do not fit into what is left.
    bool ReserveTextureMemory(size_t uiBytes);
    void ReleaseTextureMemory(size_t uiBytes);

protected:
    ~GLDirectDraw() override = default;

private:
    GLDirectDraw() = default;

    std::unique_ptr<GLContext> m_spContext;
    bool m_bCompressed = false;
    size_t m_uiBudget = 0;
    size_t m_uiUsed = 0;
    uint32_t m_uiDisplayWidth = 640;
    uint32_t m_uiDisplayHeight = 480;
    uint32_t m_uiDisplayBits = 32;
    uint32_t m_uiDesktopBits = 32;
    HWND m_hFocusWindow = nullptr;
};
