/*
 * Emulates a DirectDraw object for one adapter, taking caps, identifiers, display modes, memory
 * limits and device lists from that adapter's entry in the shared context table. It keeps its own
 * cooperative level and current display mode; SetCooperativeLevel must grant exclusive mode before
 * SetDisplayMode or a flipping primary can succeed. CreateSurface routes primary requests to
 * CreateFlipChain and others to CreatePlain. Both build linked recording surfaces and may attach a
 * built-in z-buffer. Video texture bytes are checked against the context's per-adapter usage
 * counter, which GetAvailableVidMem also reads.
 */
#include "platform/d3d7/D3D7RecordingDirectDraw.h"

#include <algorithm>
#include <cstdio>

#include "platform/d3d7/D3D7RecordingClipper.h"
#include "platform/d3d7/D3D7RecordingDirect3D.h"
#include "platform/d3d7/D3D7RecordingPalette.h"
#include "platform/d3d7/D3D7RecordingSurface.h"

using Ctx = D3D7RecordingContext;

D3D7RecordingDirectDraw::D3D7RecordingDirectDraw(const D3D7RecordingContextPtr& spContext, size_t uiAdapter)
    : D3D7RecordedObject(spContext, "ddraw"), m_uiAdapter(uiAdapter) {
    // A new object starts in the adapter's desktop mode, which sizes any primary created before
    // SetDisplayMode.
    m_kMode = Adapter().m_kDesktopMode;
    // The context counts live DirectDraw objects; the destructor undoes this increment.
    ++m_spContext->m_iLiveDirectDraws;
}

D3D7RecordingDirectDraw::~D3D7RecordingDirectDraw() {
    --m_spContext->m_iLiveDirectDraws;
}

HRESULT D3D7RecordingDirectDraw::QueryInterface(IDirect3D7** ppDirect3D) {
    HRESULT hr = Record("QueryInterface", "IID_IDirect3D7");
    if (FAILED(hr)) return hr;
    if (!ppDirect3D) return DDERR_INVALIDPARAMS;
    *ppDirect3D = nullptr;
    // Adapters the table marks without Direct3D refuse the interface, leaving the out pointer
    // null.
    if (!Adapter().m_bHasDirect3D) return E_NOINTERFACE;
    *ppDirect3D = new D3D7RecordingDirect3D(m_spContext, m_uiAdapter);
    return DD_OK;
}

HRESULT D3D7RecordingDirectDraw::GetCaps(DDCAPS* pHardwareCaps, DDCAPS* pEmulationCaps) {
    HRESULT hr = Record("GetCaps", "");
    if (FAILED(hr)) return hr;
    // Either caps pointer may be null; only the non-null ones are filled from the table.
    if (pHardwareCaps) *pHardwareCaps = Adapter().m_kHardwareCaps;
    if (pEmulationCaps) *pEmulationCaps = Adapter().m_kEmulationCaps;
    return DD_OK;
}

HRESULT D3D7RecordingDirectDraw::GetDeviceIdentifier(DDDEVICEIDENTIFIER2* pIdentifier, uint32_t dwFlags) {
    HRESULT hr = Record("GetDeviceIdentifier", Ctx::Format("0x%x", dwFlags));
    if (FAILED(hr)) return hr;
    // A null pointer and an adapter marked m_bIdentifierFails both give DDERR_GENERIC, not
    // DDERR_INVALIDPARAMS. dwFlags is only logged.
    if (!pIdentifier || Adapter().m_bIdentifierFails) return DDERR_GENERIC;
    *pIdentifier = DDDEVICEIDENTIFIER2();
    // snprintf truncates a table name longer than the fixed array and always ends it with a
    // terminator.
    std::snprintf(pIdentifier->szDriver, sizeof(pIdentifier->szDriver), "%s", Adapter().m_kDriverName.c_str());
    std::snprintf(pIdentifier->szDescription, sizeof(pIdentifier->szDescription), "%s",
                  Adapter().m_kDescription.c_str());
    pIdentifier->guidDeviceIdentifier = Adapter().m_kGuid;
    return DD_OK;
}

