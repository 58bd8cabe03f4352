/*
 * Tests the draw paths of a DX7 renderer that the DX7DrawTest fixture has already created, with a
 * frame begun and a recorder logging every call. These tests cover camera data turned into view,
 * projection and viewport, normal renormalisation for scaled models, and vertex buffers cached per
 * geometry data and released with it. They also cover line and strip index building, batching,
 * screen-space polygons, and clipping for screenshots and blits. Most checks count log lines with
 * Count or Lines after ClearLog, so each one sees only the calls of the step under test. Surface
 * contents are checked by reading pixels of the recording back buffer directly.
 */
#include "Libraries/SgSDK/dx7/SgDX7LightState.h"
#include "Libraries/SgSDK/dx7/SgDX7RenderState.h"
#include "Libraries/SgSDK/dx7/SgDX7VBManager.h"
#include "Libraries/SgSDK/dx7/SgDX7Framebuffer.h"
#include "Libraries/SgSDK/geometry/SgLinesData.h"
#include "Libraries/SgSDK/geometry/SgScreenPolygon.h"
#include "Libraries/SgSDK/geometry/SgTriStripsData.h"
#include "Libraries/SgSDK/render/SgBltSource.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgStencilProperty.h"
#include "platform/d3d7/D3D7RecordingSurface.h"
#include "tests/Libraries/SgSDK/dx7/DX7DrawFixture.h"
#include "tests/Libraries/SgSDK/geometry/TriKindsFixtures.h"

namespace {

// The frustum spans x from -1 to 3 (width 4), y from -1 to 2 (height 3) and depth from 1 to 11.
// The projection matrices expected below are worked from these numbers.
const SgFrustum kFrustum(-1.0f, 3.0f, 2.0f, -1.0f, 1.0f, 11.0f);
// On the fixture's 640x480 back buffer this gives x from 320 to 640. Top 1.0 becomes row 0, and
// bottom 0.25 becomes row (1 - 0.25) * 480 = 360. That is the logged viewport (320, 0, 320, 360).
const SgRect<float> kHalfPort(0.5f, 1.0f, 1.0f, 0.25f);

}  // namespace

TEST_F(DX7DrawTest, CameraDataGivesViewProjectionAndViewport) {
    for (bool bMirrored : {false, true}) {
        SCOPED_TRACE(bMirrored);
        m_spRenderer->SetStateOption(bMirrored);
        m_kRecorder.ClearLog();
        // The arguments are location (1,2,3), direction (1,0,0), up (0,0,1) and right (0,-1,0).
        // The translation row is minus the location dotted with right, up and direction: -(-2) =
        // 2, -(2*1) → wait corrected: -(1*0 + 2*-1 + 3*0) = 2, -3 and -1.
        m_spRenderer->SetCameraData(SgPoint3(1, 2, 3), SgPoint3(1, 0, 0), SgPoint3(0, 0, 1), SgPoint3(0, -1, 0),
                                    kFrustum, kHalfPort);
        // Rows right, up, direction by column, then the location moved into camera space.
        EXPECT_EQ(Count("SetTransform(2, [0 0 1 0; -1 0 0 0; 0 1 0 0; 2 -3 -1 1])"), 1u);
        // Width 4, height 3, depth 1..11: x scale 0.5 (negated when mirrored), x offset -0.5 (sign flipped).
        const std::string kProjection = bMirrored ? "SetTransform(3, [-0.5 0 0 0; 0 0.666667 0 0; 0.5 -0.333333 1.1 1; 0 0 -1.1 0])"
                                                  : "SetTransform(3, [0.5 0 0 0; 0 0.666667 0 0; -0.5 -0.333333 1.1 1; 0 0 -1.1 0])";
        // The x scale is 2/4 = 0.5 and the y scale is 2/3. The z terms are 11/(11-1) = 1.1 and
        // -1*11/10 = -1.1. The x and y offsets come from (3 + -1)/4 = 0.5 and (2 + -1)/3 =
        // 0.333333, with the sign shown in the matrix.
        EXPECT_EQ(Count(kProjection), 1u) << m_kRecorder.Find("SetTransform(3")[0];
        EXPECT_EQ(Count("SetViewport(320, 0, 320, 360, 0, 1)"), 1u);
    }
    // Mirrored, counter-clockwise drawing culls the other way round.
    auto* pkStencil = new SgStencilProperty;
    pkStencil->SetDrawMode(SgStencilProperty::DRAW_CCW);
    m_spProperties->SetProperty(pkStencil);
    m_kRecorder.ClearLog();
    m_spRenderer->GetRenderState()->ApplyProperties(m_spProperties);
    EXPECT_EQ(States(D3DRENDERSTATE_CULLMODE), std::vector<uint32_t>{D3DCULL_CCW});
}

