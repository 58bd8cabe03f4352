// The glowable-texture effect on the OpenGL device, offscreen on Mesa: what its glow does to the
// pixels of a textured sign.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgStencilProperty.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "game/effects/CEffectGlowableTexture.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObjectDescription.h"
#include "tests/game/shadows/OffscreenGL.h"
#include "tests/game/shadows/ShadowTestScenes.h"
#include "tests/game/shadows/ShadowTestSupport.h"

namespace {

// The fixture starts the offscreen GL device for each test and keeps the renderer, scene, node
// text and effect for the test's lifetime.
class GlowableTextureGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_spRenderer = m_kGL.Start();
        // An assertion in SetUp ends the test before any scene is built when the device cannot
        // start.
        ASSERT_NE(m_spRenderer, nullptr) << SgDX7Renderer::GetLastErrorText();
    }
    void TearDown() override {
        // The effect, its text, the scene and the renderer are all released before Stop.
        m_spEffect.reset();
        m_spIni = nullptr;
        m_spScene = nullptr;
        m_spRenderer = nullptr;
        m_kGL.Stop();
    }

    // A sign seen from above: a grey-textured square, dimly self-lit so that the glow's addition
    // shows, drawn from both sides.
    CEffectGlowableTexture* MakeSign() {
        m_spScene = new SgNode;
        SgPointer<SgNode> spSign = new SgNode;
        spSign->SetName("sign");
        SgTriShape* pkShape = MakeFlatSquare(1.0f);
        auto* pkMaterial = new SgMaterialProperty;
        // Emittance of 0.3 keeps the sign visible but dim, leaving room for the glow to raise the
        // brightness.
        pkMaterial->SetEmittance(SgColor(0.3f, 0.3f, 0.3f));
        pkShape->AttachProperty(pkMaterial);
        SgPointer<SgPixelData> spTexels = new SgPixelData(2, 2, SgPixelFormat::RGBA32, 1);
        // 2 × 2 texels of 4 bytes each; every byte 0x80, so each channel and the alpha are
        // mid-grey.
        std::memset(spTexels->GetPixels(), 0x80, 2 * 2 * 4);
        pkShape->AttachProperty(new SgTexturingProperty(spTexels));
        auto* pkTwoSided = new SgStencilProperty;
        pkTwoSided->SetDrawMode(SgStencilProperty::DRAW_BOTH);
        pkShape->AttachProperty(pkTwoSided);
        spSign->AttachChild(pkShape);
        // The string extra data is the node's text that ParseNodeIni reads below; it names the
        // effect Sign.
        spSign->AddExtraData(new SgStringExtraData("[Effect]\r\nEffectName=Sign\r\n"));
        m_spScene->AttachChild(spSign);

        CVeskGameObjectDescription kDescription;
        kDescription.m_spNode = spSign;
        m_spIni = CVeskGameLevel::ParseNodeIni(spSign);
        // The description holds only a raw pointer to the parsed text; m_spIni keeps it alive for
        // as long as the effect.
        kDescription.m_pkIni = m_spIni.Get();
        m_spEffect.reset(m_kType.CreateObject(kDescription));
        return dynamic_cast<CEffectGlowableTexture*>(m_spEffect.get());
    }
    // The centre pixel's brightness (sum of its channels) with the sign drawn from above.
    int CentreBrightness() {
        EXPECT_TRUE(m_kGL.RenderFromAbove(m_spScene, 4.0f, 10.0f));
        const uint32_t uiPixel = m_kGL.Pixel(OffscreenGL::kScreen / 2, OffscreenGL::kScreen / 2);
        // Sums the red, green and blue bytes of the 0x00RRGGBB pixel, a range of 0 to 765; a
        // mid-grey 0x808080 gives 384.
        return static_cast<int>((uiPixel >> 16) & 0xFF) + static_cast<int>((uiPixel >> 8) & 0xFF) +
               static_cast<int>(uiPixel & 0xFF);
    }

    OffscreenGL m_kGL;
    SgPointer<SgDX7Renderer> m_spRenderer;
    SgPointer<SgNode> m_spScene;
    CEffectGlowableTextureType m_kType;
    CVeskRCPtr<CVeskIniFile> m_spIni;
    std::unique_ptr<CVeskGameObject> m_spEffect;
};

TEST_F(GlowableTextureGLTest, ATexturedSignIsBrighterWhileItGlowsThanWhileItDoesNot) {
    CEffectGlowableTexture* pkGlow = MakeSign();
    ASSERT_NE(pkGlow, nullptr);
    // The sign has a single shape, so there is one glowable.
    ASSERT_EQ(pkGlow->GetGlowableCount(), 1);
    const int iDark = CentreBrightness();
    // Not the blue background: the sign is drawn.
    EXPECT_NE(m_kGL.Pixel(OffscreenGL::kScreen / 2, OffscreenGL::kScreen / 2) & 0xFFFFFF, 0x0000FFu);
    pkGlow->HandleEvent(0, VeskString("on"));
    const int iLit = CentreBrightness();
    // On a 0 to 765 scale, 60 is about 20 per channel.
    EXPECT_GT(iLit, iDark + 60) << "dark " << iDark << ", lit " << iLit;
    pkGlow->HandleEvent(0, VeskString("off"));
    // Switched off, the brightness returns to within 6 of the dark value, about two per channel.
    EXPECT_NEAR(CentreBrightness(), iDark, 6);
}

}  // namespace
