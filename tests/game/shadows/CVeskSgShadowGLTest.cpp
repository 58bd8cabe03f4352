// The corona probe, the shadow map's render-target silhouette and a shadow volume on the OpenGL
// device, offscreen on Mesa: what the back buffer and the shadow texture really hold.
#include <gtest/gtest.h>

#include <cstring>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgSystem.h"
#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "Libraries/SgSDK/dx7/SgDX7State.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgDirectionalLight.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgRenderedTexture.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "platform/d3d7/D3D7Recorder.h"
#include "platform/d3d7/D3D7State.h"
#include "platform/d3d7/D3D7WindowSource.h"
#include "platform/d3d7/GLDriver.h"
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "platform/win32/Win32Time.h"
#include "game/shadows/CVeskSgCoronaProbe.h"
#include "game/shadows/CVeskSgDynamicShadowVolume.h"
#include "game/shadows/CVeskSgRealDynamicShadowMap.h"
#include "game/shadows/CVeskSgShadowRenderer.h"
#include "tests/Libraries/SgSDK/dx7/DX7BackBufferPixel.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/game/shadows/OffscreenGL.h"
#include "tests/game/shadows/ShadowTestScenes.h"
#include "tests/game/shadows/ShadowTestSupport.h"

namespace {

constexpr int kScreen = OffscreenGL::kScreen;

// A renderer on the OpenGL device, offscreen, with a level for the casters.
class ShadowGLTest : public GameLevelTest {
protected:
    void SetUp() override {
        m_spRenderer = m_kGL.Start();
        ASSERT_NE(m_spRenderer, nullptr) << SgDX7Renderer::GetLastErrorText();
    }
    void TearDown() override {
        // Everything holding the renderer goes while its driver is still installed.
        delete m_pkShadows;
        m_pkShadows = nullptr;
        m_spScene = nullptr;
        m_spCamera = nullptr;
        m_spRenderer = nullptr;
        m_kGL.Stop();
        GameLevelTest::TearDown();
    }

    // The scene drawn on blue from above (see OffscreenGL); the camera stays for the test to ask.
    bool RenderFromAbove(float fHeight, float fFar) {
        const bool bDrawn = m_kGL.RenderFromAbove(m_spScene, fHeight, fFar);
        m_spCamera = m_kGL.Camera();
        return bDrawn;
    }
    uint32_t Pixel(int iX, int iY) { return m_kGL.Pixel(iX, iY); }
    static bool Near(uint32_t uiActual, uint32_t uiExpected) { return PixelNear(uiActual, uiExpected); }

    OffscreenGL m_kGL;
    SgPointer<SgDX7Renderer> m_spRenderer;
    CVeskSgShadowRenderer* m_pkShadows = nullptr;
    SgPointer<SgNode> m_spScene;
    SgPointer<SgCamera> m_spCamera;
};

}  // namespace

TEST_F(ShadowGLTest, TheProbeTellsAPointHiddenBehindGeometryFromAnOpenOneAndLeavesThePictureAsItWas) {
    // The probe is made with the renderer of the first shadow renderer: the fixture level's goes
    // first, so that this one's makes it.
    m_spLevel->SuspendLevel();
    ASSERT_EQ(GetCoronaProbe(), nullptr);
    m_pkShadows = new CVeskSgShadowRenderer(m_spRenderer, nullptr);
    CVeskSgCoronaProbe* pkProbe = GetCoronaProbe();
    ASSERT_NE(pkProbe, nullptr);

    // Seen from above: a square at height 5 over the point (-3, 0, 0); (3, 0, 0) lies open.
    m_spScene = new SgNode;
    SgTriShape* pkOccluder = MakeFlatSquare(2.0f);
    pkOccluder->SetTranslate(SgPoint3(-3.0f, 0.0f, 5.0f));
    // Turned over, so that its front face looks up at the camera.
    pkOccluder->SetRotate(SgMatrix3(1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, -1.0f));
    m_spScene->AttachChild(pkOccluder);
    ASSERT_TRUE(RenderFromAbove(20.0f, 100.0f));

    float fX = 0.0f;
    float fY = 0.0f;
    ASSERT_TRUE(m_spCamera->WorldPtToScreenPt(SgPoint3(3.0f, 0.0f, 0.0f), fX, fY));
    const int iOpenX = static_cast<int>(fX * kScreen);
    const int iOpenY = static_cast<int>((1.0f - fY) * kScreen);
    const uint32_t uiBefore = Pixel(iOpenX, iOpenY);

    EXPECT_FALSE(pkProbe->IsPointVisible(SgPoint3(-3.0f, 0.0f, 0.0f), 0.1f, m_spCamera));
    EXPECT_TRUE(pkProbe->IsPointVisible(SgPoint3(3.0f, 0.0f, 0.0f), 0.1f, m_spCamera));
    EXPECT_EQ(Pixel(iOpenX, iOpenY), uiBefore);
    // Off the screen counts as hidden.
    EXPECT_FALSE(pkProbe->IsPointVisible(SgPoint3(300.0f, 0.0f, 0.0f), 0.1f, m_spCamera));
}

