// Texture data and the texture manager on the recording device.
#include "Libraries/SgSDK/dx7/SgDX7TextureHooks.h"
#include "Libraries/SgSDK/render/SgPalette.h"
#include "platform/d3d7/D3D7RecordingSurface.h"
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "tests/Libraries/SgSDK/dx7/DX7TextureFixture.h"

namespace {

using Slot = SgDX7TextureFormat::Slot;

// Shorthand source layouts for the cases: 24-bit RGB without alpha, 32-bit RGBA, and 8-bit palette
// indices.
const SgPixelFormat kRGB = SgPixelFormat::RGB24;
const SgPixelFormat kRGBA = SgPixelFormat::RGBA32;
const SgPixelFormat kPal = SgPixelFormat::PAL8;

// Builds a pixel format from a compressed-format code by setting a default-constructed format
// through SetFromCode, because the compressed layouts have no named constant like the three above.
SgPixelFormat Compressed(unsigned int uiCode) {
    SgPixelFormat kFormat;
    kFormat.SetFromCode(uiCode);
    return kFormat;
}

// Must run before Make(), because format choice reads the desktop depth; tests that skip it run on
// a 32-bit display.
void Use16BitDisplay(D3D7AdapterEntry& rkAdapter) { rkAdapter.m_kDesktopMode.m_uiBitsPerPixel = 16; }

// Returns 0 for a null surface, so a failed Bind shows up as width 0 in an EXPECT instead of a
// null dereference; the cast holds only because every surface here comes from the recording
// device.
uint32_t SurfaceWidth(IDirectDrawSurface7* pkSurface) {
    return pkSurface ? static_cast<D3D7RecordingSurface*>(pkSurface)->GetWidth() : 0;
}

}  // namespace

// Compressed slots pass 0 bits per pixel; the trailing comments name the size class and aspect
// each expected key is meant to carry, including the clamping at both ends of the size class.
TEST(SgDX7TextureManagerKey, EncodesSizeFormatLevelsAspectAndSizeClass) {
    struct Case {
        unsigned int m_uiWidth, m_uiHeight;
        bool m_bMipmapped;
        unsigned int m_uiSlot, m_uiBits, m_uiKey;
    };
    const Case akCases[] = {
        {256, 256, true, Slot::RGB565, 16, 0x44588},   // square, size class 8
        {1, 1, false, Slot::XRGB8888, 32, 0x04C00},    // size class below 0 is 0
        {512, 128, false, Slot::DXT1, 0, 0x3E697},     // wider by 4: aspect 3
        {64, 128, false, Slot::ARGB4444, 16, 0x2B067}, // taller by 2: aspect 1
        {16, 128, false, Slot::PAL8, 8, 0x10847},      // taller by 8: aspect 0
        {4096, 4096, false, Slot::ARGB8888, 32, 0x7D2CC},  // size class above 15 is 15
        {8, 8, false, Slot::RGB555, 16, 0x04233},
        {8, 8, false, Slot::DXT5, 0, 0x05433},
    };
    // The streamed size and slot identify the failing row, since the table holds several cases
    // with the same size.
    for (const Case& kCase : akCases) {
        EXPECT_EQ(SgDX7TextureManager::MakeKey(kCase.m_uiWidth, kCase.m_uiHeight, kCase.m_bMipmapped, kCase.m_uiSlot,
                                               kCase.m_uiBits),
                  kCase.m_uiKey)
            << kCase.m_uiWidth << "x" << kCase.m_uiHeight << " slot " << kCase.m_uiSlot;
    }
}

// The second MakeTexture checks that the 256 x 128 source keeps its width, so a non-square
// power-of-two image is not resized.
TEST_F(DX7TextureTest, RGBSourceOnA16BitDisplayPrefersRGB555ThenRGB565) {
    Use16BitDisplay(Adapter());
    ASSERT_TRUE(Make());
    EXPECT_EQ(Data(MakeTexture(256, 128, kRGB))->GetFormatSlot(), Slot::RGB555);
    EXPECT_EQ(Data(MakeTexture(256, 128, kRGB))->GetWidth(), 256u);
}

