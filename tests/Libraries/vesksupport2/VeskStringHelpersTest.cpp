/*
 * Checks the C-string helpers: ParseBool's results, the name hash, path and flag-driven
 * comparisons, and case-blind search, including how each treats a null pointer.
 */
#include <gtest/gtest.h>

#include "Libraries/vesksupport2/VeskStringHelpers.h"

// The result depends on the leading number or word: "0.9" gives 0 and "01" gives 1. Other numbers
// and "Tru" or "t" give 3, while "yes", "Fals" and the empty text give 2.
TEST(VeskStringHelpersTest, ParseBoolTellsSpelledFromUnexpectedValues) {
    struct Case {
        const char* text;
        int result;
    };
    for (const Case& c : {Case{"0", 0}, Case{"1", 1}, Case{"TRUE", 1}, Case{"true", 1}, Case{"Tru", 3},
                          Case{"false", 0}, Case{"FaLsE", 0}, Case{"Fals", 2}, Case{"yes", 2}, Case{"", 2},
                          Case{"2", 3}, Case{"-1", 3}, Case{" 0", 0}, Case{"0.9", 0}, Case{"+1", 1},
                          Case{" \ttrue", 1}, Case{"01", 1}, Case{"t", 3}}) {
        EXPECT_EQ(ParseBool(c.text), c.result) << '"' << c.text << '"';
    }
    // A null text gives 2, the same result as "yes" or the empty text.
    EXPECT_EQ(ParseBool(nullptr), 2);
}

// A three-character text, the empty text and null all hash to 0, and the hash tells case apart.
TEST(VeskStringHelpersTest, NameHashIsMsbFirstCrcWithoutPadding) {
    EXPECT_EQ(NameHashCrc32("abc"), 0u);
    EXPECT_EQ(NameHashCrc32(""), 0u);
    EXPECT_EQ(NameHashCrc32(nullptr), 0u);
    EXPECT_EQ(NameHashCrc32("abcd"), 0x61626364u);
    EXPECT_EQ(NameHashCrc32("abcde"), 0x7BF0FF0Eu);
    EXPECT_NE(NameHashCrc32("EngineLoop"), NameHashCrc32("engineloop"));
}

// Case and both slash forms fold together. Results are exactly -1, 0 or 1, and null sorts before
// any text.
TEST(VeskStringHelpersTest, PathCompareFoldsCaseAndSlashes) {
    EXPECT_EQ(PathCompareNoCase("Data/Ini/a.ini", "DATA\\INI\\A.INI"), 0);
    EXPECT_EQ(PathCompareNoCase("abc", "abcd"), -1);
    EXPECT_EQ(PathCompareNoCase("abcd", "abc"), 1);
    EXPECT_EQ(PathCompareNoCase("a", "B"), -1);
    EXPECT_EQ(PathCompareNoCase("b", "A"), 1);
    EXPECT_EQ(PathCompareNoCase(nullptr, nullptr), 0);
    EXPECT_EQ(PathCompareNoCase(nullptr, "a"), -1);
    EXPECT_EQ(PathCompareNoCase("a", nullptr), 1);
}

// A case flag of 0 folds case and 1 compares exactly. Null sorts before the empty text.
TEST(VeskStringHelpersTest, ComparisonWithACaseFlag) {
    struct Case {
        const char* a;
        const char* b;
        int caseFlag;
        int result;
    };
    for (const Case& c : {Case{"abc", "ABC", 0, 0}, Case{"abc", "ABC", 1, 1}, Case{"ABC", "abc", 1, -1},
                          Case{"abc", "abd", 0, -1}, Case{"abc", "ab", 0, 1}, Case{"", "", 1, 0},
                          Case{nullptr, nullptr, 0, 0}, Case{nullptr, "", 0, -1}, Case{"", nullptr, 1, 1},
                          // Letters fold to lower case, as the C library's stricmp does.
                          Case{"_", "A", 0, -1}}) {
        EXPECT_EQ(StrCmpFlag(c.a, c.b, c.caseFlag), c.result) << (c.a ? c.a : "null") << " " << (c.b ? c.b : "null");
    }

    // Only the given lengths are compared; when one piece is a prefix of the other, the shorter
    // piece sorts first ("Ke" before "KEY", "KEY" before "Keys").
    EXPECT_EQ(StrNCmpFlag("Key=1", 3, "KEY", 3, 0), 0);
    EXPECT_EQ(StrNCmpFlag("Key=1", 3, "KEY", 3, 1), 1);
    EXPECT_EQ(StrNCmpFlag("Ke", 2, "KEY", 3, 0), -1);
    // "Keys" and "KEY" match over three characters once case is folded, so only the extra
    // character puts "Keys" after.
    EXPECT_EQ(StrNCmpFlag("Keys", 4, "KEY", 3, 0), 1);
    EXPECT_EQ(StrNCmpFlag("abc", 2, "abz", 2, 1), 0);
    EXPECT_EQ(StrNCmpFlag(nullptr, 0, nullptr, 0, 1), 0);
    EXPECT_EQ(StrNCmpFlag(nullptr, 0, "a", 1, 1), -1);
    EXPECT_EQ(StrNCmpFlag("a", 1, nullptr, 0, 1), 1);
    // Bytes compare unsigned.
    EXPECT_EQ(StrNCmpFlag("\xE9", 1, "z", 1, 1), 1);
}

// The result points into the searched text itself, not into a copy.
TEST(VeskStringHelpersTest, SearchWithoutRegardToCase) {
    const char* text = "Data\\Tracks\\City";
    EXPECT_EQ(StrStrNoCase(text, "tracks"), text + 5);
    EXPECT_EQ(StrStrNoCase(text, "CITY"), text + 12);
    EXPECT_EQ(StrStrNoCase(text, "towns"), nullptr);
    EXPECT_EQ(StrStrNoCase("ab", "abc"), nullptr);
    EXPECT_EQ(StrStrNoCase(nullptr, "a"), nullptr);
}
