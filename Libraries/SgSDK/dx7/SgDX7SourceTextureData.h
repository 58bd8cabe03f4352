#pragma once
// The data of a source texture: its pixels converted into one of the device's texture formats
// and kept, with all levels and for palettized formats a palette, in a system-memory texture
// surface. The texture manager copies that surface into device surfaces of its pools.
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/dx7/SgDX7TextureData.h"
#include "Libraries/SgSDK/dx7/SgDX7TextureManager.h"
#include "Libraries/SgSDK/render/SgPalette.h"

class SgPixelData;
class SgSourceTexture;

class SgDX7SourceTextureData : public SgDX7TextureData {
public:
    // Converts the texture's pixels and appends itself to the texture's chain; falls back to the
    // renderer's white default texture when the pixels cannot be used.
    SgDX7SourceTextureData(SgSourceTexture* pkTexture, SgDX7Renderer* pkRenderer);
    ~SgDX7SourceTextureData() override;

    bool HasSurface() const override;
    SgDX7SourceTextureData* AsSourceData() override { return this; }

    // Converts the application's pixels again when they or their palette changed.
    void Refresh();
    // True when the pixels must be converted again for the palette.
    bool AttachPalette(SgPalette* pkPalette);

    unsigned int GetByteSize() const { return m_uiByteSize; }
    unsigned int GetUploadCount() const { return m_uiUploadCount; }
    unsigned int GetSourceRevision() const { return m_uiSourceRevision; }
    SgPalette* GetPalette() const { return m_spPalette; }
    SgDX7TextureResidency& GetResidency(int iPool) { return m_akResidency[iPool == 1 ? 1 : 0]; }
    const SgDX7TextureResidency& GetResidency(int iPool) const { return m_akResidency[iPool == 1 ? 1 : 0]; }

    // The slot of the renderer's format table for a source format and load options, or NO_SLOT.
    static unsigned int ChooseFormat(const SgDX7Renderer& kRenderer, const SgPixelFormat& kSource,
                                     const SgTexture::LoadOptions& kOptions, bool bMipmapped);

private:
    // Makes the system surface for converted pixels; sets the mipmapped flag from its levels.
    void CreateSurface(const SgPixelData& kPixels);
    // Copies every level into the system surface chain.
    void CopyToSurface(SgPixelData& kPixels);

    unsigned int m_uiByteSize = 0;
    SgPointer<SgPalette> m_spPalette;
    unsigned int m_uiSourceRevision = 0;
    unsigned int m_uiUploadCount = 1;
    unsigned int m_uiPaletteRevision = 0;
    SgDX7TextureResidency m_akResidency[2];
};
