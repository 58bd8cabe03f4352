/*
 * Creates and presents the surfaces one render target draws into. A framebuffer is a flip chain
 * (full screen), a windowed pair of primary surface and offscreen back buffer, or one offscreen
 * surface that is both. Create, UseSurfaces or CreateOffscreen set m_eKind and the surfaces,
 * AttachZBuffer adds a depth surface to the back buffer, Display presents the back buffer as the
 * kind needs, and ReleaseSurfaces frees by kind. Each framebuffer holds a reference to its
 * SgDX7DirectDraw, which shares one primary surface among the framebuffers on it.
 */
#include "Libraries/SgSDK/dx7/SgDX7Framebuffer.h"

#include "Libraries/SgSDK/dx7/SgDX7DeviceDesc.h"
#include "Libraries/SgSDK/dx7/SgDX7DirectDraw.h"
#include "Libraries/SgSDK/dx7/SgDX7PixelFormat.h"
#include "Libraries/SgSDK/dx7/SgDX7State.h"
#include "platform/d3d7/D3D7WindowSource.h"
#include "platform/d3d7/IDirectDraw7.h"
#include "platform/d3d7/IDirectDrawClipper.h"
#include "platform/d3d7/IDirectDrawSurface7.h"

SgDX7Framebuffer::SgDX7Framebuffer(SgDX7DirectDraw* pkDirectDraw) : m_pkDirectDraw(pkDirectDraw) {
    // The DirectDraw stays alive as long as this framebuffer; the destructor gives the reference
    // back after releasing the surfaces.
    m_pkDirectDraw->AddRef();
    m_kBltFx.dwSize = 100;
}

SgDX7Framebuffer::~SgDX7Framebuffer() {
    ReleaseSurfaces();
    m_pkDirectDraw->Release();
}

void SgDX7Framebuffer::Release() {
    if (m_uiRefCount && --m_uiRefCount == 0) delete this;
}

static bool IsHardwareDesc(const SgDX7DirectDraw* pkDirectDraw) {
    const SgDX7DeviceDesc* pkDesc = pkDirectDraw->GetDeviceDesc();
    // Without a device description, the back buffer goes to system memory.
    return pkDesc && pkDesc->m_bHardware;
}

SgDX7Framebuffer* SgDX7Framebuffer::Create(SgDX7DirectDraw* pkDirectDraw, bool bFullscreen, unsigned int uiFlags,
                                           unsigned int uiWidth, unsigned int uiHeight, HWND hDeviceWindow,
                                           HWND hFocusWindow) {
    auto* pkFramebuffer = new SgDX7Framebuffer(pkDirectDraw);
    if (!pkFramebuffer) return nullptr;
    bool bMade;
    if (bFullscreen) {
        // The size must be set first, because the full-screen path asks for the display mode at
        // this width and height.
        pkFramebuffer->m_uiWidth = uiWidth;
        pkFramebuffer->m_uiHeight = uiHeight;
        bMade = pkFramebuffer->CreateFullscreenBuffers(uiFlags, hFocusWindow);
    } else {
        bMade = pkFramebuffer->CreateWindowBuffers(IsHardwareDesc(pkDirectDraw), hDeviceWindow, hFocusWindow);
    }
    if (!bMade) {
        // A half-made framebuffer is dropped through Release, whose destructor frees whatever
        // surfaces were already made.
        pkFramebuffer->Release();
        return nullptr;
    }
    return pkFramebuffer;
}

bool SgDX7Framebuffer::CreateClipper() {
    IDirectDraw7* pkDirectDraw = m_pkDirectDraw->GetDirectDraw();
    // The clipper limits blits to the front surface to the device window's visible area;
    // m_hDeviceWindow and m_pkFront must be set beforehand.
    if (FAILED(pkDirectDraw->CreateClipper(0, &m_pkClipper, nullptr)) || !m_pkClipper ||
        FAILED(m_pkClipper->SetHWnd(0, m_hDeviceWindow)) || FAILED(m_pkFront->SetClipper(m_pkClipper))) {
        SgDX7SetLastError("Creation failed: Clipper Creation failed");
        return false;
    }
    return true;
}

