/*
 * Gives a recording renderer per-texture device entries and counts the live entries in a shared
 * static. PrepareTexture defers to the base renderer first and attaches an entry only on success,
 * once per texture. FindData picks this renderer's entries out of a texture's chain by type and
 * owner. The destructor walks the global texture list to detach them.
 */
#include "tests/Libraries/SgSDK/render/TextureTestRenderer.h"

#include "Libraries/SgSDK/render/SgSourceTexture.h"

TextureTestRenderer::Data::Data(SgTexture* pkTexture, TextureTestRenderer* pkRenderer, unsigned int uiWidth,
                                unsigned int uiHeight)
    : RendererData(pkTexture), m_pkRenderer(pkRenderer), m_uiWidth(uiWidth), m_uiHeight(uiHeight) {
    ++ms_uiLiveData;
}

TextureTestRenderer::Data::~Data() { --ms_uiLiveData; }

TextureTestRenderer::~TextureTestRenderer() {
    // Walks every texture in the global list, not only the ones it prepared, since FindData
    // returns null where this renderer has no entry.
    for (SgTexture* pkTexture = SgTexture::GetListHead(); pkTexture; pkTexture = pkTexture->GetListNext()) {
        if (Data* pkData = FindData(pkTexture)) pkTexture->RemoveRendererData(pkData);
    }
}

void TextureTestRenderer::AttachData(SgTexture* pkTexture, unsigned int uiWidth, unsigned int uiHeight) {
    pkTexture->AddRendererData(new Data(pkTexture, this, uiWidth, uiHeight));
}

TextureTestRenderer::Data* TextureTestRenderer::FindData(const SgTexture* pkTexture) const {
    for (SgTexture::RendererData* pkData = pkTexture->GetRendererData(); pkData; pkData = pkData->GetNext()) {
        // The chain may hold entries of other kinds or of other renderers; the cast and the owner
        // check skip them.
        Data* pkOwn = dynamic_cast<Data*>(pkData);
        if (pkOwn && pkOwn->m_pkRenderer == this) return pkOwn;
    }
    return nullptr;
}

bool TextureTestRenderer::PrepareTexture(SgSourceTexture* pkTexture) {
    if (!RecordingRenderer::PrepareTexture(pkTexture)) return false;
    if (!FindData(pkTexture)) AttachData(pkTexture, m_uiDeviceWidth, m_uiDeviceHeight);
    return true;
}
