/*
 * Implements DirectDraw 7 surfaces on OpenGL. Create sorts a description into five kinds: Primary
 * (the window, without pixels), ZBuffer (a depth-stencil renderbuffer), Framebuffer (a texture
 * behind a framebuffer object), Texture or Memory (both held as CPU bytes in m_kPixels). Mip
 * sublevels are further GLSurface objects chained through m_pkNextLevel, each pointing m_pkTop at
 * the first level. That first level holds the palette, the dirty flag and the only GL texture.
 * Writes to Texture or Memory surfaces only mark the top dirty, and PrepareForSampling re-uploads
 * the whole chain through Upload when it is dirty or a PAL8 palette has changed. Framebuffer
 * surfaces are read back on Lock, written back on Unlock and shown by Present, which Blt onto the
 * primary and Flip both call.
 */
#include "platform/d3d7/GLSurface.h"

#include <algorithm>

#include "platform/d3d7/GLDirectDraw.h"
#include "platform/d3d7/GLPalette.h"
#include "platform/d3d7/IDirectDrawClipper.h"

namespace {

// True only when every bit of `bits` is set, so MIPMAP|COMPLEX requires both caps.
bool Has(uint32_t value, uint32_t bits) {
    return (value & bits) == bits;
}

// Right and bottom are exclusive, so the rectangle covers exactly width × height pixels.
RECT FullRect(uint32_t width, uint32_t height) {
    RECT rect{};
    rect.left = 0;
    rect.top = 0;
    rect.right = static_cast<int32_t>(width);
    rect.bottom = static_cast<int32_t>(height);
    return rect;
}

// Requires a non-empty rectangle inside the surface. Edges are exclusive, so right == width is
// allowed.
bool ValidRect(const RECT& rect, uint32_t width, uint32_t height) {
    return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
           rect.right <= static_cast<int32_t>(width) && rect.bottom <= static_cast<int32_t>(height);
}

}  // namespace

// The reference taken on the DirectDraw object is dropped last in the destructor. Only Memory and
// Texture kinds get zeroed pixel bytes here; Framebuffer bytes are allocated by Lock.
GLSurface::GLSurface(GLDirectDraw* pkDirectDraw, Kind eKind, GLFormat eFormat, uint32_t uiWidth, uint32_t uiHeight,
                     const DDSCAPS2& kCaps)
    : m_pkDirectDraw(pkDirectDraw), m_eKind(eKind), m_eFormat(eFormat), m_uiWidth(uiWidth), m_uiHeight(uiHeight),
      m_kCaps(kCaps) {
    m_pkDirectDraw->AddRef();
    if (eKind == Kind::Memory || eKind == Kind::Texture)
        m_kPixels.assign(GLFormatLevelSize(eFormat, uiWidth, uiHeight), 0);
}

