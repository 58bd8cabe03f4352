#pragma once
// A DirectDraw surface of the OpenGL device. Kinds:
// - memory: pixels in system memory only (system-memory textures, offscreen plain surfaces);
// - texture: a device texture (an OpenGL texture with a system-memory copy of every level that
//   uploads when it changed or its palette did), counted against the texture budget;
// - framebuffer: a back buffer or render target, an OpenGL framebuffer object with an RGBA8
//   colour texture; Lock reads it back in the surface's own format at any time;
// - z-buffer: a depth and stencil renderbuffer that attaches to a framebuffer;
// - primary: the window; blitting or flipping a back buffer onto it presents.
#include <cstdint>
#include <vector>

#include "platform/d3d7/GLPixelFormat.h"
#include "platform/d3d7/IDirectDrawSurface7.h"

class GLDirectDraw;
class GLPalette;

class GLSurface : public IDirectDrawSurface7 {
public:
    enum class Kind { Memory, Texture, Framebuffer, ZBuffer, Primary };

    // Makes the surface (and, for a mipmapped description, its lower levels); null with the
    // reason in prResult.
    static GLSurface* Create(GLDirectDraw* pkDirectDraw, const DDSURFACEDESC2& kDesc, HRESULT* prResult);

    HRESULT Lock(const RECT* pRect, DDSURFACEDESC2* pDesc, uint32_t dwFlags, void* hEvent) override;
    HRESULT Unlock(const RECT* pRect) override;
    HRESULT Blt(const RECT* pDestRect, IDirectDrawSurface7* pSource, const RECT* pSourceRect, uint32_t dwFlags,
                const DDBLTFX* pFx) override;
    HRESULT Flip(IDirectDrawSurface7* pOverride, uint32_t dwFlags) override;
    HRESULT GetAttachedSurface(const DDSCAPS2* pCaps, IDirectDrawSurface7** ppSurface) override;
    HRESULT AddAttachedSurface(IDirectDrawSurface7* pSurface) override;
    HRESULT DeleteAttachedSurface(uint32_t dwFlags, IDirectDrawSurface7* pSurface) override;
    HRESULT GetSurfaceDesc(DDSURFACEDESC2* pDesc) override;
    HRESULT GetCaps(DDSCAPS2* pCaps) override;
    HRESULT GetPixelFormat(DDPIXELFORMAT* pFormat) override;
    HRESULT IsLost() override;
    HRESULT Restore() override;
    HRESULT SetClipper(IDirectDrawClipper* pClipper) override;
    HRESULT GetClipper(IDirectDrawClipper** ppClipper) override;
    HRESULT SetPalette(IDirectDrawPalette* pPalette) override;
    HRESULT GetPalette(IDirectDrawPalette** ppPalette) override;

    Kind GetKind() const { return m_eKind; }
    GLFormat GetFormat() const { return m_eFormat; }
    uint32_t GetWidth() const { return m_uiWidth; }
    uint32_t GetHeight() const { return m_uiHeight; }
    GLDirectDraw* GetDirectDraw() const { return m_pkDirectDraw; }
    // The OpenGL texture to sample (texture and render-target surfaces), brought up to date
    // first; 0 when the surface cannot be sampled.
    unsigned PrepareForSampling();
    bool IsMipmapped() const;
    // The framebuffer object to draw into (framebuffer surfaces), 0 otherwise.
    unsigned GetFramebuffer() const { return m_uiFramebuffer; }
    bool HasDepth() const { return m_pkZBuffer != nullptr; }
    bool HasStencil() const;

protected:
    ~GLSurface() override;

private:
    GLSurface(GLDirectDraw* pkDirectDraw, Kind eKind, GLFormat eFormat, uint32_t uiWidth, uint32_t uiHeight,
              const DDSCAPS2& kCaps);
    bool CreateObjects();
    GLSurface* Top() { return m_pkTop ? m_pkTop : this; }
    // The whole surface as 0xAARRGGBB pixels, rows from the top; and a rectangle written back
    // from such pixels (its own width a row).
    std::vector<uint32_t> ReadARGB();
    void WriteARGB(const RECT& kRect, const std::vector<uint32_t>& kPixels);
    void Present();
    void Upload();

    GLDirectDraw* m_pkDirectDraw;
    Kind m_eKind;
    GLFormat m_eFormat;
    uint32_t m_uiWidth;
    uint32_t m_uiHeight;
    DDSCAPS2 m_kCaps;
    std::vector<uint8_t> m_kPixels;
    size_t m_uiReserved = 0;
    unsigned m_uiTexture = 0;
    unsigned m_uiFramebuffer = 0;
    unsigned m_uiRenderbuffer = 0;
    bool m_bLocked = false;
    bool m_bLockReadOnly = false;
    bool m_bDirty = true;
    uint32_t m_uiPaletteRevision = 0;
    unsigned m_uiLevelCount = 1;
    GLSurface* m_pkTop = nullptr;         // first level of a mipmap chain (not held)
    GLSurface* m_pkNextLevel = nullptr;   // held
    GLSurface* m_pkBackBuffer = nullptr;  // held, primary of a flip chain
    GLSurface* m_pkZBuffer = nullptr;     // held
    IDirectDrawClipper* m_pkClipper = nullptr;
    GLPalette* m_pkPalette = nullptr;
};
