#pragma once
// The renderer on the OpenGL device offscreen in a kSize x kSize window, looking along +z with +x
// right and +y up: the pixel tests read back what it drew.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "Libraries/SgSDK/dx7/SgDX7State.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "platform/d3d7/GLDriver.h"
#include "tests/Libraries/SgSDK/dx7/DX7BackBufferPixel.h"
#include "tests/Libraries/SgSDK/dx7/DX7DrawFixture.h"

class DX7GLPixelFixture : public DX7Test {
public:
    static constexpr int kSize = 64;

    void SetUp() override {
        DX7Test::SetUp();
        m_kWindow.m_iWidth = kSize;
        m_kWindow.m_iHeight = kSize;
        D3D7InstallDriver(&m_kDriver);
        m_spRenderer = Create();
        ASSERT_NE(m_spRenderer, nullptr) << SgDX7Renderer::GetLastErrorText();
        m_spRenderer->SetBackgroundColor(SgColor(0.0f, 0.0f, 1.0f));
        // Looking along +z with +x right and +y up; a point at depth z lands at (x / z, y / z).
        m_spRenderer->SetCameraData(SgPoint3::ZERO, SgPoint3(0, 0, 1), SgPoint3(0, 1, 0), SgPoint3(1, 0, 0),
                                    SgFrustum(-1, 1, 1, -1, 1, 10), SgRect<float>(0, 1, 1, 0));
    }
    void TearDown() override {
        // The renderer goes while its driver is still installed.
        if (m_spRenderer) {
            m_spRenderer->SetCurrentPropertyState(nullptr);
            m_spRenderer->SetCurrentEffectState(nullptr);
        }
        m_spRenderer = nullptr;
        SgDX7State::ResetForTests();
        D3D7InstallDriver(&m_kRecorder);
        DX7Test::TearDown();
    }

    // The back buffer's pixel as 0xRRGGBB, x from the left and y from the top.
    uint32_t Pixel(int iX, int iY) { return ReadBackBufferPixel(m_spRenderer, iX, iY); }

    // A texture of 0xRRGGBB texels, row by row from the top, in the device's XRGB8888 format
    // (the plain converter keeps pixels already in the chosen format).
    SgSourceTexture* Texture(unsigned int uiWidth, unsigned int uiHeight, std::initializer_list<uint32_t> kTexels) {
        const SgDX7TextureFormat* pkFormat = m_spRenderer->GetTextureFormat(SgDX7TextureFormat::XRGB8888);
        if (!pkFormat) return nullptr;
        SgPointer<SgPixelData> spPixels = new SgPixelData(uiWidth, uiHeight, pkFormat->m_kFormat, 1);
        const SgPixelFormat& kFormat = pkFormat->m_kFormat;
        unsigned int i = 0;
        for (uint32_t uiTexel : kTexels) {
            const uint32_t uiValue = ((uiTexel >> 16) & 0xFF) << kFormat.GetRedShift() |
                                     ((uiTexel >> 8) & 0xFF) << kFormat.GetGreenShift() |
                                     (uiTexel & 0xFF) << kFormat.GetBlueShift();
            std::memcpy(spPixels->GetPixel(i % uiWidth, i / uiWidth, 0), &uiValue, 4);
            ++i;
        }
        SgTexture::LoadOptions kOptions{SgTexture::PIX_DEFAULT, SgTexture::MIP_NO, SgTexture::ALPHA_NONE};
        SgSourceTexture* pkTexture = SgSourceTexture::CreateFromPixelData(spPixels, kOptions);
        m_kTextures.push_back(pkTexture);
        return pkTexture;
    }

    GLDriver m_kDriver;
    std::vector<SgPointer<SgTexture>> m_kTextures;
};
