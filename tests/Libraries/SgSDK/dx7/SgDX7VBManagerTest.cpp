/*
 * Tests the DX7 vertex buffer manager against the recording device by reading back the bytes
 * written to each buffer. Dynamic buffers come in pairs per vertex format that are handed out in
 * turn and regrown on demand. Geometry buffers are laid out from the data's vertex format, and the
 * screen polygon, screen texture, billboard and skinned paths each fill their own buffer. The
 * helpers copy values out at byte offsets, so each expectation is a stride times a vertex index
 * plus a field offset.
 */
#include <cstring>

#include "Libraries/SgSDK/dx7/SgDX7RenderState.h"
#include "Libraries/SgSDK/dx7/SgDX7VBManager.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/geometry/SgSkinData.h"
#include "Libraries/SgSDK/geometry/SgSkinInstance.h"
#include "Libraries/SgSDK/render/SgScreenTexture.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "platform/d3d7/D3D7RecordingVertexBuffer.h"
#include "tests/Libraries/SgSDK/dx7/DX7DrawFixture.h"

namespace {

// The cast holds only because every buffer in these tests comes from the recording device.
const D3D7RecordingVertexBuffer* Recorded(IDirect3DVertexBuffer7* pkBuffer) {
    return static_cast<const D3D7RecordingVertexBuffer*>(pkBuffer);
}

// The offset is in bytes; memcpy reads a float from any offset without an aligned or type-punned
// access.
float FloatAt(IDirect3DVertexBuffer7* pkBuffer, size_t uiOffset) {
    float fValue;
    std::memcpy(&fValue, Recorded(pkBuffer)->GetVertices().data() + uiOffset, sizeof(fValue));
    return fValue;
}

uint32_t WordAt(IDirect3DVertexBuffer7* pkBuffer, size_t uiOffset) {
    uint32_t uiValue;
    std::memcpy(&uiValue, Recorded(pkBuffer)->GetVertices().data() + uiOffset, sizeof(uiValue));
    return uiValue;
}

}  // namespace

TEST_F(DX7DrawTest, DynamicBuffersAlternateAndGrow) {
    SgDX7VBManager* pkManager = m_spRenderer->GetVBManager();
    IDirect3DVertexBuffer7* pkFirst = pkManager->GetVertexBuffer(D3DFVF_XYZ, 10);
    IDirect3DVertexBuffer7* pkSecond = pkManager->GetVertexBuffer(D3DFVF_XYZ, 10);
    ASSERT_NE(pkFirst, nullptr);
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_NE(pkFirst, pkSecond);
    // A request of 5 fits in the 10-vertex buffer whose turn it is, so the pair alternates back to
    // the first.
    EXPECT_EQ(pkManager->GetVertexBuffer(D3DFVF_XYZ, 5), pkFirst);
    // Another format has its own pair.
    IDirect3DVertexBuffer7* pkOther = pkManager->GetVertexBuffer(D3DFVF_XYZ | D3DFVF_DIFFUSE, 10);
    EXPECT_NE(pkOther, pkFirst);
    EXPECT_NE(pkOther, pkSecond);
    // A larger request replaces the smaller buffer whose turn it is.
    m_kRecorder.ClearLog();
    // The buffer whose turn it has come to is too small for 20, so it is released and one
    // 20-vertex buffer is made in its place.
    IDirect3DVertexBuffer7* pkGrown = pkManager->GetVertexBuffer(D3DFVF_XYZ, 20);
    ASSERT_NE(pkGrown, nullptr);
    EXPECT_EQ(Count("CreateVertexBuffer(caps 0x10000, fvf 0x2, 20, 0x0)"), 1u);
    EXPECT_EQ(Count("Release(0)"), 1u);
    D3DVERTEXBUFFERDESC kDesc;
    pkGrown->GetVertexBufferDesc(&kDesc);
    EXPECT_EQ(kDesc.dwNumVertices, 20u);
    // A buffer that cannot be made: null, and the next request tries again.
    m_kRecorder.FailCall("CreateVertexBuffer");
    EXPECT_EQ(pkManager->GetVertexBuffer(D3DFVF_XYZ | D3DFVF_NORMAL, 4), nullptr);
    EXPECT_NE(pkManager->GetVertexBuffer(D3DFVF_XYZ | D3DFVF_NORMAL, 4), nullptr);
}

