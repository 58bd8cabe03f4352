#pragma once
// What the Direct3D 7 renderer hangs on a texture: the device format chosen for it, its size and
// whether it has mipmap levels. The render-target kind and the source kind derive from it.
// Entries are deleted through their texture's chain (SgTexture::RemoveRendererData, or the
// texture's own destruction), which unlinks them first.
#include "Libraries/SgSDK/dx7/SgDX7TextureFormat.h"
#include "Libraries/SgSDK/render/SgTexture.h"

class IDirectDrawSurface7;
class SgDX7RenderedTextureData;
class SgDX7Renderer;
class SgDX7SourceTextureData;

class SgDX7TextureData : public SgTexture::RendererData {
public:
    SgDX7TextureData(SgTexture* pkTexture, SgDX7Renderer* pkRenderer);
    ~SgDX7TextureData() override;

    virtual bool HasSurface() const = 0;
    unsigned int GetWidth() const override { return m_uiWidth; }
    unsigned int GetHeight() const override { return m_uiHeight; }
    virtual const SgPixelFormat* GetPixelFormat() const { return &m_kPixelFormat; }
    virtual SgDX7RenderedTextureData* AsRenderedData() { return nullptr; }
    virtual SgDX7SourceTextureData* AsSourceData() { return nullptr; }

    SgDX7Renderer* GetRenderer() const { return m_pkRenderer; }
    unsigned int GetFormatSlot() const { return m_uiFormatSlot; }
    bool IsMipmapped() const { return m_bMipmapped; }
    IDirectDrawSurface7* GetSurface() const { return m_pkSurface; }

    // This renderer's entry in the texture's chain, or null.
    static SgDX7TextureData* Find(const SgTexture* pkTexture, const SgDX7Renderer* pkRenderer);

protected:
    SgDX7Renderer* m_pkRenderer;
    SgPixelFormat m_kPixelFormat;
    unsigned int m_uiFormatSlot = SgDX7TextureFormat::NO_SLOT;
    unsigned int m_uiWidth = 0;
    unsigned int m_uiHeight = 0;
    bool m_bMipmapped = false;
    // Owned reference; null when none was made.
    IDirectDrawSurface7* m_pkSurface = nullptr;
};
