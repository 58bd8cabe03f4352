/*
 * Turns a source texture into the Direct3D 7 renderer's system-memory copy. ChooseFormat picks a
 * slot in the renderer's format table for the source pixels and load options. The constructor
 * converts the pixels into that format, creates a system texture surface, fills it level by level
 * and attaches any palette. When the image is missing, not power-of-two or cannot be converted,
 * the renderer's default format and pixels are used instead. Refresh converts again when the
 * pixels' revision or palette changes and raises the upload count. The manager compares that count
 * with each of the two residency records, one per pool, to decide when to blit again.
 */
#include "Libraries/SgSDK/dx7/SgDX7SourceTextureData.h"

#include <algorithm>
#include <cstring>

#include "Libraries/SgSDK/dx7/SgDX7PaletteData.h"
#include "Libraries/SgSDK/dx7/SgDX7PixelFormat.h"
#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "Libraries/SgSDK/dx7/SgDX7TextureHooks.h"
#include "Libraries/SgSDK/render/SgImageConverter.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "platform/d3d7/IDirectDraw7.h"
#include "platform/d3d7/IDirectDrawPalette.h"
#include "platform/d3d7/IDirectDrawSurface7.h"

namespace {

using Slot = SgDX7TextureFormat::Slot;

// Zero is not a power of two. 64 & 63 is 0, so 64 passes, while 96 & 95 is 64, so 96 fails.
bool IsPowerOfTwo(unsigned int uiValue) { return uiValue && !(uiValue & (uiValue - 1)); }

// Mipmaps are wanted when the options ask for them outright, or when they defer to the global
// default and that default is on.
bool WantsMipmaps(const SgTexture::LoadOptions& kOptions) {
    return kOptions.m_uiMipMapMode == SgTexture::MIP_YES ||
           (kOptions.m_uiMipMapMode == SgTexture::MIP_DEFAULT && SgTexture::GetMipmapByDefault());
}

}  // namespace

// Walks a preference list for the source's kind of pixels and returns the first slot that passes
// Usable. Returns NO_SLOT when no slot qualifies or the source format is not one of the handled
// kinds.
unsigned int SgDX7SourceTextureData::ChooseFormat(const SgDX7Renderer& kRenderer, const SgPixelFormat& kSource,
                                                  const SgTexture::LoadOptions& kOptions, bool bMipmapped) {
    SgImageConverter* pkConverter = SgImageConverter::GetImageConverter();
    // A slot is usable only when the renderer's table fills it and an image converter exists that
    // accepts converting the source into that format.
    auto Usable = [&](unsigned int uiSlot) {
        const SgDX7TextureFormat* pkFormat = kRenderer.GetTextureFormat(uiSlot);
        return pkFormat && pkConverter && pkConverter->CanConvertPixelData(kSource, pkFormat->m_kFormat);
    };
    auto First = [&](std::initializer_list<unsigned int> kSlots) {
        for (unsigned int uiSlot : kSlots) {
            if (Usable(uiSlot)) return uiSlot;
        }
        return static_cast<unsigned int>(SgDX7TextureFormat::NO_SLOT);
    };
    const unsigned int uiLayout = kOptions.m_uiPixelLayout;
    const bool bTrueColor = (kRenderer.GetFlags() & SgDX7Renderer::FLAG_TRUE_COLOR) != 0;
    // On a true-color renderer every layout except explicit 16-bit prefers 32-bit formats;
    // otherwise only an explicit 32-bit layout does. PIX_DEFAULT therefore gives 32-bit on a
    // true-color renderer and 16-bit elsewhere.
    const bool b32 = bTrueColor ? uiLayout != SgTexture::PIX_HIGH_COLOR_16 : uiLayout == SgTexture::PIX_TRUE_COLOR_32;
    const bool bCompressed = uiLayout == SgTexture::PIX_COMPRESSED;
    const bool bBinary = kOptions.m_uiAlphaFormat == SgTexture::ALPHA_BINARY;

    // For pixels without alpha: DXT first when compression is asked for and usable. Then come the
    // opaque formats of the preferred depth, then those of the other depth, and the alpha formats
    // last.
    auto AsRGB = [&]() {
        if (bCompressed) {
            const unsigned int uiSlot = First({Slot::DXT1, Slot::DXT3, Slot::DXT5});
            if (uiSlot != SgDX7TextureFormat::NO_SLOT) return uiSlot;
        }
        return b32 ? First({Slot::XRGB8888, Slot::ARGB8888, Slot::RGB555, Slot::RGB565, Slot::ARGB1555,
                            Slot::ARGB4444})
                   : First({Slot::RGB555, Slot::RGB565, Slot::XRGB8888, Slot::ARGB8888, Slot::ARGB1555,
                            Slot::ARGB4444});
    };
    // For pixels with alpha, binary alpha starts the DXT order at DXT1 and puts ARGB1555 ahead of
    // ARGB4444. A 32-bit preference keeps ARGB8888 first; a 16-bit preference starts with ARGB1555
    // (binary) or ARGB4444.
    auto AsRGBA = [&]() {
        if (bCompressed) {
            const unsigned int uiSlot =
                bBinary ? First({Slot::DXT1, Slot::DXT3, Slot::DXT5}) : First({Slot::DXT3, Slot::DXT5, Slot::DXT1});
            if (uiSlot != SgDX7TextureFormat::NO_SLOT) return uiSlot;
        }
        if (b32)
            return bBinary ? First({Slot::ARGB8888, Slot::ARGB1555, Slot::ARGB4444})
                           : First({Slot::ARGB8888, Slot::ARGB4444, Slot::ARGB1555});
        return bBinary ? First({Slot::ARGB1555, Slot::ARGB4444, Slot::ARGB8888})
                       : First({Slot::ARGB4444, Slot::ARGB8888, Slot::ARGB1555});
    };

    switch (kSource.GetFormat()) {
        case SgPixelFormat::FMT_PALETTE:
            // A palette source stays PAL8 when 8-bit palettized is asked for, or when the layout
            // is default and no mipmaps are wanted. Otherwise, or when PAL8 is unusable, it
            // converts like RGB.
            if ((uiLayout == SgTexture::PIX_PALETTIZED_8 || (uiLayout == SgTexture::PIX_DEFAULT && !bMipmapped)) &&
                Usable(Slot::PAL8))
                return Slot::PAL8;
            return AsRGB();
        case SgPixelFormat::FMT_RGB:
            return AsRGB();
        case SgPixelFormat::FMT_RGBA:
        case SgPixelFormat::FMT_PALETTE_ALPHA:
            return AsRGBA();
        case SgPixelFormat::FMT_DXT1:
        case SgPixelFormat::FMT_DXT3:
        case SgPixelFormat::FMT_DXT5: {
            // Maps a DXT source to the slot of the same kind by its offset from FMT_DXT1 into
            // Slot::DXT1. That slot is kept unless a 16-bit or 32-bit layout is demanded or it is
            // unusable; then the source is converted as RGBA.
            const unsigned int uiSame = Slot::DXT1 + (kSource.GetFormat() - SgPixelFormat::FMT_DXT1);
            if (uiLayout != SgTexture::PIX_HIGH_COLOR_16 && uiLayout != SgTexture::PIX_TRUE_COLOR_32 && Usable(uiSame))
                return uiSame;
            return AsRGBA();
        }
        default:
            return SgDX7TextureFormat::NO_SLOT;
    }
}

