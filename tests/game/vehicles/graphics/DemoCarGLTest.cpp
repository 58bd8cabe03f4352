// The demo car's visible part drawn on the OpenGL device, offscreen on Mesa: its painted body on
// a grey road and the road darker under its shadow volume than in the open.
#include <gtest/gtest.h>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgSystem.h"
#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "Libraries/SgSDK/dx7/SgDX7State.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgPointLight.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObjectVizInfo.h"
#include "game/shadows/CVeskSgShadowRenderer.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicleType.h"
#include "platform/d3d7/D3D7Recorder.h"
#include "platform/d3d7/D3D7State.h"
#include "platform/d3d7/D3D7WindowSource.h"
#include "platform/d3d7/GLDriver.h"
#include "platform/win32/Win32Time.h"
#include "tests/Libraries/SgSDK/dx7/DX7BackBufferPixel.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/game/shadows/OffscreenGL.h"
#include "tests/game/shadows/ShadowTestScenes.h"
#include "tests/game/shadows/ShadowTestSupport.h"
#include "tools/demodata/PelvorDemoData.h"

namespace {

class DemoCarGLTest : public GameIniDiskTest {
protected:
    void SetUp() override {
        GameIniDiskTest::SetUp();
        ASSERT_TRUE(PelvorDemoData::WriteVehicleGraphicsIni(game));
        ASSERT_TRUE(PelvorDemoData::WriteVehicleGraphicsScene(game));
        Restart();
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
        m_spRenderer = m_kGL.Start();
        ASSERT_NE(m_spRenderer, nullptr) << SgDX7Renderer::GetLastErrorText();
    }
    void TearDown() override {
        // Everything holding the renderer goes while its driver is still installed.
        m_spLevel = nullptr;
        m_spScene = nullptr;
        m_spRenderer = nullptr;
        m_kGL.Stop();
        GameIniDiskTest::TearDown();
    }
    bool RenderFromAbove(float fHeight, float fFar) { return m_kGL.RenderFromAbove(m_spScene, fHeight, fFar, true); }
    uint32_t Pixel(int iX, int iY) { return m_kGL.Pixel(iX, iY); }
    static int Brightness(uint32_t uiPixel) {
        return static_cast<int>(((uiPixel >> 16) & 0xFF) + ((uiPixel >> 8) & 0xFF) + (uiPixel & 0xFF));
    }

    OffscreenGL m_kGL;
    SgPointer<SgDX7Renderer> m_spRenderer;
    SgPointer<SgNode> m_spScene;
    CVeskRCPtr<CVeskGameLevel> m_spLevel;
};

}  // namespace

TEST_F(DemoCarGLTest, TheDemoCarShowsItsPaintOnTheRoadAndItsShadowDarkensTheRoad) {
    // The road: grey, unlit, 200 units wide, also the shadow skin; the sun straight above.
    CVeskRCPtr<ShadowReceiverVizMgr> spVizMgr = new ShadowReceiverVizMgr;
    spVizMgr->AddGrid(spVizMgr->AddList(), -100, -100, 100, 100, 0, 1);
    m_spLevel = new CVeskGameLevel(false, spVizMgr.Get());
    ASSERT_NE(m_spLevel->GetShadowRenderer(), nullptr);
    ASSERT_TRUE(m_spLevel->RegisterObjectType(new CVeskGameObjectGraphicalVehicleType));
    m_spScene = new SgNode;
    SgTriShape* pkRoad = MakeFlatSquare(100.0f);
    pkRoad->SetRotate(SgMatrix3(1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, -1.0f));
    for (int i = 0; i < 4; ++i) pkRoad->GetColors()[i] = SgColorA(0.6f, 0.6f, 0.6f, 1.0f);
    auto* pkUnlit = new SgVertexColorProperty;
    pkUnlit->SetSourceMode(SgVertexColorProperty::SOURCE_EMISSIVE);
    pkUnlit->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
    pkRoad->AttachProperty(pkUnlit);
    m_spScene->AttachChild(pkRoad);
    SgPointer<SgPointLight> spSun = new SgPointLight;
    spSun->SetTranslate(SgPoint3(0.0f, 0.0f, 50000.0f));
    m_spScene->AttachChild(spSun);
    m_spLevel->GetShadowRenderer()->SetSun(spSun, 0);

    // The car's wheels stand on the road; its shadow is a volume.
    CVeskGameObjectGraphicalVehicleType::CArgs kArgs;
    kArgs.m_spIni = CVeskIniFileSystem::GetDefault()->LoadFile(
        VeskString("data/vehicle/") + PelvorDemoData::kDemoCarGraphicsIni, false);
    ASSERT_NE(kArgs.m_spIni.Get(), nullptr);
    kArgs.m_kName = PelvorDemoData::kDemoCarName;
    kArgs.m_iKind = 1;
    kArgs.m_iShadowType = 1;
    kArgs.m_spParent = m_spScene;
    kArgs.m_kTranslation = SgPoint3(0.0f, 0.0f, PelvorDemoData::kDemoCarWheelRadius);
    CVeskGameObjectGraphicalVehicle* pkCar = CreateGraphicalVehicle(kArgs, m_spLevel.Get());
    ASSERT_NE(pkCar, nullptr);
    m_spLevel->AddObject(pkCar);
    ASSERT_EQ(pkCar->GetLightingPropertyCount(), 1);
    ASSERT_EQ(pkCar->GetLightingProperty(0)->GetShadowType(), CVeskGameObjectLightingProperty::SHADOW_VOLUME);
    // The caster is the car; here the visible part stands in for it with a visibility record.
    pkCar->SetVizInfo(new CVeskGameObjectVizInfo);
    m_spScene->Update(0.0f);
    CVeskGameFrameInfo kInfo = FrameInfo(m_spLevel.Get(), 0.0f, 0.2f);
    for (int i = 0; i < 10; ++i) {
        m_spLevel->GetShadowRenderer()->NextFrame();
        pkCar->UpdateShadows(true, kInfo);
    }
    ASSERT_TRUE(RenderFromAbove(200.0f, 1000.0f));

    // 64 pixels span 200 units: the body (18 x 40 units) covers the middle, the shadow reaches
    // past its sides; the corner is open road.
    const uint32_t uiBody = Pixel(32, 32);
    const uint32_t uiShadowed = Pixel(32 + 5, 32);
    const uint32_t uiOpen = Pixel(4, 4);
    const int* piRed = PelvorDemoData::kDemoCarColors[0];
    EXPECT_TRUE(PixelNear(uiBody, static_cast<uint32_t>((piRed[0] << 16) | (piRed[1] << 8) | piRed[2])))
        << std::hex << uiBody;
    EXPECT_TRUE(PixelNear(uiOpen, 0x999999)) << std::hex << uiOpen;
    EXPECT_LT(Brightness(uiShadowed), Brightness(uiOpen)) << std::hex << uiShadowed << " " << uiOpen;
}
