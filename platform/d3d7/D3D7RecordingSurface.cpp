/*
 * Emulates a DirectDraw surface whose pixels are a byte vector with a pitch rounded up to four
 * bytes, or block-sized storage for FourCC formats. Surfaces link through two lists: parts, which
 * are built with the surface and walked by Flip and Restore, and attachments, which hold the parts
 * plus surfaces added later. Pixel moves go through ReadPixel and WritePixel in raw format, with
 * RawToColor and ColorToRaw converting through 8-bit ARGB when formats differ. Video texture bytes
 * are added to the context's per-adapter counter on creation and taken off on destruction, and
 * every surface is listed in the context's live surface list while it exists.
 */
#include "platform/d3d7/D3D7RecordingSurface.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d7/D3D7RecordingClipper.h"
#include "platform/d3d7/D3D7RecordingPalette.h"
#include "platform/d3d7/D3D7WindowSource.h"

using Ctx = D3D7RecordingContext;

D3D7RecordingSurface::D3D7RecordingSurface(const D3D7RecordingContextPtr& spContext, size_t uiAdapter,
                                           uint32_t uiWidth, uint32_t uiHeight, const DDPIXELFORMAT& kFormat,
                                           const DDSCAPS2& kCaps, bool bVideoTexture)
    : D3D7RecordedObject(spContext, "surface"),
      m_uiAdapter(uiAdapter),
      m_uiWidth(uiWidth),
      m_uiHeight(uiHeight),
      m_kFormat(kFormat),
      m_kCaps(kCaps) {
    // dwSize is forced to the structure size, so descriptions handed out later are well formed
    // even if the caller left it unset.
    m_kFormat.dwSize = sizeof(DDPIXELFORMAT);
    // Rows are padded to a multiple of 4 bytes. For example, 3 pixels at 24 bits is 9 bytes,
    // rounded up to 12. Compressed surfaces keep no pitch.
    if (!IsCompressed()) m_uiPitch = ((uiWidth * BytesPerPixel()) + 3u) & ~3u;
    // The buffer is sized by LevelBytes, so the pitch used here and the storage size always agree.
    m_kPixels.assign(LevelBytes(uiWidth, uiHeight, m_kFormat), 0);
    if (bVideoTexture) {
        // Only video textures charge the counter; m_uiVideoBytes stays zero for other surfaces, so
        // the destructor's subtraction does nothing for them.
        m_uiVideoBytes = static_cast<uint32_t>(m_kPixels.size());
        m_spContext->TextureMemoryUsed(m_uiAdapter) += m_uiVideoBytes;
    }
    m_spContext->m_kLiveSurfaces.push_back(this);
}

D3D7RecordingSurface::~D3D7RecordingSurface() {
    // Every attached surface is released, including parts. AttachPart adds no reference, so a
    // part's reference is the one its creator handed over.
    for (D3D7RecordingSurface* pkAttached : m_kAttached) pkAttached->Release();
    if (m_pkClipper) m_pkClipper->Release();
    if (m_pkPalette) m_pkPalette->Release();
    m_spContext->TextureMemoryUsed(m_uiAdapter) -= m_uiVideoBytes;
    auto& rkLive = m_spContext->m_kLiveSurfaces;
    rkLive.erase(std::remove(rkLive.begin(), rkLive.end(), this), rkLive.end());
}

// Z-buffers size pixels by their depth bits and other formats by their RGB bit count, rounded up
// to whole bytes with a minimum of 1.
uint32_t D3D7RecordingSurface::BytesPerPixel() const {
    const uint32_t uiBits = m_kFormat.dwFlags & DDPF_ZBUFFER ? m_kFormat.dwZBufferBitDepth : m_kFormat.dwRGBBitCount;
    return std::max(1u, (uiBits + 7u) / 8u);
}