bool SgDX7Framebuffer::ReadPixelFormat() {
    DDSURFACEDESC2 kDesc;
    kDesc.dwSize = sizeof(kDesc);
    // Reads the back buffer's format. On failure, m_kFormat keeps its earlier value and callers go
    // on regardless.
    if (!m_pkBack || FAILED(m_pkBack->GetSurfaceDesc(&kDesc))) return false;
    m_kFormat.m_kFormat = SgDX7PixelFormatFromDD(kDesc.ddpfPixelFormat);
    return true;
}

bool SgDX7Framebuffer::CreateWindowBuffers(bool bHardware, HWND hDeviceWindow, HWND hFocusWindow) {
    // The kind is set before anything can fail, so ReleaseSurfaces treats the back buffer as one
    // holding its own reference.
    m_eKind = KIND_WINDOWED;
    if (!hDeviceWindow) {
        SgDX7SetLastError("(Creation): Windowed renderer requires a non-NULL window handle");
        return false;
    }
    m_hDeviceWindow = hDeviceWindow;
    // Takes the desktop's depth, which must be 16 or 32 bits.
    if (!m_pkDirectDraw->SetCooperativeLevel(hFocusWindow, false, 0, 0, 0)) return false;
    const unsigned int uiDepth = m_pkDirectDraw->GetDisplayDepth();
    if (uiDepth != 16 && uiDepth != 32) {
        SgDX7SetLastError("Creation failed: Windowed mode must be 16 or 32 bits");
        return false;
    }
    RECT kClient;
    // A failed client-rect query leads to a zero-sized back buffer request.
    if (!D3D7GetWindowSource().GetClientRect(hDeviceWindow, &kClient)) kClient = RECT();
    m_uiWidth = static_cast<unsigned int>(kClient.right - kClient.left);
    m_uiHeight = static_cast<unsigned int>(kClient.bottom - kClient.top);
    if (bHardware) {
        // Only hardware devices blit with the no-tearing effect, which Display passes to Blt.
        m_uiBltFlags |= DDBLT_DDFX;
        m_kBltFx.dwDDFX = DDBLTFX_NOTEARING;
    }

    IDirectDraw7* pkDirectDraw = m_pkDirectDraw->GetDirectDraw();
    // The primary surface is shared. A later framebuffer reuses the one the DirectDraw keeps and
    // takes its own reference; the first one creates it and registers it, with SetPrimarySurface
    // adding the DirectDraw's reference.
    if (m_pkDirectDraw->GetPrimarySurface()) {
        m_pkFront = m_pkDirectDraw->GetPrimarySurface();
        m_pkFront->AddRef();
    } else {
        DDSURFACEDESC2 kDesc;
        kDesc.dwSize = sizeof(kDesc);
        kDesc.dwFlags = DDSD_CAPS;
        kDesc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        if (FAILED(pkDirectDraw->CreateSurface(&kDesc, &m_pkFront, nullptr)) || !m_pkFront) {
            m_pkFront = nullptr;
            SgDX7SetLastError("Creation failed: Onscreen Front Buffer Surface Creation failed");
            return false;
        }
        m_pkDirectDraw->SetPrimarySurface(m_pkFront);
    }

    DDSURFACEDESC2 kDesc;
    kDesc.dwSize = sizeof(kDesc);
    kDesc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    kDesc.dwWidth = m_uiWidth;
    kDesc.dwHeight = m_uiHeight;
    // Hardware devices render into local video memory and others into system memory; the size is
    // that of the client area.
    kDesc.ddsCaps.dwCaps = bHardware ? DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM
                                     : DDSCAPS_3DDEVICE | DDSCAPS_SYSTEMMEMORY;
    if (FAILED(pkDirectDraw->CreateSurface(&kDesc, &m_pkBack, nullptr)) || !m_pkBack) {
        m_pkBack = nullptr;
        SgDX7SetLastError("Creation failed: Back Buffer Surface Creation failed");
        return false;
    }
    if (!CreateClipper()) return false;
    ReadPixelFormat();
    return true;
}