// The device lists are edited before Make(), so the renderer only ever sees the shortened list.
TEST_F(DX7TextureTest, RGBSourceFallsToRGB565WhenTheDeviceLacksRGB555) {
    Use16BitDisplay(Adapter());
    ForEachDevice([](D3D7DeviceEntry& rkDevice) {
        auto& rkFormats = rkDevice.m_kTextureFormats;
        rkFormats.erase(rkFormats.begin());  // RGB555 is listed first
    });
    ASSERT_TRUE(Make());
    EXPECT_EQ(Data(MakeTexture(256, 128, kRGB))->GetFormatSlot(), Slot::RGB565);
}

// Runs ChooseFormat directly and then once through MakeTexture, so both the static choice and the
// stored slot are covered.
TEST_F(DX7TextureTest, FormatChoiceFollowsLayoutAlphaAndDisplayDepth) {
    ASSERT_TRUE(Make());  // a 32-bit display
    struct Case {
        SgPixelFormat m_kSource;
        SgTexture::LoadOptions m_kOptions;
        unsigned int m_uiSlot;
    };
    using T = SgTexture;
    const Case akCases[] = {
        {kRGB, {}, Slot::XRGB8888},
        {kRGB, {T::PIX_HIGH_COLOR_16, T::MIP_NO, T::ALPHA_DEFAULT}, Slot::RGB555},
        {kRGB, {T::PIX_COMPRESSED, T::MIP_NO, T::ALPHA_DEFAULT}, Slot::DXT1},
        {kRGBA, {}, Slot::ARGB8888},
        {kRGBA, {T::PIX_HIGH_COLOR_16, T::MIP_NO, T::ALPHA_BINARY}, Slot::ARGB1555},
        {kRGBA, {T::PIX_HIGH_COLOR_16, T::MIP_NO, T::ALPHA_SMOOTH}, Slot::ARGB4444},
        {kRGBA, {T::PIX_COMPRESSED, T::MIP_NO, T::ALPHA_BINARY}, Slot::DXT1},
        {kRGBA, {T::PIX_COMPRESSED, T::MIP_NO, T::ALPHA_SMOOTH}, Slot::DXT3},
        {Compressed(SgPixelFormat::FMT_DXT3), {}, Slot::DXT3},
        {Compressed(SgPixelFormat::FMT_DXT3), {T::PIX_TRUE_COLOR_32, T::MIP_DEFAULT, T::ALPHA_DEFAULT}, Slot::ARGB8888},
        {Compressed(SgPixelFormat::FMT_DXT1), {T::PIX_HIGH_COLOR_16, T::MIP_NO, T::ALPHA_DEFAULT}, Slot::ARGB4444},
        {kPal, {T::PIX_DEFAULT, T::MIP_NO, T::ALPHA_DEFAULT}, Slot::PAL8},
        {kPal, {T::PIX_DEFAULT, T::MIP_YES, T::ALPHA_DEFAULT}, Slot::XRGB8888},
        {kPal, {T::PIX_PALETTIZED_8, T::MIP_YES, T::ALPHA_DEFAULT}, Slot::PAL8},
    };
    for (size_t i = 0; i < std::size(akCases); ++i) {
        const Case& kCase = akCases[i];
        // The mipmapped argument is true only for MIP_YES, so MIP_DEFAULT rows choose as
        // unmipmapped; this is why the palettized rows differ: PIX_DEFAULT with MIP_YES leaves
        // PAL8 for XRGB8888, while PIX_PALETTIZED_8 keeps PAL8 even when mipmapped.
        EXPECT_EQ(SgDX7SourceTextureData::ChooseFormat(*m_spRenderer, kCase.m_kSource, kCase.m_kOptions,
                                                       kCase.m_kOptions.m_uiMipMapMode == SgTexture::MIP_YES),
                  kCase.m_uiSlot)
            << "case " << i;
    }
    // A DXT3 image asked for 32 bits is stored decompressed.
    SgTexture::LoadOptions k32{SgTexture::PIX_TRUE_COLOR_32, SgTexture::MIP_NO, SgTexture::ALPHA_DEFAULT};
    // The same DXT3-to-ARGB8888 choice as the table row, checked through texture creation so that
    // the stored slot follows the requested layout rather than the compressed source.
    EXPECT_EQ(Data(MakeTexture(64, 64, Compressed(SgPixelFormat::FMT_DXT3), k32))->GetFormatSlot(), Slot::ARGB8888);
}