uint32_t D3D7RecordingSurface::LevelBytes(uint32_t uiWidth, uint32_t uiHeight, const DDPIXELFORMAT& kFormat) {
    if (kFormat.dwFlags & DDPF_FOURCC) {
        // DXT1 uses 8 bytes per 4x4 block and every other FourCC uses 16, with at least one block
        // each way. For example, 256x256 DXT1 gives 64 * 64 * 8 = 32768 bytes, and a 1x1 level
        // still takes one 8-byte block.
        const uint32_t uiBlock = kFormat.dwFourCC == FOURCC_DXT1 ? 8u : 16u;
        return std::max(1u, (uiWidth + 3u) / 4u) * std::max(1u, (uiHeight + 3u) / 4u) * uiBlock;
    }
    const uint32_t uiBits = kFormat.dwFlags & DDPF_ZBUFFER ? kFormat.dwZBufferBitDepth : kFormat.dwRGBBitCount;
    const uint32_t uiBytes = std::max(1u, (uiBits + 7u) / 8u);
    // This gives the padded row size times the height. For example, 3x2 at 24 bits gives 12 * 2 =
    // 24 bytes.
    return (((uiWidth * uiBytes) + 3u) & ~3u) * uiHeight;
}

void D3D7RecordingSurface::FillDesc(DDSURFACEDESC2* pDesc) const {
    *pDesc = DDSURFACEDESC2();
    pDesc->dwSize = sizeof(DDSURFACEDESC2);
    pDesc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    pDesc->dwWidth = m_uiWidth;
    pDesc->dwHeight = m_uiHeight;
    // Compressed surfaces describe their size as a total byte count and others by pitch, so
    // exactly one of DDSD_LINEARSIZE and DDSD_PITCH is set.
    if (IsCompressed()) {
        pDesc->dwFlags |= DDSD_LINEARSIZE;
        pDesc->dwLinearSize = static_cast<uint32_t>(m_kPixels.size());
    } else {
        pDesc->dwFlags |= DDSD_PITCH;
        pDesc->lPitch = static_cast<int32_t>(m_uiPitch);
    }
    // Mip and back buffer counts appear only when nonzero, matching what CreatePlain and
    // CreateFlipChain set.
    if (m_uiMipMapCount) {
        pDesc->dwFlags |= DDSD_MIPMAPCOUNT;
        pDesc->dwMipMapCount = m_uiMipMapCount;
    }
    if (m_uiBackBufferCount) {
        pDesc->dwFlags |= DDSD_BACKBUFFERCOUNT;
        pDesc->dwBackBufferCount = m_uiBackBufferCount;
    }
    pDesc->ddpfPixelFormat = m_kFormat;
    pDesc->ddsCaps = m_kCaps;
}

HRESULT D3D7RecordingSurface::Lock(const RECT* pRect, DDSURFACEDESC2* pDesc, uint32_t dwFlags, void*) {
    HRESULT hr = Record("Lock", Ctx::FormatRect(pRect) + Ctx::Format(", 0x%x", dwFlags));
    if (FAILED(hr)) return hr;
    if (!pDesc) return DDERR_INVALIDPARAMS;
    // Lost surfaces are refused before busy ones, so a lost and locked surface reports
    // DDERR_SURFACELOST.
    if (m_bLost) return DDERR_SURFACELOST;
    if (m_bLocked) return DDERR_SURFACEBUSY;
    FillDesc(pDesc);
    pDesc->dwFlags |= DDSD_LPSURFACE;
    uint8_t* pucStart = m_kPixels.data();
    // A rectangle moves the returned pointer to its top-left pixel. For example, top 2 and left 3
    // on a 16-bit surface with pitch 1280 start at byte 2 * 1280 + 3 * 2 = 2566. Compressed
    // surfaces ignore the rectangle and return the level start.
    if (pRect && !IsCompressed()) {
        // The rectangle must lie inside the surface and be non-empty.
        if (pRect->left < 0 || pRect->top < 0 || pRect->right > static_cast<int32_t>(m_uiWidth) ||
            pRect->bottom > static_cast<int32_t>(m_uiHeight) || pRect->left >= pRect->right ||
            pRect->top >= pRect->bottom)
            return DDERR_INVALIDPARAMS;
        pucStart += static_cast<size_t>(pRect->top) * m_uiPitch + static_cast<size_t>(pRect->left) * BytesPerPixel();
    }
    pDesc->lpSurface = pucStart;
    // A single flag is kept, so a second Lock before Unlock gets DDERR_SURFACEBUSY.
    m_bLocked = true;
    return DD_OK;
}

HRESULT D3D7RecordingSurface::Unlock(const RECT* pRect) {
    HRESULT hr = Record("Unlock", Ctx::FormatRect(pRect));
    if (FAILED(hr)) return hr;
    // The rectangle is only logged; any Unlock clears the lock.
    if (!m_bLocked) return DDERR_NOTLOCKED;
    m_bLocked = false;
    return DD_OK;
}

