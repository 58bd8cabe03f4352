#include "tests/Libraries/SgSDK/dx7/DX7TextureFixture.h"

#include <algorithm>

bool FakeConverter::CanConvertPixelData(const SgPixelFormat&, const SgPixelFormat& kDest) {
    // The source format is ignored, so only destination format codes listed in m_kRefused are
    // refused.
    return std::find(m_kRefused.begin(), m_kRefused.end(), kDest.GetFormat()) == m_kRefused.end();
}

SgPixelData* FakeConverter::ConvertPixelData(SgPixelData& kSource, const SgPixelFormat& kDestFormat, SgPixelData*,
                                             bool bMipmaps) {
    ++m_iConversions;
    m_bLastMipmaps = bMipmaps;
    // The call is counted and its mipmap request recorded before the failure check, so a refused
    // conversion still shows in m_iConversions.
    if (m_bFail) return nullptr;
    // The source is handed back only when its format matches and its level count fits the request:
    // more than one level when mipmaps are wanted, exactly one when not. For example, a one-level
    // source asked for mipmaps gets new data.
    const bool bLevelsMatch = bMipmaps ? kSource.GetNumMipmapLevels() > 1 : kSource.GetNumMipmapLevels() == 1;
    if (kSource.GetPixelFormat() == kDestFormat && bLevelsMatch) return &kSource;
    return new SgPixelData(kSource.GetWidth(0), kSource.GetHeight(0), kDestFormat, bMipmaps ? 0 : 1);
}

void DX7TextureTest::SetUp() {
    DX7Test::SetUp();
    SgTextureGlobals::ResetForTests();
    m_spPrevious = SgImageConverter::GetImageConverter();
    m_spConverter = new FakeConverter;
    SgImageConverter::SetImageConverter(m_spConverter);
}

void DX7TextureTest::TearDown() {
    // Bind hands m_pkSlot to the manager, and whatever it holds at the end is released here,
    // before the textures it may point at are dropped.
    if (m_pkSlot) m_pkSlot->Release();
    m_pkSlot = nullptr;
    m_kTextures.clear();
    SgImageConverter::SetImageConverter(m_spPrevious);
    SgTextureGlobals::ResetForTests();
    DX7Test::TearDown();
}

SgDX7Renderer* DX7TextureTest::Make(unsigned int uiFlags) {
    m_spRenderer = Create(0, uiFlags);
    EXPECT_NE(m_spRenderer, nullptr) << SgDX7Renderer::GetLastErrorText();
    return m_spRenderer;
}

void DX7TextureTest::ForEachDevice(void (*pfnChange)(D3D7DeviceEntry&)) {
    for (D3D7DeviceEntry& rkDevice : Adapter().m_kDevices) pfnChange(rkDevice);
}

SgSourceTexture* DX7TextureTest::MakeTexture(unsigned int uiWidth, unsigned int uiHeight, const SgPixelFormat& kFormat,
                                             SgTexture::LoadOptions kOptions, unsigned int uiLevels) {
    SgPointer<SgPixelData> spPixels = new SgPixelData(uiWidth, uiHeight, kFormat, uiLevels);
    SgSourceTexture* pkTexture = SgSourceTexture::CreateFromPixelData(spPixels, kOptions);
    m_kTextures.push_back(pkTexture);
    return pkTexture;
}

SgDX7SourceTextureData* DX7TextureTest::Data(SgTexture* pkTexture) const {
    SgDX7TextureData* pkData = SgDX7TextureData::Find(pkTexture, m_spRenderer);
    return pkData ? pkData->AsSourceData() : nullptr;
}

IDirectDrawSurface7* DX7TextureTest::Bind(SgTexture* pkTexture, int iStage, bool* pbChanged) {
    bool bChanged = false;
    bool bMipmapped = false;
    // bMipmapped is discarded, and the changed flag is written back only when the caller passed
    // somewhere to put it.
    IDirectDrawSurface7* pkSurface = Manager()->GetTextureSurface(iStage, pkTexture, m_pkSlot, bChanged, bMipmapped);
    if (pbChanged) *pbChanged = bChanged;
    return pkSurface;
}