GLSurface* GLSurface::Create(GLDirectDraw* pkDirectDraw, const DDSURFACEDESC2& kDesc, HRESULT* prResult) {
    *prResult = DDERR_INVALIDPARAMS;
    // Without DDSD_CAPS the caps are zero, which leads to the Memory branch.
    DDSCAPS2 caps = (kDesc.dwFlags & DDSD_CAPS) ? kDesc.ddsCaps : DDSCAPS2{};
    const uint32_t c = caps.dwCaps;
    uint32_t width = (kDesc.dwFlags & DDSD_WIDTH) ? kDesc.dwWidth : 0;
    uint32_t height = (kDesc.dwFlags & DDSD_HEIGHT) ? kDesc.dwHeight : 0;
    const bool hasFormat = (kDesc.dwFlags & DDSD_PIXELFORMAT) != 0;
    GLFormat format = hasFormat ? GLFormatFromDD(kDesc.ddpfPixelFormat) : GLFormat::Unknown;
    // The default format follows the display: 16 bits or fewer gives RGB565, and anything else
    // gives XRGB8888.
    const GLFormat screenFormat = pkDirectDraw->GetDisplayBits() <= 16 ? GLFormat::RGB565 : GLFormat::XRGB8888;

    Kind kind;
    // The primary ignores the requested size and format and takes the current display mode's.
    if (c & DDSCAPS_PRIMARYSURFACE) {
        kind = Kind::Primary;
        DDSURFACEDESC2 mode;
        pkDirectDraw->GetDisplayMode(&mode);
        width = mode.dwWidth;
        height = mode.dwHeight;
        format = screenFormat;
    } else if (c & DDSCAPS_ZBUFFER) {
        kind = Kind::ZBuffer;
        if (!hasFormat)
            format = GLFormat::Depth16;
        if (!GLFormatIsDepth(format))
            return nullptr;
    } else if (c & DDSCAPS_3DDEVICE) {
        kind = Kind::Framebuffer;
        if (!hasFormat)
            format = screenFormat;
        // Render targets cannot be palettised, block-compressed or depth formats.
        if (format == GLFormat::Unknown || format == GLFormat::PAL8 || GLFormatIsCompressed(format) ||
            GLFormatIsDepth(format))
            return nullptr;
    } else {
        // Only textures not asked for in system memory become device textures. Everything else,
        // system-memory textures included, is a Memory surface.
        kind = ((c & DDSCAPS_TEXTURE) && !(c & DDSCAPS_SYSTEMMEMORY)) ? Kind::Texture : Kind::Memory;
        if (!hasFormat)
            format = screenFormat;
        if (format == GLFormat::Unknown || GLFormatIsDepth(format))
            return nullptr;
        // Compressed formats the device lacks are reported as unsupported rather than invalid.
        if (GLFormatIsCompressed(format) && !pkDirectDraw->HasCompressedTextures()) {
            *prResult = DDERR_UNSUPPORTED;
            return nullptr;
        }
    }
    // This checks the size after any primary substitution, so zero or anything over 16384 on
    // either axis fails.
    if (width == 0 || height == 0 || width > 16384 || height > 16384)
        return nullptr;

    unsigned levels = 1;
    // A full chain runs until both sides have shifted down to 1. For example, 256×64 stops at full
    // = 9, because 256 >> 8 is 1. A nonzero requested count is used instead but is capped at full.
    if (Has(c, DDSCAPS_MIPMAP | DDSCAPS_COMPLEX) && (kind == Kind::Texture || kind == Kind::Memory)) {
        unsigned full = 1;
        while ((width >> (full - 1)) > 1 || (height >> (full - 1)) > 1)
            ++full;
        levels = (kDesc.dwFlags & DDSD_MIPMAPCOUNT) && kDesc.dwMipMapCount ? kDesc.dwMipMapCount : full;
        levels = std::min(levels, full);
    }
    // The reported caps say where the surface lives.
    if (kind == Kind::Memory || kind == Kind::Texture)
        caps.dwCaps |= kind == Kind::Memory ? DDSCAPS_SYSTEMMEMORY : DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;

    GLSurface* surface = new GLSurface(pkDirectDraw, kind, format, width, height, caps);
    surface->m_uiLevelCount = levels;
    // Device textures, render-target textures included, are paid for from the texture budget.
    if (kind == Kind::Texture || (kind == Kind::Framebuffer && (c & DDSCAPS_TEXTURE))) {
        size_t bytes = 0;
        for (unsigned level = 0; level < levels; ++level)
            bytes += GLFormatLevelSize(format, std::max(1u, width >> level), std::max(1u, height >> level));
        if (!pkDirectDraw->ReserveTextureMemory(bytes)) {
            surface->Release();
            *prResult = DDERR_OUTOFVIDEOMEMORY;
            return nullptr;
        }
        surface->m_uiReserved = bytes;
    }
    // m_uiLevelCount must already be set, because CreateObjects uses it for the texture's maximum
    // level.
    if (!surface->CreateObjects()) {
        surface->Release();
        *prResult = DDERR_OUTOFVIDEOMEMORY;
        return nullptr;
    }
    GLSurface* previous = surface;
    // Sublevels get CPU bytes but no GL objects, because they are uploaded into the top's texture.
    // Each level's destructor releases the next one, so releasing the top frees the whole chain.
    for (unsigned level = 1; level < levels; ++level) {
        DDSCAPS2 levelCaps = caps;
        levelCaps.dwCaps2 |= DDSCAPS2_MIPMAPSUBLEVEL;
        GLSurface* next = new GLSurface(pkDirectDraw, kind, format, std::max(1u, width >> level),
                                        std::max(1u, height >> level), levelCaps);
        next->m_pkTop = surface;
        previous->m_pkNextLevel = next;
        previous = next;
    }
    // At most one back buffer is made, whatever count is asked. It is built by a recursive Create
    // as a render target of the display size and format.
    if (kind == Kind::Primary && Has(c, DDSCAPS_FLIP | DDSCAPS_COMPLEX) && (kDesc.dwFlags & DDSD_BACKBUFFERCOUNT) &&
        kDesc.dwBackBufferCount > 0) {
        DDSURFACEDESC2 back;
        back.dwSize = sizeof back;
        back.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        back.dwWidth = width;
        back.dwHeight = height;
        back.ddsCaps.dwCaps = DDSCAPS_BACKBUFFER | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
        HRESULT result = DD_OK;
        surface->m_pkBackBuffer = Create(pkDirectDraw, back, &result);
        // A failed back buffer passes its own result code on.
        if (!surface->m_pkBackBuffer) {
            surface->Release();
            *prResult = result;
            return nullptr;
        }
        surface->m_kCaps.dwCaps |= DDSCAPS_FRONTBUFFER;
    }
    *prResult = DD_OK;
    return surface;
}

