/*
 * Tests drive the OpenGL-backed back buffer through GLPixelFixture, which supplies the device,
 * back buffer, drawing helpers and Pixel reads of the rendered picture. A parameterized test runs
 * in 32-bit and 16-bit layouts: it locks the back buffer mid-scene for reading and after the scene
 * for writing. Further tests blit a system-memory image, colour-fill a rectangle and build a flip
 * chain sized by a display mode.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/d3d7/GLPixelFixture.h"

namespace {

struct LockCase {
    const char* name;
    GLFormat format;
    // Bytes per pixel; the lock reports eight times this as its bit count.
    uint32_t bytes;
    uint32_t red;    // a red pixel as the lock hands it out
    uint32_t white;  // a white pixel written through the lock
};

// In RGB565, red's five bits sit at the top of the word, so red reads 0xF800 and white 0xFFFF.
const LockCase kLockCases[] = {
    {"XRGB8888", GLFormat::XRGB8888, 4, 0x00FF0000u, 0x00FFFFFFu},
    {"RGB565", GLFormat::RGB565, 2, 0xF800u, 0xFFFFu},
};

class GLBackBufferLockTest : public GLPixelFixture, public ::testing::WithParamInterface<LockCase> {};

// Copies uiBytes bytes at column x of row y, stepping rows by lPitch, into a zeroed word. On a
// little-endian host a 2-byte pixel fills the low 16 bits.
uint32_t ReadWord(const DDSURFACEDESC2& kDesc, uint32_t x, uint32_t y, uint32_t uiBytes) {
    uint32_t value = 0;
    std::memcpy(&value, static_cast<const uint8_t*>(kDesc.lpSurface) + y * kDesc.lPitch + x * uiBytes, uiBytes);
    return value;
}

}  // namespace

// The corona probe reads the back buffer between draws of one scene; the video player writes
// into it. Rendering stays 8-bit RGBA while a 16-bit back buffer locks as RGB565.
TEST_P(GLBackBufferLockTest, LockReadsMidSceneAndWritesBack) {
    const LockCase& c = GetParam();
    CreateDevice(c.format);
    SetStage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    DrawQuad(-1, 1, 0, -1, 2, 0xFFFF0000u);  // left half red

    DDSURFACEDESC2 desc;
    desc.dwSize = sizeof desc;
    ASSERT_EQ(m_pkBackBuffer->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, c.bytes * 8);
    // Rows are packed: the pitch is exactly the width times the bytes per pixel.
    EXPECT_EQ(static_cast<uint32_t>(desc.lPitch), kGLTestSize * c.bytes);
    // The mask drops the top byte of an XRGB8888 pixel, which carries no colour. Column 10 lies in
    // the red left half and column 50 in the black right half.
    EXPECT_EQ(ReadWord(desc, 10, 20, c.bytes) & (c.bytes == 4 ? 0xFFFFFFu : 0xFFFFu), c.red);
    EXPECT_EQ(ReadWord(desc, 50, 20, c.bytes) & (c.bytes == 4 ? 0xFFFFFFu : 0xFFFFu), 0u);
    // The byte holding the red bits (little-endian words).
    EXPECT_EQ(static_cast<const uint8_t*>(desc.lpSurface)[20 * desc.lPitch + 10 * c.bytes + (c.bytes == 4 ? 2 : 1)],
              c.bytes == 4 ? 0xFF : 0xF8);
    ASSERT_EQ(m_pkBackBuffer->Unlock(nullptr), DD_OK);

    // Drawing goes on after the read, in the same scene.
    DrawQuad(0, 1, 1, -1, 2, 0xFF00FF00u);
    ASSERT_EQ(m_pkDevice->EndScene(), D3D_OK);

    ASSERT_EQ(m_pkBackBuffer->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // One white pixel is written at (7,5) after EndScene. Pixel then shows it white, while (8,5)
    // keeps the earlier red and (40,5) the green drawn after the mid-scene read.
    std::memcpy(static_cast<uint8_t*>(desc.lpSurface) + 5 * desc.lPitch + 7 * c.bytes, &c.white, c.bytes);
    ASSERT_EQ(m_pkBackBuffer->Unlock(nullptr), DD_OK);
    EXPECT_TRUE(GLColorNear(Pixel(7, 5), 0xFFFFFFu));
    EXPECT_TRUE(GLColorNear(Pixel(8, 5), 0xFF0000u));
    EXPECT_TRUE(GLColorNear(Pixel(40, 5), 0x00FF00u));
}

// Each case's name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(Layouts, GLBackBufferLockTest, ::testing::ValuesIn(kLockCases),
                         [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

using GLBackBufferTest = GLPixelFixture;

TEST_F(GLBackBufferTest, BlitCopiesAnImageAndColourFillsARectangle) {
    DDSURFACEDESC2 desc = GLSurfaceDesc(DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY, GLFormat::RGB565, 4, 2);
    IDirectDrawSurface7* image = nullptr;
    ASSERT_EQ(m_pkDirectDraw->CreateSurface(&desc, &image, nullptr), DD_OK);
    m_kTextures.push_back(image);
    DDSURFACEDESC2 locked;
    locked.dwSize = sizeof locked;
    ASSERT_EQ(image->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
    // In RGB565, row 0 is red, green, blue, white and row 1 is black, red, red, green; rows are
    // copied at lPitch steps in case they are padded.
    const uint16_t pixels[8] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0xF800, 0xF800, 0x07E0};
    for (int row = 0; row < 2; ++row)
        std::memcpy(static_cast<uint8_t*>(locked.lpSurface) + row * locked.lPitch, pixels + 4 * row, 8);
    image->Unlock(nullptr);

    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    RECT dest{10, 20, 14, 22};
    // The 4 x 2 image is copied to (10,20) unstretched: (10,20) is red, (11,20) green, (13,20)
    // white and (13,21) green, and column 14 stays black.
    ASSERT_EQ(m_pkBackBuffer->Blt(&dest, image, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_TRUE(GLColorNear(Pixel(10, 20), 0xFF0000u));
    EXPECT_TRUE(GLColorNear(Pixel(11, 20), 0x00FF00u));
    EXPECT_TRUE(GLColorNear(Pixel(13, 20), 0xFFFFFFu));
    EXPECT_TRUE(GLColorNear(Pixel(13, 21), 0x00FF00u));
    EXPECT_TRUE(GLColorNear(Pixel(14, 20), 0u));

    DDBLTFX fx;
    fx.dwSize = sizeof fx;
    fx.dwFillColor = 0x00000080u;  // in the back buffer's own layout (XRGB8888)
    RECT fill{0, 0, 4, 4};
    // The fill covers (0,0)-(4,4) with exclusive right and bottom edges, so (3,3) turns blue 0x80
    // and (4,4) stays black.
    ASSERT_EQ(m_pkBackBuffer->Blt(&fill, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    EXPECT_TRUE(GLColorNear(Pixel(3, 3), 0x000080u));
    EXPECT_TRUE(GLColorNear(Pixel(4, 4), 0u));
}

TEST_F(GLBackBufferTest, FlipChainHasABackBufferThatPresentsWithoutAWindow) {
    DDSURFACEDESC2 desc;
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = 1;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
    // The 320 x 240 x 16 mode sizes the back buffer and makes it RGB565.
    ASSERT_EQ(m_pkDirectDraw->SetDisplayMode(320, 240, 16, 0, 0), DD_OK);
    IDirectDrawSurface7* front = nullptr;
    ASSERT_EQ(m_pkDirectDraw->CreateSurface(&desc, &front, nullptr), DD_OK);
    DDSCAPS2 caps;
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    IDirectDrawSurface7* back = nullptr;
    ASSERT_EQ(front->GetAttachedSurface(&caps, &back), DD_OK);
    DDSURFACEDESC2 backDesc;
    back->GetSurfaceDesc(&backDesc);
    EXPECT_EQ(backDesc.dwWidth, 320u);
    EXPECT_EQ(backDesc.dwHeight, 240u);
    EXPECT_EQ(GLFormatFromDD(backDesc.ddpfPixelFormat), GLFormat::RGB565);
    EXPECT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    back->Release();
    front->Release();
}