TEST_F(DX7DrawTest, ScaledModelsNormaliseTheirNormals) {
    SgPointer<SgTriShapeData> spData = Square();
    // The state is sent only when it changes, so four draws give three values. 1.005 counts as
    // unscaled, like 1.0, and 1.02 and 0.98 turn renormalising on. Only the 1.02 draw logs its
    // scaled world matrix.
    for (float fScale : {1.005f, 1.02f, 1.0f, 0.98f}) m_spRenderer->RenderTriShape(spData, nullptr, Scaled(fScale), m_kBound);
    EXPECT_EQ(States(D3DRENDERSTATE_NORMALIZENORMALS), (std::vector<uint32_t>{1, 0, 1}));
    EXPECT_EQ(Count("SetTransform(1, [1.02 0 0 0; 0 1.02 0 0; 0 0 1.02 0; 0 0 0 1])"), 1u);
}

TEST_F(DX7DrawTest, ATriShapeIsDrawnFromOneCachedBuffer) {
    SgPointer<SgTriShapeData> spData = Square(2);
    m_spRenderer->RenderTriShape(spData, nullptr, SgTransform(), m_kBound);
    m_spRenderer->RenderTriShape(spData, nullptr, SgTransform(), m_kBound);
    // The second draw of the same data reuses the buffer made by the first. One vertex buffer of 4
    // vertices is created, and both draws use 4 vertices and 6 indices.
    EXPECT_EQ(Count("CreateVertexBuffer("), 1u);
    EXPECT_EQ(Count("fvf 0x212, 4,"), 1u);
    EXPECT_EQ(Count("DrawIndexedPrimitiveVB(4, vb"), 2u);
    EXPECT_EQ(Count(", 0, 4, 6, 0x0)"), 2u);
    // A changed data refills its buffer in place.
    spData->MarkAsChanged(SgGeometryData::CHANGED_COLORS);
    m_kRecorder.ClearLog();
    m_spRenderer->RenderTriShape(spData, nullptr, SgTransform(), m_kBound);
    EXPECT_EQ(Count("CreateVertexBuffer("), 0u);
    // The existing buffer is locked and refilled rather than created again. The changed flags are
    // cleared once the refill is done.
    EXPECT_EQ(Count("Lock(0x2021)"), 1u);
    EXPECT_EQ(spData->GetChangedFlags(), 0u);
    // Zero triangles: no draw at all.
    spData->SetTriangles(0, spData->GetTriList());
    m_kRecorder.ClearLog();
    m_spRenderer->RenderTriShape(spData, nullptr, SgTransform(), m_kBound);
    EXPECT_TRUE(m_kRecorder.GetLog().empty());
}

// The frame is ended and surfaces are lost, with every Restore failing, so BeginFrame returns
// false. After that, every draw entry point tried here must log nothing.
TEST_F(DX7DrawTest, NothingIsDrawnWhileTheBackBufferCannotBeRestored) {
    SgPointer<SgTriShapeData> spData = Square();
    m_spRenderer->EndFrame();
    m_kRecorder.LoseSurfaces();
    m_kRecorder.FailCall("Restore", DDERR_SURFACELOST, -1);
    EXPECT_FALSE(m_spRenderer->BeginFrame());
    m_kRecorder.ClearLog();
    m_spRenderer->RenderTriShape(spData, nullptr, SgTransform(), m_kBound);
    SgPointer<SgScreenPolygon> spPolygon = new SgScreenPolygon(3, std::vector<SgPoint3>(3).data(), nullptr, nullptr);
    m_spRenderer->RenderScreenPolygon(spPolygon);
    m_spRenderer->BatchTriShape(spData, nullptr, SgTransform(), m_kBound);
    m_spRenderer->FlushBatch();
    EXPECT_TRUE(m_kRecorder.GetLog().empty());
}

