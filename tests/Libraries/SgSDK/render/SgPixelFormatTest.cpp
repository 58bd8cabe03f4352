/*
 * Checks that SgPixelFormat packs each format into a description word and a shift word, and that
 * these two words alone decide equality. Desc and Shifts rebuild the expected words. The
 * description holds the format code from bit 0, bytes per pixel from bit 5, and the red, green,
 * blue and alpha bit counts at bits 8, 14, 20 and 26. The shift word holds a 5-bit field for each
 * channel's shift. The startup table checks the predefined formats against these words, and the
 * later tests cover mask-built formats, the palette and default constructors, and SetFromCode.
 */
#include <gtest/gtest.h>

#include "Libraries/SgSDK/render/SgPixelFormat.h"

namespace {

// One predefined format with its expected code, bits per pixel and both packed words.
struct FormatCase {
    const char* pcName;
    const SgPixelFormat* pkFormat;
    unsigned int uiCode;
    unsigned int uiBits;
    unsigned int uiDescription;
    unsigned int uiShift;
};

constexpr unsigned int Desc(unsigned int c, unsigned int bytes, unsigned int r, unsigned int g, unsigned int b,
                            unsigned int a) {
    return c | bytes << 5 | r << 8 | g << 14 | b << 20 | a << 26;
}
constexpr unsigned int Shifts(unsigned int r, unsigned int g, unsigned int b, unsigned int a) {
    return r | g << 5 | b << 10 | a << 15;
}

// PAL8's 0x22 is code 2 with 1 byte per pixel and no channel counts (2 | 1 << 5); PALA8 is code 3
// packed the same way. RGBA16 and BGRA16 differ only in their shift words.
const FormatCase s_akStartupFormats[] = {
    {"PAL8", &SgPixelFormat::PAL8, 2, 8, 0x22, 0},
    {"PALA8", &SgPixelFormat::PALA8, 3, 8, 0x23, 0},
    {"RGB24", &SgPixelFormat::RGB24, 0, 24, Desc(0, 3, 8, 8, 8, 0), Shifts(0, 8, 16, 0)},
    {"RGBA32", &SgPixelFormat::RGBA32, 1, 32, Desc(1, 4, 8, 8, 8, 8), Shifts(0, 8, 16, 24)},
    {"BUMP16", &SgPixelFormat::BUMP16, 8, 16, Desc(8, 2, 8, 8, 0, 0), Shifts(0, 8, 0, 0)},
    {"BUMPLUMA32", &SgPixelFormat::BUMPLUMA32, 9, 32, Desc(9, 4, 8, 8, 0, 8), Shifts(0, 8, 0, 16)},
    {"RGBA16", &SgPixelFormat::RGBA16, 1, 16, Desc(1, 2, 5, 5, 5, 1), Shifts(0, 5, 10, 15)},
    {"BGRA16", &SgPixelFormat::BGRA16, 1, 16, Desc(1, 2, 5, 5, 5, 1), Shifts(10, 5, 0, 15)},
};

}  // namespace

TEST(SgPixelFormat, StartupFormatsCarryTheirPackedWords) {
    for (const FormatCase& kCase : s_akStartupFormats) {
        SCOPED_TRACE(kCase.pcName);
        EXPECT_EQ(kCase.pkFormat->GetFormat(), kCase.uiCode);
        EXPECT_EQ(kCase.pkFormat->GetBitsPerPixel(), kCase.uiBits);
        EXPECT_EQ(kCase.pkFormat->GetDescription(), kCase.uiDescription);
        EXPECT_EQ(kCase.pkFormat->GetShiftWord(), kCase.uiShift);
    }
}

TEST(SgPixelFormat, PackedWordsFollowTheMasks) {
    const SgPixelFormat k565(0xf800, 0x7e0, 0x1f, 0, 16);
    EXPECT_EQ(k565.GetFormat(), SgPixelFormat::FMT_RGB);
    // 5-6-5 masks give 2 bytes per pixel and channel counts of 5, 6 and 5 at shifts 11, 5 and 0.
    EXPECT_EQ(k565.GetDescription(), Desc(0, 2, 5, 6, 5, 0));
    EXPECT_EQ(k565.GetShiftWord(), Shifts(11, 5, 0, 0));

    // Only 16, 24 and 32 bits give a byte count.
    const SgPixelFormat k332(0xe0, 0x1c, 0x3, 0, 8);
    // 8 bits per pixel yields 0 in the byte-count field.
    EXPECT_EQ(k332.GetDescription(), Desc(0, 0, 3, 3, 2, 0));

    // A nonzero alpha mask makes the format RGBA; 0xf000 gives 4 alpha bits at shift 12.
    const SgPixelFormat k4444(0xf00, 0xf0, 0xf, 0xf000, 16);
    EXPECT_EQ(k4444.GetFormat(), SgPixelFormat::FMT_RGBA);
    EXPECT_EQ(k4444.GetAlphaBits(), 4u);
    EXPECT_EQ(k4444.GetAlphaShift(), 12u);
}

