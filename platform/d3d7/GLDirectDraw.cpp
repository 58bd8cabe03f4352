/*
 * DirectDraw over one OpenGL context: it records the display mode asked for instead of changing
 * the desktop, and it gives out Direct3D, surfaces, palettes and clippers. A texture budget, fixed
 * at Create, is shared by surfaces through ReserveTextureMemory and ReleaseTextureMemory. GetCaps
 * and GetAvailableVidMem report that budget as video memory. SetDisplayMode sizes the focus window
 * recorded by SetCooperativeLevel.
 */
#include "platform/d3d7/GLDirectDraw.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/d3d7/GLClipper.h"
#include "platform/d3d7/GLDirect3D.h"
#include "platform/d3d7/GLPalette.h"
#include "platform/d3d7/GLSurface.h"
#include "platform/win32/Win32Window.h"

namespace {

struct DisplayMode {
    uint32_t width;
    uint32_t height;
};

// Offered at both 16 and 32 bits, so EnumDisplayModes makes up to 14 callbacks.
constexpr DisplayMode kModes[] = {{640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 960}, {1280, 1024},
                                  {1600, 1200}};

}  // namespace

GLDirectDraw* GLDirectDraw::Create(SDL_Window* pkWindow, uint32_t uiTextureBudget) {
    std::unique_ptr<GLContext> context =
        pkWindow ? GLContext::CreateForWindow(pkWindow) : GLContext::CreateOffscreen();
    if (!context)
        return nullptr;
    GLDirectDraw* directDraw = new GLDirectDraw;
    // Read before the move on the next line, which leaves the local context pointer empty.
    directDraw->m_bCompressed = context->HasExtension("GL_EXT_texture_compression_s3tc");
    directDraw->m_spContext = std::move(context);
    directDraw->m_uiBudget = uiTextureBudget;
    return directDraw;
}

HRESULT GLDirectDraw::QueryInterface(IDirect3D7** ppDirect3D) {
    if (!ppDirect3D)
        return DDERR_INVALIDPARAMS;
    *ppDirect3D = new GLDirect3D(this);
    return DD_OK;
}

HRESULT GLDirectDraw::GetCaps(DDCAPS* pHardwareCaps, DDCAPS* pEmulationCaps) {
    DDCAPS caps;
    caps.dwSize = sizeof(DDCAPS);
    caps.dwCaps = DDCAPS_3D | DDCAPS_BLT | DDCAPS_BLTSTRETCH | DDCAPS_PALETTE;
    caps.dwCaps2 = DDCAPS2_CANRENDERWINDOWED;
    caps.dwZBufferBitDepths = DDBD_16 | DDBD_24 | DDBD_32;
    caps.dwVidMemTotal = static_cast<uint32_t>(m_uiBudget);
    // ReserveTextureMemory and the clamp in ReleaseTextureMemory keep m_uiUsed no greater than
    // m_uiBudget, so this subtraction does not wrap.
    caps.dwVidMemFree = static_cast<uint32_t>(m_uiBudget - m_uiUsed);
    caps.ddsCaps.dwCaps = DDSCAPS_3DDEVICE | DDSCAPS_TEXTURE | DDSCAPS_ZBUFFER | DDSCAPS_MIPMAP |
                          DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM | DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP;
    if (pHardwareCaps)
        *pHardwareCaps = caps;
    // Emulation caps are zeroed apart from dwSize, which reports no software-emulated abilities.
    if (pEmulationCaps) {
        *pEmulationCaps = DDCAPS();
        pEmulationCaps->dwSize = sizeof(DDCAPS);
    }
    return DD_OK;
}

HRESULT GLDirectDraw::GetDeviceIdentifier(DDDEVICEIDENTIFIER2* pIdentifier, uint32_t) {
    if (!pIdentifier)
        return DDERR_INVALIDPARAMS;
    *pIdentifier = DDDEVICEIDENTIFIER2();
    std::snprintf(pIdentifier->szDriver, sizeof pIdentifier->szDriver, "OpenGL");
    const auto* renderer = reinterpret_cast<const char*>(GL().GetString(GL_RENDERER));
    // GetString can return null without a current context, so the driver name is used in its
    // place; snprintf cuts a long renderer string to the field size.
    std::snprintf(pIdentifier->szDescription, sizeof pIdentifier->szDescription, "%s", renderer ? renderer : "OpenGL");
    return DD_OK;
}

HRESULT GLDirectDraw::SetCooperativeLevel(HWND hWnd, uint32_t) {
    // Only the window is recorded; the flags are ignored.
    m_hFocusWindow = hWnd;
    return DD_OK;
}

HRESULT GLDirectDraw::EnumDisplayModes(uint32_t, DDSURFACEDESC2*, void* pContext, LPDDENUMMODESCALLBACK2 pCallback) {
    if (!pCallback)
        return DDERR_INVALIDPARAMS;
    // The flags and the filter are ignored. The pitch is width times bytes per pixel, for example
    // 800 * 16 / 8 = 1600.
    for (uint32_t bits : {16u, 32u}) {
        for (const DisplayMode& mode : kModes) {
            DDSURFACEDESC2 desc;
            desc.dwSize = sizeof desc;
            desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_PITCH | DDSD_REFRESHRATE;
            desc.dwWidth = mode.width;
            desc.dwHeight = mode.height;
            desc.lPitch = static_cast<int32_t>(mode.width * bits / 8);
            desc.ddpfPixelFormat = GLFormatToDD(bits == 16 ? GLFormat::RGB565 : GLFormat::XRGB8888);
            // A cancel ends both loops at once.
            if (pCallback(&desc, pContext) == DDENUMRET_CANCEL)
                return DD_OK;
        }
    }
    return DD_OK;
}