// On a 16-bit display a mipmapped palettized image drops to RGB555, where the 32-bit test above
// gives XRGB8888.
TEST_F(DX7TextureTest, PalettizedSourceStaysPAL8OnlyWithoutMipmaps) {
    Use16BitDisplay(Adapter());
    ASSERT_TRUE(Make());
    SgTexture::LoadOptions kNoMip{SgTexture::PIX_DEFAULT, SgTexture::MIP_NO, SgTexture::ALPHA_DEFAULT};
    SgTexture::LoadOptions kMip{SgTexture::PIX_DEFAULT, SgTexture::MIP_YES, SgTexture::ALPHA_DEFAULT};
    EXPECT_EQ(Data(MakeTexture(32, 32, kPal, kNoMip))->GetFormatSlot(), Slot::PAL8);
    SgDX7SourceTextureData* pkMipmapped = Data(MakeTexture(32, 32, kPal, kMip));
    // The mipmap request is kept alongside the wider format, so the mipmapping itself is not lost
    // when PAL8 is given up.
    EXPECT_EQ(pkMipmapped->GetFormatSlot(), Slot::RGB555);
    EXPECT_TRUE(pkMipmapped->IsMipmapped());
    // Default mipmapping follows the global switch.
    SgTexture::SetMipmapByDefault(false);
    EXPECT_EQ(Data(MakeTexture(32, 32, kPal))->GetFormatSlot(), Slot::PAL8);
    SgTexture::SetMipmapByDefault(true);
    EXPECT_EQ(Data(MakeTexture(32, 32, kPal))->GetFormatSlot(), Slot::RGB555);
}

// Each case must produce the same fallback: the renderer's default format, 4 x 4, unmipmapped,
// filled with opaque white.
TEST_F(DX7TextureTest, UnusableImagesShowTheWhiteDefaultTexture) {
    ASSERT_TRUE(Make());
    const SgDX7TextureFormat* pkDefault = m_spRenderer->GetDefaultTextureFormat();
    struct Case {
        unsigned int m_uiWidth, m_uiHeight;
        bool m_bFailConversion;
    };
    // The first two cases are sizes the code refuses outright; the third is a usable size whose
    // conversion is forced to fail.
    for (const Case& kCase : {Case{100, 64, false}, Case{64, 0x30, false}, Case{64, 64, true}}) {
        // Set on every pass, so the failure flag from one case cannot carry into the next.
        m_spConverter->m_bFail = kCase.m_bFailConversion;
        SgSourceTexture* pkTexture = MakeTexture(kCase.m_uiWidth, kCase.m_uiHeight, kRGB);
        SgDX7SourceTextureData* pkData = Data(pkTexture);
        ASSERT_NE(pkData, nullptr);
        EXPECT_EQ(pkData->GetFormatSlot(), pkDefault->m_uiFormatIndex);
        EXPECT_EQ(pkData->GetWidth(), 4u);
        EXPECT_EQ(pkData->GetHeight(), 4u);
        EXPECT_FALSE(pkData->IsMipmapped());
        auto* pkSurface = static_cast<D3D7RecordingSurface*>(pkData->GetSurface());
        ASSERT_NE(pkSurface, nullptr);
        // Texel (3, 3) is the last texel of the 4 x 4 fallback, so reading it shows the fill
        // covers the whole surface.
        EXPECT_EQ(pkSurface->ReadColor(3, 3), 0xFFFFFFFFu);
        // A failed conversion keeps the source's revision; an unusable image stores 1.
        EXPECT_EQ(pkData->GetSourceRevision(),
                  kCase.m_bFailConversion ? pkTexture->GetSourcePixelData()->GetRevision() : 1u);
    }
}