TEST(SgPixelFormat, DefaultAndPaletteConstructors) {
    const SgPixelFormat kDefault;
    // The default is the 8-bit palette format without alpha, with the same words as PAL8.
    EXPECT_EQ(kDefault.GetFormat(), SgPixelFormat::FMT_PALETTE);
    EXPECT_EQ(kDefault.GetBitsPerPixel(), 8u);
    EXPECT_EQ(kDefault.GetDescription(), 0x22u);
    EXPECT_EQ(kDefault, SgPixelFormat::PAL8);
    // The bool constructor picks PALA8 when alpha is asked for.
    EXPECT_EQ(SgPixelFormat(false), SgPixelFormat::PAL8);
    EXPECT_EQ(SgPixelFormat(true), SgPixelFormat::PALA8);
    EXPECT_NE(SgPixelFormat(true), SgPixelFormat::PAL8);
}

TEST(SgPixelFormat, EqualMasksWithDifferentCodesAreDifferentFormats) {
    const SgPixelFormat kColor(0xff, 0xff00, 0, 0xff0000, 32);
    // The four-argument constructor gives a bump-luma format. It shares kColor's shift word, but
    // the code in its description word keeps the two unequal.
    const SgPixelFormat kBump(0xff, 0xff00, 0xff0000, 32);
    EXPECT_EQ(kColor.GetFormat(), SgPixelFormat::FMT_RGBA);
    EXPECT_EQ(kBump.GetFormat(), SgPixelFormat::FMT_BUMP_LUMA);
    EXPECT_EQ(kColor.GetShiftWord(), kBump.GetShiftWord());
    EXPECT_NE(kColor, kBump);
    EXPECT_EQ(kBump, SgPixelFormat::BUMPLUMA32);
}

TEST(SgPixelFormat, EqualityLooksOnlyAtThePackedWords) {
    // The code, masks and bits per pixel here match nothing; only the copied description and shift
    // words make this equal to RGB24.
    unsigned int auiWords[8] = {0, 1, 2, 3, 4, 99,
                                SgPixelFormat::RGB24.GetDescription(), SgPixelFormat::RGB24.GetShiftWord()};
    EXPECT_EQ(SgPixelFormat::FromWords(auiWords), SgPixelFormat::RGB24);
    // Flipping one bit of the shift word breaks equality.
    auiWords[7] ^= 1;
    EXPECT_NE(SgPixelFormat::FromWords(auiWords), SgPixelFormat::RGB24);
}

TEST(SgPixelFormat, SetFromCode) {
    // Codes 4 to 7 have no predefined format; code 7 is raw 24-bit and the others are compressed.
    const SgPixelFormat* apkExpected[10] = {&SgPixelFormat::RGB24, &SgPixelFormat::RGBA32, &SgPixelFormat::PAL8,
                                            &SgPixelFormat::PALA8, nullptr, nullptr, nullptr, nullptr,
                                            &SgPixelFormat::BUMP16, &SgPixelFormat::BUMPLUMA32};
    for (unsigned int uiCode = 0; uiCode < 10; ++uiCode) {
        SCOPED_TRACE(uiCode);
        // Each code starts from a 16-bit mask-built format, so every field SetFromCode must
        // overwrite is nonzero.
        SgPixelFormat kFormat(0x7c00, 0x3e0, 0x1f, 0x8000, 16);
        kFormat.SetFromCode(uiCode);
        EXPECT_EQ(kFormat.GetFormat(), uiCode);
        if (apkExpected[uiCode]) {
            EXPECT_EQ(kFormat, *apkExpected[uiCode]);
            EXPECT_EQ(kFormat.GetRedMask(), apkExpected[uiCode]->GetRedMask());
            EXPECT_EQ(kFormat.GetBitsPerPixel(), apkExpected[uiCode]->GetBitsPerPixel());
        } else if (uiCode == SgPixelFormat::FMT_RAW24) {
            // Code 7 packs 3 bytes per pixel with no channel counts, and its masks are cleared.
            EXPECT_EQ(kFormat.GetDescription(), 7u | 3u << 5);
            EXPECT_EQ(kFormat.GetBitsPerPixel(), 24u);
            EXPECT_EQ(kFormat.GetRedMask() | kFormat.GetAlphaMask(), 0u);
        } else {
            // Compressed codes keep only the code in the description and have no bits per pixel.
            EXPECT_EQ(kFormat.GetDescription(), uiCode);
            EXPECT_EQ(kFormat.GetShiftWord(), 0u);
            EXPECT_EQ(kFormat.GetBitsPerPixel(), 0u);
            EXPECT_TRUE(kFormat.IsCompressed());
        }
    }
    SgPixelFormat kKept = SgPixelFormat::BGRA16;
    // Code 10 is outside the table and leaves the format untouched.
    kKept.SetFromCode(10);
    EXPECT_EQ(kKept, SgPixelFormat::BGRA16);
    EXPECT_EQ(kKept.GetFormat(), SgPixelFormat::FMT_RGBA);
}