HRESULT D3D7RecordingDirectDraw::SetCooperativeLevel(HWND hWnd, uint32_t dwFlags) {
    HRESULT hr = Record("SetCooperativeLevel", Ctx::Format("%p, 0x%x", hWnd, dwFlags));
    if (FAILED(hr)) return hr;
    // Full-screen needs both a window and DDSCL_EXCLUSIVE; any other flag mix is stored as given.
    if ((dwFlags & DDSCL_FULLSCREEN) && (!hWnd || !(dwFlags & DDSCL_EXCLUSIVE))) return DDERR_INVALIDPARAMS;
    // The stored flags are what SetDisplayMode and CreateFlipChain test for DDSCL_EXCLUSIVE.
    m_uiCooperativeLevel = dwFlags;
    m_hCooperativeWindow = hWnd;
    return DD_OK;
}

// Turns a table mode into the surface description the enumeration and GetDisplayMode return.
static DDSURFACEDESC2 ModeDesc(const D3D7DisplayModeEntry& kMode) {
    DDSURFACEDESC2 kDesc;
    kDesc.dwSize = sizeof(DDSURFACEDESC2);
    kDesc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
    kDesc.dwWidth = kMode.m_uiWidth;
    kDesc.dwHeight = kMode.m_uiHeight;
    // The pitch is width times whole bytes per pixel, with no padding. For example, 640 wide at 16
    // bits gives 640 * 2 = 1280, and 24 bits gives 640 * 3 = 1920.
    kDesc.lPitch = static_cast<int32_t>(kMode.m_uiWidth * ((kMode.m_uiBitsPerPixel + 7) / 8));
    // Every mode reports 60 Hz; the table holds no refresh rate.
    kDesc.dwRefreshRate = 60;
    kDesc.ddpfPixelFormat = D3D7AdapterTable::DisplayFormat(kMode.m_uiBitsPerPixel);
    return kDesc;
}

HRESULT D3D7RecordingDirectDraw::EnumDisplayModes(uint32_t dwFlags, DDSURFACEDESC2*, void* pContext,
                                                  LPDDENUMMODESCALLBACK2 pCallback) {
    HRESULT hr = Record("EnumDisplayModes", Ctx::Format("0x%x", dwFlags));
    if (FAILED(hr)) return hr;
    // The filter argument is never read, so every table mode is offered in table order until the
    // callback returns DDENUMRET_CANCEL.
    if (!pCallback) return DDERR_INVALIDPARAMS;
    // A copy: a callback may change the table.
    const std::vector<D3D7DisplayModeEntry> kModes = Adapter().m_kDisplayModes;
    for (const D3D7DisplayModeEntry& kMode : kModes) {
        DDSURFACEDESC2 kDesc = ModeDesc(kMode);
        if (pCallback(&kDesc, pContext) == DDENUMRET_CANCEL) break;
    }
    return DD_OK;
}

HRESULT D3D7RecordingDirectDraw::SetDisplayMode(uint32_t dwWidth, uint32_t dwHeight, uint32_t dwBitsPerPixel,
                                                uint32_t dwRefreshRate, uint32_t dwFlags) {
    HRESULT hr = Record("SetDisplayMode",
                                     Ctx::Format("%u, %u, %u, %u, 0x%x", dwWidth, dwHeight, dwBitsPerPixel,
                                                 dwRefreshRate, dwFlags));
    if (FAILED(hr)) return hr;
    // Exclusive mode must have been granted by an earlier SetCooperativeLevel, else no mode change
    // is tried.
    if (!(m_uiCooperativeLevel & DDSCL_EXCLUSIVE)) return DDERR_NOEXCLUSIVEMODE;
    for (const D3D7DisplayModeEntry& kMode : Adapter().m_kDisplayModes) {
        // Only width, height and bit depth must match a table mode; the refresh rate and flags are
        // logged but not checked.
        if (kMode.m_uiWidth == dwWidth && kMode.m_uiHeight == dwHeight && kMode.m_uiBitsPerPixel == dwBitsPerPixel) {
            // The new mode takes effect for primaries created after this call; surfaces that
            // already exist keep their size.
            m_kMode = kMode;
            return DD_OK;
        }
    }
    return DDERR_INVALIDMODE;
}

