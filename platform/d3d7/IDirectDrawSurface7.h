#pragma once
// A DirectDraw surface: a primary, back buffer, z-buffer, offscreen plain surface or texture
// level. Complex surfaces (flip chains, mipmap chains) reach their other members through
// GetAttachedSurface.
#include "platform/d3d7/D3D7Types.h"
#include "platform/d3d7/D3D7Unknown.h"

class IDirectDrawClipper;
class IDirectDrawPalette;

class IDirectDrawSurface7 : public D3D7Unknown {
public:
    // Gives access to the pixels of the rectangle (null: the whole surface). The description gets
    // the size, the pixel format and lpSurface; uncompressed surfaces report the row pitch
    // (DDSD_PITCH), block-compressed ones the byte size of the level in one run (DDSD_LINEARSIZE,
    // lPitch 0).
    virtual HRESULT Lock(const RECT* pRect, DDSURFACEDESC2* pDesc, uint32_t dwFlags, void* hEvent) = 0;
    virtual HRESULT Unlock(const RECT* pRect) = 0;
    // Copies (and scales) the source rectangle onto the destination rectangle, clipped to both
    // surfaces and, when a clipper is set on this surface, to its window; null rectangles mean the
    // whole surface. DDBLT_COLORFILL fills with pFx->dwFillColor instead.
    virtual HRESULT Blt(const RECT* pDestRect, IDirectDrawSurface7* pSource, const RECT* pSourceRect,
                        uint32_t dwFlags, const DDBLTFX* pFx) = 0;
    // Exchanges the front buffer with the next back buffer of a flip chain.
    virtual HRESULT Flip(IDirectDrawSurface7* pOverride, uint32_t dwFlags) = 0;
    // The attached surface whose caps contain the given ones (a reference is added);
    // DDERR_NOTFOUND when none.
    virtual HRESULT GetAttachedSurface(const DDSCAPS2* pCaps, IDirectDrawSurface7** ppSurface) = 0;
    virtual HRESULT AddAttachedSurface(IDirectDrawSurface7* pSurface) = 0;
    virtual HRESULT DeleteAttachedSurface(uint32_t dwFlags, IDirectDrawSurface7* pSurface) = 0;
    virtual HRESULT GetSurfaceDesc(DDSURFACEDESC2* pDesc) = 0;
    virtual HRESULT GetCaps(DDSCAPS2* pCaps) = 0;
    virtual HRESULT GetPixelFormat(DDPIXELFORMAT* pFormat) = 0;
    // DDERR_SURFACELOST while the memory of the surface is gone (after a mode switch or a lost
    // device); Restore brings the memory back (its contents are undefined).
    virtual HRESULT IsLost() = 0;
    virtual HRESULT Restore() = 0;
    virtual HRESULT SetClipper(IDirectDrawClipper* pClipper) = 0;
    virtual HRESULT GetClipper(IDirectDrawClipper** ppClipper) = 0;
    virtual HRESULT SetPalette(IDirectDrawPalette* pPalette) = 0;
    // The attached palette (a reference is added); DDERR_NOPALETTEATTACHED when none.
    virtual HRESULT GetPalette(IDirectDrawPalette** ppPalette) = 0;
};
