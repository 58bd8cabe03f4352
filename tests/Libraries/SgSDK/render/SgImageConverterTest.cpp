/*
 * Checks the plain image converter: the global instance set up at startup, how setting the global
 * converter moves a reference between converters, and that it converts pixel data only between
 * equal formats. The reference-count test works on the process-wide converter and ends by
 * restoring the old one, so later tests see the startup state again. When a destination is
 * offered, its number of mipmap levels and its size decide whether it is filled in place or a
 * fresh copy is returned. RenderHookRecorder logs what is prepared along the way.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgDevImageConverter.h"
#include "Libraries/SgSDK/render/SgImageConverter.h"
#include "tests/Libraries/SgSDK/render/RenderTestHooks.h"

namespace {

// Returns a new palette whose every entry byte is ucFill, so palettes built with the same fill
// compare equal and different fills can be told apart (entry 100 reads 7 or 9 later).
SgPalette* Palette(unsigned char ucFill) {
    unsigned char aucEntries[SgPalette::ENTRY_BYTES];
    memset(aucEntries, ucFill, sizeof aucEntries);
    return new SgPalette(false, aucEntries);
}

}  // namespace

TEST(SgImageConverter, StartupInstallsAPlainConverter) {
    SgImageConverter* pkConverter = SgImageConverter::GetImageConverter();
    ASSERT_NE(pkConverter, nullptr);
    EXPECT_EQ(dynamic_cast<SgDevImageConverter*>(pkConverter), nullptr);
    // Only the global slot holds the startup converter, so its count is one.
    EXPECT_EQ(pkConverter->GetRefCount(), 1u);
}

TEST(SgImageConverter, SettingTheGlobalConverterMovesTheReference) {
    SgPointer<SgImageConverter> spOld = SgImageConverter::GetImageConverter();
    SgPointer<SgImageConverter> spFull = new SgDevImageConverter;
    SgImageConverter::SetImageConverter(spFull);
    EXPECT_EQ(SgImageConverter::GetImageConverter(), spFull.Get());
    // Two references: spFull and the global slot. The old converter keeps only spOld's reference.
    EXPECT_EQ(spFull->GetRefCount(), 2u);
    EXPECT_EQ(spOld->GetRefCount(), 1u);
    // Setting the converter that is already global leaves its count at two, so it is not counted
    // twice.
    SgImageConverter::SetImageConverter(spFull);
    EXPECT_EQ(spFull->GetRefCount(), 2u);
    // Restoring the old converter moves the global reference back to it, which leaves the global
    // state as the next test expects.
    SgImageConverter::SetImageConverter(spOld);
    EXPECT_EQ(spFull->GetRefCount(), 1u);
    EXPECT_EQ(spOld->GetRefCount(), 2u);
}

TEST(SgImageConverter, ConvertsOnlyBetweenEqualFormats) {
    SgPointer<SgImageConverter> spConverter = new SgImageConverter;
    EXPECT_TRUE(spConverter->CanConvertPixelData(SgPixelFormat::RGB24, SgPixelFormat::RGB24));
    EXPECT_FALSE(spConverter->CanConvertPixelData(SgPixelFormat::RGB24, SgPixelFormat::RGBA32));
    SgPointer<SgPixelData> spSource = new SgPixelData(4, 4, SgPixelFormat::RGB24, 0);
    // A conversion to a different format returns null rather than a partial result.
    EXPECT_EQ(spConverter->ConvertPixelData(*spSource, SgPixelFormat::RGBA32, nullptr, true), nullptr);

    // One marked byte makes the copy comparison check real contents rather than all zeros.
    spSource->GetPixels()[0] = 42;
    SgPointer<SgPixelData> spCopy = spConverter->ConvertPixelData(*spSource, SgPixelFormat::RGB24, nullptr, false);
    ASSERT_NE(spCopy, nullptr);
    EXPECT_NE(spCopy.Get(), spSource.Get());
    EXPECT_TRUE(spCopy->IsEqual(spSource));
    // An offered destination that is the source itself comes back unchanged.
    EXPECT_EQ(spConverter->ConvertPixelData(*spSource, SgPixelFormat::RGB24, spSource, false), spSource.Get());
}

TEST(SgImageConverter, MatchingDestinationReceivesTheLevelsAndThePalette) {
    RenderHookRecorder kHooks;
    SgPointer<SgImageConverter> spConverter = new SgImageConverter;
    SgPointer<SgPixelData> spSource = new SgPixelData(4, 4, SgPixelFormat::PAL8, 0);
    // Each byte holds its own index, so a copy that shifts or skips bytes fails the memcmp below.
    for (unsigned int i = 0; i < spSource->GetTotalSize(); ++i) spSource->GetPixels()[i] = static_cast<unsigned char>(i);
    spSource->SetPalette(Palette(7));

    // Fewer levels than the source: the levels it has are copied, with a new palette.
    SgPointer<SgPixelData> spTwo = new SgPixelData(4, 4, SgPixelFormat::PAL8, 2);
    // The destination has two levels and the source has three (the full copy at the end shows
    // this), so only the destination's total size is compared.
    EXPECT_EQ(spConverter->ConvertPixelData(*spSource, SgPixelFormat::PAL8, spTwo, false), spTwo.Get());
    EXPECT_EQ(memcmp(spTwo->GetPixels(), spSource->GetPixels(), spTwo->GetTotalSize()), 0);
    ASSERT_NE(spTwo->GetPalette(), nullptr);
    EXPECT_NE(spTwo->GetPalette(), spSource->GetPalette());
    EXPECT_TRUE(spTwo->GetPalette()->IsEqual(spSource->GetPalette()));
    // The first conversion into spTwo logs exactly one preparation.
    ASSERT_EQ(kHooks.m_kPrepared.size(), 1u);

    // A different palette of the destination takes the source's contents in place.
    SgPointer<SgPalette> spOwn = Palette(9);
    spOwn->MarkAsChanged();
    spTwo->SetPalette(spOwn);
    EXPECT_EQ(spConverter->ConvertPixelData(*spSource, SgPixelFormat::PAL8, spTwo, false), spTwo.Get());
    EXPECT_EQ(spTwo->GetPalette(), spOwn.Get());
    // Entry 100 now holds the source's fill of 7 instead of 9.
    EXPECT_EQ(spOwn->GetEntries()[100], 7);
    EXPECT_EQ(spOwn->GetRevision(), 1u);
    // Reusing the destination's own palette adds nothing to the recorder.
    EXPECT_EQ(kHooks.m_kPrepared.size(), 1u);

    // More levels than the source, or another size: a copy of the source instead.
    SgPointer<SgPixelData> spOne = new SgPixelData(4, 4, SgPixelFormat::PAL8, 1);
    spOne->SetPalette(Palette(1));
    // The one-level source has fewer levels than the two-level destination, so a new one-level
    // copy is returned instead.
    SgPointer<SgPixelData> spCopy = spConverter->ConvertPixelData(*spOne, SgPixelFormat::PAL8, spTwo, false);
    ASSERT_NE(spCopy, nullptr);
    EXPECT_NE(spCopy.Get(), spTwo.Get());
    EXPECT_EQ(spCopy->GetNumMipmapLevels(), 1u);
    SgPointer<SgPixelData> spOther = new SgPixelData(8, 8, SgPixelFormat::PAL8, 1);
    // An 8x8 destination does not match the 4x4 source, so the three-level source is copied.
    spCopy = spConverter->ConvertPixelData(*spSource, SgPixelFormat::PAL8, spOther, false);
    ASSERT_NE(spCopy, nullptr);
    EXPECT_NE(spCopy.Get(), spOther.Get());
    EXPECT_EQ(spCopy->GetNumMipmapLevels(), 3u);
}
