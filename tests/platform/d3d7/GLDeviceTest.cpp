/*
 * Tests render with the OpenGL-backed Direct3D 7 device from GLPixelFixture. They compare pixels
 * read back with Pixel or Picture against colours worked out from Direct3D's rules: clearing
 * inside the viewport, screen orientation, culling under mirroring, depth, stencil, blending,
 * alpha testing, table, vertex and range fog, flat shading and material sources. Most tests set
 * stage 0 to pass the diffuse colour through, so a pixel shows its vertex colour. Other tests
 * check refused indices and that the total vertex bytes uploaded for strip draws equals one copy.
 * The last checks that D3D7Shutdown ends the driver threads and a later device still draws.
 */
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/d3d7/D3D7Shutdown.h"
#include "platform/d3d7/GLDevice.h"
#include "tests/platform/d3d7/GLPixelFixture.h"

using GLDeviceTest = GLPixelFixture;

TEST_F(GLDeviceTest, ClearFillsOnlyTheRectangleInsideTheViewport) {
    ASSERT_EQ(m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000080u, 1.0f, 0), D3D_OK);
    const D3DRECT rect{8, 4, 24, 40};
    // The first clear fills the whole target in navy. The second fills only (8,4)-(24,40), right
    // and bottom edges exclusive, and every pixel is checked with zero tolerance.
    ASSERT_EQ(m_pkDevice->Clear(1, &rect, D3DCLEAR_TARGET, 0xFFFF8000u, 1.0f, 0), D3D_OK);
    const std::vector<uint32_t> picture = Picture();
    for (uint32_t y = 0; y < kGLTestSize; ++y)
        for (uint32_t x = 0; x < kGLTestSize; ++x) {
            const bool inside = x >= 8 && x < 24 && y >= 4 && y < 40;
            ASSERT_TRUE(GLColorNear(picture[y * kGLTestSize + x], inside ? 0xFF8000u : 0x000080u, 0))
                << x << "," << y;
        }
}

TEST_F(GLDeviceTest, UpIsTheTopOfThePictureAndRightIsRight) {
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    SetStage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    DrawQuad(0.0f, 1.0f, 1.0f, 0.0f, 2.0f, 0xFFFF0000u);  // upper right quarter
    ASSERT_EQ(m_pkDevice->EndScene(), D3D_OK);
    // (48,16) lies in the upper right quarter, so camera-space y up maps to the top rows of the
    // picture.
    EXPECT_TRUE(GLColorNear(Pixel(48, 16), 0xFF0000u));
    EXPECT_TRUE(GLColorNear(Pixel(16, 16), 0));
    EXPECT_TRUE(GLColorNear(Pixel(48, 48), 0));
    // The quad's edges fall on pixel boundaries: columns 32.. and rows ..31 exactly.
    EXPECT_TRUE(GLColorNear(Pixel(32, 31), 0xFF0000u));
    EXPECT_TRUE(GLColorNear(Pixel(31, 31), 0));
    EXPECT_TRUE(GLColorNear(Pixel(32, 32), 0));
}

namespace {

// One triangle in the upper left quarter whose corners run clockwise on screen.
void DrawClockwiseTriangle(IDirect3DDevice7* pkDevice) {
    // The corners run top-left, top-right, bottom-left at depth 2, which is clockwise on a screen
    // whose rows grow downward.
    const GLTestVertex vertices[3] = {
        {-1.8f, 1.8f, 2.0f, 0xFF00FF00u, 0, 0},
        {-0.2f, 1.8f, 2.0f, 0xFF00FF00u, 0, 0},
        {-1.8f, 0.2f, 2.0f, 0xFF00FF00u, 0, 0},
    };
    EXPECT_EQ(pkDevice->DrawPrimitive(D3DPT_TRIANGLELIST, kGLTestVertexFormat, vertices, 3, 0), D3D_OK);
}

}  // namespace

