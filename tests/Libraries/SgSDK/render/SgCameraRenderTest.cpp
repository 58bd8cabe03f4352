// A camera's frame through the recording renderer: the order of the calls, the scene drawn between
// the frame's begin and end with blended objects deferred to the end of the scene, the screen
// polygons and textures drawn over it, and the renderer's state after the frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgAlphaAccumulator.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgCameraState.h"
#include "Libraries/SgSDK/render/SgRenderStateGlobals.h"
#include "tests/Libraries/SgSDK/render/SgCameraTestObjects.h"

namespace {

// The line the recording renderer logs when a frame hands it this fixture's camera. The frustum is
// the one SetUp sets, and V(0,1,1,0) is the viewport the camera holds when SetViewport is never
// called.
const std::string CAMERA_DATA =
    "SetCameraData((0,0,0), (1,0,0), (0,1,0), (0,0,1), F(-0.5,0.5,0.5,-0.5,1,100), V(0,1,1,0))";

class SgCameraRenderTest : public ::testing::Test {
protected:
    // Both resets run before anything is made, so camera counts and render globals left by an
    // earlier test cannot change this test's log.
    void SetUp() override {
        SgCameraState::ResetForTests();
        SgRenderStateGlobals::ResetForTests();
        m_spRenderer = new RecordingRenderer;
        // With draw states logged, each draw line ends with the states it used, as in "with fade
        // state, null".
        m_spRenderer->SetLogDrawStates(true);
        m_spCamera = new SgCamera;
        m_spCamera->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f));
        // The camera is updated once so its world data exists before the first frame, and the
        // renderer and scene are attached after that.
        m_spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
        m_spCamera->SetRenderer(m_spRenderer);
        m_spScene = new ViewTestGroup;
        m_spCamera->SetScene(m_spScene);
    }
    void TearDown() override {
        // The pointers are dropped before the state reset, so no camera the fixture made is still
        // alive when the shared camera state is cleared.
        m_spScene = nullptr;
        m_spCamera = nullptr;
        m_spRenderer = nullptr;
        SgCameraState::ResetForTests();
    }

    // The bound is a sphere of radius 0.5 centred fDepth along x, the direction in CAMERA_DATA.
    // With the frustum's near 1 and far 100, depths 10, 20 and 30 all lie inside. The default
    // priority -1 keeps the shape opaque, so it draws during culling, while a priority such as 1
    // makes it blended and deferred. The label gives it its name in the log.
    ViewTestGeometry* AddGeometry(const char* pcName, float fDepth, int iPriority = -1) {
        ViewTestGeometry* pkGeometry = new ViewTestGeometry(pcName, SgBound(SgPoint3(fDepth, 0.0f, 0.0f), 0.5f));
        pkGeometry->SetBlended(iPriority);
        pkGeometry->Label(*m_spRenderer);
        m_spScene->Add(pkGeometry);
        return pkGeometry;
    }

    // A triangle with no texture coordinates or colours. The polygon and its property state are
    // labelled separately so the log shows which state each screen draw used.
    SgScreenPolygon* NewPolygon(const char* pcName) {
        const SgPoint3 akCorners[3] = {SgPoint3(0.0f, 0.0f, 0.0f), SgPoint3(1.0f, 0.0f, 0.0f),
                                       SgPoint3(0.0f, 1.0f, 0.0f)};
        SgScreenPolygon* pkPolygon = new SgScreenPolygon(3, akCorners, nullptr, nullptr);
        m_spRenderer->Label(pkPolygon, pcName);
        m_spRenderer->Label(pkPolygon->GetPropertyState(), std::string(pcName) + " state");
        return pkPolygon;
    }

    SgPointer<RecordingRenderer> m_spRenderer;
    SgPointer<SgCamera> m_spCamera;
    SgPointer<ViewTestGroup> m_spScene;
};

}  // namespace

