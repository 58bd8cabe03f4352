#include "Libraries/SgSDK/dx7/SgDX7RenderedTextureData.h"

#include "Libraries/SgSDK/dx7/SgDX7Framebuffer.h"

SgDX7RenderedTextureData::SgDX7RenderedTextureData(SgTexture* pkTexture, SgDX7Renderer* pkRenderer,
                                                   SgDX7Framebuffer* pkFramebuffer)
    : SgDX7TextureData(pkTexture, pkRenderer), m_pkFramebuffer(pkFramebuffer) {
    m_pkFramebuffer->AddRef();
    m_kTextureFormat = pkFramebuffer->GetFormat();
    m_uiWidth = pkFramebuffer->GetWidth();
    m_uiHeight = pkFramebuffer->GetHeight();
}

SgDX7RenderedTextureData::~SgDX7RenderedTextureData() {
    if (m_pkFramebuffer) m_pkFramebuffer->Release();
}

IDirectDrawSurface7* SgDX7RenderedTextureData::GetRenderSurface() const {
    return m_pkFramebuffer ? m_pkFramebuffer->GetBackBuffer() : nullptr;
}