// The default check is met when either side passes 4096 (4097 x 16 is over, 4096 x 4096 is not),
// and by default no extra levels are skipped even at 8192.
TEST_F(DX7TextureTest, OversizedImagesAreAlwaysMipmapped) {
    EXPECT_TRUE(SgDX7TextureHooks::IsTextureOverMaximumSize(8192, 8192));
    EXPECT_TRUE(SgDX7TextureHooks::IsTextureOverMaximumSize(4097, 16));
    EXPECT_FALSE(SgDX7TextureHooks::IsTextureOverMaximumSize(4096, 4096));
    EXPECT_EQ(SgDX7TextureHooks::GetTextureExtraSkipLevels(8192, 8192), 0u);
    ASSERT_TRUE(Make());
    // The decision, shown on a small image with a hook that calls every image oversized.
    SgDX7TextureHooks::Install([](unsigned int, unsigned int) { return true; }, nullptr);
    SgTexture::LoadOptions kNoMip{SgTexture::PIX_DEFAULT, SgTexture::MIP_NO, SgTexture::ALPHA_DEFAULT};
    SgDX7SourceTextureData* pkData = Data(MakeTexture(64, 64, kRGB, kNoMip));
    // m_bLastMipmaps records what the last conversion was asked for, so it shows mipmaps were
    // requested even though the options said MIP_NO.
    EXPECT_TRUE(m_spConverter->m_bLastMipmaps);
    EXPECT_TRUE(pkData->IsMipmapped());
    // After Reset the default check is back in force, so the same 64 x 64 request converts without
    // mipmaps.
    SgDX7TextureHooks::Reset();
    MakeTexture(64, 64, kRGB, kNoMip);
    EXPECT_FALSE(m_spConverter->m_bLastMipmaps);
}

// Each pass builds a fresh 16 x 16 palettized image sharing one palette, once with default options
// (kept as PAL8 on this 16-bit display) and once forced to 16 bits.
TEST_F(DX7TextureTest, PaletteChangesConvertAgainOnlyForDataThatIsNotPalettized) {
    Use16BitDisplay(Adapter());
    ASSERT_TRUE(Make());
    SgTexture::LoadOptions kNoMip{SgTexture::PIX_DEFAULT, SgTexture::MIP_NO, SgTexture::ALPHA_DEFAULT};
    SgTexture::LoadOptions k16{SgTexture::PIX_HIGH_COLOR_16, SgTexture::MIP_NO, SgTexture::ALPHA_DEFAULT};
    unsigned char aucEntries[SgPalette::ENTRY_BYTES] = {};
    SgPointer<SgPalette> spPalette = new SgPalette(false, aucEntries);
    for (const auto& kOptions : {kNoMip, k16}) {
        SgPointer<SgPixelData> spPixels = new SgPixelData(16, 16, kPal, 1);
        spPixels->SetPalette(spPalette);
        SgPointer<SgSourceTexture> spTexture = SgSourceTexture::CreateFromPixelData(spPixels, kOptions);
        SgDX7SourceTextureData* pkData = Data(spTexture);
        ASSERT_NE(pkData, nullptr);
        const bool bPalettized = pkData->GetFormatSlot() == Slot::PAL8;
        EXPECT_EQ(bPalettized, &kOptions == &kNoMip || kOptions.m_uiPixelLayout == SgTexture::PIX_DEFAULT);
        EXPECT_EQ(pkData->GetPalette(), spPalette);
        // Counting from uiUploads = u: a refresh with nothing changed stays at u; a palette change
        // gives u for PAL8 data but u + 1 otherwise, since converted colours were read from the
        // palette; a pixel change always adds one more, ending at u + 1 or u + 2.
        const unsigned int uiUploads = pkData->GetUploadCount();
        pkData->Refresh();
        EXPECT_EQ(pkData->GetUploadCount(), uiUploads) << "nothing changed";
        spPalette->MarkAsChanged();
        pkData->Refresh();
        EXPECT_EQ(pkData->GetUploadCount(), bPalettized ? uiUploads : uiUploads + 1);
        spPixels->MarkAsChanged();
        pkData->Refresh();
        EXPECT_EQ(pkData->GetUploadCount(), bPalettized ? uiUploads + 1 : uiUploads + 2);
    }
}