SgDX7SourceTextureData::SgDX7SourceTextureData(SgSourceTexture* pkTexture, SgDX7Renderer* pkRenderer)
    : SgDX7TextureData(pkTexture, pkRenderer) {
    // Each residency record is pointed back at this data so it knows what it belongs to.
    for (SgDX7TextureResidency& rkRecord : m_akResidency) rkRecord.m_pkData = this;
    pkTexture->AddRendererData(this);

    SgPointer<SgPixelData> spSource;
    SgImageConverter* pkConverter = SgImageConverter::GetImageConverter();
    // A texture with a file name is read from its path, and only when a converter exists. Any
    // other texture uses the pixel data the application gave it.
    if (pkTexture->GetFileName()) {
        if (pkConverter) spSource = pkConverter->ReadImageFile(pkTexture->GetPath(), nullptr);
    } else {
        spSource = pkTexture->GetSourcePixelData();
    }

    const SgTexture::LoadOptions& kOptions = pkTexture->GetLoadOptions();
    SgPointer<SgPixelData> spConverted;
    const SgDX7TextureFormat* pkFormat = nullptr;
    // Only power-of-two sources are converted. A missing or non-power-of-two image goes straight
    // to the default texture below.
    if (spSource && IsPowerOfTwo(spSource->GetWidth(0)) && IsPowerOfTwo(spSource->GetHeight(0))) {
        const bool bOverMaximum =
            SgDX7TextureHooks::IsTextureOverMaximumSize(spSource->GetWidth(0), spSource->GetHeight(0));
        // An image over the maximum size, 4096 a side by default through the hooks, gets mipmap
        // levels even when none were asked for. Without levels, the manager's DescribeSurface
        // could skip none. ChooseFormat still receives only the wish.
        m_bMipmapped = WantsMipmaps(kOptions) || bOverMaximum;
        const unsigned int uiSlot = ChooseFormat(*pkRenderer, spSource->GetPixelFormat(), kOptions,
                                                 WantsMipmaps(kOptions));
        pkFormat = pkRenderer->GetTextureFormat(uiSlot);
        if (pkFormat) {
            spConverted = pkConverter->ConvertPixelData(*spSource, pkFormat->m_kFormat, spSource, m_bMipmapped);
            // A failed conversion keeps the source's revision: nothing converts again until it changes.
            m_uiSourceRevision = spSource->GetRevision();
        }
    } else {
        m_uiSourceRevision = 1;
    }
    // If conversion failed or was never tried, the renderer's default format and pixels are used
    // as a single level.
    if (!spConverted) {
        pkFormat = pkRenderer->GetDefaultTextureFormat();
        spConverted = pkRenderer->GetDefaultPixelData();
        m_bMipmapped = false;
    }
    if (!pkFormat || !spConverted) return;

    m_kPixelFormat = pkFormat->m_kFormat;
    m_uiFormatSlot = pkFormat->m_uiFormatIndex;
    m_uiWidth = spConverted->GetWidth(0);
    m_uiHeight = spConverted->GetHeight(0);
    // CreateSurface may leave m_pkSurface null, in which case nothing is copied and the manager's
    // DescribeSurface refuses to place this texture.
    CreateSurface(*spConverted);
    if (m_pkSurface) CopyToSurface(*spConverted);
    // The pools count the converted total over all levels as this texture's bytes.
    m_uiByteSize = spConverted->GetTotalSize();
    // Records the palette and its revision now, so a later Refresh finds the same palette at the
    // same revision and does not convert again for it.
    AttachPalette(spSource ? spSource->GetPalette() : nullptr);
}

