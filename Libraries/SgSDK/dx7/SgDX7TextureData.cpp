/*
 * Base of the renderer's texture records. The constructor stores the texture and renderer, the
 * destructor drops the owned system surface, and Find picks this renderer's entry from the
 * texture's chain.
 */
#include "Libraries/SgSDK/dx7/SgDX7TextureData.h"

#include "platform/d3d7/IDirectDrawSurface7.h"

SgDX7TextureData::SgDX7TextureData(SgTexture* pkTexture, SgDX7Renderer* pkRenderer)
    : SgTexture::RendererData(pkTexture), m_pkRenderer(pkRenderer) {}

SgDX7TextureData::~SgDX7TextureData() {
    D3D7SafeRelease(m_pkSurface);
}

SgDX7TextureData* SgDX7TextureData::Find(const SgTexture* pkTexture, const SgDX7Renderer* pkRenderer) {
    if (!pkTexture) return nullptr;
    for (SgTexture::RendererData* pkData = pkTexture->GetRendererData(); pkData; pkData = pkData->GetNext()) {
        // Entries of other renderer kinds fail the cast; the first entry with the same renderer is
        // returned.
        auto* pkOurs = dynamic_cast<SgDX7TextureData*>(pkData);
        if (pkOurs && pkOurs->m_pkRenderer == pkRenderer) return pkOurs;
    }
    return nullptr;
}
