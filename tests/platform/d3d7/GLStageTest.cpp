/*
 * Pixel tests of the Direct3D 7 texture stages as the OpenGL device draws them: two-stage colour
 * operations, a disabled stage, coordinates generated from camera-space positions and reflection
 * vectors, a surface drawn into and then sampled, pre-transformed screen quads and the cache of
 * compiled programs. Each test sets textures and stage states on the fixture's device and draws
 * between BeginScene and EndScene. It then reads pixels back and compares them with GLColorNear.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/d3d7/GLDevice.h"
#include "tests/platform/d3d7/GLPixelFixture.h"

namespace {

// Returns uiCount copies of one ARGB colour; the default of 16 fills a 4 x 4 texture.
std::vector<uint32_t> Solid(uint32_t uiColor, uint32_t uiCount = 16) {
    return std::vector<uint32_t>(uiCount, uiColor);
}

}  // namespace

using GLStageTest = GLPixelFixture;

// The stage set-ups the texture pipeline plans, each drawn over a white quad: (stage 0 operation,
// stage 1 operation and arguments) and the colour expected from the two textures.
TEST_F(GLStageTest, TwoStageOperationsCombineTheTexturesAsDirect3DDoes) {
    // One case: the stage 1 colour operation, its two arguments, and the expected RGB of the
    // centre pixel with alpha left out.
    struct Case {
        const char* name;
        D3DTEXTUREOP op;
        uint32_t arg1;
        uint32_t arg2;
        uint32_t expected;
    };
    // Base (200, 100, 50) with alpha 0x80; second texture (128, 255, 64) with alpha 0x40.
    const Case cases[] = {
        {"base times dark map", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, 0x64640Du},
        {"glow added", D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_CURRENT, 0xFFFF72u},
        {"detail doubled", D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_CURRENT, 0xC8C819u},
        {"decal by the texture's alpha", D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTA_CURRENT, 0xB68B36u},
        {"environment over the base's alpha", D3DTOP_MODULATEALPHA_ADDCOLOR, D3DTA_CURRENT, D3DTA_TEXTURE,
         0xFFE452u},
    };
    // Worked numbers for the cases. Modulate gives 200 x 128 / 255 = 100 (0x64), 100 x 255 / 255 =
    // 100 and 50 x 64 / 255 = 13 (0x0D). Add clamps 200 + 128 and 100 + 255 to 255 and gives 50 +
    // 64 = 114 (0x72). Modulate 2x doubles the modulate result. Blend by texture alpha takes 64 /
    // 255 of the second texture plus the rest of the base, e.g. red 128 x 0.25 + 200 x 0.75 = 182
    // (0xB6).
    m_pkDevice->SetTexture(0, MakeARGBTexture(4, 4, Solid(0x80C86432u)));
    m_pkDevice->SetTexture(1, MakeARGBTexture(4, 4, Solid(0x4080FF40u)));
    // Stage 0 multiplies the base by the white diffuse, so CURRENT entering stage 1 is the base
    // colour with alpha 0x80. The last case adds that alpha times the second texture, e.g. green
    // 100 + 255 x 0.5 = 228 (0xE4).
    SetStage(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    for (const Case& c : cases) {
        // Stage 1's alpha operation keeps CURRENT, so the cases differ only in their colour
        // operation; each iteration overwrites the previous case's stage 1.
        SetStage(1, c.op, c.arg1, c.arg2, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_CURRENT);
        uint32_t passes = 0;
        // Every set-up in the table must fit in one pass as the device reports it.
        EXPECT_EQ(m_pkDevice->ValidateDevice(&passes), D3D_OK) << c.name;
        EXPECT_EQ(passes, 1u) << c.name;
        // Cleared between cases so the previous case's quad cannot show through.
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
        // Covers -1..1 in both axes with white diffuse, so stage 0's modulate leaves the base
        // texture unchanged.
        DrawQuad(-1, 1, 1, -1, 2, 0xFFFFFFFFu);
        m_pkDevice->EndScene();
        EXPECT_TRUE(GLColorNear(Pixel(32, 32), c.expected)) << c.name << " " << std::hex << Pixel(32, 32);
    }
}

// If stage 1's DISABLE did not end the cascade, stage 2 would add the white texture in unit 2 and
// the pixel would read white instead of stage 0's 0x102030.
TEST_F(GLStageTest, DisabledStageEndsTheCascade) {
    m_pkDevice->SetTexture(0, MakeARGBTexture(4, 4, Solid(0xFF102030u)));
    m_pkDevice->SetTexture(2, MakeARGBTexture(4, 4, Solid(0xFFFFFFFFu)));
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    SetStage(1, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT);
    SetStage(2, D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_CURRENT);
    ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    DrawQuad(-1, 1, 1, -1, 2, 0xFFFFFFFFu);
    m_pkDevice->EndScene();
    EXPECT_TRUE(GLColorNear(Pixel(32, 32), 0x102030u)) << std::hex << Pixel(32, 32);
}

// Projected texture: camera-space positions through a matrix that maps the view frustum's
// cross-section onto the texture, divided by the third coordinate.
TEST_F(GLStageTest, ProjectedTextureFollowsTheCameraSpacePosition) {
    // 2 x 2 texture: red, green over blue, white.
    IDirectDrawSurface7* texture = MakeARGBTexture(2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu});
    m_pkDevice->SetTexture(0, texture);
    // Coordinates come from the camera-space vertex position, not the vertex's own u and v. With
    // COUNT3 and PROJECTED, u and v are divided by the third output.
    m_pkDevice->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION);
    m_pkDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT3 | D3DTTFF_PROJECTED);
    // Clamp keeps coordinates of exactly 0 or 1 on the edge texels instead of wrapping to the
    // opposite side.
    m_pkDevice->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    D3DMATRIX projector;  // u = 0.5 x / z + 0.5, v = -0.5 y / z + 0.5
    projector.m[0][0] = 0.5f;
    projector.m[1][1] = -0.5f;
    // With Direct3D's row-vector convention, the third row adds 0.5 z to u and v and makes the
    // third output z itself. Trace: corner (-2, 2, 2) gives u = 0.5 x -2 / 2 + 0.5 = 0 and v =
    // -0.5 x 2 / 2 + 0.5 = 0, while corner (8, -8, 8) gives u = 1 and v = 1.
    projector.m[2][0] = 0.5f;
    projector.m[2][1] = 0.5f;
    projector.m[2][2] = 1.0f;
    m_pkDevice->SetTransform(D3DTRANSFORMSTATE_TEXTURE0, &projector);
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    // A slanted quad: the projection must not depend on its own texture coordinates or depth.
    const GLTestVertex vertices[4] = {{-2, 2, 2, 0xFFFFFFFFu, 0.3f, 0.9f},
                                      {8, 8, 8, 0xFFFFFFFFu, 0.1f, 0.2f},
                                      {-2, -2, 2, 0xFFFFFFFFu, 0.7f, 0.4f},
                                      {8, -8, 8, 0xFFFFFFFFu, 0.5f, 0.5f}};
    ASSERT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, kGLTestVertexFormat, vertices, 4, 0), D3D_OK);
    m_pkDevice->EndScene();
    // Each quadrant of the quad shows one of the four texels.
    EXPECT_TRUE(GLColorNear(Pixel(12, 12), 0xFF0000u)) << std::hex << Pixel(12, 12);
    EXPECT_TRUE(GLColorNear(Pixel(52, 12), 0x00FF00u)) << std::hex << Pixel(52, 12);
    EXPECT_TRUE(GLColorNear(Pixel(12, 52), 0x0000FFu)) << std::hex << Pixel(12, 52);
    EXPECT_TRUE(GLColorNear(Pixel(52, 52), 0xFFFFFFu)) << std::hex << Pixel(52, 52);
}

// Environment map: the camera-space reflection vector through a sphere-map-like matrix
// (u = 0.25 rx + 0.55, v = 0.3 rz + 0.5). A quad facing the camera reflects straight back along
// -z: u = 0.55, v = 0.2, the third texel of the top row.
TEST_F(GLStageTest, ReflectionVectorCoordinatesReachTheEnvironmentMap) {
    // Only map[2], row 0 column 2, is green. Trace: u = 0.55 x 4 = 2.2 picks column 2 and v = 0.2
    // x 4 = 0.8 picks row 0, so a black pixel means the coordinates missed.
    std::vector<uint32_t> map(16, 0xFF000000u);
    map[2] = 0xFF00FF00u;
    m_pkDevice->SetTexture(0, MakeARGBTexture(4, 4, map));
    m_pkDevice->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
    // Two coordinates, not projected; the matrix's fourth row supplies the constant offsets 0.55
    // and 0.5.
    m_pkDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    D3DMATRIX sphere;
    sphere.m[0][0] = 0.25f;
    sphere.m[2][1] = 0.3f;
    sphere.m[3][0] = 0.55f;
    sphere.m[3][1] = 0.5f;
    sphere.m[3][3] = 1.0f;
    m_pkDevice->SetTransform(D3DTRANSFORMSTATE_TEXTURE0, &sphere);
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    // Positions at z = 4 with normal (0, 0, -1) towards the camera; the quad is small, so the
    // reflection stays close to -z across it.
    const GLTestLitVertex vertices[4] = {
        {-0.1f, 0.1f, 4, 0, 0, -1}, {0.1f, 0.1f, 4, 0, 0, -1}, {-0.1f, -0.1f, 4, 0, 0, -1}, {0.1f, -0.1f, 4, 0, 0, -1}};
    ASSERT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, kGLTestLitFormat, vertices, 4, 0), D3D_OK);
    m_pkDevice->EndScene();
    EXPECT_TRUE(GLColorNear(Pixel(32, 32), 0x00FF00u)) << std::hex << Pixel(32, 32);
}

TEST_F(GLStageTest, RenderTargetTextureIsDrawnThenSampled) {
    // A 32 x 32 surface that is both a texture and a 3D render target, kept in m_kTextures with
    // the fixture's other textures.
    DDSURFACEDESC2 desc =
        GLSurfaceDesc(DDSCAPS_3DDEVICE | DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY, GLFormat::XRGB8888, 32, 32);
    IDirectDrawSurface7* target = nullptr;
    ASSERT_EQ(m_pkDirectDraw->CreateSurface(&desc, &target, nullptr), DD_OK);
    m_kTextures.push_back(target);

    // First pass: SELECTARG2 picks the diffuse colour, so the red quad is drawn without sampling
    // any texture.
    SetStage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    ASSERT_EQ(m_pkDevice->SetRenderTarget(target, 0), D3D_OK);
    // Cleared to green, so after this pass only the upper-left quarter is red.
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);
    ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    DrawQuad(-1, 1, 0, 0, 2, 0xFFFF0000u);  // upper left quarter red
    m_pkDevice->EndScene();

    // Second pass: back to the back buffer, with the drawn surface bound as texture 0 and
    // stretched over the whole screen.
    ASSERT_EQ(m_pkDevice->SetRenderTarget(m_pkBackBuffer, 0), D3D_OK);
    m_pkDevice->SetTexture(0, target);
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    DrawQuad(-1, 1, 1, -1, 2, 0xFFFFFFFFu);
    m_pkDevice->EndScene();
    m_pkDevice->SetTexture(0, nullptr);
    EXPECT_TRUE(GLColorNear(Pixel(12, 12), 0xFF0000u)) << std::hex << Pixel(12, 12);
    EXPECT_TRUE(GLColorNear(Pixel(52, 12), 0x00FF00u)) << std::hex << Pixel(52, 12);
    EXPECT_TRUE(GLColorNear(Pixel(12, 52), 0x00FF00u)) << std::hex << Pixel(12, 52);
}

// A screen texture as the vertex-buffer manager writes it: pre-transformed corners half a pixel
// up and left, so every pixel samples its own texel's centre, even with bilinear filtering.
TEST_F(GLStageTest, ScreenTextureTexelsLandOnExactPixels) {
    // Red grows with x and green with y, 4 per texel, and blue alternates 0 and 255 like a
    // checkerboard. Any blend with a neighbouring texel would leave blue near 127 and fail the
    // comparison.
    std::vector<uint32_t> texels(kGLTestSize * kGLTestSize);
    for (uint32_t y = 0; y < kGLTestSize; ++y)
        for (uint32_t x = 0; x < kGLTestSize; ++x)
            texels[y * kGLTestSize + x] = 0xFF000000u | ((x * 4) << 16) | ((y * 4) << 8) | (((x ^ y) & 1) * 255);
    m_pkDevice->SetTexture(0, MakeARGBTexture(kGLTestSize, kGLTestSize, texels));
    m_pkDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    m_pkDevice->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
    SetStage(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    // The corners at -0.5 and kGLTestSize - 0.5 carry u and v of 0 and 1, so each pixel centre
    // falls on its own texel's centre.
    const float edge = kGLTestSize - 0.5f;
    const GLTestScreenVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 0, 0},
                                        {-0.5f, edge, 0, 1, 0xFFFFFFFFu, 0, 1},
                                        {edge, -0.5f, 0, 1, 0xFFFFFFFFu, 1, 0},
                                        {edge, edge, 0, 1, 0xFFFFFFFFu, 1, 1}};
    ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    ASSERT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, kGLTestScreenFormat, quad, 4, 0), D3D_OK);
    m_pkDevice->EndScene();
    const std::vector<uint32_t> picture = Picture();
    // Alpha is masked out of the expected texel, since pixels are compared as RGB. Pixel i is
    // column i % kGLTestSize, row i / kGLTestSize, and ASSERT stops at the first mismatch.
    for (uint32_t i = 0; i < picture.size(); ++i)
        ASSERT_TRUE(GLColorNear(picture[i], texels[i] & 0xFFFFFFu))
            << i % kGLTestSize << "," << i / kGLTestSize << " " << std::hex << picture[i];
}

TEST_F(GLStageTest, ProgramsAreCachedByState) {
    SetStage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    // The second quad differs only in depth and colour, which are vertex data, so it reuses the
    // first quad's program.
    DrawQuad(-1, 1, 1, -1, 2, 0xFFFFFFFFu);
    DrawQuad(-1, 1, 1, -1, 3, 0xFF00FFFFu);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);  // a fixed-function state only
    DrawQuad(-1, 1, 1, -1, 3, 0xFF00FFFFu);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, 1);  // changes the program
    m_pkDevice->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATER);
    DrawQuad(-1, 1, 1, -1, 3, 0xFF00FFFFu);
    m_pkDevice->EndScene();
    // GetProgramCount exists only on GLDevice, so the interface pointer is cast down. The count of
    // 2 is the first program plus the one for alpha test.
    auto* device = dynamic_cast<GLDevice*>(m_pkDevice);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetProgramCount(), 2u);
}