// Texture sets are capped at eight: 12 sets give TEX8, 4 give TEX4, and 0 still gives TEX1.
TEST_F(DX7DrawTest, GeometryLayoutsCapTheTextureSets) {
    SgDX7VBManager* pkManager = m_spRenderer->GetVBManager();
    const struct {
        unsigned int m_uiSets;
        uint32_t m_uiFVF;
    } akCases[] = {
        {0, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1},
        {4, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX4},
        {12, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX8},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_uiSets);
        SgPointer<SgTriShapeData> spData = Square(kCase.m_uiSets);
        EXPECT_EQ(SgDX7VBManager::GeometryFormat(spData), kCase.m_uiFVF);
        IDirect3DVertexBuffer7* pkBuffer = pkManager->SetupGeometryBuffer(spData, nullptr, nullptr, true);
        ASSERT_NE(pkBuffer, nullptr);
        // Position takes bytes 0 to 12 and the normal 12 to 24 (its z at 20), then 8 bytes per set
        // from 24; the last written set sits at 24 + 8 x (min(sets, 8) - 1), for example 80 for 12
        // sets, holding 7.
        const uint32_t uiStride = D3D7VertexStride(kCase.m_uiFVF);
        // Vertex 2: position (1, 1, 0), normal (0, 0, -1), then the sets.
        EXPECT_EQ(FloatAt(pkBuffer, 2 * uiStride + 0), 1.0f);
        EXPECT_EQ(FloatAt(pkBuffer, 2 * uiStride + 4), 1.0f);
        EXPECT_EQ(FloatAt(pkBuffer, 2 * uiStride + 20), -1.0f);
        if (kCase.m_uiSets) {
            EXPECT_EQ(FloatAt(pkBuffer, 2 * uiStride + 24), 0.25f);
            const unsigned int uiLast = std::min(kCase.m_uiSets, 8u) - 1;
            EXPECT_EQ(FloatAt(pkBuffer, 2 * uiStride + 24 + 8 * uiLast), uiLast ? static_cast<float>(uiLast) : 0.25f);
        } else {
            // The one set the format carries is left unwritten.
            EXPECT_EQ(FloatAt(pkBuffer, 2 * uiStride + 24), 0.0f);
        }
        // The same data again reuses the buffer.
        EXPECT_EQ(pkManager->SetupGeometryBuffer(spData, pkBuffer, nullptr, false), pkBuffer);
        pkBuffer->Release();
    }
}

TEST_F(DX7DrawTest, ColoursBecomeRoundedARGB) {
    // Channels are scaled by 255 and rounded: 0.5 gives 127.5, rounded to 0x80, and 0.25 gives
    // 63.75, rounded to 0x40.
    EXPECT_EQ(SgDX7VBManager::ToARGB(SgColorA(1.0f, 0.5f, 0.0f, 1.0f)), 0xFFFF8000u);
    EXPECT_EQ(SgDX7VBManager::ToARGB(SgColorA(0.25f, 0.0f, 1.0f, 0.5f)), 0x804000FFu);
    // Out-of-range channels stay in their own byte.
    EXPECT_EQ(SgDX7VBManager::ToARGB(SgColorA(2.0f, -1.0f, 0.0f, 1.0f)), 0xFFFF0000u);
}