TEST_F(GLDeviceTest, CullModesFollowTheWindingOnScreenAndMirroringTurnsItOver) {
    struct Case {
        bool mirrored;
        D3DCULL cull;
        bool drawn;
    };
    // Unmirrored, the clockwise triangle is removed by D3DCULL_CW and kept by D3DCULL_CCW.
    // Mirroring reverses its winding on screen, so the two modes swap roles, and D3DCULL_NONE
    // keeps it either way.
    const Case cases[] = {
        {false, D3DCULL_NONE, true}, {false, D3DCULL_CW, false}, {false, D3DCULL_CCW, true},
        {true, D3DCULL_NONE, true},  {true, D3DCULL_CW, true},   {true, D3DCULL_CCW, false},
    };
    SetStage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    for (const Case& c : cases) {
        SetPerspective(c.mirrored);
        m_pkDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, c.cull);
        // Each case clears colour and depth first, so a culled triangle leaves its quarter black.
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
        DrawClockwiseTriangle(m_pkDevice);
        m_pkDevice->EndScene();
        // Mirroring moves the triangle from the upper left to the upper right quarter.
        const uint32_t inside = Pixel(c.mirrored ? 52 : 12, 12);
        const uint32_t other = Pixel(c.mirrored ? 12 : 52, 12);
        EXPECT_TRUE(GLColorNear(inside, c.drawn ? 0x00FF00u : 0u)) << c.mirrored << " " << c.cull;
        EXPECT_TRUE(GLColorNear(other, 0u)) << c.mirrored << " " << c.cull;
    }
}

TEST_F(GLDeviceTest, DepthTestKeepsTheNearerSurface) {
    SetStage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    // With depth writes on and LESSEQUAL, the red quad at depth 2 covers x from -1 to 0.5. The
    // blue quad at depth 5 covers -0.5 to 1 and is drawn later. So the overlap at column 32 stays
    // red, and column 60 shows blue.
    m_pkDevice->SetRenderState(D3DRENDERSTATE_ZENABLE, D3DZB_TRUE);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, 1);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    DrawQuad(-1.0f, 1.0f, 0.5f, -1.0f, 2.0f, 0xFFFF0000u);  // near, left
    DrawQuad(-0.5f, 1.0f, 1.0f, -1.0f, 5.0f, 0xFF0000FFu);  // far, right, drawn later
    m_pkDevice->EndScene();
    EXPECT_TRUE(GLColorNear(Pixel(4, 32), 0xFF0000u));
    EXPECT_TRUE(GLColorNear(Pixel(32, 32), 0xFF0000u));
    EXPECT_TRUE(GLColorNear(Pixel(60, 32), 0x0000FFu));

    // With the test off the later surface wins everywhere it covers.
    m_pkDevice->SetRenderState(D3DRENDERSTATE_ZENABLE, D3DZB_FALSE);
    // No clear runs between the scenes: with the test off, the blue quad overwrites the red at
    // column 32.
    ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    DrawQuad(-0.5f, 1.0f, 1.0f, -1.0f, 5.0f, 0xFF0000FFu);
    m_pkDevice->EndScene();
    EXPECT_TRUE(GLColorNear(Pixel(32, 32), 0x0000FFu));
}

TEST_F(GLDeviceTest, StencilMaskLimitsDrawingToTheMarkedPixels) {
    SetStage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    // D3DCLEAR_STENCIL resets the stencil to 0, so only the pixels the first quad covers hold the
    // reference 1.
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_STENCILENABLE, 1);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_STENCILFUNC, D3DCMP_ALWAYS);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_STENCILREF, 1);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_STENCILPASS, D3DSTENCILOP_REPLACE);
    ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    DrawQuad(-1.0f, 1.0f, 0.0f, -1.0f, 2.0f, 0xFF202020u);  // marks the left half
    // With EQUAL against reference 1 and KEEP, the full-screen green quad reaches only the left
    // half, and (50,40) keeps the cleared black.
    m_pkDevice->SetRenderState(D3DRENDERSTATE_STENCILFUNC, D3DCMP_EQUAL);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_STENCILPASS, D3DSTENCILOP_KEEP);
    DrawQuad(-1.0f, 1.0f, 1.0f, -1.0f, 2.0f, 0xFF00FF00u);
    m_pkDevice->EndScene();
    EXPECT_TRUE(GLColorNear(Pixel(10, 40), 0x00FF00u));
    EXPECT_TRUE(GLColorNear(Pixel(50, 40), 0u));
}

