/*
 * Tests how the DX7 renderer sets itself up on a recording device. The fixture turns each device
 * call into a text log line, and the checks read those lines back through Lines and Count.
 * FailCall makes chosen calls fail, which drives the setup down its fallback paths. The areas
 * covered are the order of z-buffer formats tried for each creation flag value, how the chosen
 * z-buffer sets the stencil flag, which z-buffer candidates are kept, and the default texture
 * format and slot table. Every case edits Adapter() before calling Create, because the renderer
 * reads the adapter table only while it is being created. The last test converts pixel formats to
 * and from DDPIXELFORMAT without a device.
 */
#include <cstdio>

#include "Libraries/SgSDK/dx7/SgDX7Framebuffer.h"
#include "Libraries/SgSDK/dx7/SgDX7PixelFormat.h"
#include "Libraries/SgSDK/dx7/SgDX7State.h"
#include "tests/Libraries/SgSDK/dx7/DX7Fixture.h"

namespace {

// The text the recording device logs for a format given to CreateSurface.
std::string FormatText(const DDPIXELFORMAT& k) {
    // 128 bytes holds the longest possible line, which is six 32-bit fields in hex or decimal.
    // snprintf would cut a longer text short rather than write past the buffer.
    char ac[128];
    // This text has to match the recorder's log byte for byte, because ZBufferSearch finds it
    // inside CreateSurface lines. %x prints without padding, so kRGB565 ends in "16 f800 7e0 1f
    // 0".
    std::snprintf(ac, sizeof(ac), "format 0x%x %u %x %x %x %x", k.dwFlags, k.dwRGBBitCount, k.dwRBitMask, k.dwGBitMask,
                  k.dwBBitMask, k.dwRGBAlphaBitMask);
    return ac;
}

const DDPIXELFORMAT kD16 = D3D7AdapterTable::ZBufferFormat(16, 0);
const DDPIXELFORMAT kD15S1 = D3D7AdapterTable::ZBufferFormat(15, 1);
const DDPIXELFORMAT kD24X8 = D3D7AdapterTable::ZBufferFormat(24, 0);
const DDPIXELFORMAT kD24S8 = D3D7AdapterTable::ZBufferFormat(24, 8);
const DDPIXELFORMAT kD24S1 = D3D7AdapterTable::ZBufferFormat(24, 1);

// Both formats are 16 bits per pixel. kARGB4444 has the alpha mask 0xF000, which ConvertsBothWays
// reads back as 4 alpha bits.
const DDPIXELFORMAT kRGB565 = D3D7AdapterTable::RGBFormat(16, 0xF800, 0x07E0, 0x001F, 0);
const DDPIXELFORMAT kARGB4444 = D3D7AdapterTable::RGBFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000);

// FormatText leaves out dwSize, so it is compared separately. This keeps a value-initialised
// DDPIXELFORMAT() (size 0), used below for an empty candidate or no z-buffer, from matching a
// filled format whose logged fields also happen to be zero.
bool SameFormat(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b) {
    return FormatText(a) == FormatText(b) && a.dwSize == b.dwSize;
}

}  // namespace

// m_uiFlags is the second argument given to Create. m_kTried lists, in order, the formats whose
// z-buffer creations should appear in the log.
struct ZSearchCase {
    unsigned int m_uiFlags;
    std::vector<DDPIXELFORMAT> m_kTried;
};

class ZBufferSearch : public DX7Test, public ::testing::WithParamInterface<ZSearchCase> {};

