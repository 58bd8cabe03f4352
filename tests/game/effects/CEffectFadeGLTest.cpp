/*
 * Renders a small scene offscreen through the OpenGL path and reads back pixels to check that a
 * fade's alpha blends one unlit square over another. A large white square lies at height 0 and a
 * smaller grey one, the cone, sits 5 units above it; both take their colour only from vertex
 * colours used as emission, so the pixels match the greys set on them. The test checks the centre
 * pixel once opaque, then again after CEffectFade sets alpha 0.5 on the cone's node. The scene is
 * released at the end of the inner block, before Stop is called.
 */
#include <gtest/gtest.h>

#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "game/effects/CEffectFade.h"
#include "tests/game/shadows/OffscreenGL.h"
#include "tests/game/shadows/ShadowTestScenes.h"

namespace CEffectFadeGLTestFile {

namespace {

// A flat square facing up, unlit, in the vertex colour's grey.
SgTriShape* UnlitSquare(float fHalf, float fGrey, float fZ) {
    SgTriShape* pkSquare = MakeFlatSquare(fHalf);
    // A half turn about x (y and z negated) turns the square over, so its front is towards the
    // camera above.
    pkSquare->SetRotate(SgMatrix3(1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, -1.0f));
    pkSquare->SetTranslate(SgPoint3(0.0f, 0.0f, fZ));
    for (int i = 0; i < 4; ++i) pkSquare->GetColors()[i] = SgColorA(fGrey, fGrey, fGrey, 1.0f);
    auto* pkUnlit = new SgVertexColorProperty;
    // Emissive source with emissive-only lighting: the vertex colour is the whole colour, so a
    // grey of 0.5 shows as about 0x80 whatever the lights.
    pkUnlit->SetSourceMode(SgVertexColorProperty::SOURCE_EMISSIVE);
    pkUnlit->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
    pkSquare->AttachProperty(pkUnlit);
    return pkSquare;
}

}  // namespace

TEST(EffectFadeGL, AGreyConeAtHalfAlphaOverWhiteShowsTheBlendHalfwayBetweenThem) {
    OffscreenGL kGL;
    ASSERT_NE(kGL.Start(), nullptr) << SgDX7Renderer::GetLastErrorText();
    {
        SgPointer<SgNode> spScene = new SgNode;
        spScene->AttachChild(UnlitSquare(100.0f, 1.0f, 0.0f));
        // The cone: grey by its vertex colours, with a material that adds no light of its own.
        SgPointer<SgNode> spCone = new SgNode;
        // Half-size 10 in grey 0.5, so it covers the centre pixel and leaves the corners to the
        // white square.
        SgTriShape* pkConeShape = UnlitSquare(10.0f, 0.5f, 0.0f);
        auto* pkMaterial = new SgMaterialProperty;
        pkMaterial->SetAmbientColor(SgColor(0.0f, 0.0f, 0.0f));
        pkMaterial->SetDiffuseColor(SgColor(0.0f, 0.0f, 0.0f));
        pkMaterial->SetSpecularColor(SgColor(0.0f, 0.0f, 0.0f));
        pkConeShape->AttachProperty(pkMaterial);
        spCone->AttachChild(pkConeShape);
        // Raised 5 above the white square, so from above it is drawn over it.
        spCone->SetTranslate(SgPoint3(0.0f, 0.0f, 5.0f));
        spScene->AttachChild(spCone);

        ASSERT_TRUE(kGL.RenderFromAbove(spScene, 100.0f, 1000.0f));
        const int iMid = OffscreenGL::kScreen / 2;
        // Opaque: the centre shows the cone's own grey, 0.5 × 255 ≈ 0x80.
        EXPECT_TRUE(PixelNear(kGL.Pixel(iMid, iMid), 0x808080)) << std::hex << kGL.Pixel(iMid, iMid);

        CEffectFade kFade;
        kFade.m_spNode = spCone;
        // Half alpha over white: 0.5 × 0x80 + 0.5 × 0xFF = 191.5, about 0xBF.
        kFade.SetAlpha(0.5f);
        ASSERT_TRUE(kGL.RenderFromAbove(spScene, 100.0f, 1000.0f));
        EXPECT_TRUE(PixelNear(kGL.Pixel(iMid, iMid), 0xBFBFBF)) << std::hex << kGL.Pixel(iMid, iMid);
        // A corner pixel lies outside the cone and keeps the white square's colour.
        EXPECT_TRUE(PixelNear(kGL.Pixel(2, 2), 0xFFFFFF)) << std::hex << kGL.Pixel(2, 2);
    }
    kGL.Stop();
}

}  // namespace CEffectFadeGLTestFile