// ---- The texture manager.

class DX7TextureManagerTest : public DX7TextureTest {
public:
    // A 32-bit display with room for uiTextures 64 x 64 XRGB8888 textures (16 KB each).
    void MakeWithRoomFor(unsigned int uiTextures) {
        // 64 x 64 x 4 bytes is 16384 per texture, so MakeWithRoomFor(2) gives 32768 bytes;
        // NewFrame follows Make so that the first binds belong to a frame.
        Adapter().m_uiTextureMemory = uiTextures * 64 * 64 * 4;
        ASSERT_TRUE(Make());
        NewFrame();
    }
    SgTexture* Texture64() { return MakeTexture(64, 64, kRGB, kNoMip); }

    SgTexture::LoadOptions kNoMip{SgTexture::PIX_DEFAULT, SgTexture::MIP_NO, SgTexture::ALPHA_DEFAULT};
};

// With room for two, A and B fill memory; in the next frame C shares A's key, so it takes over A's
// surface instead of evicting and creating.
TEST_F(DX7TextureManagerTest, SameKeyTakeOverNeedsNoNewSurface) {
    MakeWithRoomFor(2);
    SgTexture* pkA = Texture64();
    SgTexture* pkB = Texture64();
    SgTexture* pkC = Texture64();
    IDirectDrawSurface7* pkSurfaceA = Bind(pkA);
    ASSERT_NE(pkSurfaceA, nullptr);
    ASSERT_NE(Bind(pkB), nullptr);
    NewFrame();
    m_kRecorder.ClearLog();
    bool bChanged = false;
    // bChanged reports that the bound surface got new pixels, here C's copied into A's old
    // surface.
    EXPECT_EQ(Bind(pkC, -1, &bChanged), pkSurfaceA);
    EXPECT_TRUE(bChanged);
    // The statistics flags record the path the bind took; this pair is the same-key takeover, as
    // opposed to the eviction pairs in the next test.
    EXPECT_EQ(Manager()->GetStatisticsFlags(), 0x1u | 0x2u);
    EXPECT_EQ(Data(pkA)->GetResidency(0).m_pkSurface, nullptr);
    EXPECT_FALSE(Data(pkA)->HasSurface());
    // The pixels of C went into the surface (one blit), and no surface was made.
    EXPECT_EQ(Lines("Blt").size(), 1u);
    EXPECT_EQ(Lines("CreateSurface", "caps 0x").size(), 1u) << "the one try that ran out of memory";
    // A gets a surface again on its next use (B's, which this frame has not used).
    EXPECT_NE(Bind(pkA), nullptr);
    EXPECT_EQ(Data(pkB)->GetResidency(0).m_pkSurface, nullptr);
}

// 32 x 32 has a different key from the 64 x 64 textures, so no takeover is possible and an
// eviction must happen.
TEST_F(DX7TextureManagerTest, SurfacesUsedThisFrameAreEvictedLast) {
    MakeWithRoomFor(2);
    SgTexture* pkA = Texture64();
    SgTexture* pkB = Texture64();
    SgTexture* pkSmall = MakeTexture(32, 32, kRGB, kNoMip);
    ASSERT_NE(Bind(pkA), nullptr);
    ASSERT_NE(Bind(pkB), nullptr);
    NewFrame();
    // Binding B in the new frame marks it as used, leaving A as the only candidate the manager may
    // evict without forcing.
    ASSERT_NE(Bind(pkB), nullptr);
    // No same-key surface: the unused A is evicted, B keeps its surface.
    ASSERT_NE(Bind(pkSmall), nullptr);
    EXPECT_EQ(Manager()->GetStatisticsFlags(), 0x1u | 0x4u);
    EXPECT_FALSE(Data(pkA)->HasSurface());
    EXPECT_TRUE(Data(pkB)->HasSurface());

    // Everything used this frame and no surface of the same key: the least recently used goes,
    // with flag 0x10 (ties: the larger size class is found first).
    NewFrame();
    ASSERT_NE(Bind(pkB), nullptr);
    ASSERT_NE(Bind(pkSmall), nullptr);
    SgTexture::LoadOptions kMip{SgTexture::PIX_DEFAULT, SgTexture::MIP_YES, SgTexture::ALPHA_DEFAULT};
    // MIP_YES gives a key that differs from every resident texture, and since B and the small
    // texture were both bound this frame, the eviction is forced and falls on B.
    EXPECT_NE(Bind(MakeTexture(64, 64, kRGB, kMip)), nullptr);
    EXPECT_EQ(Manager()->GetStatisticsFlags(), 0x1u | 0x10u);
    EXPECT_FALSE(Data(pkB)->HasSurface());
    EXPECT_TRUE(Data(pkSmall)->HasSurface());
}