HRESULT D3D7RecordingDirectDraw::RestoreDisplayMode() {
    HRESULT hr = Record("RestoreDisplayMode", "");
    if (FAILED(hr)) return hr;
    // Always returns to the table's desktop mode, whether or not SetDisplayMode was ever called.
    m_kMode = Adapter().m_kDesktopMode;
    return DD_OK;
}

HRESULT D3D7RecordingDirectDraw::GetDisplayMode(DDSURFACEDESC2* pDesc) {
    HRESULT hr = Record("GetDisplayMode", "");
    if (FAILED(hr)) return hr;
    if (!pDesc) return DDERR_INVALIDPARAMS;
    *pDesc = ModeDesc(m_kMode);
    return DD_OK;
}

HRESULT D3D7RecordingDirectDraw::CreateSurface(DDSURFACEDESC2* pDesc, IDirectDrawSurface7** ppSurface, void*) {
    // Null arguments are refused before logging, so such calls leave no log line.
    if (!pDesc || !ppSurface) return DDERR_INVALIDPARAMS;
    std::string kArguments = Ctx::Format("flags 0x%x, caps 0x%x", pDesc->dwFlags, pDesc->ddsCaps.dwCaps);
    // Size, back buffer count, mip count and pixel format are logged only when their DDSD flag
    // says the field is valid.
    if (pDesc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) kArguments += Ctx::Format(", %ux%u", pDesc->dwWidth, pDesc->dwHeight);
    if (pDesc->dwFlags & DDSD_BACKBUFFERCOUNT) kArguments += Ctx::Format(", back buffers %u", pDesc->dwBackBufferCount);
    if (pDesc->dwFlags & DDSD_MIPMAPCOUNT) kArguments += Ctx::Format(", levels %u", pDesc->dwMipMapCount);
    if (pDesc->dwFlags & DDSD_PIXELFORMAT) {
        const DDPIXELFORMAT& kFormat = pDesc->ddpfPixelFormat;
        kArguments += Ctx::Format(", format 0x%x %u %x %x %x %x", kFormat.dwFlags, kFormat.dwRGBBitCount,
                                  kFormat.dwRBitMask, kFormat.dwGBitMask, kFormat.dwBBitMask,
                                  kFormat.dwRGBAlphaBitMask);
    }
    HRESULT hr = Record("CreateSurface", kArguments);
    *ppSurface = nullptr;
    if (FAILED(hr)) return hr;
    // Without DDSD_CAPS the request is refused even though it was logged.
    if (!(pDesc->dwFlags & DDSD_CAPS)) return DDERR_INVALIDPARAMS;
    D3D7RecordingSurface* pkSurface = nullptr;
    // A request with DDSCAPS_PRIMARYSURFACE builds a flip chain sized to the current mode; any
    // other request builds a plain surface, possibly with mip levels.
    hr = (pDesc->ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE) ? CreateFlipChain(*pDesc, &pkSurface)
                                                           : CreatePlain(*pDesc, &pkSurface);
    if (FAILED(hr)) return hr;
    *ppSurface = pkSurface;
    return DD_OK;
}