// Each depth d is 10 x z + 2, and x and y are multiplied by d; the stride is 20 bytes, so offset
// 28 is vertex 1's third float, with z = 0 giving d = 2.
TEST_F(DX7DrawTest, ScreenPolygonDepthsAreScaledAndBiased) {
    const SgPoint3 akPoints[3] = {{0.5f, 0.25f, 0.5f}, {1, 0, 0}, {0, 1, 1}};
    const SgPoint2 akUV[3] = {{0.125f, 0.5f}, {0, 0}, {0, 0}};
    IDirect3DVertexBuffer7* pkBuffer =
        m_spRenderer->GetVBManager()->FillScreenPolygonBuffer(3, akPoints, akUV, nullptr, 2.0f, 10.0f);
    ASSERT_NE(pkBuffer, nullptr);
    D3DVERTEXBUFFERDESC kDesc;
    pkBuffer->GetVertexBufferDesc(&kDesc);
    EXPECT_EQ(kDesc.dwFVF, D3DFVF_XYZ | D3DFVF_TEX1);
    // d = 10 x 0.5 + 2 = 7: (0.5 x 7, 0.25 x 7, 7).
    EXPECT_EQ(FloatAt(pkBuffer, 0), 3.5f);
    EXPECT_EQ(FloatAt(pkBuffer, 4), 1.75f);
    EXPECT_EQ(FloatAt(pkBuffer, 8), 7.0f);
    EXPECT_EQ(FloatAt(pkBuffer, 12), 0.125f);
    EXPECT_EQ(FloatAt(pkBuffer, 20 + 8), 2.0f);
}

TEST_F(DX7DrawTest, ScreenTextureRectanglesWrapIntoTheScreen) {
    SgPointer<SgPixelData> spPixels = new SgPixelData(64, 32, SgPixelFormat::RGBA32, 1);
    // Textures do not reach this renderer's device yet: the texture is made without preparing it.
    SgSourceTexture::SetPreloadTextures(false);
    SgPointer<SgTexturingProperty> spProperty = new SgTexturingProperty(spPixels);
    SgSourceTexture::SetPreloadTextures(true);
    ASSERT_NE(spProperty->GetBaseTexture(), nullptr);
    SgPointer<SgScreenTexture> spScreen = new SgScreenTexture(spProperty);
    // Worked with a 640 x 480 screen and a 64 x 32 texture: the negative corner wraps to x = 640 -
    // 10 = 630 and y = 480 - 20 = 460, less half a pixel (629.5, 459.5); the far corner adds 16
    // and 8; u runs 32/64 to 48/64 and v runs 4/32 to 12/32.
    spScreen->AddScreenRect(-20, -10, 16, 8, 4, 32, SgColorA(1.0f, 0.0f, 0.0f, 1.0f));
    IDirect3DVertexBuffer7* pkBuffer = m_spRenderer->GetVBManager()->BuildScreenTextureBuffer(spScreen, 640, 480);
    ASSERT_NE(pkBuffer, nullptr);
    D3DVERTEXBUFFERDESC kDesc;
    pkBuffer->GetVertexBufferDesc(&kDesc);
    EXPECT_EQ(kDesc.dwFVF, SgDX7VBManager::SCREEN_TEXTURE_FVF);
    EXPECT_EQ(D3D7VertexStride(kDesc.dwFVF), 28u);
    // Corners (x0, y0), (x0, y1), (x1, y0), (x1, y1).
    const float afExpected[4][4] = {{629.5f, 459.5f, 0.5f, 0.125f},
                                    {629.5f, 467.5f, 0.5f, 0.375f},
                                    {645.5f, 459.5f, 0.75f, 0.125f},
                                    {645.5f, 467.5f, 0.75f, 0.375f}};
    for (size_t i = 0; i < 4; ++i) {
        // Each 28-byte vertex holds four floats (third 0, fourth 1), the packed colour at 16, then
        // u and v.
        const size_t uiVertex = i * 28;
        EXPECT_EQ(FloatAt(pkBuffer, uiVertex), afExpected[i][0]) << i;
        EXPECT_EQ(FloatAt(pkBuffer, uiVertex + 4), afExpected[i][1]) << i;
        EXPECT_EQ(FloatAt(pkBuffer, uiVertex + 8), 0.0f);
        EXPECT_EQ(FloatAt(pkBuffer, uiVertex + 12), 1.0f);
        EXPECT_EQ(WordAt(pkBuffer, uiVertex + 16), 0xFFFF0000u);
        EXPECT_EQ(FloatAt(pkBuffer, uiVertex + 20), afExpected[i][2]) << i;
        EXPECT_EQ(FloatAt(pkBuffer, uiVertex + 24), afExpected[i][3]) << i;
    }
    // Through the renderer: blended, unlit, without depth, with the camera's transforms restored.
    m_spRenderer->ClearBuffer(nullptr, 5);
    m_spRenderer->GetRenderState()->ApplyProperties(m_spProperties);
    m_kRecorder.ClearLog();
    m_spRenderer->RenderScreenTexture(spScreen);
    // One indexed draw of 4 vertices and 6 indices, two triangles for the rectangle.
    EXPECT_EQ(Count("DrawIndexedPrimitiveVB(4, vb"), 1u);
    EXPECT_EQ(Count(", 0, 4, 6, 0x0)"), 1u);
    EXPECT_EQ(States(D3DRENDERSTATE_ALPHABLENDENABLE), std::vector<uint32_t>{1});
    EXPECT_EQ(States(D3DRENDERSTATE_ZWRITEENABLE), std::vector<uint32_t>{0});
    EXPECT_EQ(m_spRenderer->GetCurrentPropertyState(), m_spProperties.Get());
    EXPECT_EQ(m_spRenderer->GetCurrentEffectState(), m_spEffects.Get());
}