HRESULT GLDirectDraw::SetDisplayMode(uint32_t dwWidth, uint32_t dwHeight, uint32_t dwBitsPerPixel, uint32_t,
                                     uint32_t) {
    if (dwWidth == 0 || dwHeight == 0 || (dwBitsPerPixel != 16 && dwBitsPerPixel != 32))
        return DDERR_INVALIDMODE;
    m_uiDisplayWidth = dwWidth;
    m_uiDisplayHeight = dwHeight;
    m_uiDisplayBits = dwBitsPerPixel;
    // The desktop keeps its own mode: what the player sees of the full-screen mode is the focus
    // window at the mode's size, so the window shows the frames pixel for pixel.
    RECT kWindow;
    // The window is resized only when an OpenGL window exists, a focus window was set and its
    // current size differs, for example a 640x480 window when 800x600 is asked for.
    if (m_spContext->HasWindow() && m_hFocusWindow && GetWindowRect(m_hFocusWindow, &kWindow) &&
        (kWindow.right - kWindow.left != static_cast<int32_t>(dwWidth) ||
         kWindow.bottom - kWindow.top != static_cast<int32_t>(dwHeight)))
        MoveWindow(m_hFocusWindow, kWindow.left, kWindow.top, static_cast<int>(dwWidth), static_cast<int>(dwHeight),
                   true);
    return DD_OK;
}

HRESULT GLDirectDraw::RestoreDisplayMode() {
    // Only the bit depth goes back to the desktop value; the width and height set last stay.
    m_uiDisplayBits = m_uiDesktopBits;
    return DD_OK;
}

HRESULT GLDirectDraw::GetDisplayMode(DDSURFACEDESC2* pDesc) {
    if (!pDesc)
        return DDERR_INVALIDPARAMS;
    *pDesc = DDSURFACEDESC2();
    pDesc->dwSize = sizeof(DDSURFACEDESC2);
    pDesc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_PITCH;
    pDesc->dwWidth = m_uiDisplayWidth;
    pDesc->dwHeight = m_uiDisplayHeight;
    pDesc->lPitch = static_cast<int32_t>(m_uiDisplayWidth * m_uiDisplayBits / 8);
    // Any depth of 16 or less is reported as RGB565, and anything deeper as XRGB8888.
    pDesc->ddpfPixelFormat = GLFormatToDD(m_uiDisplayBits <= 16 ? GLFormat::RGB565 : GLFormat::XRGB8888);
    return DD_OK;
}

HRESULT GLDirectDraw::CreateSurface(DDSURFACEDESC2* pDesc, IDirectDrawSurface7** ppSurface, void*) {
    if (!pDesc || !ppSurface)
        return DDERR_INVALIDPARAMS;
    HRESULT result = DD_OK;
    *ppSurface = GLSurface::Create(this, *pDesc, &result);
    return result;
}

HRESULT GLDirectDraw::CreatePalette(uint32_t dwFlags, const PALETTEENTRY* pEntries, IDirectDrawPalette** ppPalette,
                                    void*) {
    // Only palettes created with the 8-bit flag are accepted.
    if (!ppPalette || !(dwFlags & DDPCAPS_8BIT))
        return DDERR_INVALIDPARAMS;
    *ppPalette = new GLPalette(dwFlags, pEntries);
    return DD_OK;
}

HRESULT GLDirectDraw::CreateClipper(uint32_t, IDirectDrawClipper** ppClipper, void*) {
    if (!ppClipper)
        return DDERR_INVALIDPARAMS;
    *ppClipper = new GLClipper;
    return DD_OK;
}

HRESULT GLDirectDraw::GetAvailableVidMem(const DDSCAPS2*, uint32_t* pdwTotal, uint32_t* pdwFree) {
    if (pdwTotal)
        *pdwTotal = static_cast<uint32_t>(m_uiBudget);
    if (pdwFree)
        *pdwFree = static_cast<uint32_t>(m_uiBudget - m_uiUsed);
    return DD_OK;
}

bool GLDirectDraw::ReserveTextureMemory(size_t uiBytes) {
    // Compared against what is left, not as m_uiUsed + uiBytes, so a huge request cannot overflow
    // the sum. With a budget of 100 and 90 used, a request of 20 fails against the 10 left.
    if (uiBytes > m_uiBudget - m_uiUsed)
        return false;
    m_uiUsed += uiBytes;
    return true;
}

void GLDirectDraw::ReleaseTextureMemory(size_t uiBytes) {
    // Clamped so that releasing more than is in use only brings m_uiUsed to 0; releasing 50 with
    // 30 used leaves 0.
    m_uiUsed -= std::min(uiBytes, m_uiUsed);
}
