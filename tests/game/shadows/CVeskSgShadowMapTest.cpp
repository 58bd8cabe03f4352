// Real-time shadow maps without a display: the projection, the software silhouette, the two
// modes, the render-target sequence on a recording renderer, and the master accumulator.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgCullingCallback.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgTimeController.h"
#include "Libraries/SgSDK/geometry/SgLines.h"
#include "Libraries/SgSDK/geometry/SgLinesData.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/geometry/SgTriStripData.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgRenderedTexture.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "game/shadows/CVeskSgRealDynamicShadowMap.h"
#include "game/shadows/CVeskSgShadowRenderer.h"
#include "game/shadows/MasterPropertyAccumulator.h"
#include "game/track/CVeskChunkEffectCone.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/game/shadows/ShadowTestScenes.h"

namespace {

// Collects every log line that contains kText anywhere, in log order. The result is empty when no
// line matches, which is what the callers test with empty() and size().
std::vector<std::string> Find(const RecordingRenderer& kRenderer, const std::string& kText) {
    std::vector<std::string> kFound;
    for (const std::string& kLine : kRenderer.Log()) {
        if (kLine.find(kText) != std::string::npos) kFound.push_back(kLine);
    }
    return kFound;
}

// Copies the four bytes of the pixel at (x, y) through memcpy instead of casting the pointer, so
// nothing depends on the alignment of the pixel storage. Every value the tests compare against has
// four equal bytes, so byte order does not change the result.
uint32_t PixelAt(SgPixelData* pkPixels, unsigned int x, unsigned int y) {
    uint32_t uiValue;
    std::memcpy(&uiValue, pkPixels->GetPixel(x, y), 4);
    return uiValue;
}

// A caster of the level over a ground node: a flat square of half side 1 facing up, at the height.
class ShadowMapTest : public GameLevelTest {
protected:
    // The caster is placed, and so its world bound updated, before the map is taken and attached.
    // The map comes from the shadow renderer with a null renderer, and the light sits 9 units
    // straight above the caster's centre at height 1.
    void SetUp() override {
        m_spWorld = new SgNode;
        m_spCasterNode = new SgNode;
        m_spCasterNode->AttachChild(MakeFlatSquare(1.0f));
        m_spWorld->AttachChild(m_spCasterNode);
        PlaceCaster(1.0f);
        m_pkCaster = Add("caster");
        m_pkCaster->SetNode(m_spCasterNode);
        m_pkCaster->SetVizInfo(new CVeskGameObjectVizInfo);
        m_pkMap = m_pkShadows->GetFreeShadowMap(nullptr, m_pkCaster);
        m_pkMap->Attach(m_spCasterNode, m_pkShadows);
        m_pkMap->m_kLightPosition = SgPoint3(0.0f, 0.0f, 10.0f);
    }
    // The shadow renderer is deleted before the world reference is dropped and before the base
    // fixture tears the level down.
    void TearDown() override {
        delete m_pkShadows;
        m_spWorld = nullptr;
        GameLevelTest::TearDown();
    }
    // A map of its own on the renderer, drawing the caster lit from straight above as a quad.
    CVeskSgRealDynamicShadowMap* NewRenderTargetMap(SgRenderer* pkRenderer) {
        // Unlike the fixture's map, this one is created directly on the given renderer and belongs
        // to the caller; both tests that use it delete it themselves.
        auto* pkMap = new CVeskSgRealDynamicShadowMap(128, 128, pkRenderer, m_pkCaster);
        pkMap->Attach(m_spCasterNode, m_pkShadows);
        pkMap->m_kLightPosition = SgPoint3(0.0f, 0.0f, 10.0f);
        pkMap->m_iShadowMode = CVeskSgDynamicShadowMap::MODE_QUAD;
        return pkMap;
    }
    // Update(0, true) carries the new translation into the world transforms and bounds. Without
    // it, a later SetupProjection or Update would read the old height.
    void PlaceCaster(float fHeight) {
        m_spCasterNode->SetTranslate(SgPoint3(0.0f, 0.0f, fHeight));
        m_spWorld->Update(0.0f, true);
    }