// Every device lists the same three formats, so only the flags can change the order in which they
// are tried.
TEST_P(ZBufferSearch, TriesTheCandidatesInFlagOrder) {
    for (D3D7DeviceEntry& rkDevice : Adapter().m_kDevices) rkDevice.m_kZBufferFormats = {kD16, kD24X8, kD24S8};
    // With a count of -1, as here, every CreateDevice fails. The renderer therefore runs through
    // every candidate before it gives up, and each candidate leaves one CreateSurface line.
    m_kRecorder.FailCall("CreateDevice", DDERR_GENERIC, -1);
    EXPECT_EQ(Create(0, GetParam().m_uiFlags), nullptr);
    EXPECT_STREQ(SgDX7Renderer::GetLastErrorText(), "Creation failed: Cannot create D3D device");
    // Only the CreateSurface lines that also carry this caps text count here; they are the
    // z-buffer creations, one per candidate tried.
    const auto kZBuffers = Lines("CreateSurface", "caps 0x24000");
    // ASSERT stops the test here, so the loop below never indexes past the shorter of the two
    // lists.
    ASSERT_EQ(kZBuffers.size(), GetParam().m_kTried.size());
    for (size_t i = 0; i < kZBuffers.size(); ++i)
        EXPECT_NE(kZBuffers[i].find(FormatText(GetParam().m_kTried[i])), std::string::npos) << kZBuffers[i];
    // Each refused z-buffer was taken off the back buffer before the next was tried.
    EXPECT_EQ(Lines("DeleteAttachedSurface").size(), kZBuffers.size());
}

// All four cases use the same device list D16, D24X8, D24S8. With 0x1 that order is kept, 0x2
// starts from D24X8, and 0x5 and 0x7 both start from D24S8 but differ in whether D16 or D24X8
// comes second.
INSTANTIATE_TEST_SUITE_P(Flags, ZBufferSearch,
                         ::testing::Values(ZSearchCase{0x1, {kD16, kD24X8, kD24S8}},
                                           ZSearchCase{0x2, {kD24X8, kD24S8, kD16}},
                                           ZSearchCase{0x5, {kD24S8, kD16, kD24X8}},
                                           ZSearchCase{0x7, {kD24S8, kD24X8, kD16}}));

// This test uses the fixture's default device lists. Flags 0x2 settle on D24X8, which has no
// stencil bits, so FLAG_STENCIL stays clear. Flags 0x5 settle on D24S8, so the flag is set. Each
// assignment to m_spRenderer lets the previous renderer go before the next one is checked.
TEST_F(DX7Test, ZBufferInUseDecidesTheStencilFlag) {
    m_spRenderer = Create(0, 0x2);
    ASSERT_NE(m_spRenderer, nullptr);
    EXPECT_TRUE(SameFormat(m_spRenderer->GetZBufferFormat(), kD24X8));
    EXPECT_EQ(m_spRenderer->GetFlags() & SgDX7Renderer::FLAG_STENCIL, 0u);
    m_spRenderer = Create(0, 0x5);
    ASSERT_NE(m_spRenderer, nullptr);
    EXPECT_TRUE(SameFormat(m_spRenderer->GetZBufferFormat(), kD24S8));
    EXPECT_NE(m_spRenderer->GetFlags() & SgDX7Renderer::FLAG_STENCIL, 0u);
    // Without a z-buffer request there is none.
    m_spRenderer = Create(0, 0);
    ASSERT_NE(m_spRenderer, nullptr);
    EXPECT_EQ(m_spRenderer->GetDefaultFramebuffer()->GetZBuffer(), nullptr);
    // A dwSize of 0 is how an unset z-buffer format shows.
    EXPECT_EQ(m_spRenderer->GetZBufferFormat().dwSize, 0u);
}

// The same three formats are tried in two orders. In both orders only the first entry survives, in
// slot 0. Slots 1 and 2 read back as an empty DDPIXELFORMAT, which means the other 16-bit entry
// and kD24S1 were both dropped.
TEST_F(DX7Test, ZBufferCandidatesKeepTheFirstOfEqualDepthAndNoSingleStencilBit) {
    const std::vector<DDPIXELFORMAT> akOrders[] = {{kD15S1, kD16, kD24S1}, {kD16, kD15S1, kD24S1}};
    for (const auto& kFormats : akOrders) {
        Adapter().m_kDevices[1].m_kZBufferFormats = kFormats;
        m_spRenderer = Create();
        ASSERT_NE(m_spRenderer, nullptr);
        EXPECT_TRUE(SameFormat(m_spRenderer->GetZBufferCandidate(0), kFormats[0]));
        EXPECT_TRUE(SameFormat(m_spRenderer->GetZBufferCandidate(1), DDPIXELFORMAT()));
        EXPECT_TRUE(SameFormat(m_spRenderer->GetZBufferCandidate(2), DDPIXELFORMAT()));
        // The renderer is released before the next order, so each Create starts with none held.
        m_spRenderer = nullptr;
    }
}