// Needs the DirectDraw context current, and fails without it. The maximum level keeps sampling to
// the levels that exist; a single-level texture stays complete under mipmap filters. Opaque
// formats have alpha swizzled to one, so stored alpha bytes never show.
bool GLSurface::CreateObjects() {
    if (!m_pkDirectDraw->Context().MakeCurrent())
        return false;
    const GLFunctions& gl = m_pkDirectDraw->GL();
    if (m_eKind == Kind::Texture || m_eKind == Kind::Framebuffer) {
        gl.GenTextures(1, &m_uiTexture);
        gl.ActiveTexture(GL_TEXTURE0);
        gl.BindTexture(GL_TEXTURE_2D, m_uiTexture);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(m_uiLevelCount - 1));
        if (GLFormatUpload(m_eFormat).opaque)
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    }
    if (m_eKind == Kind::Framebuffer) {
        // Framebuffer storage is always 8-bit RGBA, whatever m_eFormat says. After the
        // completeness check it is cleared to transparent black, with the scissor off and all
        // channels writable so the clear covers everything.
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(m_uiWidth), static_cast<GLsizei>(m_uiHeight),
                      0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
        gl.GenFramebuffers(1, &m_uiFramebuffer);
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_uiFramebuffer);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_uiTexture, 0);
        if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            return false;
        gl.Disable(GL_SCISSOR_TEST);
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.ClearColor(0, 0, 0, 0);
        gl.Clear(GL_COLOR_BUFFER_BIT);
    }
    if (m_eKind == Kind::ZBuffer) {
        gl.GenRenderbuffers(1, &m_uiRenderbuffer);
        gl.BindRenderbuffer(GL_RENDERBUFFER, m_uiRenderbuffer);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(m_uiWidth),
                               static_cast<GLsizei>(m_uiHeight));
    }
    // Any GL error from the calls above counts as failure.
    return gl.GetError() == GL_NO_ERROR;
}

// Attached surfaces are released first. GL objects are deleted only when the context can be made
// current, and the DirectDraw reference is dropped last because both the context and the budget
// belong to it.
GLSurface::~GLSurface() {
    D3D7SafeRelease(m_pkNextLevel);
    D3D7SafeRelease(m_pkBackBuffer);
    D3D7SafeRelease(m_pkZBuffer);
    D3D7SafeRelease(m_pkClipper);
    D3D7SafeRelease(m_pkPalette);
    if (m_pkDirectDraw->Context().MakeCurrent()) {
        const GLFunctions& gl = m_pkDirectDraw->GL();
        if (m_uiFramebuffer)
            gl.DeleteFramebuffers(1, &m_uiFramebuffer);
        if (m_uiTexture)
            gl.DeleteTextures(1, &m_uiTexture);
        if (m_uiRenderbuffer)
            gl.DeleteRenderbuffers(1, &m_uiRenderbuffer);
    }
    m_pkDirectDraw->ReleaseTextureMemory(m_uiReserved);
    m_pkDirectDraw->Release();
}

bool GLSurface::IsMipmapped() const {
    // A sublevel answers for its whole chain by asking the top.
    return (m_pkTop ? m_pkTop->m_uiLevelCount : m_uiLevelCount) > 1;
}

bool GLSurface::HasStencil() const {
    // Stencil exists only when the attached depth surface was created with the Depth24Stencil8
    // format.
    return m_pkZBuffer && m_pkZBuffer->m_eFormat == GLFormat::Depth24Stencil8;
}