bool SgDX7Framebuffer::CreateFullscreenBuffers(unsigned int uiFlags, HWND hFocusWindow) {
    m_eKind = KIND_FLIP_CHAIN;
    m_hDeviceWindow = nullptr;
    // The display depth is 32 bits when bit 0x10 of the flags is set, else 16; a 640x480 request
    // with 0x10 asks for 640x480x32.
    if (!m_pkDirectDraw->SetCooperativeLevel(hFocusWindow, true, m_uiWidth, m_uiHeight, (uiFlags & 0x10) ? 32 : 16))
        return false;
    IDirectDraw7* pkDirectDraw = m_pkDirectDraw->GetDirectDraw();
    DDSURFACEDESC2 kDesc;
    kDesc.dwSize = sizeof(kDesc);
    kDesc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    kDesc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
    // hr starts as a failure, so the single-back-buffer attempt runs when bit 0x20 is clear. When
    // it is set, two back buffers are tried first and one is the fallback.
    HRESULT hr = DDERR_GENERIC;
    if (uiFlags & 0x20) {
        kDesc.dwBackBufferCount = 2;
        hr = pkDirectDraw->CreateSurface(&kDesc, &m_pkFront, nullptr);
    }
    if (FAILED(hr)) {
        kDesc.dwBackBufferCount = 1;
        hr = pkDirectDraw->CreateSurface(&kDesc, &m_pkFront, nullptr);
    }
    if (FAILED(hr) || !m_pkFront) {
        m_pkFront = nullptr;
        SgDX7SetLastError("Creation failed: Error creating fullscreen frontbuffer");
        return false;
    }
    // The first framebuffer's front becomes the shared primary; a later framebuffer leaves it as
    // it is.
    if (!m_pkDirectDraw->GetPrimarySurface()) m_pkDirectDraw->SetPrimarySurface(m_pkFront);
    DDSCAPS2 kBackCaps;
    kBackCaps.dwCaps = DDSCAPS_BACKBUFFER;
    if (FAILED(m_pkFront->GetAttachedSurface(&kBackCaps, &m_pkBack)) || !m_pkBack) {
        m_pkBack = nullptr;
        SgDX7SetLastError("Creation failed: Error creating fullscreen backbuffer");
        return false;
    }
    // The chain owns its back buffer, which goes when the front goes: no reference of our own.
    m_pkBack->Release();
    ReadPixelFormat();
    return true;
}

bool SgDX7Framebuffer::UseSurfaces(bool bFullscreen, HWND hDeviceWindow, IDirectDrawSurface7* pkFront,
                                   IDirectDrawSurface7* pkBack) {
    DDSURFACEDESC2 kDesc;
    kDesc.dwSize = sizeof(kDesc);
    // With app-supplied surfaces, the framebuffer takes a reference to the front. On a NULL back
    // buffer it fails with that reference already held, which ReleaseSurfaces gives back.
    if (bFullscreen) {
        m_eKind = KIND_FLIP_CHAIN;
        m_hDeviceWindow = nullptr;
        if (!pkFront) {
            SgDX7SetLastError("Creation failed: App-supplied front buffer is NULL");
            return false;
        }
        pkFront->AddRef();
        m_pkFront = pkFront;
        if (!pkBack) {
            SgDX7SetLastError("Creation failed: App-supplied back buffer is NULL");
            return false;
        }
        // The chain's back buffer goes with its front, so it holds no reference of its own.
        m_pkBack = pkBack;
        if (!m_pkDirectDraw->GetPrimarySurface()) m_pkDirectDraw->SetPrimarySurface(pkFront);
        // The full-screen size comes from the front surface; the windowed size below comes from
        // the back buffer.
        if (FAILED(pkFront->GetSurfaceDesc(&kDesc))) {
            SgDX7SetLastError("Creation failed: Cannot get dimensions from app-supplied back buffer");
            return false;
        }
    } else {
        m_eKind = KIND_WINDOWED;
        const unsigned int uiDepth = m_pkDirectDraw->GetDisplayDepth();
        if (uiDepth != 16 && uiDepth != 32) {
            SgDX7SetLastError("Creation failed: Windowed mode must be 16 or 32 bits");
            return false;
        }
        m_hDeviceWindow = hDeviceWindow;
        if (!pkFront) {
            SgDX7SetLastError("Creation failed: Supplied front buffer is invalid");
            return false;
        }
        pkFront->AddRef();
        m_pkFront = pkFront;
        DDSCAPS2 kCaps;
        // A windowed front is registered as the shared primary only when it is a primary surface
        // and none is registered yet.
        if (SUCCEEDED(pkFront->GetCaps(&kCaps)) && (kCaps.dwCaps & DDSCAPS_PRIMARYSURFACE) &&
            !m_pkDirectDraw->GetPrimarySurface())
            m_pkDirectDraw->SetPrimarySurface(pkFront);
        if (!pkBack) {
            SgDX7SetLastError("Creation failed: App-supplied back buffer is NULL");
            return false;
        }
        pkBack->AddRef();
        m_pkBack = pkBack;
        if (FAILED(pkBack->GetSurfaceDesc(&kDesc))) {
            SgDX7SetLastError("Creation failed: Cannot get dimensions from app-supplied back buffer");
            return false;
        }
        if (!CreateClipper()) return false;
    }
    m_uiWidth = kDesc.dwWidth;
    m_uiHeight = kDesc.dwHeight;
    ReadPixelFormat();
    return true;
}