// Here the back buffers come with a z-buffer already attached. When the device refuses it,
// creation stops after that single CreateDevice, even though flags 0x7 would otherwise try three
// formats. Nothing is detached and no z-buffer surface is created.
TEST_F(DX7Test, PreattachedZBufferTheDeviceRefusesEndsTheSearch) {
    Adapter().m_bBackBuffersHaveZBuffer = true;
    m_kRecorder.FailCall("CreateDevice", DDERR_GENERIC, -1);
    EXPECT_EQ(Create(0, 0x7), nullptr);
    EXPECT_STREQ(SgDX7Renderer::GetLastErrorText(), "Creation failed: Cannot create D3D device");
    EXPECT_EQ(Lines("CreateDevice").size(), 1u);
    EXPECT_TRUE(Lines("DeleteAttachedSurface").empty());
    EXPECT_TRUE(Lines("CreateSurface", "caps 0x24000").empty());
}

// The attached z-buffer is marked with FLAG_FOUND_ZBUFFER and its format, D16, is used. The flags'
// own first choice (D24X8 for 0x2) is not used. On release it is left attached, so no
// DeleteAttachedSurface is logged.
TEST_F(DX7Test, PreattachedZBufferIsUsedAndNeverDetached) {
    Adapter().m_bBackBuffersHaveZBuffer = true;
    m_spRenderer = Create(0, 0x2);
    ASSERT_NE(m_spRenderer, nullptr);
    EXPECT_NE(m_spRenderer->GetDefaultFramebuffer()->GetFlags() & SgDX7Framebuffer::FLAG_FOUND_ZBUFFER, 0u);
    EXPECT_TRUE(SameFormat(m_spRenderer->GetZBufferFormat(), kD16));
    m_spRenderer = nullptr;
    EXPECT_TRUE(Lines("DeleteAttachedSurface").empty());
}

// m_iDefaultSlot is the m_uiFormatIndex expected of the default texture format. m_bAlphaFlag is
// whether FLAG_ALPHA_TEXTURES should be set.
struct TextureFormatCase {
    const char* m_pcName;
    std::vector<DDPIXELFORMAT> m_kFormats;
    int m_iDefaultSlot;  // -1: creation fails
    bool m_bAlphaFlag;
};

class TextureFormats : public DX7Test, public ::testing::WithParamInterface<TextureFormatCase> {};

TEST_P(TextureFormats, DefaultFormatAndAlphaFlag) {
    for (D3D7DeviceEntry& rkDevice : Adapter().m_kDevices) rkDevice.m_kTextureFormats = GetParam().m_kFormats;
    // The error text is seeded first. A failing case then shows that a texture-format failure
    // leaves this text untouched rather than writing its own.
    SgDX7SetLastError("earlier text");
    m_spRenderer = Create();
    if (GetParam().m_iDefaultSlot < 0) {
        EXPECT_EQ(m_spRenderer, nullptr);
        EXPECT_STREQ(SgDX7Renderer::GetLastErrorText(), "earlier text");
        return;
    }
    ASSERT_NE(m_spRenderer, nullptr);
    ASSERT_NE(m_spRenderer->GetDefaultTextureFormat(), nullptr);
    EXPECT_EQ(m_spRenderer->GetDefaultTextureFormat()->m_uiFormatIndex,
              static_cast<unsigned int>(GetParam().m_iDefaultSlot));
    EXPECT_EQ((m_spRenderer->GetFlags() & SgDX7Renderer::FLAG_ALPHA_TEXTURES) != 0, GetParam().m_bAlphaFlag);
    SgPixelData* pkDefault = m_spRenderer->GetDefaultPixelData();
    ASSERT_NE(pkDefault, nullptr);
    // The default pixel data is 4 pixels wide and uses the default texture format. Every byte of
    // it is 0xFF.
    EXPECT_EQ(pkDefault->GetWidth(), 4u);
    EXPECT_EQ(pkDefault->GetPixelFormat(), m_spRenderer->GetDefaultTextureFormat()->m_kFormat);
    for (unsigned int i = 0; i < pkDefault->GetTotalSize(); ++i) ASSERT_EQ(pkDefault->GetPixels()[i], 0xFF);
}