HRESULT D3D7RecordingDirectDraw::CreateFlipChain(const DDSURFACEDESC2& kDesc, D3D7RecordingSurface** ppkFront) {
    const bool bFlip = (kDesc.ddsCaps.dwCaps & DDSCAPS_FLIP) != 0;
    // A back buffer count only counts when DDSD_BACKBUFFERCOUNT is set; otherwise it is zero.
    const uint32_t uiBackBuffers = (kDesc.dwFlags & DDSD_BACKBUFFERCOUNT) ? kDesc.dwBackBufferCount : 0;
    // A flipping primary needs at least one back buffer and DDSCAPS_COMPLEX.
    if (bFlip && (uiBackBuffers == 0 || !(kDesc.ddsCaps.dwCaps & DDSCAPS_COMPLEX))) return DDERR_INVALIDPARAMS;
    if (bFlip && !(m_uiCooperativeLevel & DDSCL_EXCLUSIVE)) return DDERR_NOEXCLUSIVEMODE;
    // More back buffers than the adapter allows reports DDERR_OUTOFVIDEOMEMORY, not
    // DDERR_INVALIDPARAMS.
    if (uiBackBuffers > Adapter().m_uiMaxBackBuffers) return DDERR_OUTOFVIDEOMEMORY;
    const DDPIXELFORMAT kFormat = D3D7AdapterTable::DisplayFormat(m_kMode.m_uiBitsPerPixel);
    // Hardware adapters put the chain in local video memory and others in system memory. These
    // bytes are not added to the texture memory counter.
    const uint32_t uiMemory = IsHardware() ? DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM : DDSCAPS_SYSTEMMEMORY;
    DDSCAPS2 kCaps = kDesc.ddsCaps;
    // The front buffer keeps the requested caps and gains the memory bits, DDSCAPS_VISIBLE and,
    // when flipping, DDSCAPS_FRONTBUFFER.
    kCaps.dwCaps |= uiMemory | DDSCAPS_VISIBLE | (bFlip ? DDSCAPS_FRONTBUFFER : 0);
    auto* pkFront =
        new D3D7RecordingSurface(m_spContext, m_uiAdapter, m_kMode.m_uiWidth, m_kMode.m_uiHeight, kFormat, kCaps, false);
    pkFront->SetBackBufferCount(uiBackBuffers);
    D3D7RecordingSurface* pkPrevious = pkFront;
    for (uint32_t i = 0; i < uiBackBuffers; ++i) {
        DDSCAPS2 kBackCaps;
        // Each back buffer is built from fresh caps: flip, complex and the memory bits, plus 3D
        // device only if the request asked for it. Only the first carries DDSCAPS_BACKBUFFER. For
        // example, two back buffers give front -> back0 (BACKBUFFER) -> back1.
        kBackCaps.dwCaps = DDSCAPS_FLIP | DDSCAPS_COMPLEX | uiMemory | (i == 0 ? DDSCAPS_BACKBUFFER : 0) |
                           (kDesc.ddsCaps.dwCaps & DDSCAPS_3DDEVICE);
        auto* pkBack = new D3D7RecordingSurface(m_spContext, m_uiAdapter, m_kMode.m_uiWidth, m_kMode.m_uiHeight,
                                                kFormat, kBackCaps, false);
        // Each back buffer hangs off the previous member as a part, forming a singly linked chain
        // that Flip walks.
        pkPrevious->AttachPart(pkBack);
        // Only the first back buffer is offered the built-in z-buffer, and AttachBuiltInZBuffer
        // adds it only when that buffer has DDSCAPS_3DDEVICE.
        if (i == 0) AttachBuiltInZBuffer(pkBack);
        pkPrevious = pkBack;
    }
    *ppkFront = pkFront;
    return DD_OK;
}

