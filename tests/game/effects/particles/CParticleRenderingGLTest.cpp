// Particle quads on the OpenGL device, offscreen on Mesa: what really reaches the back buffer for
// plain, additive and switched-off systems, and a car's turbo sparks while a camera sits inside it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "game/effects/VehicleEffectKind.h"
#include "game/effects/particles/CParticle.h"
#include "game/effects/particles/CParticleSystem.h"
#include "game/effects/particles/CParticleSystemType.h"
#include "game/effects/particles/SgParticleSystemNode.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/CVehicleGlobalOptions.h"
#include "game/vehicles/graphics/CVehicleParticleSystemAdapter.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/game/shadows/OffscreenGL.h"

namespace {

constexpr int kScreen = OffscreenGL::kScreen;
constexpr float kHeight = 100.0f;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kMagenta = 0xFF00FF;

// Every channel within the tolerance.
bool ColourNear(uint32_t uiActual, uint32_t uiExpected, int iTolerance = 8) {
    for (int iShift = 0; iShift < 24; iShift += 8) {
        const int iDifference = static_cast<int>((uiActual >> iShift) & 0xFF) - static_cast<int>((uiExpected >> iShift) & 0xFF);
        if (iDifference > iTolerance || iDifference < -iTolerance) return false;
    }
    return true;
}

// Systems of a registered type, drawn by a camera 100 above the origin looking down: the view is
// 100 units wide, 0.64 pixels a unit, +x to the right and +y up on the screen.
class ParticleGLTest : public GameIniDiskTest {
protected:
    void SetUp() override {
        GameIniDiskTest::SetUp();
        m_spRenderer = m_kGL.Start();
        ASSERT_NE(m_spRenderer, nullptr) << SgDX7Renderer::GetLastErrorText();
        m_pkType = new CParticleSystemType;
        ASSERT_TRUE(m_spLevel->RegisterObjectType(m_pkType));
        m_spScene->SetName("Scene");
    }
    void TearDown() override {
        m_spSystem.reset();
        m_spScene = nullptr;
        m_spLevel = nullptr;
        m_spRenderer = nullptr;
        m_kGL.Stop();
        GameIniDiskTest::TearDown();
    }