// With ARGB4444 and RGB565 listed, the default is slot 1. With ARGB4444 alone it is slot 4. In
// both cases the alpha flag is set. With only a paletted format, or no formats at all, creation
// fails.
INSTANTIATE_TEST_SUITE_P(
    Devices, TextureFormats,
    ::testing::Values(TextureFormatCase{"RGB565AndARGB4444", {kARGB4444, kRGB565}, 1, true},
                      TextureFormatCase{"OnlyARGB4444", {kARGB4444}, 4, true},
                      TextureFormatCase{"OnlyPAL8", {D3D7AdapterTable::PalettedFormat()}, -1, false},
                      TextureFormatCase{"Nothing", {}, -1, false}),
    [](const ::testing::TestParamInfo<TextureFormatCase>& kInfo) { return kInfo.param.m_pcName; });

// Each slot below SLOT_COUNT must come back filled and reported as supported, with its
// m_uiFormatIndex equal to the slot number.
TEST_F(DX7Test, EveryDefaultTextureFormatFindsItsSlotInTheDevicesOrder) {
    // A device listing a second RGB565 keeps the first one it lists.
    std::vector<DDPIXELFORMAT> kFormats = D3D7AdapterTable::DefaultTextureFormats();
    // The format inserted in front is RGB565 with the red and blue masks swapped. The RGB565 slot
    // must keep this first listing, which the red mask 0x001F checked below confirms.
    kFormats.insert(kFormats.begin(), D3D7AdapterTable::RGBFormat(16, 0x001F, 0x07E0, 0xF800, 0));
    Adapter().m_kDevices[1].m_kTextureFormats = kFormats;
    m_spRenderer = Create();
    ASSERT_NE(m_spRenderer, nullptr);
    for (unsigned int uiSlot = 0; uiSlot < SgDX7TextureFormat::SLOT_COUNT; ++uiSlot) {
        const SgDX7TextureFormat* pkFormat = m_spRenderer->GetTextureFormat(uiSlot);
        ASSERT_NE(pkFormat, nullptr) << uiSlot;
        EXPECT_EQ(pkFormat->m_uiFormatIndex, uiSlot);
        EXPECT_TRUE(m_spRenderer->IsTextureFormatSupported(pkFormat->m_kFormat));
    }
    EXPECT_EQ(m_spRenderer->GetTextureFormat(SgDX7TextureFormat::RGB565)->m_kFormat.GetRedMask(), 0x001Fu);
    EXPECT_EQ(m_spRenderer->GetTextureFormat(SgDX7TextureFormat::DXT3)->m_kFormat.GetFormat(),
              static_cast<unsigned int>(SgPixelFormat::FMT_DXT3));
    // Slot 10 gives null instead of a format.
    EXPECT_EQ(m_spRenderer->GetTextureFormat(10), nullptr);
    // A 24-bit format that no device lists is not reported as supported.
    EXPECT_FALSE(m_spRenderer->IsTextureFormatSupported(SgPixelFormat(0xFF, 0xFF00, 0xFF0000, 0, 24)));
}