HRESULT D3D7RecordingDirectDraw::CreatePlain(const DDSURFACEDESC2& kDesc, D3D7RecordingSurface** ppkSurface) {
    // Plain surfaces need both size flags and a width and height from 1 to 16384.
    if ((kDesc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT) || kDesc.dwWidth == 0 ||
        kDesc.dwHeight == 0 || kDesc.dwWidth > 16384 || kDesc.dwHeight > 16384)
        return DDERR_INVALIDPARAMS;
    const bool bZBuffer = (kDesc.ddsCaps.dwCaps & DDSCAPS_ZBUFFER) != 0;
    // A z-buffer request must give a pixel format flagged DDPF_ZBUFFER, since the display format
    // could not describe depth.
    if (bZBuffer && (!(kDesc.dwFlags & DDSD_PIXELFORMAT) || !(kDesc.ddpfPixelFormat.dwFlags & DDPF_ZBUFFER)))
        return DDERR_INVALIDPARAMS;
    const DDPIXELFORMAT kFormat = (kDesc.dwFlags & DDSD_PIXELFORMAT)
                                      ? kDesc.ddpfPixelFormat
                                      : D3D7AdapterTable::DisplayFormat(m_kMode.m_uiBitsPerPixel);
    DDSCAPS2 kCaps = kDesc.ddsCaps;
    // Surfaces go to video memory when the adapter is hardware and the caller did not ask for
    // system memory. Any memory bits the caller set are replaced, so the caps always carry exactly
    // one memory kind.
    const bool bVideo = !(kCaps.dwCaps & DDSCAPS_SYSTEMMEMORY) && IsHardware();
    if (bVideo) {
        kCaps.dwCaps |= DDSCAPS_VIDEOMEMORY;
        kCaps.dwCaps &= ~(DDSCAPS_LOCALVIDMEM | DDSCAPS_NONLOCALVIDMEM);
        // The table decides whether video surfaces report non-local or local video memory.
        kCaps.dwCaps |= Adapter().m_bVideoSurfacesNonLocal ? DDSCAPS_NONLOCALVIDMEM : DDSCAPS_LOCALVIDMEM;
    } else {
        kCaps.dwCaps &= ~(DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM | DDSCAPS_NONLOCALVIDMEM);
        kCaps.dwCaps |= DDSCAPS_SYSTEMMEMORY;
    }
    // Mip levels are built only when the count flag, DDSCAPS_MIPMAP and DDSCAPS_COMPLEX are all
    // present and the count is above 1; otherwise a single surface is made.
    const bool bMipMaps = (kDesc.dwFlags & DDSD_MIPMAPCOUNT) && (kCaps.dwCaps & DDSCAPS_MIPMAP) &&
                          (kCaps.dwCaps & DDSCAPS_COMPLEX) && kDesc.dwMipMapCount > 1;
    const uint32_t uiLevels = bMipMaps ? kDesc.dwMipMapCount : 1;
    const bool bVideoTexture = bVideo && (kCaps.dwCaps & DDSCAPS_TEXTURE);
    if (bVideoTexture) {
        // A 64-bit sum keeps large level totals from wrapping before the comparison. For example,
        // 256x256 at 16 bits with 3 levels needs 131072 + 32768 + 8192 = 172032 bytes.
        uint64_t uiBytes = 0;
        for (uint32_t i = 0; i < uiLevels; ++i)
            uiBytes += D3D7RecordingSurface::LevelBytes(std::max(1u, kDesc.dwWidth >> i),
                                                        std::max(1u, kDesc.dwHeight >> i), kFormat);
        // A texture that would push this adapter's usage past the table's texture memory is
        // refused. Non-texture video surfaces are not checked or counted.
        if (m_spContext->TextureMemoryUsed(m_uiAdapter) + uiBytes > Adapter().m_uiTextureMemory)
            return DDERR_OUTOFVIDEOMEMORY;
    }
    auto* pkTop = new D3D7RecordingSurface(m_spContext, m_uiAdapter, kDesc.dwWidth, kDesc.dwHeight, kFormat, kCaps,
                                           bVideoTexture);
    // Only a real mip chain records a count on the top level, so a single surface reports no
    // DDSD_MIPMAPCOUNT.
    if (bMipMaps) pkTop->SetMipMapCount(uiLevels);
    D3D7RecordingSurface* pkPrevious = pkTop;
    for (uint32_t i = 1; i < uiLevels; ++i) {
        DDSCAPS2 kLevelCaps = kCaps;
        kLevelCaps.dwCaps2 |= DDSCAPS2_MIPMAPSUBLEVEL;
        // Each level halves the previous size, never going below 1. For example, 8x2 becomes 4x1,
        // then 2x1.
        auto* pkLevel = new D3D7RecordingSurface(m_spContext, m_uiAdapter, std::max(1u, kDesc.dwWidth >> i),
                                                 std::max(1u, kDesc.dwHeight >> i), kFormat, kLevelCaps, bVideoTexture);
        // Each level reports the levels from itself down. For example, with 3 levels the top shows
        // 3, the next 2 and the last 1.
        pkLevel->SetMipMapCount(uiLevels - i);
        pkPrevious->AttachPart(pkLevel);
        pkPrevious = pkLevel;
    }
    // Only the top level of a 3D surface is offered a built-in z-buffer.
    if (kCaps.dwCaps & DDSCAPS_3DDEVICE) AttachBuiltInZBuffer(pkTop);
    *ppkSurface = pkTop;
    return DD_OK;
}