TEST_F(SgCameraRenderTest, AFrameDrawsTheSceneThenThePolygonsThenTheTextures) {
    AddGeometry("glass", 10.0f, 1);
    AddGeometry("wall", 20.0f);
    m_spCamera->AttachScreenPolygon(NewPolygon("fade"));
    // An empty slot is kept but draws nothing, and the log has no line for it.
    m_spCamera->AttachScreenPolygon(nullptr);
    m_spCamera->AttachScreenPolygon(NewPolygon("tile"));
    SgScreenTexture* pkTexture = new SgScreenTexture;
    m_spRenderer->Label(pkTexture, "text");
    m_spCamera->AttachScreenTexture(nullptr);
    // The log shows the texture drawn with the tile state, which is the last polygon's property
    // state.
    m_spCamera->AttachScreenTexture(pkTexture);
    const SgPointer<SgAlphaAccumulator> spAccumulator = new SgAlphaAccumulator;
    // The accumulator is what defers the blended glass until after the wall.
    m_spRenderer->SetAccumulator(spAccumulator);

    EXPECT_TRUE(m_spCamera->Render());
    EXPECT_EQ(ShortLog(m_spRenderer->TakeLog()), (std::vector<std::string>{
                                                     CAMERA_DATA,
                                                     "BeginFrame()",
                                                     // The opaque wall draws during culling.
                                                     "SetCullPlaneMask(0, 0, 0, 0x3F)",
                                                     "RenderTriShape(wall)",
                                                     // The blended glass after the opaque scene.
                                                     "SetCullPlaneMask(0, 0, 0, 0x3F)",
                                                     "RenderTriShape(glass)",
                                                     "RenderScreenPolygon(fade) with fade state, null",
                                                     "RenderScreenPolygon(tile) with tile state, null",
                                                     "RenderScreenTexture(text) with tile state, null",
                                                     "EndFrame()",
                                                 }));
    // The frame leaves no render state behind and gives the accumulator back.
    EXPECT_EQ(m_spRenderer->GetCurrentPropertyState(), nullptr);
    EXPECT_EQ(m_spRenderer->GetCurrentEffectState(), nullptr);
    EXPECT_EQ(m_spRenderer->GetAccumulator(), spAccumulator.Get());
    // The two references are this test's pointer and the renderer's, so the frame keeps none of
    // its own.
    EXPECT_EQ(spAccumulator->GetRefCount(), 2u);
    EXPECT_EQ(spAccumulator->GetCamera(), nullptr);
    // Only the fixture holds the camera, so neither the accumulator nor the renderer keeps it
    // after the frame.
    EXPECT_EQ(m_spCamera->GetRefCount(), 1u);

    // The result is the end of the frame's.
    m_spRenderer->SetResult("EndFrame", false);
    // Every other call still succeeds, so a failing EndFrame alone makes Render return false.
    EXPECT_FALSE(m_spCamera->Render());
}

TEST_F(SgCameraRenderTest, OnlyAVisualRootWithSomethingToShowIsCulled) {
    ViewTestGeometry* pkWall = AddGeometry("wall", 20.0f);
    // The lambdas run in array order and change m_spScene as they go. The invisible-leaf case must
    // therefore clear the application-culled flag that the case before it set.
    const struct {
        const char* pcCase;
        std::function<SgAVObject*()> fnRoot;
        int iVisits;
    } akCases[] = {
        {"visual leaf", [&] { return m_spScene.Get(); }, 1},
        {"application-culled leaf",
         [&] {
             m_spScene->SetAppCulled(true);
             return m_spScene.Get();
         },
         0},
        {"invisible leaf",
         [&] {
             m_spScene->SetAppCulled(false);
             m_spScene->SetExtraFlagBit(false, SgAVObject::VISUAL_BIT);
             return m_spScene.Get();
         },
         0},
        {"node without visible children", [] { return new SgNode; }, 0},
        {"no scene", [] { return nullptr; }, 0},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        pkWall->m_iVisits = 0;
        m_spCamera->SetScene(kCase.fnRoot());
        EXPECT_TRUE(m_spCamera->Render());
        EXPECT_EQ(pkWall->m_iVisits, kCase.iVisits);
        // A culled scene logs five lines: camera data, BeginFrame, cull mask, the wall and
        // EndFrame. An unculled one logs only three (camera data, BeginFrame and EndFrame), so a
        // frame still runs when nothing is drawn.
        EXPECT_EQ(m_spRenderer->TakeLog().size(), kCase.iVisits ? 5u : 3u);
    }
}