bool SgDX7Framebuffer::CreateOffscreen(unsigned int uiWidth, unsigned int uiHeight, bool bHardware,
                                       const SgPixelFormat& kFormat) {
    m_eKind = KIND_OFFSCREEN;
    m_hDeviceWindow = nullptr;
    m_uiWidth = uiWidth;
    m_uiHeight = uiHeight;
    DDSURFACEDESC2 kDesc;
    kDesc.dwSize = sizeof(kDesc);
    kDesc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    kDesc.dwWidth = uiWidth;
    kDesc.dwHeight = uiHeight;
    kDesc.ddpfPixelFormat = SgDX7PixelFormatToDD(kFormat);
    kDesc.ddsCaps.dwCaps = DDSCAPS_3DDEVICE | DDSCAPS_TEXTURE |
                           (bHardware ? DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM : DDSCAPS_SYSTEMMEMORY);
    IDirectDrawSurface7* pkSurface = nullptr;
    if (FAILED(m_pkDirectDraw->GetDirectDraw()->CreateSurface(&kDesc, &pkSurface, nullptr)) || !pkSurface) {
        SgDX7SetLastError("Creation failed: Back Buffer Surface Creation failed");
        return false;
    }
    if (bHardware) {
        DDSCAPS2 kCaps;
        // A hardware request that lands in non-local video memory is refused: the surface is
        // released and creation fails.
        if (SUCCEEDED(pkSurface->GetCaps(&kCaps)) && (kCaps.dwCaps & DDSCAPS_NONLOCALVIDMEM)) {
            pkSurface->Release();
            SgDX7SetLastError("Creation failed: Offscreen Video RAM Back Buffer Surface Creation failed");
            return false;
        }
    }
    // One surface serves as both front and back; the extra reference lets ReleaseSurfaces release
    // each pointer once.
    m_pkFront = pkSurface;
    m_pkBack = pkSurface;
    pkSurface->AddRef();
    ReadPixelFormat();
    return true;
}

bool SgDX7Framebuffer::AttachZBuffer(bool bHardware, const DDPIXELFORMAT& kZFormat) {
    // A zero-sized format stands for no z-buffer format at all.
    if (kZFormat.dwSize == 0) {
        SgDX7SetLastError("Creation failed: 3D Hardware does not support a Z-buffer format");
        return false;
    }
    // Without a back buffer there is nothing to attach to, and that counts as success.
    if (!m_pkBack) return true;
    DDSCAPS2 kZCaps;
    kZCaps.dwCaps = DDSCAPS_ZBUFFER;
    const HRESULT hr = m_pkBack->GetAttachedSurface(&kZCaps, &m_pkZBuffer);
    if (SUCCEEDED(hr) && m_pkZBuffer) {
        // A z-buffer already attached is used as it is; the flag keeps ReleaseSurfaces from
        // detaching what this framebuffer did not attach.
        m_uiFlags |= FLAG_FOUND_ZBUFFER;
        return true;
    }
    m_pkZBuffer = nullptr;
    // Only DDERR_NOTFOUND leads on to making a z-buffer; any other error fails.
    if (hr != DDERR_NOTFOUND) {
        SgDX7SetLastError("Creation failed: Error searching back buffer for Z-buffer");
        return false;
    }
    DDSURFACEDESC2 kDesc;
    kDesc.dwSize = sizeof(kDesc);
    kDesc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    kDesc.dwWidth = m_uiWidth;
    kDesc.dwHeight = m_uiHeight;
    kDesc.ddpfPixelFormat = kZFormat;
    kDesc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | (bHardware ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY);
    if (FAILED(m_pkDirectDraw->GetDirectDraw()->CreateSurface(&kDesc, &m_pkZBuffer, nullptr)) || !m_pkZBuffer) {
        m_pkZBuffer = nullptr;
        SgDX7SetLastError("Creation failed: ZBuffer Surface Creation failed");
        return false;
    }
    // This z-buffer was made here, so ReleaseSurfaces detaches it before releasing it.
    m_uiFlags &= ~FLAG_FOUND_ZBUFFER;
    if (FAILED(m_pkBack->AddAttachedSurface(m_pkZBuffer))) {
        D3D7SafeRelease(m_pkZBuffer);
        SgDX7SetLastError("Creation failed: ZBuffer Surface Attachment failed");
        return false;
    }
    return true;
}