void D3D7RecordingDirectDraw::AttachBuiltInZBuffer(D3D7RecordingSurface* pkSurface) {
    // Nothing is attached unless the adapter is marked to give z-buffers and the surface itself
    // has DDSCAPS_3DDEVICE.
    if (!Adapter().m_bBackBuffersHaveZBuffer || !(pkSurface->GetSurfaceCaps().dwCaps & DDSCAPS_3DDEVICE)) return;
    DDPIXELFORMAT kFormat = D3D7AdapterTable::ZBufferFormat(16, 0);
    // The z format is the first entry from the first device, in table order, that lists any z
    // format. If none lists one, the 16-bit format from ZBufferFormat(16, 0) is kept.
    for (const D3D7DeviceEntry& kDevice : Adapter().m_kDevices) {
        if (!kDevice.m_kZBufferFormats.empty()) {
            kFormat = kDevice.m_kZBufferFormats.front();
            break;
        }
    }
    DDSCAPS2 kCaps;
    // The z-buffer copies only the video-or-system memory bit of its owner and is not counted
    // against texture memory.
    kCaps.dwCaps = DDSCAPS_ZBUFFER | (pkSurface->GetSurfaceCaps().dwCaps & (DDSCAPS_VIDEOMEMORY | DDSCAPS_SYSTEMMEMORY));
    // Attached as a part, the z-buffer cannot be removed with DeleteAttachedSurface and is
    // released when its owner is destroyed.
    pkSurface->AttachPart(new D3D7RecordingSurface(m_spContext, m_uiAdapter, pkSurface->GetWidth(),
                                                   pkSurface->GetHeight(), kFormat, kCaps, false));
}

HRESULT D3D7RecordingDirectDraw::CreatePalette(uint32_t dwFlags, const PALETTEENTRY* pEntries,
                                               IDirectDrawPalette** ppPalette, void*) {
    HRESULT hr = Record("CreatePalette", Ctx::Format("0x%x", dwFlags));
    if (FAILED(hr)) return hr;
    // An entry table is required; the palette copies 256 entries from it.
    if (!ppPalette || !pEntries) return DDERR_INVALIDPARAMS;
    *ppPalette = new D3D7RecordingPalette(m_spContext, dwFlags, pEntries);
    return DD_OK;
}

HRESULT D3D7RecordingDirectDraw::CreateClipper(uint32_t dwFlags, IDirectDrawClipper** ppClipper, void*) {
    HRESULT hr = Record("CreateClipper", Ctx::Format("0x%x", dwFlags));
    if (FAILED(hr)) return hr;
    if (!ppClipper) return DDERR_INVALIDPARAMS;
    *ppClipper = new D3D7RecordingClipper(m_spContext);
    return DD_OK;
}

HRESULT D3D7RecordingDirectDraw::GetAvailableVidMem(const DDSCAPS2* pCaps, uint32_t* pdwTotal, uint32_t* pdwFree) {
    HRESULT hr = Record("GetAvailableVidMem", Ctx::Format("0x%x", pCaps ? pCaps->dwCaps : 0));
    if (FAILED(hr)) return hr;
    // The caps are logged as 0 when null, then refused.
    if (!pCaps) return DDERR_INVALIDPARAMS;
    const uint32_t uiUsed = m_spContext->TextureMemoryUsed(m_uiAdapter);
    uint32_t uiTotal = Adapter().m_kHardwareCaps.dwVidMemTotal;
    uint32_t uiFree = Adapter().m_kHardwareCaps.dwVidMemFree;
    // A texture query reports the table's texture budget as both total and free, instead of the
    // adapter's general video memory.
    if (pCaps->dwCaps & DDSCAPS_TEXTURE) uiTotal = uiFree = Adapter().m_uiTextureMemory;
    // Used texture bytes are taken from the free amount, floored at zero. For example, a budget of
    // 4000000 with 1500000 used reports 2500000 free. The same counter is also subtracted from a
    // non-texture query's free amount.
    uiFree = uiFree > uiUsed ? uiFree - uiUsed : 0;
    // Either output pointer may be null and is then skipped.
    if (pdwTotal) *pdwTotal = uiTotal;
    if (pdwFree) *pdwFree = uiFree;
    return DD_OK;
}