TEST_F(GLDeviceTest, AlphaBlendingMixesAndAlphaTestDropsPixels) {
    SetStage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFF0000u, 1.0f, 0);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, 1);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATER);
    // The alpha test passes only alpha above 0x60, so the 0x40 quad is dropped and (16,32) keeps
    // the red clear. Blending 0x80 blue over red gives red 0xFF * (1 - 0x80/255) = 0x7F and blue
    // 0xFF * 0x80/255 = 0x80, so 0x7F0080.
    m_pkDevice->SetRenderState(D3DRENDERSTATE_ALPHAREF, 0x60);
    ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    DrawQuad(-1.0f, 1.0f, 0.0f, -1.0f, 2.0f, 0x400000FFu);  // alpha 0x40: dropped by the test
    DrawQuad(0.0f, 1.0f, 1.0f, -1.0f, 2.0f, 0x800000FFu);   // alpha 0x80: half over the red
    m_pkDevice->EndScene();
    EXPECT_TRUE(GLColorNear(Pixel(16, 32), 0xFF0000u));
    EXPECT_TRUE(GLColorNear(Pixel(48, 32), 0x7F0080u)) << std::hex << Pixel(48, 32);
}

TEST_F(GLDeviceTest, LinearTableFogGrowsWithCameraDepth) {
    SetStage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    const float start = 2.0f;
    const float end = 10.0f;
    m_pkDevice->SetRenderState(D3DRENDERSTATE_FOGENABLE, 1);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_FOGTABLEMODE, D3DFOG_LINEAR);
    SetFloatState(D3DRENDERSTATE_FOGSTART, start);
    SetFloatState(D3DRENDERSTATE_FOGEND, end);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_FOGCOLOR, 0xFFFFFF);
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    // Four black strips at depths 1 (before the fog starts), 4, 8 and 12 (beyond its end).
    const float depths[4] = {1.0f, 4.0f, 8.0f, 12.0f};
    // Each strip is half a unit wide, a quarter of the picture, and column 8 + 16 * i lies inside
    // strip i.
    for (int i = 0; i < 4; ++i)
        DrawQuad(-1.0f + 0.5f * i, 1.0f, -0.5f + 0.5f * i, -1.0f, depths[i], 0xFF000000u);
    m_pkDevice->EndScene();
    for (int i = 0; i < 4; ++i) {
        // The fog fraction is (depth - start) / (end - start), clamped. Depths 1, 4, 8 and 12 give
        // 0, 0.25, 0.75 and 1, so white fog over black shows grey levels 0, 64 (0x40), 191 (0xBF)
        // and 255.
        const float fogged = std::clamp((depths[i] - start) / (end - start), 0.0f, 1.0f);
        const auto level = static_cast<uint32_t>(fogged * 255.0f + 0.5f);
        EXPECT_TRUE(GLColorNear(Pixel(8 + 16 * i, 32), level * 0x010101u)) << i << " " << std::hex << Pixel(8 + 16 * i, 32);
    }
}

TEST_F(GLDeviceTest, VertexFogOfPreTransformedVerticesComesFromTheSpecularAlpha) {
    struct Vertex {
        float x, y, z, rhw;
        uint32_t diffuse;
        uint32_t specular;
    };
    SetStage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_FOGENABLE, 1);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_FOGCOLOR, 0x0000FF);
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    // Pre-transformed corners at -0.5 and 63.5 with rhw 1; the specular alpha 0x40 is each
    // vertex's fog factor, where 1 would mean no fog.
    const Vertex quad[4] = {{-0.5f, -0.5f, 0.5f, 1.0f, 0xFFFF0000u, 0x40000000u},
                            {63.5f, -0.5f, 0.5f, 1.0f, 0xFFFF0000u, 0x40000000u},
                            {-0.5f, 63.5f, 0.5f, 1.0f, 0xFFFF0000u, 0x40000000u},
                            {63.5f, 63.5f, 0.5f, 1.0f, 0xFFFF0000u, 0x40000000u}};
    ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    ASSERT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR, quad, 4,
                                        0),
              D3D_OK);
    m_pkDevice->EndScene();
    // The factor 0x40/255 is about 0.25, which keeps a quarter of the red (0x40) and takes three
    // quarters of the blue fog (0xBF), giving 0x4000BF.
    EXPECT_TRUE(GLColorNear(Pixel(32, 32), 0x4000BFu)) << std::hex << Pixel(32, 32);
}