// Returns the run length of set bits and, through ruiShift, the position of the lowest one. For
// example, 0xF800 gives shift 11 and 5 bits, and 0x07E0 gives shift 5 and 6 bits. A zero mask
// gives 0 bits.
static uint32_t MaskBits(uint32_t uiMask, uint32_t& ruiShift) {
    ruiShift = 0;
    if (!uiMask) return 0;
    while (!(uiMask & 1u)) {
        uiMask >>= 1;
        ++ruiShift;
    }
    uint32_t uiBits = 0;
    while (uiMask & 1u) {
        uiMask >>= 1;
        ++uiBits;
    }
    return uiBits;
}

// Scales a masked channel to 0..255 with rounding. For example, 5-bit 31 gives 255 and 16 gives
// (4080 + 15) / 31 = 132. A missing channel returns uiDefault.
static uint32_t ExpandChannel(uint32_t uiRaw, uint32_t uiMask, uint32_t uiDefault) {
    uint32_t uiShift = 0;
    const uint32_t uiBits = MaskBits(uiMask, uiShift);
    if (!uiBits) return uiDefault;
    const uint32_t uiValue = (uiRaw & uiMask) >> uiShift;
    // A full 32-bit mask uses the all-ones maximum, because shifting 1 by 32 is undefined.
    const uint32_t uiMax = (uiBits >= 32 ? 0xFFFFFFFFu : (1u << uiBits) - 1u);
    return static_cast<uint32_t>((static_cast<uint64_t>(uiValue) * 255u + uiMax / 2) / uiMax);
}

static uint32_t PackChannel(uint32_t uiValue8, uint32_t uiMask) {
    uint32_t uiShift = 0;
    const uint32_t uiBits = MaskBits(uiMask, uiShift);
    if (!uiBits) return 0;
    const uint32_t uiMax = (uiBits >= 32 ? 0xFFFFFFFFu : (1u << uiBits) - 1u);
    // Scales 0..255 back to the channel width with rounding. For example, 132 into 5 bits gives
    // (4092 + 127) / 255 = 16, matching the value ExpandChannel started from.
    const uint32_t uiValue = static_cast<uint32_t>((static_cast<uint64_t>(uiValue8) * uiMax + 127u) / 255u);
    return (uiValue << uiShift) & uiMask;
}

uint32_t D3D7RecordingSurface::RawToColor(uint32_t uiRaw, const DDPIXELFORMAT& kFormat) {
    // Non-RGB and 8-bit palette formats have no channels to convert, so raw values pass through
    // unchanged.
    if (!(kFormat.dwFlags & DDPF_RGB) || (kFormat.dwFlags & DDPF_PALETTEINDEXED8)) return uiRaw;
    const uint32_t uiAlpha =
        kFormat.dwFlags & DDPF_ALPHAPIXELS ? ExpandChannel(uiRaw, kFormat.dwRGBAlphaBitMask, 0xFF) : 0xFF;
    return (uiAlpha << 24) | (ExpandChannel(uiRaw, kFormat.dwRBitMask, 0) << 16) |
           (ExpandChannel(uiRaw, kFormat.dwGBitMask, 0) << 8) | ExpandChannel(uiRaw, kFormat.dwBBitMask, 0);
}

uint32_t D3D7RecordingSurface::ColorToRaw(uint32_t uiColor, const DDPIXELFORMAT& kFormat) {
    if (!(kFormat.dwFlags & DDPF_RGB) || (kFormat.dwFlags & DDPF_PALETTEINDEXED8)) return uiColor;
    uint32_t uiRaw = PackChannel((uiColor >> 16) & 0xFF, kFormat.dwRBitMask) |
                     PackChannel((uiColor >> 8) & 0xFF, kFormat.dwGBitMask) |
                     PackChannel(uiColor & 0xFF, kFormat.dwBBitMask);
    // Alpha is packed only when the format has alpha bits, so it is dropped for other formats.
    if (kFormat.dwFlags & DDPF_ALPHAPIXELS) uiRaw |= PackChannel(uiColor >> 24, kFormat.dwRGBAlphaBitMask);
    return uiRaw;
}

