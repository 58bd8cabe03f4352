/*
 * Makes and finds one renderer's copy of a blit source. The constructor links the new entry into
 * the source's chain. MakeSurface then loads the image from a file or from the source's pixel
 * data, converts it to the default framebuffer's pixel format, and copies it row by row into a
 * locked offscreen system-memory surface. Find walks the chain to return the entry of a given
 * renderer.
 */
#include "Libraries/SgSDK/dx7/SgDX7BltData.h"

#include <algorithm>
#include <cstring>

#include "Libraries/SgSDK/dx7/SgDX7DirectDraw.h"
#include "Libraries/SgSDK/dx7/SgDX7Framebuffer.h"
#include "Libraries/SgSDK/dx7/SgDX7PixelFormat.h"
#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "Libraries/SgSDK/render/SgImageConverter.h"
#include "Libraries/SgSDK/render/SgPalette.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "platform/d3d7/IDirectDraw7.h"
#include "platform/d3d7/IDirectDrawPalette.h"
#include "platform/d3d7/IDirectDrawSurface7.h"

SgDX7BltData::SgDX7BltData(SgBltSource* pkSource, SgDX7Renderer* pkRenderer)
    : SgBltSource::RendererData(pkSource), m_pkRenderer(pkRenderer) {
    // The entry is linked before the surface is made, so it is in the chain, and Find returns it,
    // even when MakeSurface gives up and the surface stays null.
    pkSource->AddRendererData(this);
    MakeSurface();
}

SgDX7BltData::~SgDX7BltData() {
    D3D7SafeRelease(m_pkSurface);
}

SgDX7BltData* SgDX7BltData::Find(const SgBltSource* pkSource, const SgDX7Renderer* pkRenderer) {
    for (SgBltSource::RendererData* pkData = pkSource ? pkSource->GetRendererData() : nullptr; pkData;
         pkData = pkData->GetNext()) {
        // The chain can hold entries of other types and of other renderers; only an SgDX7BltData
        // of this renderer matches. A null source finds nothing.
        auto* pkOwn = dynamic_cast<SgDX7BltData*>(pkData);
        if (pkOwn && pkOwn->m_pkRenderer == pkRenderer) return pkOwn;
    }
    return nullptr;
}

void SgDX7BltData::MakeSurface() {
    SgBltSource* pkSource = GetSource();
    SgImageConverter* pkConverter = SgImageConverter::GetImageConverter();
    SgDX7Framebuffer* pkDefault = m_pkRenderer->GetDefaultFramebuffer();
    SgDX7Framebuffer* pkCurrent = m_pkRenderer->GetCurrentFramebuffer();
    if (!pkConverter || !pkDefault || !pkCurrent) return;
    SgPointer<SgPixelData> spImage;
    if (pkSource->GetFileName()) {
        spImage = pkConverter->ReadImageFile(pkSource->GetPath() ? pkSource->GetPath() : pkSource->GetFileName(),
                                             nullptr);
    } else {
        spImage = pkSource->GetPixelData();
    }
    if (!spImage) return;
    // The size is taken from level 0 before conversion, so it stays set even when a later step
    // returns without a surface.
    m_uiWidth = spImage->GetWidth(0);
    m_uiHeight = spImage->GetHeight(0);
    const SgPixelFormat& kFormat = pkDefault->GetFormat().m_kFormat;
    SgPointer<SgPixelData> spConverted = pkConverter->ConvertPixelData(*spImage, kFormat, nullptr, false);
    if (!spConverted || !m_uiWidth || !m_uiHeight) return;

    DDSURFACEDESC2 kDesc;
    kDesc.dwSize = sizeof(kDesc);
    kDesc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    kDesc.dwWidth = m_uiWidth;
    kDesc.dwHeight = m_uiHeight;
    kDesc.ddpfPixelFormat = SgDX7PixelFormatToDD(spConverted->GetPixelFormat());
    kDesc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    IDirectDraw7* pkDirectDraw = pkCurrent->GetDirectDraw()->GetDirectDraw();
    if (FAILED(pkDirectDraw->CreateSurface(&kDesc, &m_pkSurface, nullptr)) || !m_pkSurface) {
        m_pkSurface = nullptr;
        return;
    }
    if (SgPalette* pkPalette = spConverted->GetPalette()) {
        IDirectDrawPalette* pkAttached = nullptr;
        if (SUCCEEDED(m_pkSurface->GetPalette(&pkAttached)) && pkAttached) {
            // The converted palette's 256 entries go into the palette already attached to the
            // surface, if there is one; GetPalette added a reference, which Release gives back.
            pkAttached->SetEntries(0, 0, 256, reinterpret_cast<const PALETTEENTRY*>(pkPalette->GetEntries()));
            pkAttached->Release();
        }
    }
    DDSURFACEDESC2 kLocked;
    kLocked.dwSize = sizeof(kLocked);
    if (FAILED(m_pkSurface->Lock(nullptr, &kLocked, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr)) || !kLocked.lpSurface)
        return;
    // Rows lie packed in the image and pitch apart in the surface; a surface smaller than asked
    // for takes what fits.
    const size_t uiRowBytes = static_cast<size_t>(m_uiWidth) * spConverted->GetBytesPerPixel();
    const size_t uiCopy = std::min(uiRowBytes, static_cast<size_t>(kLocked.dwWidth) * spConverted->GetBytesPerPixel());
    const unsigned int uiRows = std::min(m_uiHeight, kLocked.dwHeight);
    // The copy runs only when the pitch is positive, each surface row can hold the bytes copied,
    // and level 0 holds every packed row; otherwise the surface is unlocked unfilled. Example:
    // width 100 at 2 bytes per pixel gives 200-byte rows, and a surface 64 wide takes 128 bytes of
    // each.
    if (kLocked.lPitch > 0 && static_cast<size_t>(kLocked.lPitch) >= uiCopy &&
        spConverted->GetLevelSize(0) >= uiRowBytes * m_uiHeight) {
        for (unsigned int uiRow = 0; uiRow < uiRows; ++uiRow) {
            std::memcpy(static_cast<uint8_t*>(kLocked.lpSurface) + static_cast<size_t>(uiRow) * kLocked.lPitch,
                        spConverted->GetLevelPixels(0) + uiRow * uiRowBytes, uiCopy);
        }
    }
    m_pkSurface->Unlock(nullptr);
}
