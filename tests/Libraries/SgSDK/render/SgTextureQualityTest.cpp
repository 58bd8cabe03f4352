/*
 * Tests the texture quality rules, which turn a texture's width and height into a reduction
 * factor. With no rule installed, the engine rule applies and looks only at the larger side. Once
 * the application rule is installed, the factor also depends on the level on top of the quality
 * stack and on two override keys read from the General section of the application INI. The fixture
 * resets the shared texture globals around each test. The helpers write those keys straight into
 * the cached INI so each case can switch them.
 */
#include <gtest/gtest.h>

#include <string>

#include "Libraries/SgSDK/render/SgTexture.h"
#include "Libraries/SgSDK/render/SgTextureQuality.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"

namespace {

class SgTextureQualityTest : public ::testing::Test {
protected:
    // Resetting both before and after each test keeps shared texture state left by one test from
    // carrying into the next.
    void SetUp() override { SgTextureGlobals::ResetForTests(); }
    void TearDown() override { SgTextureGlobals::ResetForTests(); }

    // The application INI as the INI cache holds it; a missing file is cached as an empty one.
    static CVeskIniSection* General() { return CVeskIniFileSystem::Open("Pelvor.ini")->GetOrAddSection("General"); }
    // Replaces the key's stored entry with a whole "key=value" line, adding the entry first if it
    // is absent, so the value text is what later reads see.
    static void Set(const char* pcKey, const char* pcValue) {
        *General()->GetOrAddStringEntry(pcKey, "") = VeskString(pcKey) + "=" + pcValue;
    }
};

// One table row: the two override flags, the level to push, the texture size and the factor
// expected for them.
struct QualityCase {
    bool bNormal;
    bool bLow;
    int iLevel;
    unsigned int uiWidth;
    unsigned int uiHeight;
    unsigned int uiFactor;
};

}  // namespace

TEST_F(SgTextureQualityTest, TheEngineRuleOnlyBringsLargeSidesDownTo256) {
    // Level and stack play no part until the application installs its rule.
    SgTextureQuality::PushTextureQuality(4);
    // The expected factor is the larger side divided by 256 and is never below 1: 2048 x 2048
    // gives 8, 300 x 10 gives 1 through integer division, and 0 x 0 still gives 1.
    const QualityCase akCases[] = {
        {false, false, 0, 256, 256, 1}, {false, false, 0, 512, 64, 2},    {false, false, 0, 64, 1024, 4},
        {false, false, 0, 300, 10, 1},  {false, false, 0, 2048, 2048, 8}, {false, false, 0, 0, 0, 1},
    };
    for (const QualityCase& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.uiWidth) + " x " + std::to_string(kCase.uiHeight));
        EXPECT_EQ(SgTextureQuality::GetTextureReductionFactor(kCase.uiWidth, kCase.uiHeight), kCase.uiFactor);
    }
}

TEST_F(SgTextureQualityTest, TheApplicationRuleFollowsTheLevelAndTheOverrides) {
    // Traced from the rows with the normal override on, level 1 halves only once the smaller side
    // is above 64 (128 x 65 gives 2, 128 x 64 gives 1), while levels 5 and -1 give 1. At level 1,
    // 768 x 128 would give 2, but 768 / 2 = 384 is still above 256, so the factor becomes 768 /
    // 256 = 3.
    const QualityCase akCases[] = {
        // Both overrides off: the level is not looked at.
        {false, false, 3, 128, 128, 1},
        {false, false, 3, 1024, 16, 4},
        // Normal override: the level as pushed.
        {true, false, 0, 128, 128, 1},
        {true, false, 1, 128, 65, 2},
        {true, false, 1, 128, 64, 1},
        {true, false, 2, 32, 256, 1},
        {true, false, 2, 64, 33, 2},
        {true, false, 2, 65, 65, 4},
        {true, false, 3, 8, 8, 1},
        {true, false, 3, 9, 32, 2},
        {true, false, 3, 128, 33, 4},
        {true, false, 3, 129, 256, 8},
        {true, false, 4, 256, 256, 8},
        {true, false, 5, 256, 256, 1},
        {true, false, -1, 256, 256, 1},
        // Low override: one level lower, but never below 0.
        {false, true, 0, 128, 128, 1},
        {false, true, 1, 128, 128, 1},
        {false, true, 2, 128, 128, 2},
        {false, true, 4, 256, 256, 8},
        {true, true, 3, 65, 65, 4},
        // A divisor that leaves the larger side above 256 gives way to that side / 256.
        {true, false, 1, 1024, 128, 4},
        {true, false, 3, 4096, 16, 16},
        {true, false, 4, 2048, 2048, 8},
        {true, false, 1, 768, 128, 3},
    };
    SgTextureQuality::SetApplicationIni("Pelvor.ini");
    SgTextureQuality::Install(&SgTextureQuality::ApplicationGetTextureReductionFactor);
    for (const QualityCase& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.bNormal) + std::to_string(kCase.bLow) + " level " +
                     std::to_string(kCase.iLevel) + ", " + std::to_string(kCase.uiWidth) + " x " +
                     std::to_string(kCase.uiHeight));
        Set("OverrideTextureQualityNormal", kCase.bNormal ? "1" : "0");
        // The low key is written as "true" rather than "1", so that spelling is expected to count
        // as on as well.
        Set("OverrideTextureQualityLow", kCase.bLow ? "true" : "0");
        // The keys are kept once read; naming the INI again reads them anew.
        SgTextureQuality::SetApplicationIni("Pelvor.ini");
        SgTextureQuality::PushTextureQuality(kCase.iLevel);
        EXPECT_EQ(SgTextureQuality::GetTextureReductionFactor(kCase.uiWidth, kCase.uiHeight), kCase.uiFactor);
        // ComputeReductionFactor takes the same inputs as arguments, so the plain calculation must
        // agree with the path through the INI and the stack.
        EXPECT_EQ(SgTextureQuality::ComputeReductionFactor(kCase.uiWidth, kCase.uiHeight, kCase.iLevel, kCase.bNormal,
                                                           kCase.bLow),
                  kCase.uiFactor);
        // Popping after each row keeps the stack at its starting depth for the next one.
        SgTextureQuality::PopTextureQuality();
    }

    // After this reset the engine rule is in force again, so 512 x 512 gives 512 / 256 = 2.
    SgTextureQuality::ResetForTests();
    EXPECT_EQ(SgTextureQuality::GetTextureReductionFactor(512, 512), 2u);
}

