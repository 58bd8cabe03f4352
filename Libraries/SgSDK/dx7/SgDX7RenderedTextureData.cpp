/*
 * Wraps a framebuffer as a texture's renderer data, so a rendered texture serves both as render
 * target and as a stage's texture. The constructor copies the framebuffer's format record and
 * size, then finds the renderer's texture slot with the same pixel format. The destructor drops
 * the framebuffer reference taken at construction.
 */
#include "Libraries/SgSDK/dx7/SgDX7RenderedTextureData.h"

#include "Libraries/SgSDK/dx7/SgDX7Framebuffer.h"
#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"

SgDX7RenderedTextureData::SgDX7RenderedTextureData(SgTexture* pkTexture, SgDX7Renderer* pkRenderer,
                                                   SgDX7Framebuffer* pkFramebuffer)
    : SgDX7TextureData(pkTexture, pkRenderer), m_pkFramebuffer(pkFramebuffer) {
    // PrepareRenderedTexture releases its own reference right after constructing this, so this one
    // keeps the framebuffer alive.
    m_pkFramebuffer->AddRef();
    m_kTextureFormat = pkFramebuffer->GetFormat();
    m_uiWidth = pkFramebuffer->GetWidth();
    m_uiHeight = pkFramebuffer->GetHeight();
    // The framebuffer knows its pixel format only; the pipeline pairs textures by slot.
    m_kPixelFormat = m_kTextureFormat.m_kFormat;
    // The first slot whose format equals the framebuffer's wins; with none, m_uiFormatSlot and the
    // copied format index keep the values they had before the loop.
    for (unsigned int uiSlot = 0; uiSlot < SgDX7TextureFormat::SLOT_COUNT; ++uiSlot) {
        const SgDX7TextureFormat* pkFormat = pkRenderer->GetTextureFormat(uiSlot);
        if (pkFormat && pkFormat->m_kFormat == m_kPixelFormat) {
            m_uiFormatSlot = uiSlot;
            m_kTextureFormat.m_uiFormatIndex = uiSlot;
            break;
        }
    }
}

SgDX7RenderedTextureData::~SgDX7RenderedTextureData() {
    if (m_pkFramebuffer) m_pkFramebuffer->Release();
}

IDirectDrawSurface7* SgDX7RenderedTextureData::GetRenderSurface() const {
    return m_pkFramebuffer ? m_pkFramebuffer->GetBackBuffer() : nullptr;
}