bool SgDX7Framebuffer::DropZBuffer() {
    if (!m_pkZBuffer) return true;
    // When detaching fails, the framebuffer keeps the z-buffer and answers false.
    if (m_pkBack && FAILED(m_pkBack->DeleteAttachedSurface(0, m_pkZBuffer))) return false;
    D3D7SafeRelease(m_pkZBuffer);
    return true;
}

void SgDX7Framebuffer::ReleaseSurfaces() {
    D3D7SafeRelease(m_pkClipper);
    // The z-buffer is detached while the back buffer surely lives: a flip chain's back buffer
    // goes with its front.
    if (m_pkZBuffer) {
        if (!(m_uiFlags & FLAG_FOUND_ZBUFFER) && m_pkBack) m_pkBack->DeleteAttachedSurface(0, m_pkZBuffer);
        D3D7SafeRelease(m_pkZBuffer);
    }
    D3D7SafeRelease(m_pkFront);
    // A flip chain's back buffer holds no reference of its own and is only forgotten; every other
    // kind releases it.
    if (m_eKind == KIND_FLIP_CHAIN) {
        m_pkBack = nullptr;
    } else {
        D3D7SafeRelease(m_pkBack);
    }
}

bool SgDX7Framebuffer::RestoreSurfaces() {
    // A flip chain's back buffer is left to its front. The first failed restore ends the call with
    // false.
    if (m_pkBack && m_eKind != KIND_FLIP_CHAIN && FAILED(m_pkBack->Restore())) return false;
    if (m_pkFront && FAILED(m_pkFront->Restore())) return false;
    if (m_pkZBuffer && FAILED(m_pkZBuffer->Restore())) return false;
    return true;
}

bool SgDX7Framebuffer::Display() {
    // A lost surface makes Display answer false before anything is presented.
    if (!m_pkBack || m_pkBack->IsLost() != DD_OK) return false;
    if (m_pkFront && m_pkFront->IsLost() != DD_OK) return false;
    if (m_pkZBuffer && m_pkZBuffer->IsLost() != DD_OK) return false;
    switch (m_eKind) {
        case KIND_FLIP_CHAIN: {
            HRESULT hr;
            // Flip is retried for as long as the hardware is still drawing.
            do {
                hr = m_pkFront->Flip(nullptr, 0);
            } while (hr == DDERR_WASSTILLDRAWING);
            // Any other failure drops this frame only.
            break;
        }
        // An offscreen target has nothing to present.
        case KIND_OFFSCREEN: break;
        case KIND_WINDOWED: {
            // The clipper is set again before every blit, since the front surface is the shared
            // primary on which other windowed framebuffers set their own clippers.
            m_pkFront->SetClipper(m_pkClipper);
            POINT kTopLeft{0, 0};
            POINT kBottomRight{static_cast<int32_t>(m_uiWidth), static_cast<int32_t>(m_uiHeight)};
            D3D7WindowSource& rkWindows = D3D7GetWindowSource();
            // The client area is turned into screen coordinates: a 640x480 client area at screen
            // (100, 50) blits to (100, 50)-(740, 530).
            rkWindows.ClientToScreen(m_hDeviceWindow, &kTopLeft);
            rkWindows.ClientToScreen(m_hDeviceWindow, &kBottomRight);
            const RECT kDest{kTopLeft.x, kTopLeft.y, kBottomRight.x, kBottomRight.y};
            const RECT kSource{0, 0, static_cast<int32_t>(m_uiWidth), static_cast<int32_t>(m_uiHeight)};
            m_pkFront->Blt(&kDest, m_pkBack, &kSource, m_uiBltFlags, &m_kBltFx);
            break;
        }
    }
    // Failures of Flip and Blt are not reported; true means only that no surface was lost.
    return true;
}