// With room for one, A is used this frame and B shares its key, so the manager hands A's surface
// to B rather than evicting by force.
TEST_F(DX7TextureManagerTest, SameKeySurfaceUsedThisFrameIsTakenOverBeforeForcedEviction) {
    MakeWithRoomFor(1);
    SgTexture* pkA = Texture64();
    SgTexture* pkB = Texture64();
    IDirectDrawSurface7* pkSurface = Bind(pkA);
    ASSERT_NE(pkSurface, nullptr);
    EXPECT_EQ(Bind(pkB), pkSurface);
    EXPECT_EQ(Manager()->GetStatisticsFlags(), 0x1u | 0x8u);
}

// 128 x 128 x 4 is 65536 bytes against 16384 in total, so even after forced eviction it cannot fit
// and Bind returns null, with one more flag than the forced-eviction case.
TEST_F(DX7TextureManagerTest, ATextureLargerThanAllMemoryFails) {
    MakeWithRoomFor(1);
    EXPECT_EQ(Bind(MakeTexture(128, 128, kRGB, kNoMip)), nullptr);
    EXPECT_EQ(Manager()->GetStatisticsFlags(), 0x1u | 0x10u | 0x20u);
}

// With a 256 maximum, the mipmapped 512 x 512 texture starts at its second level, so both the
// surface and its key are 256 x 256; the unmipmapped one has no smaller level to start from and
// keeps 512.
TEST_F(DX7TextureManagerTest, MaximumSizeSkipsTopLevelsOfMipmappedTexturesOnly) {
    ForEachDevice([](D3D7DeviceEntry& rkDevice) {
        rkDevice.m_kDesc.dwMaxTextureWidth = rkDevice.m_kDesc.dwMaxTextureHeight = 256;
    });
    ASSERT_TRUE(Make());
    SgTexture::LoadOptions kMip{SgTexture::PIX_DEFAULT, SgTexture::MIP_YES, SgTexture::ALPHA_DEFAULT};
    SgTexture* pkMipmapped = MakeTexture(512, 512, kRGB, kMip);
    IDirectDrawSurface7* pkSurface = Bind(pkMipmapped);
    ASSERT_NE(pkSurface, nullptr);
    EXPECT_EQ(SurfaceWidth(pkSurface), 256u);
    EXPECT_EQ(Data(pkMipmapped)->GetResidency(0).m_uiKey,
              SgDX7TextureManager::MakeKey(256, 256, true, Slot::XRGB8888, 32));
    EXPECT_EQ(SurfaceWidth(Bind(MakeTexture(512, 512, kRGB, kNoMip))), 512u);
}