// Returns opaque black wherever there is nothing to read: the context fails, no bytes exist, or
// the format is compressed. For framebuffers, BGRA with the reversed 8888 type produces ARGB words
// directly.
std::vector<uint32_t> GLSurface::ReadARGB() {
    std::vector<uint32_t> pixels(static_cast<size_t>(m_uiWidth) * m_uiHeight, 0xFF000000u);
    if (m_eKind == Kind::Framebuffer) {
        if (!m_pkDirectDraw->Context().MakeCurrent())
            return pixels;
        const GLFunctions& gl = m_pkDirectDraw->GL();
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_uiFramebuffer);
        gl.ReadPixels(0, 0, static_cast<GLsizei>(m_uiWidth), static_cast<GLsizei>(m_uiHeight), GL_BGRA,
                      GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
        return pixels;
    }
    if (m_kPixels.empty() || GLFormatIsCompressed(m_eFormat))
        return pixels;
    // Sublevels convert palette indices through the top level's palette.
    GLPalette* palette = Top()->m_pkPalette;
    const size_t pitch = GLFormatPitch(m_eFormat, m_uiWidth);
    const size_t bytes = GLFormatBitsPerPixel(m_eFormat) / 8;
    for (uint32_t y = 0; y < m_uiHeight; ++y)
        for (uint32_t x = 0; x < m_uiWidth; ++x)
            pixels[static_cast<size_t>(y) * m_uiWidth + x] = GLFormatReadPixel(
                m_eFormat, &m_kPixels[y * pitch + x * bytes], palette ? palette->GetTable() : nullptr);
    return pixels;
}

// kRect must lie inside the surface and kPixels must hold its pixels row by row. Framebuffers take
// the rectangle straight into their texture. PAL8, compressed and byte-less surfaces ignore the
// write, and other writes mark the top for re-upload.
void GLSurface::WriteARGB(const RECT& kRect, const std::vector<uint32_t>& kPixels) {
    const auto width = static_cast<uint32_t>(kRect.right - kRect.left);
    const auto height = static_cast<uint32_t>(kRect.bottom - kRect.top);
    if (m_eKind == Kind::Framebuffer) {
        if (!m_pkDirectDraw->Context().MakeCurrent())
            return;
        const GLFunctions& gl = m_pkDirectDraw->GL();
        gl.ActiveTexture(GL_TEXTURE0);
        gl.BindTexture(GL_TEXTURE_2D, m_uiTexture);
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, kRect.left, kRect.top, static_cast<GLsizei>(width),
                         static_cast<GLsizei>(height), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, kPixels.data());
        return;
    }
    if (m_kPixels.empty() || GLFormatIsCompressed(m_eFormat) || m_eFormat == GLFormat::PAL8)
        return;
    const size_t pitch = GLFormatPitch(m_eFormat, m_uiWidth);
    const size_t bytes = GLFormatBitsPerPixel(m_eFormat) / 8;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            GLFormatWritePixel(m_eFormat, &m_kPixels[(kRect.top + y) * pitch + (kRect.left + x) * bytes],
                               kPixels[static_cast<size_t>(y) * width + x]);
    Top()->m_bDirty = true;
}

// Only one lock can be open at a time. The primary and depth surfaces cannot be locked, and a
// given rectangle must pass ValidRect.
HRESULT GLSurface::Lock(const RECT* pRect, DDSURFACEDESC2* pDesc, uint32_t dwFlags, void*) {
    if (!pDesc)
        return DDERR_INVALIDPARAMS;
    if (m_eKind == Kind::Primary || m_eKind == Kind::ZBuffer)
        return DDERR_UNSUPPORTED;
    if (m_bLocked)
        return DDERR_SURFACEBUSY;
    const RECT rect = pRect ? *pRect : FullRect(m_uiWidth, m_uiHeight);
    if (!ValidRect(rect, m_uiWidth, m_uiHeight))
        return DDERR_INVALIDPARAMS;
    if (m_eKind == Kind::Framebuffer) {
        // The picture is read back whenever it is locked, mid-scene too, in the surface's own
        // layout (RGB565 on a 16-bit display) although it is drawn in 8-bit RGBA; OpenGL packs
        // the pixels into that layout itself.
        m_kPixels.assign(GLFormatLevelSize(m_eFormat, m_uiWidth, m_uiHeight), 0);
        if (!m_pkDirectDraw->Context().MakeCurrent())
            return DDERR_SURFACELOST;
        const GLFunctions& gl = m_pkDirectDraw->GL();
        const GLUpload layout = GLFormatUpload(m_eFormat);
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_uiFramebuffer);
        gl.ReadPixels(0, 0, static_cast<GLsizei>(m_uiWidth), static_cast<GLsizei>(m_uiHeight), layout.format,
                      layout.type, m_kPixels.data());
    }
    // lpSurface points at the rectangle's first byte. For example, top 2 and left 3 in a 16-bit
    // surface with a pitch of 1280 gives an offset of 2*1280 + 3*2 = 2566. Compressed surfaces
    // always point at the start.
    GetSurfaceDesc(pDesc);
    size_t offset = 0;
    if (!GLFormatIsCompressed(m_eFormat))
        offset = static_cast<size_t>(rect.top) * GLFormatPitch(m_eFormat, m_uiWidth) +
                 static_cast<size_t>(rect.left) * GLFormatBitsPerPixel(m_eFormat) / 8;
    pDesc->lpSurface = m_kPixels.data() + offset;
    pDesc->dwFlags |= DDSD_LPSURFACE;
    m_bLocked = true;
    // A read-only lock makes Unlock skip any write-back.
    m_bLockReadOnly = (dwFlags & DDLOCK_READONLY) != 0;
    return DD_OK;
}