TEST_F(DX7DrawTest, LineFlagsGiveSegmentPairs) {
    SgPointer<SgLinesData> spLines =
        new SgLinesData(4, OwnedArray(std::vector<SgPoint3>(4)), nullptr, nullptr, nullptr,
                        OwnedArray<unsigned char>({1, 0, 1, 1}));
    m_spRenderer->RenderLines(spLines, SgTransform(), m_kBound);
    EXPECT_EQ(Count("DrawIndexedPrimitiveVB(2, vb"), 1u);
    EXPECT_EQ(Count(", 0, 4, 6, 0x0)"), 1u);
    const uint16_t* pusIndices = m_spRenderer->GetVBManager()->GetIndexArray();
    EXPECT_EQ(std::vector<uint16_t>(pusIndices, pusIndices + 6), (std::vector<uint16_t>{0, 1, 2, 3, 3, 0}));
    // Quads asked for afterwards get quad indices again, not the lines'.
    const uint16_t* pusQuads = m_spRenderer->GetVBManager()->GetQuadIndices(1);
    EXPECT_EQ(std::vector<uint16_t>(pusQuads, pusQuads + 6), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
}

TEST_F(DX7DrawTest, StripsDrawOneCallPerStripEachPass) {
    SgPointer<SgTriStripsData> spStrips =
        new SgTriStripsData(5, OwnedArray(std::vector<SgPoint3>(5)), nullptr, nullptr, nullptr, 3, 2,
                            OwnedIndices({3, 4}), OwnedIndices({0, 1, 2, 1, 2, 3, 4}));
    m_spRenderer->RenderTriStrips(spStrips, nullptr, SgTransform(), m_kBound);
    const std::vector<std::string> kDraws = Lines("DrawIndexedPrimitiveVB(5, vb");
    ASSERT_EQ(kDraws.size(), 2u);
    EXPECT_NE(kDraws[0].find(", 0, 5, 3, 0x0)"), std::string::npos);
    EXPECT_NE(kDraws[1].find(", 0, 5, 4, 0x0)"), std::string::npos);
}

// Forty data objects are created and dropped one at a time. A buffer left cached under a dead
// object would show up as a missing CreateVertexBuffer or as a cached count that stays above 0.
TEST_F(DX7DrawTest, DeadDataNeverLendsItsBufferToNewData) {
    for (int i = 0; i < 40; ++i) {
        SgPointer<SgTriShapeData> spData = Square(0, static_cast<float>(i));
        m_kRecorder.ClearLog();
        m_spRenderer->RenderTriShape(spData, nullptr, SgTransform(), m_kBound);
        // Every new data object gets a buffer of its own, filled with its own vertices.
        ASSERT_EQ(Count("CreateVertexBuffer("), 1u) << i;
        EXPECT_EQ(m_spRenderer->GetCachedVertexBufferCount(), 1u);
        spData = nullptr;
        EXPECT_EQ(m_spRenderer->GetCachedVertexBufferCount(), 0u);
    }
    // Every buffer was released with its data.
    m_spRenderer->EndFrame();
    // The live count is taken before the renderer is released. Releasing the renderer must then
    // lower it.
    const int iLive = m_kRecorder.GetLiveObjectCount();
    m_spRenderer = nullptr;
    EXPECT_LT(m_kRecorder.GetLiveObjectCount(), iLive);
}

TEST_F(DX7DrawTest, BatchDrawsTheBuildableShapesUnderOneStateSetUp) {
    SgPointer<SgTriShapeData> spFirst = Square();
    SgPointer<SgTriShapeData> spBroken = Square(0, 1.0f);
    SgPointer<SgTriShapeData> spLast = Square(0, 2.0f);
    m_spRenderer->RenderTriShape(spFirst, nullptr, SgTransform(), m_kBound);
    // The FailCall here must fail only the next creation, which is spBroken's; the two draws
    // expected after the flush show spLast still gets its buffer. spFirst got its buffer on the
    // draw just before.
    m_kRecorder.FailCall("CreateVertexBuffer");
    m_kRecorder.ClearLog();
    m_spRenderer->SetBatchState(nullptr, nullptr);
    for (SgTriShapeData* pkData : {spFirst.Get(), spBroken.Get(), spLast.Get()})
        m_spRenderer->BatchTriShape(pkData, nullptr, Scaled(2.0f), m_kBound);
    // Batched shapes are only queued, and nothing is drawn until FlushBatch.
    EXPECT_EQ(Count("DrawIndexedPrimitiveVB("), 0u);
    m_spRenderer->FlushBatch();
    EXPECT_EQ(Count("DrawIndexedPrimitiveVB(4, vb"), 2u);
    // The flush sends three world transforms but draws only the two shapes that have buffers.
    EXPECT_EQ(Count("SetTransform(1,"), 3u);
    // One stage set-up at most: the pipeline sends stage states only when they change.
    EXPECT_LE(Count("SetTextureStageState(0, 1, "), 1u);
    // The queue is empty afterwards.
    m_kRecorder.ClearLog();
    m_spRenderer->FlushBatch();
    EXPECT_TRUE(m_kRecorder.GetLog().empty());
    // A batched shape that dies before the flush is not drawn.
    m_spRenderer->BatchTriShape(spLast, nullptr, SgTransform(), m_kBound);
    spLast = nullptr;
    m_spRenderer->FlushBatch();
    EXPECT_TRUE(Lines("DrawIndexedPrimitiveVB").empty());
}

TEST_F(DX7DrawTest, ScreenPolygonsDrawAFanInScreenSpace) {
    const SgPoint3 akPoints[3] = {{0, 0, 0.5f}, {1, 0, 0.5f}, {0, 1, 0.5f}};
    const SgColorA akColors[3] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
    SgPointer<SgScreenPolygon> spPolygon = new SgScreenPolygon(3, akPoints, nullptr, akColors);
    m_spRenderer->SetCameraData(SgPoint3::ZERO, SgPoint3(1, 0, 0), SgPoint3(0, 1, 0), SgPoint3(0, 0, 1), kFrustum,
                                kHalfPort);
    m_kRecorder.ClearLog();
    m_spRenderer->RenderScreenPolygon(spPolygon);
    // The polygon is drawn without indices, from one 3-vertex buffer.
    EXPECT_EQ(Count("DrawPrimitiveVB(6, vb"), 1u);
    EXPECT_EQ(Count("fvf 0x42, 3,"), 1u);
    // The screen projection carries the camera's depth terms; view and projection come back.
    EXPECT_EQ(Count("SetTransform(3, [2 0 0 0; 0 2 0 0; -1 -1 1.1 1; 0 0 -1.1 0])"), 1u);
    const std::vector<std::string> kProjections = Lines("SetTransform(3,");
    ASSERT_EQ(kProjections.size(), 2u);
    EXPECT_NE(kProjections[1].find("[0.5 0 0 0;"), std::string::npos);
}

TEST_F(DX7DrawTest, ScreenShotsCopyTheClippedRectangle) {
    auto* pkBack = static_cast<D3D7RecordingSurface*>(m_spRenderer->GetBackBufferSurface());
    const uint32_t uiBytes = pkBack->GetFormat().dwRGBBitCount / 8;
    // The first byte of each pixel gets the low byte of x + y. That way the last pixel of any shot
    // shows which rectangle was copied.
    for (uint32_t y = 0; y < pkBack->GetHeight(); ++y)
        for (uint32_t x = 0; x < pkBack->GetWidth(); ++x) pkBack->GetPixels()[y * pkBack->GetPitch() + x * uiBytes] = static_cast<uint8_t>(x + y);
    const struct {
        SgRect<int> m_kRect;
        unsigned int m_uiWidth;
        unsigned int m_uiHeight;
        unsigned int m_uiLeft;
        unsigned int m_uiTop;
    } akCases[] = {
        {{0, 639, 0, 479}, 640, 480, 0, 0},
        {{600, 700, 0, 9}, 40, 10, 600, 0},
        {{640, 700, 0, 9}, 0, 0, 0, 0},
        {{-10, 9, -5, 4}, 10, 5, 0, 0},
        {{10, 5, 0, 9}, 0, 0, 0, 0},
        {{0, 9, 20, 10}, 0, 0, 0, 0},
        {{-20, -10, 0, 9}, 0, 0, 0, 0},
    };
    for (const auto& kCase : akCases) {
        SgPointer<SgPixelData> spShot = m_spRenderer->TakeScreenShot(&kCase.m_kRect);
        if (!kCase.m_uiWidth) {
            EXPECT_EQ(spShot, nullptr) << kCase.m_kRect.m_left << " " << kCase.m_kRect.m_right;
            continue;
        }
        ASSERT_NE(spShot, nullptr);
        EXPECT_EQ(spShot->GetWidth(), kCase.m_uiWidth);
        EXPECT_EQ(spShot->GetHeight(), kCase.m_uiHeight);
        const unsigned int uiLastX = kCase.m_uiWidth - 1, uiLastY = kCase.m_uiHeight - 1;
        // The last pixel must hold left + lastX + top + lastY. For the second case that is 600 +
        // 39 + 0 + 9 = 648, which stores as 136.
        EXPECT_EQ(spShot->GetPixels()[(uiLastY * kCase.m_uiWidth + uiLastX) * uiBytes],
                  static_cast<uint8_t>(kCase.m_uiLeft + uiLastX + kCase.m_uiTop + uiLastY));
    }
    SgPointer<SgPixelData> spWhole = m_spRenderer->TakeScreenShot(nullptr);
    ASSERT_NE(spWhole, nullptr);
    EXPECT_EQ(spWhole->GetWidth(), 640u);
    // Once Lock fails, a whole-screen shot gives null.
    m_kRecorder.FailCall("Lock");
    EXPECT_EQ(SgPointer<SgPixelData>(m_spRenderer->TakeScreenShot(nullptr)), nullptr);
}

TEST_F(DX7DrawTest, BlitsAreClippedToTheBackBuffer) {
    const SgPixelFormat& kFormat = m_spRenderer->GetDefaultFramebuffer()->GetFormat().m_kFormat;
    // The image uses the back buffer's own format, so the blit needs no conversion. It is filled
    // with 0xFF, so copied pixels read as white.
    SgPointer<SgPixelData> spImage = new SgPixelData(100, 100, kFormat, 1);
    std::memset(spImage->GetPixels(), 0xFF, spImage->GetTotalSize());
    SgPointer<SgBltSource> spSource = new SgBltSource(spImage);
    auto* pkBack = static_cast<D3D7RecordingSurface*>(m_spRenderer->GetBackBufferSurface());
    m_spRenderer->Blt(spSource, nullptr, 600, 0);
    // At x = 600, only 40 of the 100 columns fit on the 640-wide buffer. The destination is
    // clipped to (600,0,640,100) and the source to (0,0,40,100).
    EXPECT_EQ(Count("Blt((600,0,640,100), surface"), 1u) << m_kRecorder.Find("Blt(")[0];
    EXPECT_EQ(Count(" (0,0,40,100), 0x1000000, fx 0x0)"), 1u);
    // The pixel at column 639 was written and the pixel at column 599, just left of the blit, was
    // not.
    EXPECT_EQ(pkBack->ReadColor(639, 99) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(pkBack->ReadColor(599, 0) & 0xFFFFFF, 0u);
    // Negative positions start the image further in.
    m_kRecorder.ClearLog();
    m_spRenderer->Blt(spSource, nullptr, -30, -20);
    EXPECT_EQ(Count("Blt((0,0,70,80), surface"), 1u);
    EXPECT_EQ(Count(" (30,20,100,100), 0x1000000"), 1u);
    // A source rectangle reaching outside the image, inverted or wholly off screen: clipped or nothing.
    m_kRecorder.ClearLog();
    // The source rectangle is left, right, top, bottom. Clipped to the 100x100 image it covers x
    // 0..100 and y 90..100, so 10 rows land at (0,0,100,10).
    const SgRect<int> kOutside(-5, 200, 90, 300);
    m_spRenderer->Blt(spSource, &kOutside, 0, 0);
    EXPECT_EQ(Count("Blt((0,0,100,10), surface"), 1u);
    m_kRecorder.ClearLog();
    const SgRect<int> kInverted(50, 10, 0, 100);
    m_spRenderer->Blt(spSource, &kInverted, 0, 0);
    // At x = 700 the image starts past the right edge, and at x = -100 it ends exactly at the left
    // edge. Together with the inverted source, none of these three blits logs anything.
    m_spRenderer->Blt(spSource, nullptr, 700, 0);
    m_spRenderer->Blt(spSource, nullptr, -100, 0);
    EXPECT_TRUE(Lines("Blt(").empty());
    // The blit data goes with the renderer.
    m_spRenderer->EndFrame();
    m_spRenderer = nullptr;
    EXPECT_EQ(spSource->GetRendererData(), nullptr);
}