// Two billboards make one draw of 8 vertices and 12 indices, four vertices and six indices each; a
// count of 0 adds no draw.
TEST_F(DX7DrawTest, BillboardsFaceTheCamera) {
    m_spRenderer->SetCameraData(SgPoint3::ZERO, SgPoint3(0, 0, 1), SgPoint3(0, 1, 0), SgPoint3(1, 0, 0),
                                SgFrustum(-1, 1, 1, -1, 1, 10), SgRect<float>(0, 1, 1, 0));
    const SgPoint3 akPositions[2] = {{0, 0, 5}, {2, 0, 5}};
    const float afSizes[2] = {1.0f, 0.5f};
    m_kRecorder.ClearLog();
    m_spRenderer->DrawBillboards(2, akPositions, nullptr, nullptr, afSizes, 2.0f, SgTransform());
    EXPECT_EQ(Count("fvf 0x142, 8,"), 1u);
    EXPECT_EQ(Count("Lock(0x2020)"), 1u);
    const std::vector<std::string> kDraws = Lines("DrawIndexedPrimitiveVB(4, vb");
    ASSERT_EQ(kDraws.size(), 1u);
    EXPECT_NE(kDraws[0].find(", 0, 8, 12, 0x0)"), std::string::npos);
    m_spRenderer->DrawBillboards(0, akPositions, nullptr, nullptr, afSizes, 2.0f, SgTransform());
    EXPECT_EQ(Lines("DrawIndexedPrimitiveVB").size(), 1u);
}

TEST_F(DX7DrawTest, SkinnedGeometryRewritesOnlyItsDeformedVertices) {
    SgPointer<SgTriShapeData> spData = Square();
    SgPointer<SgSkinData> spSkinData = new SgSkinData(SgTransform(), 1);
    const SgSkinWeight akWeights[] = {{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {3, 1.0f}};
    spSkinData->SetBoneWeights(0, akWeights, 4);
    SgPointer<SgNode> spBone = new SgNode;
    spBone->Update(SgAVObject::NO_CONTROLLER_TIME);
    SgAVObject* apkBones[] = {spBone};
    SgPointer<SgSkinInstance> spSkin = new SgSkinInstance(spSkinData, spBone, apkBones);
    // Two renders of the same skinned shape share one buffer; the lock flags differ between the
    // first full write and the later partial rewrite.
    for (int i = 0; i < 2; ++i) m_spRenderer->RenderTriShape(spData, spSkin, SgTransform(), m_kBound);
    EXPECT_EQ(Count("CreateVertexBuffer("), 1u);
    // The new buffer is written whole; later frames keep its colours and texture sets.
    const std::vector<std::string> kLocks = Lines("Lock(");
    ASSERT_EQ(kLocks.size(), 2u);
    EXPECT_NE(kLocks[0].find("Lock(0x2021)"), std::string::npos);
    EXPECT_NE(kLocks[1].find("Lock(0x21)"), std::string::npos);
    EXPECT_EQ(Count("DrawIndexedPrimitiveVB(4, vb"), 2u);
}
