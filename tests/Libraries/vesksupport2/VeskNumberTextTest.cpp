// Settings numbers read as atof and atoi read them, with the texts that are no number, not finite
// or out of range told apart, and the logging form's "Error.log" line.
#include <gtest/gtest.h>

#include <string>

#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskNumberText.h"
#include "tests/support/TempDir.h"

// Each text is read as atof and atoi read it, from the front. "5 ; a comment" reads as 5, and atoi
// stops "1e9" at the e, giving 1. A float is refused past float range ("1e39") or when it is not
// finite; an int is refused past int32 range ("2147483648").
TEST(VeskNumberText, NumbersAreReadAsAtofAndAtoiReadThemAndTheRestIsRefused) {
    struct Case {
        const char* pcText;
        bool bFloat;
        float fFloat;
        bool bInt;
        int iInt;
    };
    const Case akCases[] = {
        {"12.7", true, 12.7f, true, 12},
        {"  -3", true, -3.0f, true, -3},
        {"5 ; a comment", true, 5.0f, true, 5},
        {"1e9", true, 1e9f, true, 1},
        {"3.4e38", true, 3.4e38f, true, 3},
        {"2147483647", true, 2147483647.0f, true, 2147483647},
        {"-2147483648", true, -2147483648.0f, true, -2147483647 - 1},
        {"2147483648", true, 2147483648.0f, false, 0},
        {"99999999999999999999999", true, 1e23f, false, 0},
        {"1e39", false, 0, true, 1},
        {"-1e39", false, 0, true, -1},
        {"nan", false, 0, false, 0},
        {"-nan", false, 0, false, 0},
        {"inf", false, 0, false, 0},
        {"fast", false, 0, false, 0},
        {"", false, 0, false, 0},
    };
    for (const Case& k : akCases) {
        SCOPED_TRACE(k.pcText);
        // A sentinel of -7 shows whether a refused text left the value unchanged.
        float f = -7.0f;
        int i = -7;
        // "99999999999999999999999" still fits a float, as 1e23f, while the int reading refuses
        // it.
        EXPECT_EQ(VeskTextToFloat(k.pcText, f), k.bFloat);
        EXPECT_FLOAT_EQ(f, k.bFloat ? k.fFloat : -7.0f) << "a refused text leaves the value alone";
        EXPECT_EQ(VeskTextToInt(k.pcText, i), k.bInt);
        EXPECT_EQ(i, k.bInt ? k.iInt : -7);
    }
    float f = 0.0f;
    int i = 0;
    EXPECT_FALSE(VeskTextToFloat(nullptr, f));
    EXPECT_FALSE(VeskTextToInt(nullptr, i));
}

// For a key that is not a number, the default is returned and one Error.log line is written; a
// missing key is added to the section with no log line.
TEST(VeskNumberText, ASectionKeyThatIsNoNumberKeepsTheValueHeldWithAnErrorLineAndAMissingOneIsAdded) {
    TempDir kWork(true);
    VeskLogResetForTests();
    CVeskIniSection kSection(VeskString("Cam"));
    kSection.AddEntry("Speed", VeskString("nan"));
    kSection.AddEntry("Count", VeskString("lots"));
    kSection.AddEntry("Good", VeskString("2.5"));
    // The present "nan" and "lots" are refused, so the defaults 4 and 3 come back.
    EXPECT_EQ(VeskSectionFloatOrAdd(&kSection, "Speed", 4.0f, "cams.ini"), 4.0f);
    EXPECT_EQ(VeskSectionIntOrAdd(&kSection, "Count", 3, "cams.ini"), 3);
    EXPECT_EQ(VeskSectionFloatOrAdd(&kSection, "Good", 4.0f, "cams.ini"), 2.5f);
    // A missing key is written as the section's own getters write it, and read back from that.
    EXPECT_FLOAT_EQ(VeskSectionFloatOrAdd(&kSection, "Missing", 1.234f, "cams.ini"), 1.23f);
    EXPECT_EQ(VeskSectionIntOrAdd(&kSection, "MissingCount", 7, "cams.ini"), 7);
    EXPECT_STREQ(kSection.GetString("Missing", "").GetText(), "1.23");
    EXPECT_STREQ(kSection.GetString("MissingCount", "").GetText(), "7");
    // Shutting the log down flushes Error.log before it is read; the reset afterwards leaves the
    // log fresh for later tests.
    VeskLogShutdown();
    const std::string kLog = ReadWholeFile("Error.log");
    VeskLogResetForTests();
    EXPECT_EQ(kLog,
              "cams.ini: [Cam] Speed=nan is not a number; 4 is used\n"
              "cams.ini: [Cam] Count=lots is not a whole number; 3 is used\n");
}