TEST_F(SgTextureQualityTest, OverridesAreReadOnceWithTheirDefaultsWrittenBack) {
    // With both keys absent, reading yields false and writes each default "0" back; without that
    // write-back, the "x" fallback below would be added instead.
    SgTextureQuality::SetApplicationIni("Pelvor.ini");
    EXPECT_FALSE(SgTextureQuality::IsTextureQualityOverrideNormal());
    EXPECT_FALSE(SgTextureQuality::IsTextureQualityOverrideLow());
    CVeskIniSection* pkGeneral = General();
    EXPECT_EQ(pkGeneral->GetStringOrAdd("OverrideTextureQualityNormal", "x"), "0");
    EXPECT_EQ(pkGeneral->GetStringOrAdd("OverrideTextureQualityLow", "x"), "0");

    // Later changes of the file are not seen: the values are kept for the run.
    Set("OverrideTextureQualityNormal", "1");
    EXPECT_FALSE(SgTextureQuality::IsTextureQualityOverrideNormal());
    SgTextureQuality::PushTextureQuality(2);
    // Level 2 would reduce 128 x 128, but the normal override is still read as off, so the factor
    // stays 1.
    EXPECT_EQ(SgTextureQuality::ApplicationGetTextureReductionFactor(128, 128), 1u);

    // Without an application INI both are off.
    SgTextureQuality::SetApplicationIni(nullptr);
    EXPECT_FALSE(SgTextureQuality::IsTextureQualityOverrideNormal());
}

TEST_F(SgTextureQualityTest, TheLevelStackReturnsThePreviousLevel) {
    // An empty stack reports level 0, and popping it changes nothing.
    EXPECT_EQ(SgTextureQuality::GetTextureQuality(), 0);
    SgTextureQuality::PopTextureQuality();
    EXPECT_EQ(SgTextureQuality::GetTextureQuality(), 0);
    // Each push returns the level that was on top before it.
    EXPECT_EQ(SgTextureQuality::PushTextureQuality(2), 0);
    EXPECT_EQ(SgTextureQuality::PushTextureQuality(3), 2);
    EXPECT_EQ(SgTextureQuality::PushTextureQuality(1), 3);
    EXPECT_EQ(SgTextureQuality::GetTextureQuality(), 1);
    SgTextureQuality::PopTextureQuality();
    EXPECT_EQ(SgTextureQuality::GetTextureQuality(), 3);
    SgTextureQuality::PopTextureQuality();
    SgTextureQuality::PopTextureQuality();
    EXPECT_EQ(SgTextureQuality::GetTextureQuality(), 0);

    // A full stack keeps its top level.
    for (unsigned int i = 0; i < SgTextureQuality::MAX_LEVELS; ++i) SgTextureQuality::PushTextureQuality(i % 5);
    const int iTop = SgTextureQuality::GetTextureQuality();
    // Pushing onto the full stack still returns the current top, as a normal push would, and the
    // top stays unchanged.
    EXPECT_EQ(SgTextureQuality::PushTextureQuality(4), iTop);
    EXPECT_EQ(SgTextureQuality::GetTextureQuality(), iTop);
}
