#pragma once
// The data of a render-target texture: the framebuffer the renderer draws into when the texture
// is the render target, and the format record copied from it.
#include "Libraries/SgSDK/dx7/SgDX7TextureData.h"

class SgDX7Framebuffer;

class SgDX7RenderedTextureData : public SgDX7TextureData {
public:
    // Takes a reference to the framebuffer and copies its format and size.
    SgDX7RenderedTextureData(SgTexture* pkTexture, SgDX7Renderer* pkRenderer, SgDX7Framebuffer* pkFramebuffer);
    ~SgDX7RenderedTextureData() override;

    bool HasSurface() const override { return m_pkFramebuffer != nullptr; }
    SgDX7RenderedTextureData* AsRenderedData() override { return this; }

    SgDX7Framebuffer* GetFramebuffer() const { return m_pkFramebuffer; }
    const SgDX7TextureFormat& GetTextureFormat() const { return m_kTextureFormat; }
    // The surface drawn into, which stages bind as the texture; null without a framebuffer.
    IDirectDrawSurface7* GetRenderSurface() const;

private:
    SgDX7Framebuffer* m_pkFramebuffer;
    SgDX7TextureFormat m_kTextureFormat;
};
