#pragma once
// Texture tests on the recording device: a converter that makes pixel data of any format
// without touching pixels (and notes what it was asked), and textures made from pixel data.
#include "Libraries/SgSDK/dx7/SgDX7SourceTextureData.h"
#include "Libraries/SgSDK/dx7/SgDX7TextureManager.h"
#include "Libraries/SgSDK/render/SgImageConverter.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "tests/Libraries/SgSDK/dx7/DX7Fixture.h"

class FakeConverter : public SgImageConverter {
public:
    bool CanConvertPixelData(const SgPixelFormat&, const SgPixelFormat& kDest) override;
    SgPixelData* ConvertPixelData(SgPixelData& kSource, const SgPixelFormat& kDestFormat, SgPixelData* pkReuse,
                                  bool bMipmaps) override;

    int m_iConversions = 0;
    bool m_bLastMipmaps = false;
    bool m_bFail = false;
    // Destination format codes it refuses.
    std::vector<unsigned int> m_kRefused;
};

class DX7TextureTest : public DX7Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Creates the renderer (the display depth and the device's texture formats as the test set
    // them); fails the test when it cannot.
    SgDX7Renderer* Make(unsigned int uiFlags = SgDX7Renderer::CREATE_ZBUFFER_16);
    // The device entries of the first adapter, for changes before creation.
    void ForEachDevice(void (*pfnChange)(D3D7DeviceEntry&));
    // A source texture of new pixel data (the format's zero pixels); prepared on the renderer.
    SgSourceTexture* MakeTexture(unsigned int uiWidth, unsigned int uiHeight, const SgPixelFormat& kFormat,
                                 SgTexture::LoadOptions kOptions = {}, unsigned int uiLevels = 1);
    SgDX7SourceTextureData* Data(SgTexture* pkTexture) const;
    SgDX7TextureManager* Manager() const { return m_spRenderer->GetTextureManager(); }
    // The manager's surface for the texture on a stage, through a slot of the fixture's own.
    IDirectDrawSurface7* Bind(SgTexture* pkTexture, int iStage = -1, bool* pbChanged = nullptr);
    void NewFrame() { Manager()->NewFrame(); }

    SgPointer<FakeConverter> m_spConverter;
    SgPointer<SgImageConverter> m_spPrevious;
    std::vector<SgPointer<SgTexture>> m_kTextures;
    SgTexture* m_pkSlot = nullptr;
};