    // These initializers run before SetUp, so the manager and the shadow renderer exist by the
    // time SetUp asks for a free map.
    CVeskRCPtr<TestVizMgr> m_spMgr = new TestVizMgr("mgr", m_kLog);
    CVeskSgShadowRenderer* m_pkShadows = new CVeskSgShadowRenderer(nullptr, m_spMgr.Get());
    SgPointer<SgNode> m_spWorld;
    SgPointer<SgNode> m_spCasterNode;
    TestGameObject* m_pkCaster = nullptr;
    CVeskSgRealDynamicShadowMap* m_pkMap = nullptr;
};

}  // namespace

// The caster's centre is at (0, 0, 1) and the light at (0, 0, 10), so the direction toward the
// light is +Z. The light distance is the 9 units between the centre and the light plus the bound
// radius r.
TEST_F(ShadowMapTest, ALightStraightAboveTakesTheYAxisAsReference) {
    m_pkMap->SetupProjection();
    const float r = m_spCasterNode->GetWorldBound().m_fRadius;
    EXPECT_EQ(m_pkMap->GetDirection(), SgPoint3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(m_pkMap->GetAxisU(), SgPoint3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_pkMap->GetAxisW(), SgPoint3(0.0f, -1.0f, 0.0f));
    EXPECT_FLOAT_EQ(m_pkMap->GetHalfSize(), r);
    EXPECT_FLOAT_EQ(m_pkMap->GetLightDistance(), r + 9.0f);
    // The near plane faces away from the light through the bound's top.
    EXPECT_EQ(m_pkMap->GetNearPlane().m_kNormal, SgPoint3(0.0f, 0.0f, -1.0f));
    // The near plane passes through (0, 0, 1 + r), the highest point of the bound along the light
    // direction.
    EXPECT_FLOAT_EQ(m_pkMap->GetNearPlane().Distance(SgPoint3(0.0f, 0.0f, 1.0f + r)), 0.0f);
    // The U plane contains the light position.
    EXPECT_FLOAT_EQ(m_pkMap->GetUPlane().Distance(SgPoint3(0.0f, 0.0f, 10.0f)), 0.0f);
}

// Both fades use the same caster and light, so only the grey level differs. At fade 0 the
// silhouette pixels stay at the white clear value, and at fade 1 they become 0x66 in every byte.
TEST_F(ShadowMapTest, TheSoftwareSilhouetteIsWhiteWhenFadedOutAndGrey102WhenFadedIn) {
    m_pkMap->m_iShadowMode = CVeskSgDynamicShadowMap::MODE_QUAD;
    for (float fFade : {0.0f, 1.0f}) {
        SCOPED_TRACE(fFade);
        m_pkMap->m_fFade = fFade;
        m_pkMap->Update(0.0f);
        const uint32_t uiGrey = fFade == 0.0f ? 0xFFFFFFFFu : 0x66666666u;
        EXPECT_EQ(PixelAt(m_pkMap->GetPixels(), 64, 64), uiGrey);
        EXPECT_EQ(PixelAt(m_pkMap->GetPixels(), 30, 90), uiGrey);
        // Beyond the square's projection the map stays white.
        EXPECT_EQ(PixelAt(m_pkMap->GetPixels(), 5, 5), 0xFFFFFFFFu);
        EXPECT_EQ(PixelAt(m_pkMap->GetPixels(), 122, 64), 0xFFFFFFFFu);
    }
}

// With the light moved to (0, 0, -10), under the square, the square's triangles leave the centre
// pixel white.
TEST_F(ShadowMapTest, TrianglesWhoseFrontFacesTheLightAndFlatTrianglesDrawNothing) {
    m_pkMap->m_iShadowMode = CVeskSgDynamicShadowMap::MODE_QUAD;
    m_pkMap->m_fFade = 1.0f;
    m_pkMap->m_kLightPosition = SgPoint3(0.0f, 0.0f, -10.0f);
    m_pkMap->Update(0.0f);
    EXPECT_EQ(PixelAt(m_pkMap->GetPixels(), 64, 64), 0xFFFFFFFFu);

    // All three points share y = 40, so the triangle has no area. The full scan stops at the first
    // pixel that is not white.
    m_pkMap->FillTriangle(SgPoint3(10.0f, 40.0f, 0.0f), SgPoint3(100.0f, 40.0f, 0.0f), SgPoint3(50.0f, 40.0f, 0.0f));
    for (unsigned int y = 0; y < 128; ++y) {
        for (unsigned int x = 0; x < 128; ++x) ASSERT_EQ(PixelAt(m_pkMap->GetPixels(), x, y), 0xFFFFFFFFu) << x << "," << y;
    }
}

// The silhouette is drawn first, and then two triangles that cover the whole buffer are filled.
// Both corners, which lie outside the silhouette, turn grey only if the fill clips to the buffer
// instead of skipping the triangle.
TEST_F(ShadowMapTest, ATriangleReachingPastTheBufferIsClippedToIt) {
    m_pkMap->m_fFade = 1.0f;
    m_pkMap->m_iShadowMode = CVeskSgDynamicShadowMap::MODE_QUAD;
    m_pkMap->Update(0.0f);
    // Far outside on every side; the sanitizer build catches any write past the pixels.
    m_pkMap->FillTriangle(SgPoint3(-500.0f, -300.0f, 0.0f), SgPoint3(900.0f, 60.0f, 0.0f), SgPoint3(-200.0f, 1000.0f, 0.0f));
    // The coordinates are far larger than any pixel index, so the fill must limit them to the
    // buffer before it walks rows and columns.
    m_pkMap->FillTriangle(SgPoint3(-1e30f, -1e30f, 0.0f), SgPoint3(1e30f, 0.0f, 0.0f), SgPoint3(0.0f, 1e30f, 0.0f));
    EXPECT_EQ(PixelAt(m_pkMap->GetPixels(), 0, 0), 0x66666666u);
    EXPECT_EQ(PixelAt(m_pkMap->GetPixels(), 127, 127), 0x66666666u);
}

// The quad's z is checked with the caster at height 1 and at height 50, and with the light 100
// units above and offset by (3, 4). All four vertices stay at 0.4 in each case.
TEST_F(ShadowMapTest, TheQuadLiesOnTenthAboveTheGroundPlaneUnderTheCasterWhateverItsHeight) {
    m_pkMap->m_iShadowMode = CVeskSgDynamicShadowMap::MODE_QUAD;
    m_pkMap->m_fFade = 1.0f;
    for (float fHeight : {1.0f, 50.0f}) {
        SCOPED_TRACE(fHeight);
        PlaceCaster(fHeight);
        m_pkMap->m_kLightPosition = SgPoint3(3.0f, 4.0f, fHeight + 100.0f);
        m_pkMap->Update(0.0f);
        const auto* pkData = static_cast<const SgTriStripData*>(m_pkMap->GetQuad()->GetModelData());
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(pkData->GetVertices()[i].z, 0.4f, 1e-4f) << i;
        // Every changed flag is set after an update that moves the vertices.
        EXPECT_EQ(pkData->GetChangedFlags(), 0xFFFF);
        // The quad node hangs under the world root that holds the caster.
        EXPECT_EQ(m_pkMap->GetQuadNode()->GetParent(), m_spWorld.Get());
        EXPECT_FALSE(m_pkMap->GetQuadNode()->GetAppCulled());
    }
}

// The pixels are zeroed first. If the disabled update had drawn anything, the centre would read
// nonzero instead of 0.
TEST_F(ShadowMapTest, ADisabledMapStillLetsGoOfItsReceiversHidesItsQuadAndDrawsNothing) {
    m_pkMap->m_iShadowMode = CVeskSgDynamicShadowMap::MODE_QUAD;
    SgPointer<SgNode> spReceiver = new SgNode;
    // The receiver carries the map's texture effect, so the check below shows that the disabled
    // update still detached it.
    spReceiver->AttachEffect(m_pkMap->GetTextureEffect());
    m_pkMap->SetReceiver(0, spReceiver);
    std::memset(m_pkMap->GetPixels()->GetPixels(), 0, 128 * 128 * 4);
    m_pkMap->m_bEnabled = false;
    m_pkMap->Update(0.0f);
    EXPECT_TRUE(spReceiver->GetEffectList().IsEmpty());
    EXPECT_EQ(m_pkMap->GetReceiver(0), nullptr);
    EXPECT_TRUE(m_pkMap->GetQuadNode()->GetAppCulled());
    EXPECT_EQ(PixelAt(m_pkMap->GetPixels(), 64, 64), 0u);
}

// In quad mode, disabling the map culls the quad and leaves the effect switch on. In texture mode,
// disabling turns the switch off and leaves the quad as it was (unculled after the
// SetEnabled(true) above).
TEST_F(ShadowMapTest, SetEnabledHidesTheQuadInQuadModeAndSwitchesTheEffectInTextureMode) {
    m_pkMap->m_iShadowMode = CVeskSgDynamicShadowMap::MODE_QUAD;
    m_pkMap->SetEnabled(false);
    EXPECT_TRUE(m_pkMap->GetQuadNode()->GetAppCulled());
    EXPECT_TRUE(m_pkMap->GetTextureEffect()->GetSwitch());
    m_pkMap->SetEnabled(true);
    EXPECT_FALSE(m_pkMap->GetQuadNode()->GetAppCulled());

    m_pkMap->m_iShadowMode = CVeskSgDynamicShadowMap::MODE_DYNAMIC_TEXTURE;
    m_pkMap->SetEnabled(false);
    EXPECT_FALSE(m_pkMap->GetTextureEffect()->GetSwitch());
    EXPECT_FALSE(m_pkMap->GetQuadNode()->GetAppCulled());
}

// The mode is left as the map starts, and the quad ends up culled here.
TEST_F(ShadowMapTest, TextureModeAimsTheEffectAlongTheLightAndMovesTheManagersCone) {
    m_pkMap->m_fFade = 1.0f;
    m_pkMap->Update(0.0f);
    SgTextureEffect* pkEffect = m_pkMap->GetTextureEffect();
    EXPECT_EQ(pkEffect->GetWorldTranslate(), SgPoint3(0.0f, 0.0f, 10.0f));
    SgPoint3 kColumn;
    pkEffect->GetWorldRotate().GetCol(2, kColumn);
    EXPECT_EQ(kColumn, SgPoint3(0.0f, 0.0f, 1.0f));
    // The projection scale maps a span of ±1.05 half sizes onto 0..1, together with the 0.5
    // translation checked below. Entry (2, 2) is zero, so depth does not feed the texture
    // coordinate.
    const float s = 0.5f / (m_pkMap->GetHalfSize() * 1.05f);
    EXPECT_FLOAT_EQ(pkEffect->GetModelProjectionMatrix().GetEntry(0, 0), s);
    EXPECT_FLOAT_EQ(pkEffect->GetModelProjectionMatrix().GetEntry(2, 2), 0.0f);
    EXPECT_EQ(pkEffect->GetModelProjectionTranslation(), SgPoint3(0.5f, 0.5f, 0.0f));
    EXPECT_TRUE(m_pkMap->GetQuadNode()->GetAppCulled());

    CVeskGameLevelVizMgr::CEffectCone* pkCone = m_pkMap->GetEffectCone();
    ASSERT_NE(pkCone, nullptr);
    EXPECT_EQ(pkCone->GetPosition(), SgPoint3(0.0f, 0.0f, 10.0f));
    // The direction runs from the light at (0, 0, 10) to the caster at (0, 0, 1): (0, 0, 1) minus
    // (0, 0, 10) gives (0, 0, -9).
    EXPECT_EQ(pkCone->GetDirection(), SgPoint3(0.0f, 0.0f, -9.0f));
    EXPECT_EQ(pkCone->GetRange(), 100.0f);
    // The race manager lights its chunks with the effect the cone's owner names.
    const auto* pkHolder = dynamic_cast<const CVeskConeEffectHolder*>(pkCone->GetOwner());
    ASSERT_NE(pkHolder, nullptr);
    EXPECT_EQ(pkHolder->GetConeEffect(), pkEffect);
    // A second update keeps the same cone instead of adding another one.
    m_pkMap->Update(0.0f);
    EXPECT_EQ(m_pkMap->GetEffectCone(), pkCone);
}

// First the viz info is removed, then the caster itself. In both cases the update leaves the half
// size at 0.
TEST_F(ShadowMapTest, ACasterUnknownToTheVisibilityManagerIsNotDrawn) {
    m_pkMap->m_iShadowMode = CVeskSgDynamicShadowMap::MODE_QUAD;
    m_pkMap->m_fFade = 1.0f;
    m_pkCaster->SetVizInfo(nullptr);
    m_pkMap->Update(0.0f);
    EXPECT_EQ(m_pkMap->GetHalfSize(), 0.0f);
    m_pkMap->SetCaster(nullptr);
    m_pkMap->Update(0.0f);
    EXPECT_EQ(m_pkMap->GetHalfSize(), 0.0f);
}

// The caster node is app-culled on purpose. The silhouette must still be drawn, and the flag must
// read true afterwards.
TEST_F(ShadowMapTest, TheRenderTargetPathDrawsTheCasterThroughTheMasterStateOnWhiteAndRestoresTheRenderer) {
    SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    auto* pkMap = NewRenderTargetMap(spRenderer);
    ASSERT_TRUE(pkMap->UsesRenderTarget());
    m_spCasterNode->SetAppCulled(true);
    spRenderer->Label(pkMap->GetTexture(), "map");
    spRenderer->Label(pkMap->GetAccumulator()->GetMasterState(), "master");
    spRenderer->SetLogDrawStates(true);
    spRenderer->ClearLog();
    pkMap->Update(0.0f);

    std::vector<std::string> kLines;
    for (const std::string& kLine : spRenderer->Log()) {
        // rfind(prefix, 0) == 0 tests whether the line starts with the prefix.
        if (kLine.rfind("SetRenderTarget", 0) == 0 || kLine.rfind("SetBackgroundColor", 0) == 0 ||
            kLine.rfind("ClearBuffer", 0) == 0 || kLine.rfind("RenderTriShape", 0) == 0) {
            // Only the call name before '(' is kept, plus " master" when the line mentions the
            // labelled master state. For example, a RenderTriShape line drawn under the master
            // state becomes "RenderTriShape master".
            kLines.push_back(kLine.substr(0, kLine.find('(')) + (kLine.find("master") != std::string::npos ? " master" : ""));
        }
    }
    // The expected sequence is: target set, background set, buffer cleared, one draw under the
    // master state, then the background and the target set again.
    EXPECT_EQ(kLines, (std::vector<std::string>{"SetRenderTarget", "SetBackgroundColor", "ClearBuffer",
                                                "RenderTriShape master", "SetBackgroundColor", "SetRenderTarget"}));
    EXPECT_EQ(spRenderer->GetRenderTargetCount(), 0);
    EXPECT_EQ(spRenderer->GetAccumulator(), nullptr);
    EXPECT_TRUE(m_spCasterNode->GetAppCulled());
    EXPECT_EQ(pkMap->GetCamera()->GetScene(), nullptr);

    delete pkMap;
    // Deleting the map purges the texture that was labelled "map".
    EXPECT_FALSE(Find(*spRenderer, "PurgeTexture(map)").empty());
}

namespace {

// A car's culling callback as the race sees it: asked means seen, and it hides what it is asked about.
class SilhouetteCullingProbe : public SgCullingCallback {
public:
    // Every query is counted and answered with false, so a draw that consulted this callback would
    // hide the caster.
    bool IsInViewRange(SgAVObject*, SgCamera*) override {
        ++m_iAsked;
        return false;
    }
    int m_iAsked = 0;
};

}  // namespace

// The light's camera is no view of the caster: the caster's culling callbacks are not asked (the
// silhouette is drawn although the callback would hide it), and the engine's switch is left as it
// was found.
TEST_F(ShadowMapTest, TheRenderTargetPathAsksNoCullingCallbackAndRestoresTheSwitch) {
    SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    auto* pkMap = NewRenderTargetMap(spRenderer);
    ASSERT_TRUE(pkMap->UsesRenderTarget());
    SilhouetteCullingProbe kProbe;
    m_spCasterNode->AddCullingCallback(&kProbe);
    // The switch is tried both off and on beforehand. Each pass must ask the probe nothing, draw
    // exactly one shape, and leave the switch as it found it.
    for (const bool bSkipBefore : {false, true}) {
        SCOPED_TRACE(bSkipBefore);
        SgAVObject::SetSkipCullingCallbacks(bSkipBefore);
        spRenderer->ClearLog();
        pkMap->Update(0.0f);
        EXPECT_EQ(kProbe.m_iAsked, 0);
        EXPECT_EQ(Find(*spRenderer, "RenderTriShape").size(), 1u);
        EXPECT_EQ(SgAVObject::GetSkipCullingCallbacks(), bSkipBefore);
    }
    // The switch is static and shared across tests, so it is reset here before the next step.
    SgAVObject::SetSkipCullingCallbacks(false);
    // The same camera drawing the caster without the switch asks the callback: that is what the
    // silhouette pass keeps out.
    SgCamera* pkLightCamera = pkMap->GetCamera();
    // The light camera's scene is set only for this one render and then cleared again.
    pkLightCamera->SetScene(m_spCasterNode);
    pkLightCamera->Render();
    pkLightCamera->SetScene(nullptr);
    EXPECT_EQ(kProbe.m_iAsked, 1);
    m_spCasterNode->RemoveCullingCallback(&kProbe);
    delete pkMap;
}

namespace {

// A controller that only counts ApplyDeferredUpdate calls. Its Update does nothing, and it accepts
// any target.
class PendingController : public SgTimeController {
public:
    void Update(float) override {}
    bool IsTargetTypeValid() const override { return true; }
    void ApplyDeferredUpdate() override { ++m_iApplied; }
    int m_iApplied = 0;
};

}  // namespace

TEST(MasterPropertyAccumulator, DrawsTriShapesAtOnceUnderTheMasterStateAppliesControllersAndSkipsLines) {
    SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    SgPointer<MasterPropertyAccumulator> spAccumulator = new MasterPropertyAccumulator;
    spRenderer->Label(spAccumulator->GetMasterState(), "master");
    spRenderer->SetLogDrawStates(true);

    SgPointer<SgNode> spRoot = new SgNode;
    SgTriShape* pkShape = MakeFlatSquare(1.0f);
    auto* pkMaterial = new SgMaterialProperty;
    pkMaterial->SetEmittance(SgColor(1.0f, 0.0f, 0.0f));
    pkShape->AttachProperty(pkMaterial);
    auto* pkController = new PendingController;
    pkController->SetTarget(pkShape);
    spRoot->AttachChild(pkShape);
    // The two line vertices are allocated through VeskMem and handed to SgLinesData.
    auto* pkVertices = static_cast<SgPoint3*>(VeskMem::AllocObject(sizeof(SgPoint3) * 2));
    pkVertices[0] = SgPoint3(0.0f, 0.0f, 0.0f);
    pkVertices[1] = SgPoint3(0.0f, 1.0f, 0.0f);
    spRoot->AttachChild(new SgLines(new SgLinesData(2, pkVertices, nullptr, nullptr, nullptr, nullptr)));
    spRoot->UpdateProperties();
    spRoot->Update(0.0f, true);

    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetRenderer(spRenderer);
    spCamera->SetScene(spRoot);
    // The camera sits at (0, 0, 10) and looks at the origin with +Y up, so the unit square at the
    // origin lies inside the frustum from 1 to 100.
    spCamera->SetFrustum(SgFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 100.0f));
    spCamera->SgAVObject::SetTranslate(SgPoint3(0.0f, 0.0f, 10.0f));
    spCamera->Update(0.0f, true);
    spCamera->LookAtWorldPoint(SgPoint3(0.0f, 0.0f, 0.0f), SgPoint3(0.0f, 1.0f, 0.0f));
    spRenderer->SetAccumulator(spAccumulator);
    spRenderer->ClearLog();
    spCamera->Render();
    spRenderer->SetAccumulator(nullptr);

    EXPECT_EQ(Find(*spRenderer, "RenderTriShape").size(), 1u);
    // The one triangle draw is expected to log the master state and null in place of the shape's
    // own material and texture.
    EXPECT_NE(Find(*spRenderer, "RenderTriShape")[0].find("with master, null"), std::string::npos) << Find(*spRenderer, "RenderTriShape")[0];
    EXPECT_TRUE(Find(*spRenderer, "RenderLines").empty());
    EXPECT_EQ(pkController->m_iApplied, 1);
    // Although the lines were never drawn, the accumulator still accepts them when asked to
    // register them.
    EXPECT_TRUE(spAccumulator->RegisterObject(static_cast<SgGeometry*>(spRoot->GetAt(1))));

    // The clone has a master state of its own rather than sharing the original's.
    SgPointer<SgObject> spClone = spAccumulator->Clone();
    ASSERT_TRUE(spClone->IsKindOf(&MasterPropertyAccumulator::ms_RTTI));
    EXPECT_NE(static_cast<MasterPropertyAccumulator*>(spClone.Get())->GetMasterState(), spAccumulator->GetMasterState());
}