// Framebuffers upload the whole byte buffer back into their texture in the surface's own layout.
// Other kinds only mark the top dirty, and the upload waits for the next PrepareForSampling.
HRESULT GLSurface::Unlock(const RECT*) {
    if (!m_bLocked)
        return DDERR_NOTLOCKED;
    m_bLocked = false;
    if (m_bLockReadOnly)
        return DD_OK;
    if (m_eKind == Kind::Framebuffer) {
        if (!m_pkDirectDraw->Context().MakeCurrent())
            return DDERR_SURFACELOST;
        const GLFunctions& gl = m_pkDirectDraw->GL();
        const GLUpload layout = GLFormatUpload(m_eFormat);
        gl.ActiveTexture(GL_TEXTURE0);
        gl.BindTexture(GL_TEXTURE_2D, m_uiTexture);
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(m_uiWidth), static_cast<GLsizei>(m_uiHeight),
                         layout.format, layout.type, m_kPixels.data());
    } else {
        Top()->m_bDirty = true;
    }
    return DD_OK;
}

void GLSurface::Present() {
    GLContext& context = m_pkDirectDraw->Context();
    // Does nothing for kinds without a framebuffer object, or when the context cannot be made
    // current.
    if (context.MakeCurrent() && m_uiFramebuffer)
        context.Present(m_uiFramebuffer, static_cast<int>(m_uiWidth), static_cast<int>(m_uiHeight));
}

