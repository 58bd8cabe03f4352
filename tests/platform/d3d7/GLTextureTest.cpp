/*
 * Checks that textures read back the right colour and alpha in each layout the device offers, and
 * that a palettized texture follows later palette changes. It also checks that mipmap levels
 * filled through their attached surfaces are each uploaded and chosen by size, and that
 * video-memory textures draw on a fixed budget. The layout test is parameterized over
 * kFormatCases: it confirms the device enumerates the format, fills a 4 x 4 texture, and draws its
 * colour on the left half and its alpha as grey on the right.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/d3d7/IDirectDrawPalette.h"
#include "tests/platform/d3d7/GLPixelFixture.h"

namespace {

// pixel holds bytes in memory order. Uncompressed layouts use only their first bits-per-pixel / 8
// bytes; block layouts use a whole 8- or 16-byte block.
struct FormatCase {
    const char* name;
    GLFormat format;
    uint8_t pixel[16];  // one pixel, or one 4 x 4 block of a compressed format
    uint32_t expected;  // 0xAARRGGBB
};

// Hand-made pixels of every texture layout and the colour Direct3D reads from them.
const FormatCase kFormatCases[] = {
    {"RGB555", GLFormat::RGB555, {0x00, 0x7E}, 0xFFFF8400u},
    {"RGB565", GLFormat::RGB565, {0xFF, 0x07}, 0xFF00FFFFu},
    {"XRGB8888", GLFormat::XRGB8888, {0x99, 0x66, 0x33, 0x00}, 0xFF336699u},
    {"ARGB1555", GLFormat::ARGB1555, {0x1F, 0x80}, 0xFF0000FFu},
    {"ARGB4444", GLFormat::ARGB4444, {0x40, 0x8F}, 0x88FF4400u},
    {"ARGB8888", GLFormat::ARGB8888, {0x33, 0x22, 0x11, 0x80}, 0x80112233u},
    {"PAL8", GLFormat::PAL8, {7}, 0xFF0AC81Eu},
    // Colour 0 red (565 0xF800) beats colour 1 blue, every index 0.
    {"DXT1", GLFormat::DXT1, {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0}, 0xFFFF0000u},
    {"DXT3", GLFormat::DXT3, {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0},
     0x88FF0000u},
    {"DXT5", GLFormat::DXT5, {0x40, 0x20, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0}, 0x40FF0000u},
};

class GLTextureFormatTest : public GLPixelFixture, public ::testing::WithParamInterface<FormatCase> {};

}  // namespace

TEST_P(GLTextureFormatTest, TextureReadsTheColourAndAlphaOfItsLayout) {
    const FormatCase& c = GetParam();
    // The flag is set by the callback once the wanted format turns up among those enumerated.
    std::pair<GLFormat, bool> wanted{c.format, false};
    // Converts each offered DDPIXELFORMAT back to a GLFormat; returning D3DENUMRET_OK keeps the
    // enumeration going through every format.
    m_pkDevice->EnumTextureFormats(
        [](DDPIXELFORMAT* pFormat, void* pContext) -> HRESULT {
            auto* format = static_cast<std::pair<GLFormat, bool>*>(pContext);
            if (GLFormatFromDD(*pFormat) == format->first)
                format->second = true;
            return D3DENUMRET_OK;
        },
        &wanted);
    ASSERT_TRUE(wanted.second) << "the device does not offer " << c.name;

    // A 4 x 4 texture of one colour (compressed formats: one block).
    std::vector<uint8_t> pixels(GLFormatLevelSize(c.format, 4, 4));
    // A 4 x 4 compressed level is exactly one block, copied straight from c.pixel, whose 16 bytes
    // fit either block size.
    if (GLFormatIsCompressed(c.format)) {
        std::memcpy(pixels.data(), c.pixel, pixels.size());
    } else {
        // Repeats the case's pixel bytes over all 16 pixels. For example, RGB555 bytes 00 7E form
        // 0x7E00: red 31 widens to FF, green 16 widens to 0x84 and blue is 0, giving 0xFF8400.
        const size_t bytes = GLFormatBitsPerPixel(c.format) / 8;
        for (size_t i = 0; i < 16; ++i)
            std::memcpy(&pixels[i * bytes], c.pixel, bytes);
    }
    IDirectDrawSurface7* texture = MakeTexture(c.format, 4, 4, pixels.data());
    ASSERT_NE(texture, nullptr);
    // PAL8 needs a palette whose entry 7, the case's index, holds the expected red, green and
    // blue. The test drops its own palette reference once it is set.
    if (c.format == GLFormat::PAL8) {
        PALETTEENTRY entries[256];
        entries[7] = {0x0A, 0xC8, 0x1E, 0xFF};
        IDirectDrawPalette* palette = nullptr;
        ASSERT_EQ(m_pkDirectDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr), DD_OK);
        texture->SetPalette(palette);
        palette->Release();
    }
    m_pkDevice->SetTexture(0, texture);
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    // Left half the texture's colour, right half its alpha.
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    DrawQuad(-1, 1, 0, -1, 2, 0xFFFFFFFFu);
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1,
             D3DTA_TEXTURE, D3DTA_DIFFUSE);
    DrawQuad(0, 1, 1, -1, 2, 0xFFFFFFFFu);
    m_pkDevice->EndScene();
    // The right half went through ALPHAREPLICATE, so it holds alpha in all three channels: alpha
    // times 0x010101, e.g. 0x88 becomes 0x888888. Both halves allow a difference of 2.
    EXPECT_TRUE(GLColorNear(Pixel(16, 32), c.expected & 0xFFFFFFu, 2)) << std::hex << Pixel(16, 32);
    EXPECT_TRUE(GLColorNear(Pixel(48, 32), (c.expected >> 24) * 0x010101u, 2)) << std::hex << Pixel(48, 32);
}

// Uses each case's name as the test suffix, so a failure names the layout, as in .../DXT1.
INSTANTIATE_TEST_SUITE_P(Formats, GLTextureFormatTest, ::testing::ValuesIn(kFormatCases),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

using GLTextureTest = GLPixelFixture;

TEST_F(GLTextureTest, PalettizedTextureIsExpandedAgainWhenItsPaletteChanges) {
    // All 16 indices are 3, so the whole texture shows palette entry 3.
    const uint8_t indices[16] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    IDirectDrawSurface7* texture = MakeTexture(GLFormat::PAL8, 4, 4, indices);
    PALETTEENTRY entries[256];
    entries[3] = {0xFF, 0, 0, 0xFF};
    IDirectDrawPalette* palette = nullptr;
    ASSERT_EQ(m_pkDirectDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr), DD_OK);
    texture->SetPalette(palette);
    m_pkDevice->SetTexture(0, texture);
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    for (uint32_t expected : {0xFF0000u, 0x00FF00u}) {
        ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
        DrawQuad(-1, 1, 1, -1, 2, 0xFFFFFFFFu);
        m_pkDevice->EndScene();
        EXPECT_TRUE(GLColorNear(Pixel(32, 32), expected)) << std::hex << Pixel(32, 32);
        const PALETTEENTRY green{0, 0xFF, 0, 0xFF};
        // Changed only after the first check, so the second iteration passes only if the texture
        // is expanded again from the updated palette.
        palette->SetEntries(0, 3, 1, &green);
    }
    palette->Release();
}

TEST_F(GLTextureTest, MipmapLevelsUploadThroughTheirAttachedSurfaces) {
    DDSURFACEDESC2 desc =
        GLSurfaceDesc(DDSCAPS_TEXTURE | DDSCAPS_MIPMAP | DDSCAPS_COMPLEX, GLFormat::XRGB8888, 4, 4);
    desc.dwFlags |= DDSD_MIPMAPCOUNT;
    // Three levels: 4 x 4, 2 x 2 and 1 x 1.
    desc.dwMipMapCount = 3;
    IDirectDrawSurface7* texture = nullptr;
    ASSERT_EQ(m_pkDirectDraw->CreateSurface(&desc, &texture, nullptr), DD_OK);
    m_kTextures.push_back(texture);
    // Level 0 red, level 1 green, level 2 (1 x 1) blue.
    const uint32_t colors[3] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu};
    // The loop releases each level it leaves, including the top one, so the top surface gets an
    // extra reference first to balance that release.
    IDirectDrawSurface7* level = texture;
    level->AddRef();
    for (int i = 0; i < 3; ++i) {
        DDSURFACEDESC2 locked;
        locked.dwSize = sizeof locked;
        ASSERT_EQ(level->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
        // One colour per level, 4 bytes a pixel; the bound comes from the locked description, so
        // it covers 16, 4 and 1 pixels in turn.
        for (uint32_t p = 0; p < locked.dwWidth * locked.dwHeight; ++p)
            std::memcpy(static_cast<uint8_t*>(locked.lpSurface) + 4 * p, &colors[i], 4);
        level->Unlock(nullptr);
        DDSCAPS2 caps;
        caps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_MIPMAP;
        IDirectDrawSurface7* next = nullptr;
        const HRESULT found = level->GetAttachedSurface(&caps, &next);
        level->Release();
        level = next;
        // The 1 x 1 level has no attached mipmap, so only the first two lookups succeed, and level
        // ends as the null next.
        EXPECT_EQ(found == DD_OK, i < 2);
    }
    m_pkDevice->SetTexture(0, texture);
    // Point mip filtering picks one whole level, so each quad shows a single colour.
    m_pkDevice->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTFP_POINT);
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    DrawQuad(-1, 1, -0.9375f, 0.9375f, 2, 0xFFFFFFFFu);  // 2 x 2 pixels show the 4 x 4 texture: level 1
    DrawQuad(0, 1, 1, -1, 2, 0xFFFFFFFFu);                // 32 x 64 pixels: level 0
    m_pkDevice->EndScene();
    EXPECT_TRUE(GLColorNear(Pixel(0, 0), 0x00FF00u)) << std::hex << Pixel(0, 0);
    EXPECT_TRUE(GLColorNear(Pixel(48, 32), 0xFF0000u)) << std::hex << Pixel(48, 32);
}

TEST_F(GLTextureTest, DeviceTexturesFailOnceTheBudgetIsSpent) {
    // A budget of room for two 64 x 64 textures of 4 bytes a pixel: 32768 bytes.
    CreateDevice(GLFormat::XRGB8888, 2 * 64 * 64 * 4);
    uint32_t total = 0;
    uint32_t free = 0;
    DDSCAPS2 caps;
    caps.dwCaps = DDSCAPS_TEXTURE;
    ASSERT_EQ(m_pkDirectDraw->GetAvailableVidMem(&caps, &total, &free), DD_OK);
    EXPECT_EQ(total, 2u * 64 * 64 * 4);
    EXPECT_EQ(free, total);

    DDSURFACEDESC2 desc = GLSurfaceDesc(DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY, GLFormat::ARGB8888, 64, 64);
    IDirectDrawSurface7* first = nullptr;
    IDirectDrawSurface7* second = nullptr;
    IDirectDrawSurface7* third = nullptr;
    ASSERT_EQ(m_pkDirectDraw->CreateSurface(&desc, &first, nullptr), DD_OK);
    ASSERT_EQ(m_pkDirectDraw->CreateSurface(&desc, &second, nullptr), DD_OK);
    // A third texture needs 16384 more bytes than are left, so creation fails and the out pointer
    // stays null.
    EXPECT_EQ(m_pkDirectDraw->CreateSurface(&desc, &third, nullptr), DDERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(third, nullptr);
    m_pkDirectDraw->GetAvailableVidMem(&caps, &total, &free);
    EXPECT_EQ(free, 0u);

    // System-memory copies cost nothing; a released texture gives its bytes back.
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY;
    ASSERT_EQ(m_pkDirectDraw->CreateSurface(&desc, &third, nullptr), DD_OK);
    third->Release();
    first->Release();
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY;
    // The 16384 bytes given back by the first texture make room for this one.
    ASSERT_EQ(m_pkDirectDraw->CreateSurface(&desc, &third, nullptr), DD_OK);
    third->Release();
    second->Release();
}