// Pools are chosen by their byte totals: first goes to stage 1 (0 vs 0, tie), second to stage 0
// (16384 in stage 1 vs 0), and the 32 x 32 third to stage 1 again (16384 each).
TEST_F(DX7TextureManagerTest, SeparateMemoriesPlaceNewTexturesInThePoolWithFewerBytes) {
    ForEachDevice([](D3D7DeviceEntry& rkDevice) { rkDevice.m_kDesc.dwDevCaps |= D3DDEVCAPS_SEPARATETEXTUREMEMORIES; });
    ASSERT_TRUE(Make());
    ASSERT_TRUE(Manager()->HasSeparateMemories());
    SgTexture* pkFirst = Texture64();
    SgTexture* pkSecond = Texture64();
    SgTexture* pkThird = MakeTexture(32, 32, kRGB, kNoMip);
    ASSERT_NE(Bind(pkFirst), nullptr);
    EXPECT_NE(Data(pkFirst)->GetResidency(1).m_pkSurface, nullptr) << "ties go to stage 1";
    ASSERT_NE(Bind(pkSecond), nullptr);
    EXPECT_NE(Data(pkSecond)->GetResidency(0).m_pkSurface, nullptr);
    ASSERT_NE(Bind(pkThird), nullptr);
    EXPECT_NE(Data(pkThird)->GetResidency(1).m_pkSurface, nullptr) << "equal bytes again";
    // A placed texture stays in its pool; an explicit stage names the pool.
    ASSERT_NE(Bind(pkFirst), nullptr);
    EXPECT_EQ(Data(pkFirst)->GetResidency(0).m_pkSurface, nullptr);
    ASSERT_NE(Bind(pkFirst, 0), nullptr);
    EXPECT_NE(Data(pkFirst)->GetResidency(0).m_pkSurface, nullptr);
}

TEST_F(DX7TextureManagerTest, LockedTexturesSurviveAPurgeThatLeavesThemOut) {
    MakeWithRoomFor(4);
    SgTexture* pkLocked = Texture64();
    SgTexture* pkOther = Texture64();
    // The cast makes the stage argument all ones, and the last argument 1 locks the texture; the
    // other is precached unlocked.
    EXPECT_TRUE(m_spRenderer->PrecacheTexture(pkLocked, static_cast<unsigned int>(-1), 1));
    EXPECT_TRUE(m_spRenderer->PrecacheTexture(pkOther, 7, 0));
    // Only the unlocked texture is counted in pool 0's buckets, because locked textures are kept
    // out of them.
    EXPECT_EQ(Manager()->GetPool(0).m_uiItems, 1u) << "the locked one sits in no bucket";
    // A purge with false passes over locked textures; with true it removes them as well, leaving
    // the pool's byte total at zero.
    m_spRenderer->PurgeAllTextures(false);
    EXPECT_TRUE(Data(pkLocked)->HasSurface());
    EXPECT_FALSE(Data(pkOther)->HasSurface());
    m_spRenderer->PurgeAllTextures(true);
    EXPECT_FALSE(Data(pkLocked)->HasSurface());
    EXPECT_EQ(Manager()->GetPool(0).m_uiByteTotal, 0u);

    ASSERT_NE(Bind(pkOther), nullptr);
    m_spRenderer->PurgeTexture(pkOther);
    EXPECT_FALSE(Data(pkOther)->HasSurface());
}

// A resident texture rebound with no change copies nothing, shown by an empty Blt log and bChanged
// false.
TEST_F(DX7TextureManagerTest, RestoreCopiesEveryResidentTextureAgain) {
    MakeWithRoomFor(4);
    SgTexture* pkTexture = Texture64();
    ASSERT_NE(Bind(pkTexture), nullptr);
    m_kRecorder.ClearLog();
    bool bChanged = true;
    ASSERT_NE(Bind(pkTexture, -1, &bChanged), nullptr);
    EXPECT_FALSE(bChanged);
    EXPECT_TRUE(Lines("Blt").empty());
    // After the surfaces are lost, the next BeginFrame restores them, and the bind copies the
    // pixels again with exactly one Blt.
    m_kRecorder.LoseSurfaces();
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_NE(Bind(pkTexture, -1, &bChanged), nullptr);
    EXPECT_TRUE(bChanged);
    EXPECT_EQ(Lines("Blt").size(), 1u);
    // Closes the frame that BeginFrame opened in this test.
    m_spRenderer->EndFrame();
}