// The destination defaults to the whole surface.
HRESULT GLSurface::Blt(const RECT* pDestRect, IDirectDrawSurface7* pSource, const RECT* pSourceRect,
                       uint32_t dwFlags, const DDBLTFX* pFx) {
    RECT dest = pDestRect ? *pDestRect : FullRect(m_uiWidth, m_uiHeight);
    if (m_eKind == Kind::Primary) {
        // Blitting a back buffer onto the window presents it.
        auto* source = dynamic_cast<GLSurface*>(pSource);
        // Only a render-target source can be presented; anything else is refused.
        if (!source || source->m_eKind != Kind::Framebuffer)
            return DDERR_INVALIDPARAMS;
        source->Present();
        return DD_OK;
    }
    // Depth surfaces never blit. Compressed ones accept only a whole copy from a level of the same
    // format and size that has bytes.
    if (m_eKind == Kind::ZBuffer || GLFormatIsCompressed(m_eFormat)) {
        auto* source = dynamic_cast<GLSurface*>(pSource);
        // Block-compressed levels copy only whole, between levels of the same size and format.
        if (m_eKind != Kind::ZBuffer && source && source->m_eFormat == m_eFormat && source->m_uiWidth == m_uiWidth &&
            source->m_uiHeight == m_uiHeight && !pDestRect && !pSourceRect && !source->m_kPixels.empty()) {
            m_kPixels = source->m_kPixels;
            Top()->m_bDirty = true;
            return DD_OK;
        }
        return DDERR_UNSUPPORTED;
    }
    // The destination is clipped to the surface, and a rectangle left empty returns success
    // without drawing.
    dest.left = std::max<int32_t>(dest.left, 0);
    dest.top = std::max<int32_t>(dest.top, 0);
    dest.right = std::min<int32_t>(dest.right, static_cast<int32_t>(m_uiWidth));
    dest.bottom = std::min<int32_t>(dest.bottom, static_cast<int32_t>(m_uiHeight));
    if (dest.left >= dest.right || dest.top >= dest.bottom)
        return DD_OK;

    // The fill colour arrives in the surface's own layout. PAL8 stores its low byte as an index at
    // one byte per pixel. Other formats decode it to ARGB through ReadPixel and write it with
    // WriteARGB, so framebuffers are filled too.
    if (dwFlags & DDBLT_COLORFILL) {
        if (!pFx)
            return DDERR_INVALIDPARAMS;
        uint8_t raw[4] = {};
        std::memcpy(raw, &pFx->dwFillColor, sizeof raw);
        if (m_eFormat == GLFormat::PAL8) {
            for (int32_t y = dest.top; y < dest.bottom; ++y)
                for (int32_t x = dest.left; x < dest.right; ++x)
                    m_kPixels[static_cast<size_t>(y) * m_uiWidth + x] = raw[0];
            Top()->m_bDirty = true;
            return DD_OK;
        }
        const uint32_t argb = GLFormatReadPixel(m_eFormat, raw, nullptr);
        WriteARGB(dest, std::vector<uint32_t>(static_cast<size_t>(dest.right - dest.left) * (dest.bottom - dest.top),
                                              argb));
        return DD_OK;
    }

    auto* source = dynamic_cast<GLSurface*>(pSource);
    // Sources must be uncompressed surfaces with pixels to read, so the primary and depth surfaces
    // are refused.
    if (!source || source->m_eKind == Kind::Primary || source->m_eKind == Kind::ZBuffer ||
        GLFormatIsCompressed(source->m_eFormat))
        return DDERR_INVALIDPARAMS;
    RECT from = pSourceRect ? *pSourceRect : FullRect(source->m_uiWidth, source->m_uiHeight);
    if (!ValidRect(from, source->m_uiWidth, source->m_uiHeight))
        return DDERR_INVALIDPARAMS;
    const int32_t destWidth = dest.right - dest.left;
    const int32_t destHeight = dest.bottom - dest.top;
    const int32_t fromWidth = from.right - from.left;
    const int32_t fromHeight = from.bottom - from.top;

    // Same layout and size between system-memory copies: bytes move as they are (palette
    // indices included), as the texture manager's level uploads need.
    if (source->m_eFormat == m_eFormat && source->m_eKind != Kind::Framebuffer && m_eKind != Kind::Framebuffer &&
        destWidth == fromWidth && destHeight == fromHeight) {
        const size_t bytes = GLFormatBitsPerPixel(m_eFormat) / 8;
        const size_t sourcePitch = GLFormatPitch(m_eFormat, source->m_uiWidth);
        const size_t destPitch = GLFormatPitch(m_eFormat, m_uiWidth);
        for (int32_t row = 0; row < destHeight; ++row)
            std::memcpy(&m_kPixels[(dest.top + row) * destPitch + dest.left * bytes],
                        &source->m_kPixels[(from.top + row) * sourcePitch + from.left * bytes], destWidth * bytes);
        Top()->m_bDirty = true;
        return DD_OK;
    }
    // Anything else goes through 8-bit ARGB, scaled by nearest pixels.
    const std::vector<uint32_t> sourcePixels = source->ReadARGB();
    std::vector<uint32_t> pixels(static_cast<size_t>(destWidth) * destHeight);
    for (int32_t y = 0; y < destHeight; ++y) {
        const int32_t sy = from.top + static_cast<int32_t>(static_cast<int64_t>(y) * fromHeight / destHeight);
        for (int32_t x = 0; x < destWidth; ++x) {
            const int32_t sx = from.left + static_cast<int32_t>(static_cast<int64_t>(x) * fromWidth / destWidth);
            pixels[static_cast<size_t>(y) * destWidth + x] = sourcePixels[static_cast<size_t>(sy) * source->m_uiWidth + sx];
        }
    }
    WriteARGB(dest, pixels);
    return DD_OK;
}

// Nothing is swapped: the back buffer stays the drawing target and is only shown.
HRESULT GLSurface::Flip(IDirectDrawSurface7*, uint32_t) {
    if (m_eKind != Kind::Primary || !m_pkBackBuffer)
        return DDERR_NOTFLIPPABLE;
    m_pkBackBuffer->Present();
    return DD_OK;
}

// Checks back buffer, then depth, then next mip level, and the first requested cap that is present
// wins. The caller receives an added reference.
HRESULT GLSurface::GetAttachedSurface(const DDSCAPS2* pCaps, IDirectDrawSurface7** ppSurface) {
    if (!pCaps || !ppSurface)
        return DDERR_INVALIDPARAMS;
    GLSurface* found = nullptr;
    if ((pCaps->dwCaps & DDSCAPS_BACKBUFFER) && m_pkBackBuffer)
        found = m_pkBackBuffer;
    else if ((pCaps->dwCaps & DDSCAPS_ZBUFFER) && m_pkZBuffer)
        found = m_pkZBuffer;
    else if ((pCaps->dwCaps & DDSCAPS_MIPMAP) && m_pkNextLevel)
        found = m_pkNextLevel;
    if (!found)
        return DDERR_NOTFOUND;
    found->AddRef();
    *ppSurface = found;
    return DD_OK;
}