TEST_F(SgCameraRenderTest, WithoutARendererNothingIsDrawn) {
    AddGeometry("wall", 20.0f);
    // m_spRenderer still exists and its log is checked afterwards, so an empty log shows that none
    // of the three calls reached it.
    m_spCamera->SetRenderer(nullptr);
    EXPECT_FALSE(m_spCamera->Render());
    m_spCamera->ClearViewport(SgRenderer::CLEAR_ALL);
    m_spCamera->DisplayFrame();
    EXPECT_TRUE(m_spRenderer->Log().empty());
}

TEST_F(SgCameraRenderTest, ClearingAndPresentingGoThroughTheRenderer) {
    m_spCamera->SetViewport(SgRect<float>(0.25f, 0.75f, 1.0f, 0.5f));
    m_spCamera->ClearViewport(SgRenderer::CLEAR_BACKBUFFER | SgRenderer::CLEAR_ZBUFFER);
    m_spCamera->DisplayFrame();
    // The viewport rectangle is passed unchanged to ClearBuffer, and the two flags arrive combined
    // as one number.
    EXPECT_EQ(m_spRenderer->Log(), (std::vector<std::string>{"ClearBuffer((0.25,0.75,1,0.5), 5)", "DisplayFrame()"}));
}

TEST_F(SgCameraRenderTest, AnotherCamerasPolygonsAreDrawnThroughThisCamerasView) {
    AddGeometry("wall", 20.0f);
    const SgPointer<SgCamera> spOverlay = new SgCamera;
    spOverlay->AttachScreenPolygon(NewPolygon("overlay"));
    m_spCamera->AttachScreenPolygon(NewPolygon("own"));
    // The overlay camera has no renderer or scene of its own. This camera's view, scene and
    // renderer are used, but only the overlay's polygons are drawn, which is why "own" is missing
    // from the log.
    EXPECT_TRUE(m_spCamera->RenderThroughRenderer(spOverlay));
    EXPECT_EQ(ShortLog(m_spRenderer->TakeLog()), (std::vector<std::string>{
                                                     CAMERA_DATA,
                                                     "BeginFrame()",
                                                     "SetCullPlaneMask(0, 0, 0, 0x3F)",
                                                     "RenderTriShape(wall)",
                                                     "RenderScreenPolygon(overlay) with overlay state, null",
                                                     "EndFrame()",
                                                 }));
}

TEST_F(SgCameraRenderTest, AnAccumulatorBusyWithAnotherCameraIsLeftOutOfTheFrame) {
    AddGeometry("near glass", 10.0f, 1);
    AddGeometry("far glass", 30.0f, 1);
    const SgPointer<SgAlphaAccumulator> spAccumulator = new SgAlphaAccumulator;
    m_spRenderer->SetAccumulator(spAccumulator);
    const SgPointer<SgCamera> spOther = new SgCamera;
    // The other camera now holds the accumulator, so this camera's frame cannot defer into it.
    ASSERT_TRUE(spAccumulator->StartAccumulating(spOther));

    // Drawn at once, in scene order.
    EXPECT_TRUE(m_spCamera->Render());
    EXPECT_EQ(DrawnNames(m_spRenderer->TakeLog()), (std::vector<std::string>{"near glass", "far glass"}));
    EXPECT_EQ(m_spRenderer->GetAccumulator(), spAccumulator.Get());
    // After the frame the accumulator still belongs to the other camera and stays on the renderer.
    EXPECT_EQ(spAccumulator->GetCamera(), spOther.Get());

    // Once the other pass is over the frame sorts again.
    spAccumulator->FinishAccumulating();
    EXPECT_TRUE(m_spCamera->Render());
    // Sorted, the glass at depth 30 draws before the glass at depth 10, farthest first.
    EXPECT_EQ(DrawnNames(m_spRenderer->TakeLog()), (std::vector<std::string>{"far glass", "near glass"}));
}