uint32_t D3D7RecordingSurface::ReadPixel(uint32_t uiX, uint32_t uiY) const {
    // Compressed surfaces and out-of-range coordinates read as 0.
    if (IsCompressed() || uiX >= m_uiWidth || uiY >= m_uiHeight) return 0;
    const uint32_t uiBytes = BytesPerPixel();
    const uint8_t* pucPixel = m_kPixels.data() + static_cast<size_t>(uiY) * m_uiPitch + uiX * uiBytes;
    uint32_t uiValue = 0;
    // Pixels are assembled low byte first from at most 4 bytes.
    for (uint32_t i = 0; i < uiBytes && i < 4; ++i) uiValue |= static_cast<uint32_t>(pucPixel[i]) << (8 * i);
    return uiValue;
}

uint32_t D3D7RecordingSurface::ReadColor(uint32_t uiX, uint32_t uiY) const {
    return RawToColor(ReadPixel(uiX, uiY), m_kFormat);
}

void D3D7RecordingSurface::WritePixel(uint32_t uiX, uint32_t uiY, uint32_t uiRaw) {
    // Writes outside the surface or to compressed storage are silently dropped, which lets Fill
    // and Blt rely on this bound check.
    if (IsCompressed() || uiX >= m_uiWidth || uiY >= m_uiHeight) return;
    const uint32_t uiBytes = BytesPerPixel();
    uint8_t* pucPixel = m_kPixels.data() + static_cast<size_t>(uiY) * m_uiPitch + uiX * uiBytes;
    for (uint32_t i = 0; i < uiBytes && i < 4; ++i) pucPixel[i] = static_cast<uint8_t>(uiRaw >> (8 * i));
}

void D3D7RecordingSurface::Fill(const RECT* pRect, uint32_t uiValue) {
    // The fill area is the surface clipped by the given rectangle; an inverted or empty result
    // makes the loops run zero times.
    RECT kRect{0, 0, static_cast<int32_t>(m_uiWidth), static_cast<int32_t>(m_uiHeight)};
    if (pRect) {
        kRect.left = std::max(kRect.left, pRect->left);
        kRect.top = std::max(kRect.top, pRect->top);
        kRect.right = std::min(kRect.right, pRect->right);
        kRect.bottom = std::min(kRect.bottom, pRect->bottom);
    }
    for (int32_t y = kRect.top; y < kRect.bottom; ++y) {
        for (int32_t x = kRect.left; x < kRect.right; ++x)
            WritePixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y), uiValue);
    }
}