// Only a depth surface of the same size can be attached, only to a render target, and only one at
// a time. An incomplete result detaches it again.
HRESULT GLSurface::AddAttachedSurface(IDirectDrawSurface7* pSurface) {
    auto* zbuffer = dynamic_cast<GLSurface*>(pSurface);
    if (!zbuffer || zbuffer->m_eKind != Kind::ZBuffer || m_eKind != Kind::Framebuffer ||
        zbuffer->m_uiWidth != m_uiWidth || zbuffer->m_uiHeight != m_uiHeight)
        return DDERR_INVALIDPARAMS;
    if (m_pkZBuffer)
        return DDERR_SURFACEALREADYATTACHED;
    if (!m_pkDirectDraw->Context().MakeCurrent())
        return DDERR_GENERIC;
    const GLFunctions& gl = m_pkDirectDraw->GL();
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_uiFramebuffer);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, zbuffer->m_uiRenderbuffer);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        return DDERR_GENERIC;
    }
    // A new depth buffer starts cleared (far and no stencil) rather than with whatever the
    // driver left in it.
    gl.Disable(GL_SCISSOR_TEST);
    gl.DepthMask(GL_TRUE);
    gl.StencilMask(0xFF);
    gl.ClearDepth(1.0);
    gl.ClearStencil(0);
    gl.Clear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The surface holds this reference until DeleteAttachedSurface or its own destruction.
    zbuffer->AddRef();
    m_pkZBuffer = zbuffer;
    return DD_OK;
}

HRESULT GLSurface::DeleteAttachedSurface(uint32_t, IDirectDrawSurface7* pSurface) {
    // A null pSurface detaches whatever depth surface is attached.
    if (!m_pkZBuffer || (pSurface && pSurface != m_pkZBuffer))
        return DDERR_CANNOTDETACHSURFACE;
    if (m_pkDirectDraw->Context().MakeCurrent()) {
        const GLFunctions& gl = m_pkDirectDraw->GL();
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_uiFramebuffer);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    }
    D3D7SafeRelease(m_pkZBuffer);
    return DD_OK;
}

// The whole description is reset first. Compressed formats report a linear size, depth formats
// neither a pitch nor a size, and everything else a pitch.
HRESULT GLSurface::GetSurfaceDesc(DDSURFACEDESC2* pDesc) {
    if (!pDesc)
        return DDERR_INVALIDPARAMS;
    *pDesc = DDSURFACEDESC2();
    pDesc->dwSize = sizeof(DDSURFACEDESC2);
    pDesc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    pDesc->dwWidth = m_uiWidth;
    pDesc->dwHeight = m_uiHeight;
    pDesc->ddsCaps = m_kCaps;
    pDesc->ddpfPixelFormat = GLFormatToDD(m_eFormat);
    if (GLFormatIsCompressed(m_eFormat)) {
        pDesc->dwFlags |= DDSD_LINEARSIZE;
        pDesc->dwLinearSize = static_cast<uint32_t>(GLFormatLevelSize(m_eFormat, m_uiWidth, m_uiHeight));
    } else if (!GLFormatIsDepth(m_eFormat)) {
        pDesc->dwFlags |= DDSD_PITCH;
        pDesc->lPitch = static_cast<int32_t>(GLFormatPitch(m_eFormat, m_uiWidth));
    }
    // The count covers this level and every level after it. For example, the third level of a
    // 9-level chain reports 7.
    if (m_uiLevelCount > 1 || m_pkTop) {
        unsigned remaining = 1;
        for (const GLSurface* level = m_pkNextLevel; level; level = level->m_pkNextLevel)
            ++remaining;
        pDesc->dwFlags |= DDSD_MIPMAPCOUNT;
        pDesc->dwMipMapCount = remaining;
    }
    if (m_pkBackBuffer) {
        pDesc->dwFlags |= DDSD_BACKBUFFERCOUNT;
        pDesc->dwBackBufferCount = 1;
    }
    return DD_OK;
}

HRESULT GLSurface::GetCaps(DDSCAPS2* pCaps) {
    if (!pCaps)
        return DDERR_INVALIDPARAMS;
    *pCaps = m_kCaps;
    return DD_OK;
}

HRESULT GLSurface::GetPixelFormat(DDPIXELFORMAT* pFormat) {
    if (!pFormat)
        return DDERR_INVALIDPARAMS;
    *pFormat = GLFormatToDD(m_eFormat);
    return DD_OK;
}

