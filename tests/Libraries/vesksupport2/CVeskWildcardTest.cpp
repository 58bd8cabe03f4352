/*
 * Checks CVeskWildcard, which trims a pattern and sorts it into one kind before matching names
 * against it. A lone "*" matches everything, a trailing "*" makes a prefix match, a leading "*" a
 * substring match, and a pattern with no "*" must equal the whole name. A "*" anywhere else gives
 * KIND_NONE, which matches nothing. Matching ignores case while the case flag is 0, the default.
 */
#include <gtest/gtest.h>

#include "Libraries/vesksupport2/CVeskWildcard.h"

TEST(CVeskWildcardTest, PatternsAreClassifiedAfterTrimming) {
    struct Case {
        const char* pattern;
        int kind;
        const char* kept;
    };
    // Only one leading or trailing "*" is removed, so "*abc*" keeps "abc*" and later matches that
    // text literally, and "**" keeps "*".
    for (const Case& c : {Case{"", CVeskWildcard::KIND_NONE, ""}, Case{" \t ", CVeskWildcard::KIND_NONE, ""},
                          Case{"*", CVeskWildcard::KIND_ALL, "*"}, Case{"  *\t", CVeskWildcard::KIND_ALL, "*"},
                          Case{" Car* ", CVeskWildcard::KIND_PREFIX, "Car"},
                          Case{"*Light", CVeskWildcard::KIND_CONTAINS, "Light"},
                          Case{"*abc*", CVeskWildcard::KIND_CONTAINS, "abc*"},
                          Case{"**", CVeskWildcard::KIND_CONTAINS, "*"},
                          Case{"a*b", CVeskWildcard::KIND_NONE, "a*b"}, Case{"a**b", CVeskWildcard::KIND_NONE, "a**b"},
                          Case{"Wheel", CVeskWildcard::KIND_EXACT, "Wheel"},
                          Case{"Front Wheel", CVeskWildcard::KIND_EXACT, "Front Wheel"}}) {
        // Built with another pattern first, so SetPattern is seen replacing it; it returns true
        // only for a kind that can match.
        CVeskWildcard wildcard("x");
        EXPECT_EQ(wildcard.SetPattern(c.pattern), c.kind != CVeskWildcard::KIND_NONE) << '"' << c.pattern << '"';
        EXPECT_EQ(wildcard.GetKind(), c.kind) << '"' << c.pattern << '"';
        // The kept pattern is checked only for kinds that match something.
        if (c.kind != CVeskWildcard::KIND_NONE) {
            EXPECT_STREQ(wildcard.GetPattern().GetText(), c.kept) << c.pattern;
        }

        CVeskWildcard constructed(c.pattern);
        EXPECT_EQ(constructed.GetKind(), c.kind) << '"' << c.pattern << '"';
        EXPECT_EQ(constructed.GetCaseFlag(), 0);
    }
}

TEST(CVeskWildcardTest, MatchesEveryKindWithAndWithoutCase) {
    struct Case {
        const char* pattern;
        int caseFlag;
        const char* name;
        bool match;
    };
    // Flags 1 and 2 both refuse "carbody" for "Car*", so case is kept for each nonzero flag
    // tested.
    for (const Case& c : {
             // Nothing.
             Case{"", 0, "", false}, Case{"", 0, "Car", false}, Case{"   ", 0, "   ", false},
             Case{"a*b", 0, "a*b", false}, Case{"a*b", 0, "ab", false}, Case{"a*b", 0, "axb", false},
             // Everything, the empty name too.
             Case{"*", 0, "", true}, Case{"*", 1, "Anything", true}, Case{" * ", 0, "x", true},
             // Beginning.
             Case{"  Car*  ", 0, "CarBody", true}, Case{"  Car*  ", 0, "carbody", true},
             Case{"  Car*  ", 0, "Car", true}, Case{"  Car*  ", 0, "MyCar", false},
             Case{"  Car*  ", 0, "Ca", false}, Case{"  Car*  ", 0, "", false},
             Case{"Car*", 1, "CarBody", true}, Case{"Car*", 1, "carbody", false}, Case{"Car*", 2, "carbody", false},
             Case{"Car*", 1, "CaR", false},
             // Anywhere.
             Case{"*Light", 0, "RearLight", true}, Case{"*Light", 0, "LIGHTS", true},
             Case{"*Light", 1, "LIGHTS", false}, Case{"*Light", 1, "LightS", true},
             Case{"*Light", 0, "Ligh", false}, Case{"*Light", 0, "", false},
             Case{"*abc*", 0, "xABC*y", true}, Case{"*abc*", 0, "xabcy", false},
             // The whole name.
             Case{"Wheel", 0, "wheel", true}, Case{"Wheel", 1, "wheel", false}, Case{"Wheel", 1, "Wheel", true},
             Case{"Wheel", 0, "Wheels", false}, Case{"Wheel", 0, "Whee", false}, Case{"Wheel", 0, "", false}}) {
        CVeskWildcard wildcard(c.pattern);
        wildcard.SetCaseFlag(c.caseFlag);
        EXPECT_EQ(wildcard.Match(c.name), c.match)
            << '"' << c.pattern << "\" case " << c.caseFlag << " name \"" << c.name << '"';
    }
}

TEST(CVeskWildcardTest, NullNameIsTheEmptyName) {
    // A null name is treated as the empty name, which only "*" matches.
    EXPECT_TRUE(CVeskWildcard("*").Match(nullptr));
    EXPECT_FALSE(CVeskWildcard("a*").Match(nullptr));
    EXPECT_FALSE(CVeskWildcard("*a").Match(nullptr));
    EXPECT_FALSE(CVeskWildcard("a").Match(nullptr));
}

TEST(CVeskWildcardTest, ANewPatternReplacesTheOldOneAndKeepsTheCaseFlag) {
    CVeskWildcard wildcard("*Light");
    wildcard.SetCaseFlag(1);
    // A refused pattern still replaces the old one: "RearLight" no longer matches "*Light".
    EXPECT_FALSE(wildcard.SetPattern("a*b"));
    EXPECT_FALSE(wildcard.Match("RearLight"));
    // The case flag set earlier survives the new pattern, so "rearlight" fails.
    EXPECT_TRUE(wildcard.SetPattern("Rear*"));
    EXPECT_TRUE(wildcard.Match("RearLight"));
    EXPECT_FALSE(wildcard.Match("rearlight"));
}