TEST(SgDX7PixelFormat, ConvertsBothWays) {
    const SgPixelFormat k565 = SgDX7PixelFormatFromDD(kRGB565);
    EXPECT_EQ(k565, SgPixelFormat(0xF800, 0x07E0, 0x001F, 0, 16));
    const SgPixelFormat k4444 = SgDX7PixelFormatFromDD(kARGB4444);
    EXPECT_EQ(k4444.GetFormat(), static_cast<unsigned int>(SgPixelFormat::FMT_RGBA));
    EXPECT_EQ(k4444.GetAlphaBits(), 4u);
    DDPIXELFORMAT kZPixels = D3D7AdapterTable::RGBFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    // With DDPF_ZPIXELS set in place of DDPF_ALPHAPIXELS, the 0xFF000000 mask is not read as
    // alpha, so the alpha mask converts to 0.
    kZPixels.dwFlags = DDPF_RGB | DDPF_ZPIXELS;
    EXPECT_EQ(SgDX7PixelFormatFromDD(kZPixels).GetAlphaMask(), 0u);
    EXPECT_TRUE(SgDX7PixelFormatFromDD(D3D7AdapterTable::PalettedFormat()).IsPalettized());
    // A FourCC that is not one of the DXT block codes converts to the default SgPixelFormat, with
    // 0 bits per pixel.
    const SgPixelFormat kUnknown = SgDX7PixelFormatFromDD(D3D7AdapterTable::FourCCFormat(MAKEFOURCC('Y', 'U', 'Y', '2')));
    EXPECT_EQ(kUnknown.GetFormat(), SgPixelFormat().GetFormat());
    EXPECT_EQ(kUnknown.GetBitsPerPixel(), 0u);

    const struct {
        uint32_t m_uiFourCC;
        unsigned int m_uiCode;
    } akBlocks[] = {{FOURCC_DXT1, SgPixelFormat::FMT_DXT1}, {FOURCC_DXT3, SgPixelFormat::FMT_DXT3},
                    {FOURCC_DXT5, SgPixelFormat::FMT_DXT5}};
    // For each DXT code, the format and description both equal the Sg code and the shift word is
    // 0. Converting back gives a pure DDPF_FOURCC format with the original FourCC.
    for (const auto& kBlock : akBlocks) {
        const SgPixelFormat kFormat = SgDX7PixelFormatFromDD(D3D7AdapterTable::FourCCFormat(kBlock.m_uiFourCC));
        EXPECT_EQ(kFormat.GetFormat(), kBlock.m_uiCode);
        EXPECT_EQ(kFormat.GetDescription(), kBlock.m_uiCode);
        EXPECT_EQ(kFormat.GetShiftWord(), 0u);
        const DDPIXELFORMAT kBack = SgDX7PixelFormatToDD(kFormat);
        EXPECT_EQ(kBack.dwFlags, DDPF_FOURCC);
        EXPECT_EQ(kBack.dwFourCC, kBlock.m_uiFourCC);
    }

    const DDPIXELFORMAT kPal = SgDX7PixelFormatToDD(SgPixelFormat(false));
    // 32 is sizeof(DDPIXELFORMAT), so the converted format comes out with its size field filled
    // in.
    EXPECT_EQ(kPal.dwSize, 32u);
    EXPECT_EQ(kPal.dwFlags, DDPF_RGB | DDPF_PALETTEINDEXED8);
    EXPECT_EQ(kPal.dwRGBBitCount, 8u);
    const DDPIXELFORMAT k4444Back = SgDX7PixelFormatToDD(k4444);
    EXPECT_EQ(k4444Back.dwFlags, DDPF_RGB | DDPF_ALPHAPIXELS);
    EXPECT_EQ(k4444Back.dwRGBAlphaBitMask, 0xF000u);
    const DDPIXELFORMAT k565Back = SgDX7PixelFormatToDD(k565);
    // RGB565 has no alpha mask, so only DDPF_RGB is set and DDPF_ALPHAPIXELS is not.
    EXPECT_EQ(k565Back.dwFlags, DDPF_RGB);
    EXPECT_EQ(k565Back.dwRGBBitCount, 16u);
    EXPECT_EQ(k565Back.dwGBitMask, 0x07E0u);
}