HRESULT D3D7RecordingSurface::Blt(const RECT* pDestRect, IDirectDrawSurface7* pSource, const RECT* pSourceRect,
                                  uint32_t dwFlags, const DDBLTFX* pFx) {
    auto* pkSource = static_cast<D3D7RecordingSurface*>(pSource);
    HRESULT hr = Record("Blt", Ctx::FormatRect(pDestRect) + ", " + (pkSource ? pkSource->GetName() : "null") + " " +
                                   Ctx::FormatRect(pSourceRect) + Ctx::Format(", 0x%x, ", dwFlags) +
                                   (pFx ? Ctx::Format("fx 0x%x", pFx->dwDDFX) : std::string("null")));
    if (FAILED(hr)) return hr;
    // A lost destination or source fails the call before any other check.
    if (m_bLost || (pkSource && pkSource->m_bLost)) return DDERR_SURFACELOST;
    const RECT kWhole{0, 0, static_cast<int32_t>(m_uiWidth), static_cast<int32_t>(m_uiHeight)};
    const RECT kDest = pDestRect ? *pDestRect : kWhole;
    if (kDest.right <= kDest.left || kDest.bottom <= kDest.top) return DDERR_INVALIDPARAMS;
    // Clipped to this surface and, through a clipper, to the window's client area on the screen.
    RECT kClip = kWhole;
    // The clip only narrows when the window source answers both queries. It intersects surface
    // coordinates with the window's client area in screen coordinates, so the clip is in the right
    // place only when this surface maps onto the screen.
    if (m_pkClipper && m_pkClipper->GetWindow()) {
        RECT kClient;
        POINT kTopLeft;
        D3D7WindowSource& rkWindows = D3D7GetWindowSource();
        if (rkWindows.GetClientRect(m_pkClipper->GetWindow(), &kClient) &&
            rkWindows.ClientToScreen(m_pkClipper->GetWindow(), &kTopLeft)) {
            kClip.left = std::max(kClip.left, kTopLeft.x);
            kClip.top = std::max(kClip.top, kTopLeft.y);
            kClip.right = std::min(kClip.right, kTopLeft.x + (kClient.right - kClient.left));
            kClip.bottom = std::min(kClip.bottom, kTopLeft.y + (kClient.bottom - kClient.top));
        }
    }
    // Colour fill needs a DDBLTFX and writes dwFillColor raw over the destination, clipped as
    // above; any source is ignored.
    if (dwFlags & DDBLT_COLORFILL) {
        if (!pFx) return DDERR_INVALIDPARAMS;
        RECT kFill{std::max(kDest.left, kClip.left), std::max(kDest.top, kClip.top),
                   std::min(kDest.right, kClip.right), std::min(kDest.bottom, kClip.bottom)};
        Fill(&kFill, pFx->dwFillColor);
        return DD_OK;
    }
    if (!pkSource) return DDERR_INVALIDPARAMS;
    const RECT kSourceWhole{0, 0, static_cast<int32_t>(pkSource->m_uiWidth),
                            static_cast<int32_t>(pkSource->m_uiHeight)};
    const RECT kSource = pSourceRect ? *pSourceRect : kSourceWhole;
    if (kSource.right <= kSource.left || kSource.bottom <= kSource.top) return DDERR_INVALIDPARAMS;
    // Compressed data cannot be converted or scaled pixel by pixel, so only a whole-surface copy
    // between buffers of equal size is allowed.
    if (IsCompressed() || pkSource->IsCompressed()) {
        // Block formats copy whole levels only.
        if (pDestRect || pSourceRect || m_kPixels.size() != pkSource->m_kPixels.size()) return DDERR_UNSUPPORTED;
        m_kPixels = pkSource->m_kPixels;
        return DD_OK;
    }
    // Formats count as the same only when flags, bit count and all four masks match; then raw
    // values are copied without conversion.
    const bool bSameFormat = m_kFormat.dwFlags == pkSource->m_kFormat.dwFlags &&
                             m_kFormat.dwRGBBitCount == pkSource->m_kFormat.dwRGBBitCount &&
                             m_kFormat.dwRBitMask == pkSource->m_kFormat.dwRBitMask &&
                             m_kFormat.dwGBitMask == pkSource->m_kFormat.dwGBitMask &&
                             m_kFormat.dwBBitMask == pkSource->m_kFormat.dwBBitMask &&
                             m_kFormat.dwRGBAlphaBitMask == pkSource->m_kFormat.dwRGBAlphaBitMask;
    const int64_t iDestW = kDest.right - kDest.left;
    const int64_t iDestH = kDest.bottom - kDest.top;
    const int64_t iSourceW = kSource.right - kSource.left;
    const int64_t iSourceH = kSource.bottom - kSource.top;
    for (int32_t y = std::max(kDest.top, kClip.top); y < std::min(kDest.bottom, kClip.bottom); ++y) {
        // Nearest-pixel scaling maps each destination row or column to a source one
        // proportionally. For example, a destination width of 4 from a source width of 2 maps x =
        // 0, 1, 2, 3 to 0, 0, 1, 1.
        const int64_t iSourceY = kSource.top + (y - kDest.top) * iSourceH / iDestH;
        // Source rectangles may reach outside the source; those samples are skipped rather than
        // clamped.
        if (iSourceY < 0 || iSourceY >= static_cast<int64_t>(pkSource->m_uiHeight)) continue;
        for (int32_t x = std::max(kDest.left, kClip.left); x < std::min(kDest.right, kClip.right); ++x) {
            const int64_t iSourceX = kSource.left + (x - kDest.left) * iSourceW / iDestW;
            if (iSourceX < 0 || iSourceX >= static_cast<int64_t>(pkSource->m_uiWidth)) continue;
            const uint32_t uiRaw =
                pkSource->ReadPixel(static_cast<uint32_t>(iSourceX), static_cast<uint32_t>(iSourceY));
            WritePixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                       bSameFormat ? uiRaw : ColorToRaw(RawToColor(uiRaw, pkSource->m_kFormat), m_kFormat));
        }
    }
    return DD_OK;
}