// Releases any device surfaces in either pool, unlinking their records from the pool lists, before
// the base destructor drops the system surface.
SgDX7SourceTextureData::~SgDX7SourceTextureData() {
    for (SgDX7TextureResidency& rkRecord : m_akResidency) {
        if (rkRecord.m_pkSurface) SgDX7TexturePool::ReleaseRecord(rkRecord);
    }
}

bool SgDX7SourceTextureData::HasSurface() const {
    return m_akResidency[0].m_pkSurface || m_akResidency[1].m_pkSurface;
}

void SgDX7SourceTextureData::CreateSurface(const SgPixelData& kPixels) {
    DDSURFACEDESC2 kDesc;
    kDesc.dwSize = sizeof(kDesc);
    kDesc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    kDesc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY;
    kDesc.dwWidth = kPixels.GetWidth(0);
    kDesc.dwHeight = kPixels.GetHeight(0);
    kDesc.ddpfPixelFormat = SgDX7PixelFormatToDD(m_kPixelFormat);
    // The flag is overwritten from the converted levels, so a conversion that produced one level
    // leaves the data non-mipmapped.
    m_bMipmapped = kPixels.GetNumMipmapLevels() > 1;
    if (m_bMipmapped) {
        kDesc.dwFlags |= DDSD_MIPMAPCOUNT;
        kDesc.dwMipMapCount = kPixels.GetNumMipmapLevels();
        kDesc.ddsCaps.dwCaps |= DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;
    }
    IDirectDraw7* pkDirectDraw = m_pkRenderer->GetDirectDraw();
    if (!pkDirectDraw || FAILED(pkDirectDraw->CreateSurface(&kDesc, &m_pkSurface, nullptr))) m_pkSurface = nullptr;
}