TEST_F(GLDeviceTest, FlatShadingTakesTheFirstVertexColour) {
    SetStage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    // Flat shading gives the whole triangle the first vertex's red. The triangle covers the upper
    // left half above the diagonal, where x + y stays below the picture size, so (2,2), (20,2) and
    // (2,50) all lie inside.
    m_pkDevice->SetRenderState(D3DRENDERSTATE_SHADEMODE, D3DSHADE_FLAT);
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    const GLTestVertex vertices[3] = {
        {-2, 2, 2, 0xFFFF0000u, 0, 0}, {2, 2, 2, 0xFF00FF00u, 0, 0}, {-2, -2, 2, 0xFF0000FFu, 0, 0}};
    ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    ASSERT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLELIST, kGLTestVertexFormat, vertices, 3, 0), D3D_OK);
    m_pkDevice->EndScene();
    for (uint32_t point : {2u, 20u})
        EXPECT_TRUE(GLColorNear(Pixel(point, 2), 0xFF0000u)) << std::hex << Pixel(point, 2);
    EXPECT_TRUE(GLColorNear(Pixel(2, 50), 0xFF0000u)) << std::hex << Pixel(2, 50);
}

TEST_F(GLDeviceTest, IndicesPastTheVerticesAreRefused) {
    const GLTestVertex vertices[3] = {
        {-2, 2, 2, 0xFFFF0000u, 0, 0}, {2, 2, 2, 0xFF00FF00u, 0, 0}, {-2, -2, 2, 0xFF0000FFu, 0, 0}};
    // Index 3 points past the three vertices, so the draw fails with DDERR_INVALIDPARAMS. The
    // scene still ends, and the next draw is refused as outside any scene.
    const uint16_t indices[3] = {0, 1, 3};
    ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    EXPECT_EQ(m_pkDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, kGLTestVertexFormat, vertices, 3, indices, 3, 0),
              DDERR_INVALIDPARAMS);
    m_pkDevice->EndScene();
    EXPECT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLELIST, kGLTestVertexFormat, vertices, 3, 0),
              D3DERR_SCENE_NOT_IN_SCENE);
}

namespace {

// An 8 x 8 grid of flat-coloured quads covering the screen, four vertices each in strip order.
constexpr uint32_t kGridSide = 8;
// 64 quads of four vertices each, 256 vertices in all.
constexpr uint32_t kGridQuads = kGridSide * kGridSide;

std::vector<GLTestVertex> GridVertices() {
    std::vector<GLTestVertex> vertices;
    const float z = 2.0f;
    // Each quad is a quarter unit wide; x and y are scaled by z = 2, as in the camera-space
    // vertices the other tests draw.
    const float step = 2.0f / kGridSide;
    for (uint32_t row = 0; row < kGridSide; ++row)
        for (uint32_t column = 0; column < kGridSide; ++column) {
            const float left = -1.0f + step * static_cast<float>(column);
            const float top = 1.0f - step * static_cast<float>(row);
            // Red is row * 32, green column * 32 and blue fixed at 0x80, so the last quad, row 7
            // column 7, is 0xE0E080, the colour expected at the bottom-right pixel.
            const uint32_t color = 0xFF000080u | (row * 32u) << 16 | (column * 32u) << 8;
            vertices.push_back({left * z, top * z, z, color, 0, 0});
            vertices.push_back({(left + step) * z, top * z, z, color, 0, 0});
            vertices.push_back({left * z, (top - step) * z, z, color, 0, 0});
            vertices.push_back({(left + step) * z, (top - step) * z, z, color, 0, 0});
        }
    return vertices;
}

// Strips are drawn either from a vertex buffer or from user memory; both paths must upload the
// same bytes and draw the same picture.
enum class StripSource { VertexBuffer, Memory };

}  // namespace