HRESULT D3D7RecordingSurface::Flip(IDirectDrawSurface7* pOverride, uint32_t dwFlags) {
    HRESULT hr = Record("Flip", (pOverride ? static_cast<D3D7RecordingSurface*>(pOverride)->GetName()
                                           : std::string("null")) +
                                    Ctx::Format(", 0x%x", dwFlags));
    if (FAILED(hr)) return hr;
    // Only surfaces with DDSCAPS_FLIP and at least one part can flip.
    if (!(m_kCaps.dwCaps & DDSCAPS_FLIP) || m_kParts.empty()) return DDERR_NOTFLIPPABLE;
    // The front buffer shows the first back buffer; each back buffer takes the next one's
    // pixels, the last takes the old front.
    std::vector<D3D7RecordingSurface*> kChain{this};
    while (!kChain.back()->m_kParts.empty()) kChain.push_back(kChain.back()->m_kParts.front());
    for (D3D7RecordingSurface* pkMember : kChain) {
        if (pkMember->m_bLost) return DDERR_SURFACELOST;
    }
    // Swapping adjacent buffers front to back rotates the pixels by one place without copying
    // them.
    for (size_t i = 0; i + 1 < kChain.size(); ++i) std::swap(kChain[i]->m_kPixels, kChain[i + 1]->m_kPixels);
    return DD_OK;
}

D3D7RecordingSurface* D3D7RecordingSurface::FindAttached(uint32_t uiCaps) const {
    for (D3D7RecordingSurface* pkAttached : m_kAttached) {
        // The first attachment whose caps contain every requested bit wins, so a request with no
        // bits returns the first attachment.
        if ((pkAttached->m_kCaps.dwCaps & uiCaps) == uiCaps) return pkAttached;
    }
    return nullptr;
}

HRESULT D3D7RecordingSurface::GetAttachedSurface(const DDSCAPS2* pCaps, IDirectDrawSurface7** ppSurface) {
    HRESULT hr = Record("GetAttachedSurface", Ctx::Format("0x%x", pCaps ? pCaps->dwCaps : 0));
    if (FAILED(hr)) return hr;
    if (!pCaps || !ppSurface) return DDERR_INVALIDPARAMS;
    *ppSurface = nullptr;
    D3D7RecordingSurface* pkFound = FindAttached(pCaps->dwCaps);
    if (!pkFound) return DDERR_NOTFOUND;
    // The caller gets its own reference and must release it.
    pkFound->AddRef();
    *ppSurface = pkFound;
    return DD_OK;
}

void D3D7RecordingSurface::AttachPart(D3D7RecordingSurface* pkPart) {
    // A part goes into both lists: m_kAttached for lookup and release, and m_kParts for Flip,
    // Restore and the detach guard.
    m_kAttached.push_back(pkPart);
    m_kParts.push_back(pkPart);
}

HRESULT D3D7RecordingSurface::AddAttachedSurface(IDirectDrawSurface7* pSurface) {
    auto* pkSurface = static_cast<D3D7RecordingSurface*>(pSurface);
    HRESULT hr = Record("AddAttachedSurface", pkSurface ? pkSurface->GetName() : "null");
    if (FAILED(hr)) return hr;
    if (!pkSurface || pkSurface == this) return DDERR_INVALIDPARAMS;
    // Only one z-buffer may be attached, whether built in or added.
    if ((pkSurface->m_kCaps.dwCaps & DDSCAPS_ZBUFFER) && FindAttached(DDSCAPS_ZBUFFER))
        return DDERR_SURFACEALREADYATTACHED;
    if (std::find(m_kAttached.begin(), m_kAttached.end(), pkSurface) != m_kAttached.end())
        return DDERR_SURFACEALREADYATTACHED;
    // Added surfaces gain a reference and enter only m_kAttached, so DeleteAttachedSurface can
    // later remove them.
    pkSurface->AddRef();
    m_kAttached.push_back(pkSurface);
    return DD_OK;
}