// A texture made with default flags counts as static here, so a change marked on its pixels is not
// noticed on the next bind.
TEST_F(DX7TextureManagerTest, ChangedApplicationPixelsAreCopiedUnlessTheTextureIsStatic) {
    MakeWithRoomFor(4);
    auto* pkTexture = static_cast<SgSourceTexture*>(Texture64());
    ASSERT_NE(Bind(pkTexture), nullptr);
    pkTexture->GetSourcePixelData()->MarkAsChanged();
    bool bChanged = true;
    m_kRecorder.ClearLog();
    ASSERT_NE(Bind(pkTexture, -1, &bChanged), nullptr);
    EXPECT_FALSE(bChanged) << "static: the pixels are not looked at again";
    // With the flag cleared the pending change is seen, and the bind copies it with one Blt.
    pkTexture->SetFlag(0);
    ASSERT_NE(Bind(pkTexture, -1, &bChanged), nullptr);
    EXPECT_TRUE(bChanged);
    EXPECT_EQ(Lines("Blt").size(), 1u);
}

// Square-only hardware refuses 64 x 32 and sets the error text, while a square 64 x 64 texture
// still binds.
TEST_F(DX7TextureManagerTest, SquareOnlyDevicesRefuseOtherShapesWithAText) {
    ForEachDevice([](D3D7DeviceEntry& rkDevice) {
        rkDevice.m_kDesc.dpcTriCaps.dwTextureCaps |= D3DPTEXTURECAPS_SQUAREONLY;
    });
    ASSERT_TRUE(Make());
    EXPECT_EQ(Bind(MakeTexture(64, 32, kRGB, kNoMip)), nullptr);
    EXPECT_STREQ(SgDX7Renderer::GetLastErrorText(), "(TexDebug): Non-square texture cannot be loaded to this hardware");
    EXPECT_NE(Bind(Texture64()), nullptr);
}

TEST_F(DX7TextureTest, FindTextureFormatFollowsLayoutAndAlpha) {
    ForEachDevice([](D3D7DeviceEntry& rkDevice) {
        // No XRGB8888: the 32-bit lists move on to their next entries.
        auto& rkFormats = rkDevice.m_kTextureFormats;
        // The third entry is XRGB8888, so ALPHA_NONE on a 32-bit display moves on to ARGB8888.
        rkFormats.erase(rkFormats.begin() + 2);
    });
    ASSERT_TRUE(Make());  // a 32-bit display
    using T = SgTexture;
    struct Case {
        unsigned int m_uiLayout, m_uiAlpha;
        int m_iSlot;  // -1: none
    };
    // Unknown layouts and PIX_DEFAULT with ALPHA_DEFAULT find nothing; PAL8 with ALPHA_SMOOTH goes
    // to DXT3.
    const Case akCases[] = {
        {T::PIX_DEFAULT, T::ALPHA_NONE, Slot::ARGB8888},     {T::PIX_HIGH_COLOR_16, T::ALPHA_NONE, Slot::RGB555},
        {T::PIX_HIGH_COLOR_16, T::ALPHA_BINARY, Slot::ARGB1555}, {T::PIX_TRUE_COLOR_32, T::ALPHA_SMOOTH, Slot::ARGB8888},
        {T::PIX_PALETTIZED_8, T::ALPHA_DEFAULT, Slot::PAL8},  {T::PIX_PALETTIZED_8, T::ALPHA_SMOOTH, Slot::DXT3},
        {T::PIX_COMPRESSED, T::ALPHA_BINARY, Slot::DXT1},     {T::PIX_LAYOUT_4, T::ALPHA_NONE, -1},
        {T::PIX_DEFAULT, T::ALPHA_DEFAULT, -1},
    };
    for (const Case& kCase : akCases) {
        const SgPixelFormat* pkFound = m_spRenderer->FindTextureFormat(kCase.m_uiLayout, SgTexture::MIP_NO, kCase.m_uiAlpha);
        // A negative slot means null is expected; otherwise the comparison is by address, so the
        // found format must be the entry in the renderer's own table, not an equal copy.
        const SgDX7TextureFormat* pkExpected = kCase.m_iSlot < 0 ? nullptr : m_spRenderer->GetTextureFormat(kCase.m_iSlot);
        EXPECT_EQ(pkFound, pkExpected ? &pkExpected->m_kFormat : nullptr)
            << "layout " << kCase.m_uiLayout << " alpha " << kCase.m_uiAlpha;
    }
}