// A shape drawn strip by strip hands every strip's draw all its vertices, as Direct3D asks; only
// the four a strip uses may travel to OpenGL, or drawing n strips costs n x n vertex copies. The
// picture must be the one the same quads make as one triangle list drawn from one upload.
TEST_F(GLDeviceTest, StripsOfOneShapeUploadOnlyTheVerticesEachUsesAndDrawTheSamePicture) {
    SetStage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    auto* device = dynamic_cast<GLDevice*>(m_pkDevice);
    ASSERT_NE(device, nullptr);
    const std::vector<GLTestVertex> vertices = GridVertices();
    const auto count = static_cast<uint32_t>(vertices.size());

    std::vector<uint16_t> list;
    // Six indices per quad, corners 0,1,2 and 2,1,3, form the same two triangles as the strip
    // 0,1,2,3. All quads are drawn in one call to make the reference picture.
    for (uint32_t quad = 0; quad < kGridQuads; ++quad)
        for (uint32_t corner : {0u, 1u, 2u, 2u, 1u, 3u})
            list.push_back(static_cast<uint16_t>(4 * quad + corner));
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    ASSERT_EQ(m_pkDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, kGLTestVertexFormat, vertices.data(), count,
                                               list.data(), static_cast<uint32_t>(list.size()), 0),
              D3D_OK);
    m_pkDevice->EndScene();
    const std::vector<uint32_t> expected = Picture();
    ASSERT_TRUE(GLColorNear(expected[(kGLTestSize - 1) * kGLTestSize + kGLTestSize - 1], 0xE0E080u))
        << std::hex << expected[(kGLTestSize - 1) * kGLTestSize + kGLTestSize - 1];

    D3DVERTEXBUFFERDESC desc;
    desc.dwSize = sizeof desc;
    desc.dwFVF = kGLTestVertexFormat;
    desc.dwNumVertices = count;
    IDirect3DVertexBuffer7* buffer = nullptr;
    ASSERT_EQ(m_pkDirect3D->CreateVertexBuffer(&desc, &buffer, 0), D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(DDLOCK_WRITEONLY, &data, nullptr), D3D_OK);
    std::memcpy(data, vertices.data(), vertices.size() * sizeof(GLTestVertex));
    buffer->Unlock();

    for (StripSource source : {StripSource::VertexBuffer, StripSource::Memory}) {
        SCOPED_TRACE(source == StripSource::VertexBuffer ? "vertex buffer" : "memory");
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
        // GetUploadedVertexBytes counts bytes sent to OpenGL. Over the 64 strip draws the growth
        // must be one copy of the 256 vertices, not 64 copies, even though each draw passes the
        // full vertex count.
        const size_t before = device->GetUploadedVertexBytes();
        for (uint32_t quad = 0; quad < kGridQuads; ++quad) {
            const uint16_t strip[4] = {static_cast<uint16_t>(4 * quad), static_cast<uint16_t>(4 * quad + 1),
                                       static_cast<uint16_t>(4 * quad + 2), static_cast<uint16_t>(4 * quad + 3)};
            const HRESULT result =
                source == StripSource::VertexBuffer
                    ? m_pkDevice->DrawIndexedPrimitiveVB(D3DPT_TRIANGLESTRIP, buffer, 0, count, strip, 4, 0)
                    : m_pkDevice->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, kGLTestVertexFormat, vertices.data(),
                                                       count, strip, 4, 0);
            ASSERT_EQ(result, D3D_OK) << quad;
        }
        m_pkDevice->EndScene();
        EXPECT_EQ(device->GetUploadedVertexBytes() - before, vertices.size() * sizeof(GLTestVertex));
        // The strip picture must match the list picture exactly, pixel for pixel.
        EXPECT_EQ(Picture(), expected);
    }
    buffer->Release();
}

// The vertex array keeps its layout from draw to draw; a draw of another vertex format must lay it
// out anew, and the next draw of the first format lay it back.
TEST_F(GLDeviceTest, DrawsOfAlternatingVertexFormatsEachReadTheirOwnVertices) {
    SetStage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    // Screen-space vertices span pixels (40,4) to (60,24) and are drawn between two quads in the
    // other format.
    const GLTestScreenVertex screen[4] = {{40, 4, 0.5f, 1, 0xFF00FF00u, 0, 0},
                                          {60, 4, 0.5f, 1, 0xFF00FF00u, 0, 0},
                                          {40, 24, 0.5f, 1, 0xFF00FF00u, 0, 0},
                                          {60, 24, 0.5f, 1, 0xFF00FF00u, 0, 0}};
    ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    DrawQuad(-1, 1, 0, -1, 2, 0xFFFF0000u);  // left half
    ASSERT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, kGLTestScreenFormat, screen, 4, 0), D3D_OK);
    DrawQuad(0, 0, 1, -1, 2, 0xFFFFFF00u);  // lower right quarter
    m_pkDevice->EndScene();
    // (16,32) is red from the first format, (50,14) green from the screen vertices, and (36,14)
    // black, outside both. (48,48) is yellow from the first format drawn again after the second.
    EXPECT_TRUE(GLColorNear(Pixel(16, 32), 0xFF0000u)) << std::hex << Pixel(16, 32);
    EXPECT_TRUE(GLColorNear(Pixel(50, 14), 0x00FF00u)) << std::hex << Pixel(50, 14);
    EXPECT_TRUE(GLColorNear(Pixel(36, 14), 0x000000u)) << std::hex << Pixel(36, 14);
    EXPECT_TRUE(GLColorNear(Pixel(48, 48), 0xFFFF00u)) << std::hex << Pixel(48, 48);
}

