#pragma once
// A recording renderer that also keeps device data on the textures it prepares, as a real
// renderer does: an entry of its own kind at the end of each texture's chain, dropped from every
// live texture when the renderer dies.
#include "Libraries/SgSDK/render/SgTexture.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"

class TextureTestRenderer : public RecordingRenderer {
public:
    class Data : public SgTexture::RendererData {
    public:
        Data(SgTexture* pkTexture, TextureTestRenderer* pkRenderer, unsigned int uiWidth, unsigned int uiHeight);
        ~Data() override;
        unsigned int GetWidth() const override { return m_uiWidth; }
        unsigned int GetHeight() const override { return m_uiHeight; }

        TextureTestRenderer* m_pkRenderer;
        unsigned int m_uiWidth;
        unsigned int m_uiHeight;
    };

    TextureTestRenderer() = default;
    ~TextureTestRenderer() override;

    // Appends an entry of this renderer to the texture's chain.
    void AttachData(SgTexture* pkTexture, unsigned int uiWidth, unsigned int uiHeight);
    // This renderer's entry on the texture, or null.
    Data* FindData(const SgTexture* pkTexture) const;

    // Logs the call; on success and when the texture has no entry of this renderer yet, attaches
    // one of the given device size.
    bool PrepareTexture(SgSourceTexture* pkTexture) override;
    unsigned int m_uiDeviceWidth = 32;
    unsigned int m_uiDeviceHeight = 16;

    // Entries alive across all renderers.
    static inline unsigned int ms_uiLiveData = 0;
};