HRESULT D3D7RecordingSurface::DeleteAttachedSurface(uint32_t dwFlags, IDirectDrawSurface7* pSurface) {
    auto* pkSurface = static_cast<D3D7RecordingSurface*>(pSurface);
    HRESULT hr = Record("DeleteAttachedSurface",
                        Ctx::Format("0x%x, ", dwFlags) + (pkSurface ? pkSurface->GetName() : "null"));
    if (FAILED(hr)) return hr;
    auto kFound = std::find(m_kAttached.begin(), m_kAttached.end(), pkSurface);
    // Parts built with the surface cannot be detached, and neither can surfaces not attached.
    if (kFound == m_kAttached.end() ||
        std::find(m_kParts.begin(), m_kParts.end(), pkSurface) != m_kParts.end())
        return DDERR_CANNOTDETACHSURFACE;
    m_kAttached.erase(kFound);
    pkSurface->Release();
    return DD_OK;
}

HRESULT D3D7RecordingSurface::GetSurfaceDesc(DDSURFACEDESC2* pDesc) {
    HRESULT hr = Record("GetSurfaceDesc", "");
    if (FAILED(hr)) return hr;
    if (!pDesc) return DDERR_INVALIDPARAMS;
    FillDesc(pDesc);
    return DD_OK;
}

HRESULT D3D7RecordingSurface::GetCaps(DDSCAPS2* pCaps) {
    HRESULT hr = Record("GetCaps", "");
    if (FAILED(hr)) return hr;
    if (!pCaps) return DDERR_INVALIDPARAMS;
    *pCaps = m_kCaps;
    return DD_OK;
}

HRESULT D3D7RecordingSurface::GetPixelFormat(DDPIXELFORMAT* pFormat) {
    HRESULT hr = Record("GetPixelFormat", "");
    if (FAILED(hr)) return hr;
    if (!pFormat) return DDERR_INVALIDPARAMS;
    *pFormat = m_kFormat;
    return DD_OK;
}

HRESULT D3D7RecordingSurface::IsLost() {
    HRESULT hr = Record("IsLost", "");
    if (FAILED(hr)) return hr;
    // Reports m_bLost as a result code; nothing here sets it to true.
    return m_bLost ? DDERR_SURFACELOST : DD_OK;
}

HRESULT D3D7RecordingSurface::Restore() {
    HRESULT hr = Record("Restore", "");
    if (FAILED(hr)) return hr;
    m_bLost = false;
    // A complex surface comes back whole.
    for (D3D7RecordingSurface* pkPart : m_kParts) pkPart->Restore();
    return DD_OK;
}

HRESULT D3D7RecordingSurface::SetClipper(IDirectDrawClipper* pClipper) {
    auto* pkClipper = static_cast<D3D7RecordingClipper*>(pClipper);
    HRESULT hr = Record("SetClipper", pkClipper ? pkClipper->GetName() : "null");
    if (FAILED(hr)) return hr;
    // The new clipper gains its reference before the old one is released, so setting the same
    // clipper again never drops its count to zero in between.
    if (pkClipper) pkClipper->AddRef();
    if (m_pkClipper) m_pkClipper->Release();
    m_pkClipper = pkClipper;
    return DD_OK;
}

HRESULT D3D7RecordingSurface::GetClipper(IDirectDrawClipper** ppClipper) {
    HRESULT hr = Record("GetClipper", "");
    if (FAILED(hr)) return hr;
    if (!ppClipper) return DDERR_INVALIDPARAMS;
    *ppClipper = m_pkClipper;
    if (!m_pkClipper) return DDERR_NOTFOUND;
    m_pkClipper->AddRef();
    return DD_OK;
}

HRESULT D3D7RecordingSurface::SetPalette(IDirectDrawPalette* pPalette) {
    auto* pkPalette = static_cast<D3D7RecordingPalette*>(pPalette);
    HRESULT hr = Record("SetPalette", pkPalette ? pkPalette->GetName() : "null");
    if (FAILED(hr)) return hr;
    // The same add-before-release order as SetClipper keeps a palette set twice alive.
    if (pkPalette) pkPalette->AddRef();
    if (m_pkPalette) m_pkPalette->Release();
    m_pkPalette = pkPalette;
    return DD_OK;
}

HRESULT D3D7RecordingSurface::GetPalette(IDirectDrawPalette** ppPalette) {
    HRESULT hr = Record("GetPalette", "");
    if (FAILED(hr)) return hr;
    if (!ppPalette) return DDERR_INVALIDPARAMS;
    *ppPalette = m_pkPalette;
    if (!m_pkPalette) return DDERR_NOPALETTEATTACHED;
    m_pkPalette->AddRef();
    return DD_OK;
}