// Vertex fog is worked out per vertex: at the corners (+-2, +-2, 2) of a screen-filling quad the
// camera depth is 2 while the distance (range fog) is sqrt(12).
TEST_F(GLDeviceTest, VertexFogUsesCameraDepthOrDistance) {
    SetStage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    const float start = 0.0f;
    const float end = 10.0f;
    m_pkDevice->SetRenderState(D3DRENDERSTATE_FOGENABLE, 1);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_FOGVERTEXMODE, D3DFOG_LINEAR);
    SetFloatState(D3DRENDERSTATE_FOGSTART, start);
    SetFloatState(D3DRENDERSTATE_FOGEND, end);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_FOGCOLOR, 0xFFFFFF);
    for (bool range : {false, true}) {
        m_pkDevice->SetRenderState(D3DRENDERSTATE_RANGEFOGENABLE, range);
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
        DrawQuad(-1, 1, 1, -1, 2, 0xFF000000u);
        m_pkDevice->EndScene();
        const float distance = range ? std::sqrt(12.0f) : 2.0f;
        // At the corners the depth is 2 and the distance is sqrt(12), about 3.46. With fog from 0
        // to 10 they give levels 2/10 * 255 + 0.5, which truncates to 51 (0x33), and 88 (0x58).
        // All four corners share the value, so interpolation leaves the centre pixel at it.
        const auto level = static_cast<uint32_t>(distance / end * 255.0f + 0.5f);
        EXPECT_TRUE(GLColorNear(Pixel(32, 32), level * 0x010101u)) << range << " " << std::hex << Pixel(32, 32);
    }
}

// Lighting with the vertex colour as emissive colour and no lights: the vertices keep their colour
// (plus the ambient light on the material's ambient colour).
TEST_F(GLDeviceTest, MaterialSourcesTakeTheVertexColour) {
    SetStage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_LIGHTING, 1);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_AMBIENT, 0xFF404040u);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_EMISSIVEMATERIALSOURCE, D3DMCS_COLOR1);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    D3DMATERIAL7 material;
    material.dcvAmbient = {0, 0, 1, 1};
    material.dcvDiffuse = {1, 1, 1, 1};
    m_pkDevice->SetMaterial(&material);
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    DrawQuad(-1, 1, 1, -1, 2, 0xFF806000u);
    m_pkDevice->EndScene();
    // With no lights the colour is emissive plus ambient light times material ambient. The vertex
    // colour 0x806000 plus 0x40 on the material's blue ambient gives 0x806040; the diffuse
    // material adds nothing without lights.
    EXPECT_TRUE(GLColorNear(Pixel(32, 32), 0x806040u)) << std::hex << Pixel(32, 32);
}

namespace {

// Counts the process's threads as the entries of /proc/self/task other than the dot entries;
// returns 0 if the directory cannot be opened.
int ThreadCount() {
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count;
}

}  // namespace

// The driver runs threads for the offscreen display that would otherwise outlive the process's
// last object: the layer's shutdown ends them with the display. Objects that outlived it can still
// be released, and a device made afterwards starts the display again.
TEST_F(GLDeviceTest, ShutdownEndsTheDriverThreadsAndALaterDeviceDrawsAgain) {
    // The clear starts the offscreen display's threads; after D3D7Shutdown only the calling thread
    // remains.
    ASSERT_EQ(m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0), D3D_OK);
    D3D7Shutdown();
    EXPECT_EQ(ThreadCount(), 1);
    // TearDown releases the objects made before shutdown. CreateDevice then starts the display
    // again, and the green clear shows the new device draws.
    TearDown();

    CreateDevice(GLFormat::XRGB8888);
    ASSERT_EQ(m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0), D3D_OK);
    EXPECT_TRUE(GLColorNear(Pixel(5, 5), 0x00FF00u));
}