void SgDX7SourceTextureData::CopyToSurface(SgPixelData& kPixels) {
    IDirectDrawSurface7* pkLevel = m_pkSurface;
    // An extra reference, because the loop releases every level it leaves, including the top one
    // that m_pkSurface still owns.
    pkLevel->AddRef();
    // Walks the whole attached chain; surface levels beyond the pixel data's level count are
    // stepped over without copying.
    for (unsigned int uiLevel = 0; pkLevel; ++uiLevel) {
        if (uiLevel < kPixels.GetNumMipmapLevels()) {
            IDirectDrawPalette* pkDDPalette = nullptr;
            // Only a level that already carries a DirectDraw palette receives the pixel data's
            // entries. GetPalette adds a reference, which is dropped just after.
            if (kPixels.GetPalette() && SUCCEEDED(pkLevel->GetPalette(&pkDDPalette)) && pkDDPalette) {
                PALETTEENTRY akEntries[SgPalette::NUM_ENTRIES];
                std::memcpy(akEntries, kPixels.GetPalette()->GetEntries(), sizeof(akEntries));
                pkDDPalette->SetEntries(0, 0, SgPalette::NUM_ENTRIES, akEntries);
            }
            D3D7SafeRelease(pkDDPalette);
            DDSURFACEDESC2 kDesc;
            kDesc.dwSize = sizeof(kDesc);
            if (SUCCEEDED(pkLevel->Lock(nullptr, &kDesc, 0, nullptr))) {
                auto* pucDest = static_cast<unsigned char*>(kDesc.lpSurface);
                const unsigned char* pucSource = kPixels.GetLevelPixels(uiLevel);
                const unsigned int uiLevelBytes = kPixels.GetLevelSize(uiLevel);
                // With a pitch, each row copies min(width × bytes per pixel, pitch) at the pitch's
                // stride. For example, a 64-wide 16-bit level copies 128 bytes into rows 256 bytes
                // apart.
                if ((kDesc.dwFlags & DDSD_PITCH) && kDesc.lPitch > 0) {
                    const unsigned int uiRowBytes = kPixels.GetWidth(uiLevel) * kPixels.GetBytesPerPixel();
                    const unsigned int uiRows = kDesc.dwHeight;
                    // Never beyond the level's own bytes, whatever the surface claims.
                    for (unsigned int uiRow = 0; uiRow < uiRows && (uiRow + 1) * uiRowBytes <= uiLevelBytes; ++uiRow)
                        std::memcpy(pucDest + uiRow * static_cast<unsigned int>(kDesc.lPitch),
                                    pucSource + uiRow * uiRowBytes, std::min<unsigned int>(uiRowBytes, kDesc.lPitch));
                } else {
                    // Without a pitch, the level is copied as one block of its size, capped by
                    // dwLinearSize when that is nonzero.
                    std::memcpy(pucDest, pucSource, std::min(uiLevelBytes, kDesc.dwLinearSize ? kDesc.dwLinearSize
                                                                                               : uiLevelBytes));
                }
                pkLevel->Unlock(nullptr);
            }
        }
        DDSCAPS2 kCaps;
        kCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_MIPMAP;
        IDirectDrawSurface7* pkNext = nullptr;
        if (FAILED(pkLevel->GetAttachedSurface(&kCaps, &pkNext))) pkNext = nullptr;
        pkLevel->Release();
        pkLevel = pkNext;
    }
}

bool SgDX7SourceTextureData::AttachPalette(SgPalette* pkPalette) {
    if (!pkPalette) return false;
    SgDX7PaletteData* pkPaletteData = SgDX7PaletteData::Find(pkPalette, m_pkRenderer);
    // A palette seen for the first time is prepared by the renderer and then looked up; a known
    // one is brought up to date.
    const bool bCreated = pkPaletteData == nullptr;
    if (bCreated) {
        m_pkRenderer->PreparePalette(pkPalette);
        pkPaletteData = SgDX7PaletteData::Find(pkPalette, m_pkRenderer);
    } else {
        pkPaletteData->Update();
    }
    const bool bOwnPalettized = m_kPixelFormat.IsPalettized();
    // Palettized formats carry their colors in the DirectDraw palette, so only non-palettized data
    // must be converted again. That happens when its palette data was just created or the
    // palette's revision has moved.
    const bool bConvert = !bOwnPalettized && (bCreated || pkPalette->GetRevision() != m_uiPaletteRevision);
    m_uiPaletteRevision = pkPalette->GetRevision();
    // With the same palette as before, only the revision decides the result.
    if (pkPalette == m_spPalette) return bConvert;
    m_spPalette = pkPalette;
    // A different palette on non-palettized data always asks for conversion.
    if (!bOwnPalettized) return true;
    // Palettized data gives the new DirectDraw palette to the system surface, and Upload passes it
    // on to the device surfaces from there.
    if (m_pkSurface && pkPaletteData && pkPaletteData->GetDirectDrawPalette())
        m_pkSurface->SetPalette(pkPaletteData->GetDirectDrawPalette());
    return bConvert;
}

void SgDX7SourceTextureData::Refresh() {
    auto* pkTexture = static_cast<SgSourceTexture*>(GetTexture());
    // Only application-supplied pixels are refreshed; file textures are read once, in the
    // constructor.
    SgPixelData* pkSource = pkTexture->GetFileName() ? nullptr : pkTexture->GetSourcePixelData();
    if (!pkSource) return;
    const bool bPaletteChanged = AttachPalette(pkSource->GetPalette());
    // Nothing is done unless the palette asks for it or the source's revision differs from the one
    // last converted.
    if (!bPaletteChanged && pkSource->GetRevision() == m_uiSourceRevision) return;
    SgImageConverter* pkConverter = SgImageConverter::GetImageConverter();
    SgPointer<SgPixelData> spConverted =
        pkConverter ? pkConverter->ConvertPixelData(*pkSource, m_kPixelFormat, pkSource, m_bMipmapped) : nullptr;
    m_uiSourceRevision = pkSource->GetRevision();
    // A new upload count no longer matches the residency records' counts, so the manager blits the
    // system surface again.
    ++m_uiUploadCount;
    if (m_pkSurface && spConverted) CopyToSurface(*spConverted);
}