    // A system of the type at the origin under the scene, outside the level.
    CParticleSystem* NewSystem(int iBlendMode) {
        if (m_spSystem) m_spScene->DetachChild(m_spSystem->GetSceneNode());
        m_spSystem.reset(static_cast<CParticleSystem*>(m_pkType->NewInstance("Smoke")));
        m_spSystem->GetSettings().m_iBlendMode = iBlendMode;
        Hang(m_spSystem.get());
        m_spSystem->OnAddedToLevel();
        return m_spSystem.get();
    }
    // The system's own node under the scene, asking the system whether to draw.
    void Hang(CParticleSystem* pkSystem) {
        SgPointer<SgParticleSystemNode> spNode = pkSystem->GetSceneNode();
        if (!spNode) {
            spNode = new SgParticleSystemNode(pkSystem);
            pkSystem->SetSceneNode(spNode);
            pkSystem->SetExtraNode(spNode, true);
        }
        if (spNode->GetParent()) spNode->GetParent()->DetachChild(spNode);
        m_spScene->AttachChild(spNode);
        pkSystem->UpdateNodeBound();
    }
    static void Put(CParticleSystem* pkSystem, float x, float y, float fSize, const SgColorA& kColor) {
        CParticle* p = pkSystem->AddParticleForTests();
        p->m_kPosition = p->m_kTailPosition = SgPoint3(x, y, 0);
        p->m_fSize = fSize;
        p->m_afColor[0] = kColor.r;
        p->m_afColor[1] = kColor.g;
        p->m_afColor[2] = kColor.b;
        p->m_afColor[3] = kColor.a;
    }
    // The scene drawn on the background from above.
    void Render(const SgColor& kBackground = SgColor(0, 0, 1)) {
        m_spScene->UpdateProperties();
        m_spScene->Update(0.0f, true);
        SgPointer<SgCamera> spCamera = new SgCamera;
        spCamera->SetRenderer(m_spRenderer);
        spCamera->SetScene(m_spScene);
        spCamera->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 1000.0f));
        spCamera->SgAVObject::SetTranslate(SgPoint3(0, 0, kHeight));
        spCamera->Update(0.0f, true);
        ASSERT_TRUE(spCamera->LookAtWorldPoint(SgPoint3(0, 0, 0), SgPoint3(0, 1, 0)));
        m_spRenderer->SetBackgroundColor(kBackground);
        ASSERT_TRUE(m_spRenderer->ClearBuffer(nullptr, SgRenderer::CLEAR_BACKBUFFER | SgRenderer::CLEAR_ZBUFFER));
        ASSERT_TRUE(spCamera->Render());
    }
    uint32_t Pixel(int iX, int iY) const { return m_kGL.Pixel(iX, iY); }
    // Pixels of the colour, within the tolerance of each channel.
    int Count(uint32_t uiColor, int iTolerance = 40) const {
        int iCount = 0;
        for (int y = 0; y < kScreen; ++y)
            for (int x = 0; x < kScreen; ++x) iCount += ColourNear(Pixel(x, y), uiColor, iTolerance) ? 1 : 0;
        return iCount;
    }
    // The screen column or row of a world coordinate.
    static float ScreenX(float x) { return kScreen * 0.5f + x * kScreen / kHeight; }
    static float ScreenY(float y) { return kScreen * 0.5f - y * kScreen / kHeight; }

    OffscreenGL m_kGL;
    SgPointer<SgDX7Renderer> m_spRenderer;
    CVeskRCPtr<CVeskGameLevel> m_spLevel = new CVeskGameLevel(false, nullptr);
    CParticleSystemType* m_pkType = nullptr;
    SgPointer<SgNode> m_spScene = new SgNode;
    std::unique_ptr<CParticleSystem> m_spSystem;
};

}  // namespace

TEST_F(ParticleGLTest, MagentaParticlesColourTheirQuadsAndNothingElse) {
    CParticleSystem* pkSystem = NewSystem(0);
    // Quads from x -10..10 and 15..25 (y -10..10 and -5..5).
    Put(pkSystem, 0, 0, 10, SgColorA(1, 0, 1, 1));
    Put(pkSystem, 20, 0, 5, SgColorA(1, 0, 1, 1));
    Render();
    int iInside = 0;
    for (int y = 0; y < kScreen; ++y) {
        for (int x = 0; x < kScreen; ++x) {
            const float cx = x + 0.5f;
            const float cy = y + 0.5f;
            const auto In = [&](float fX0, float fX1, float fY0, float fY1, float fMargin) {
                return cx > ScreenX(fX0) - fMargin && cx < ScreenX(fX1) + fMargin && cy > ScreenY(fY1) - fMargin &&
                       cy < ScreenY(fY0) + fMargin;
            };
            const bool bSurely = In(-10, 10, -10, 10, -1) || In(15, 25, -5, 5, -1);
            const bool bMaybe = In(-10, 10, -10, 10, 1) || In(15, 25, -5, 5, 1);
            const uint32_t uiPixel = Pixel(x, y);
            if (bSurely) {
                EXPECT_TRUE(ColourNear(uiPixel, kMagenta)) << x << "," << y << " " << std::hex << uiPixel;
                ++iInside;
            } else if (!bMaybe) {
                EXPECT_TRUE(ColourNear(uiPixel, kBlue)) << x << "," << y << " " << std::hex << uiPixel;
            }
        }
    }
    EXPECT_GT(iInside, 100);
    EXPECT_EQ(m_pkType->GetDrawnQuadCount(), 2);

    // Switched off, nothing is drawn.
    pkSystem->SetEnabled(false);
    Put(pkSystem, 0, 0, 10, SgColorA(1, 0, 1, 1));
    Put(pkSystem, 20, 0, 5, SgColorA(1, 0, 1, 1));
    Render();
    EXPECT_EQ(Count(kMagenta), 0);
    EXPECT_EQ(Count(kBlue, 0), kScreen * kScreen);
}