TEST_F(ShadowGLTest, TheRenderTargetSilhouetteIsAUniformQuarterGreyOnWhite) {
    m_pkShadows = new CVeskSgShadowRenderer(m_spRenderer, nullptr);
    // A red, textured, lit and vertex-coloured caster: the master state draws it in its flat
    // emissive grey.
    m_spScene = new SgNode;
    SgPointer<SgNode> spCasterNode = new SgNode;
    SgTriShape* pkShape = MakeFlatSquare(1.0f);
    auto* pkMaterial = new SgMaterialProperty;
    pkMaterial->SetEmittance(SgColor(1.0f, 0.0f, 0.0f));
    pkShape->AttachProperty(pkMaterial);
    SgPointer<SgPixelData> spTexels = new SgPixelData(2, 2, SgPixelFormat::RGBA32, 1);
    std::memset(spTexels->GetPixels(), 0x80, 2 * 2 * 4);
    pkShape->AttachProperty(new SgTexturingProperty(spTexels));
    spCasterNode->AttachChild(pkShape);
    SgPointer<SgDirectionalLight> spLight = new SgDirectionalLight;
    m_spScene->AttachChild(spLight);
    spCasterNode->AttachEffect(spLight);
    spCasterNode->SetTranslate(SgPoint3(0.0f, 0.0f, 1.0f));
    m_spScene->AttachChild(spCasterNode);
    m_spScene->UpdateProperties();
    m_spScene->UpdateEffects();
    m_spScene->Update(0.0f, true);
    TestGameObject* pkCaster = Add("caster");
    pkCaster->SetNode(spCasterNode);
    pkCaster->SetVizInfo(new CVeskGameObjectVizInfo);

    CVeskSgRealDynamicShadowMap* pkMap = m_pkShadows->GetFreeShadowMap(m_spRenderer, pkCaster);
    ASSERT_NE(pkMap, nullptr);
    ASSERT_TRUE(pkMap->UsesRenderTarget());
    pkMap->Attach(spCasterNode, m_pkShadows);
    pkMap->m_iShadowMode = CVeskSgDynamicShadowMap::MODE_QUAD;
    pkMap->m_kLightPosition = SgPoint3(0.0f, 0.0f, 10.0f);
    pkMap->Update(0.0f);
    EXPECT_EQ(m_spRenderer->GetRenderTargetCount(), 0);

    ASSERT_TRUE(m_spRenderer->PushRenderTarget(static_cast<SgRenderedTexture*>(pkMap->GetTexture())));
    for (int iOffset : {-20, 0, 20}) {
        EXPECT_TRUE(Near(Pixel(64 + iOffset, 64 - iOffset), 0x404040)) << std::hex << Pixel(64 + iOffset, 64 - iOffset);
    }
    EXPECT_TRUE(Near(Pixel(2, 2), 0xFFFFFF)) << std::hex << Pixel(2, 2);
    EXPECT_TRUE(Near(Pixel(125, 64), 0xFFFFFF)) << std::hex << Pixel(125, 64);
    m_spRenderer->PopRenderTarget();
    spCasterNode = nullptr;
}

TEST_F(ShadowGLTest, ABoxCastersVolumeShadowDarkensTheFloorUnderIt) {
    // A white, unlit floor 200 units wide that is also the track's shadow skin, drawn before the
    // caster's scene; the caster 10 units above it, the sun straight above.
    ShadowCasterScene kCaster;
    kCaster.m_spVizMgr->AddGrid(kCaster.m_spVizMgr->AddList(), -100, -100, 100, 100, 0, 1);
    SgTriShape* pkFloor = MakeFlatSquare(100.0f);
    pkFloor->SetRotate(SgMatrix3(1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, -1.0f));
    for (int i = 0; i < 4; ++i) pkFloor->GetColors()[i] = SgColorA(1.0f, 1.0f, 1.0f, 1.0f);
    auto* pkUnlit = new SgVertexColorProperty;
    pkUnlit->SetSourceMode(SgVertexColorProperty::SOURCE_EMISSIVE);
    pkUnlit->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
    pkFloor->AttachProperty(pkUnlit);
    m_spScene = new SgNode;
    m_spScene->AttachChild(pkFloor);
    m_spScene->AttachChild(kCaster.m_spRoot);

    // No caster file: the fallback box, 50 x 80 units.
    CVeskSgDynamicShadowVolume kVolume("shadow.vrf", "ShadowNode", 40.0f, 100.0f, nullptr, kCaster.Caster());
    kVolume.Attach(kCaster.m_spCasterNode, &kCaster.m_kRenderer);
    kCaster.MoveCaster({0.0f, 0.0f, 10.0f});
    kVolume.Tick(0.2f);
    ASSERT_FALSE(kVolume.GetMesh().GetShape()->GetAppCulled());
    EXPECT_NEAR(kVolume.m_fAlpha, 1.0f, 1e-4f);
    ASSERT_TRUE(RenderFromAbove(200.0f, 1000.0f));

    // 64 pixels span 200 units: the shadow covers x within 8 and y within 12 pixels of the middle.
    for (const auto& [iX, iY] : {std::pair{32, 32}, std::pair{37, 32}, std::pair{28, 42}}) {
        EXPECT_TRUE(Near(Pixel(iX, iY), 0x000000)) << iX << ", " << iY << ": " << std::hex << Pixel(iX, iY);
    }
    for (const auto& [iX, iY] : {std::pair{4, 4}, std::pair{32, 6}, std::pair{50, 32}}) {
        EXPECT_TRUE(Near(Pixel(iX, iY), 0xFFFFFF)) << iX << ", " << iY << ": " << std::hex << Pixel(iX, iY);
    }
}