HRESULT GLSurface::IsLost() {
    // OpenGL keeps its objects through mode changes: surfaces are never lost.
    return DD_OK;
}

HRESULT GLSurface::Restore() {
    return DD_OK;
}

HRESULT GLSurface::SetClipper(IDirectDrawClipper* pClipper) {
    // The new clipper is referenced before the old one is released, so setting the same clipper
    // again cannot free it.
    if (pClipper)
        pClipper->AddRef();
    D3D7SafeRelease(m_pkClipper);
    m_pkClipper = pClipper;
    return DD_OK;
}

HRESULT GLSurface::GetClipper(IDirectDrawClipper** ppClipper) {
    if (!ppClipper)
        return DDERR_INVALIDPARAMS;
    if (!m_pkClipper)
        return DDERR_NOTFOUND;
    m_pkClipper->AddRef();
    *ppClipper = m_pkClipper;
    return DD_OK;
}

// Only this library's palettes are accepted, and null detaches the current one. The top is marked
// dirty so that a PAL8 texture is expanded again.
HRESULT GLSurface::SetPalette(IDirectDrawPalette* pPalette) {
    auto* palette = dynamic_cast<GLPalette*>(pPalette);
    if (pPalette && !palette)
        return DDERR_INVALIDPARAMS;
    if (palette)
        palette->AddRef();
    D3D7SafeRelease(m_pkPalette);
    m_pkPalette = palette;
    Top()->m_bDirty = true;
    return DD_OK;
}

HRESULT GLSurface::GetPalette(IDirectDrawPalette** ppPalette) {
    if (!ppPalette)
        return DDERR_INVALIDPARAMS;
    if (!m_pkPalette)
        return DDERR_NOPALETTEATTACHED;
    m_pkPalette->AddRef();
    *ppPalette = m_pkPalette;
    return DD_OK;
}

// Called on the top level. It binds the top's texture on unit 0 and uploads this level and every
// following one as GL levels 0, 1 and so on from each level's own bytes. PAL8 levels are expanded
// through the top's palette.
void GLSurface::Upload() {
    const GLFunctions& gl = m_pkDirectDraw->GL();
    const GLUpload upload = GLFormatUpload(m_eFormat);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, m_uiTexture);
    const PALETTEENTRY* palette = m_pkPalette ? m_pkPalette->GetTable() : nullptr;
    GLint level = 0;
    for (GLSurface* surface = this; surface; surface = surface->m_pkNextLevel, ++level) {
        const auto width = static_cast<GLsizei>(surface->m_uiWidth);
        const auto height = static_cast<GLsizei>(surface->m_uiHeight);
        if (upload.compressed) {
            gl.CompressedTexImage2D(GL_TEXTURE_2D, level, static_cast<GLenum>(upload.internalFormat), width, height, 0,
                                    static_cast<GLsizei>(surface->m_kPixels.size()), surface->m_kPixels.data());
        } else if (m_eFormat == GLFormat::PAL8) {
            // Expanded through the palette now and again whenever the palette changes.
            std::vector<uint32_t> expanded(surface->m_kPixels.size());
            for (size_t i = 0; i < expanded.size(); ++i)
                expanded[i] = GLFormatReadPixel(GLFormat::PAL8, &surface->m_kPixels[i], palette);
            gl.TexImage2D(GL_TEXTURE_2D, level, upload.internalFormat, width, height, 0, upload.format, upload.type,
                          expanded.data());
        } else {
            gl.TexImage2D(GL_TEXTURE_2D, level, upload.internalFormat, width, height, 0, upload.format, upload.type,
                          surface->m_kPixels.data());
        }
    }
    // Recording the palette revision lets PrepareForSampling spot later palette edits.
    m_bDirty = false;
    m_uiPaletteRevision = m_pkPalette ? m_pkPalette->GetRevision() : 0;
}

// Framebuffers are sampled as they are, and kinds without a texture return 0. Textures upload
// lazily through the top, so asking a sublevel returns the top's texture.
unsigned GLSurface::PrepareForSampling() {
    if (m_eKind == Kind::Framebuffer)
        return m_uiTexture;
    if (m_eKind != Kind::Texture)
        return 0;
    GLSurface* top = Top();
    const uint32_t paletteRevision = top->m_pkPalette ? top->m_pkPalette->GetRevision() : 0;
    if (top->m_bDirty || (m_eFormat == GLFormat::PAL8 && paletteRevision != top->m_uiPaletteRevision))
        top->Upload();
    return top->m_uiTexture;
}
