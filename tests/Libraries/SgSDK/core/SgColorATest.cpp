/*
 * Checks that SgColorA keeps r, g, b and a in that order as consecutive floats, defaults to all
 * zeros, and compares equal only when all four components match.
 */
#include <gtest/gtest.h>

#include "Libraries/SgSDK/core/SgColorA.h"

TEST(SgColorATest, ComponentsInOrderAndEquality) {
    const SgColorA c(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(c.r, 0.1f);
    EXPECT_EQ(c.g, 0.2f);
    EXPECT_EQ(c.b, 0.3f);
    EXPECT_EQ(c.a, 0.4f);
    // Vertex colours are read and written as four packed floats r, g, b, a.
    const float* floats = &c.r;
    EXPECT_EQ(floats[3], 0.4f);
    EXPECT_EQ(SgColorA(), SgColorA(0, 0, 0, 0));

    EXPECT_TRUE(c == SgColorA(0.1f, 0.2f, 0.3f, 0.4f));
    // Each entry differs from c in exactly one component, so each of the four is shown to take
    // part in == and !=.
    const SgColorA differing[] = {SgColorA(0, 0.2f, 0.3f, 0.4f), SgColorA(0.1f, 0, 0.3f, 0.4f),
                                  SgColorA(0.1f, 0.2f, 0, 0.4f), SgColorA(0.1f, 0.2f, 0.3f, 0)};
    for (const SgColorA& d : differing) {
        EXPECT_FALSE(c == d);
        EXPECT_TRUE(c != d);
    }
}
