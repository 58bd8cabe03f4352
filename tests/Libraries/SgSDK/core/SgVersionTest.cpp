#include <gtest/gtest.h>

#include "Libraries/SgSDK/core/SgVersion.h"

TEST(SgVersion, ParseAndMakeAgree) {
    struct Case {
        const char* pcText;
        unsigned int uiVersion;
    };
    const Case akCases[] = {
        {"4.1.0.12", 0x0401000C},
        {"3.3.0.11", 0x0303000B},
        {"4.2.2.0", 0x04020200},
        {"255.255.255.255", 0xFFFFFFFF},
        {"4.1", 0x04010000},
        {"", 0},
        // Only the first 15 characters count: the last part of the second reads 123, not 1234.
        {"100.100.100.123", 0x6464647B},
        {"100.100.100.1234", 0x6464647B},
        // A part stops at its first other character.
        {"4x.1.0.2", 0x04010002},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(SgParseVersion(kCase.pcText), kCase.uiVersion) << kCase.pcText;
    }
    EXPECT_EQ(SgParseVersion(nullptr), 0u);
    EXPECT_EQ(SgMakeVersion(3, 3, 0, 11), 0x0303000Bu);
    EXPECT_EQ(SgMakeVersion(4, 1, 0, 12), SgParseVersion("4.1.0.12"));
    EXPECT_EQ(SgMakeVersion(1, 2, 3, 0x104), 0x01020304u);
}