TEST_F(ParticleGLTest, AdditiveQuadsComeOutBrighterOverGreyThanBlendedOnes) {
    uint32_t auiCentre[2] = {0, 0};
    for (int iMode = 0; iMode < 2; ++iMode) {
        CParticleSystem* pkSystem = NewSystem(iMode);
        Put(pkSystem, 0, 0, 10, SgColorA(0.5f, 0.5f, 0.5f, 0.5f));
        Put(pkSystem, 20, 0, 5, SgColorA(0.5f, 0.5f, 0.5f, 0.5f));
        Render(SgColor(0.5f, 0.5f, 0.5f));
        auiCentre[iMode] = Pixel(kScreen / 2, kScreen / 2);
        // Grey outside the quads either way.
        EXPECT_TRUE(ColourNear(Pixel(2, 2), 0x808080, 4)) << std::hex << Pixel(2, 2);
    }
    // Blended: half of the particle's grey over half of the background, grey again; added: brighter.
    EXPECT_TRUE(ColourNear(auiCentre[0], 0x808080, 8)) << std::hex << auiCentre[0];
    EXPECT_GT(auiCentre[1] & 0xFF, (auiCentre[0] & 0xFF) + 40) << std::hex << auiCentre[1];
}

TEST_F(ParticleGLTest, ACarsTurboSparksAreHiddenWhileItsCameraSitsInsideIt) {
    GetVehicleGlobalOptions().m_bParticleSystems = true;
    CVehicle kCar("car", nullptr);
    CVeskGameObjectGraphicalVehicle kGraphics("graphics", nullptr);
    kCar.SetGraphicalPart(&kGraphics, nullptr);
    SgPointer<SgNode> spModel = new SgNode;
    SgPointer<SgNode> spPlaceholder = new SgNode;
    spPlaceholder->SetName("fx");
    spPlaceholder->AddExtraData(
        new SgStringExtraData("[General]\r\nType=ParticleSystem\r\nisSFX=true\r\nsfxname=turbosparks\r\n"));
    spModel->AttachChild(spPlaceholder);
    CreateVehicleAdapters(kGraphics.GetAdapters(), spModel, spModel, nullptr, -1, -1, m_spLevel.Get());
    ASSERT_EQ(kGraphics.GetAdapters().GetCount(), 1);
    auto* pkAdapter = dynamic_cast<CVehicleParticleSystemAdapter*>(kGraphics.GetAdapters()[0].Get());
    ASSERT_NE(pkAdapter, nullptr);
    EXPECT_EQ(pkAdapter->GetKind(), kEffectTurboSparks);
    CParticleSystem* pkSparks = pkAdapter->GetParticleSystem();
    ASSERT_NE(pkSparks, nullptr);
    pkSparks->SetEnabled(true);
    pkSparks->SetPosition(SgPoint3(0, 0, 0));
    Hang(pkSparks);
    Put(pkSparks, 0, 0, 10, SgColorA(1, 0, 1, 1));
    Put(pkSparks, 20, 0, 5, SgColorA(1, 0, 1, 1));

    Render();
    EXPECT_GT(Count(kMagenta), 150);
    // The camera moves inside: the car hides, its sparks run on but are not drawn.
    kCar.SetVisible(false);
    EXPECT_FALSE(pkSparks->IsDrawingAllowed());
    EXPECT_TRUE(pkSparks->IsEmitterEnabled());
    Render();
    EXPECT_EQ(Count(kMagenta), 0);
    kCar.SetVisible(true);
    Render();
    EXPECT_GT(Count(kMagenta), 150);
    kCar.SetGraphicalPart(nullptr, nullptr);
    kGraphics.GetAdapters().Clear(true);
}
