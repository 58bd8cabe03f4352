/*
 * Checks that SgColor lays out r, g and b as three consecutive floats, defaults to zeros, and
 * treats colours that differ in any one component as unequal.
 */
#include <gtest/gtest.h>

#include "Libraries/SgSDK/core/SgColor.h"

TEST(SgColorTest, ComponentsInOrderAndEquality) {
    const SgColor c(0.5f, 0.25f, 1.0f);
    const float* floats = &c.r;
    EXPECT_EQ(floats[0], 0.5f);
    EXPECT_EQ(floats[1], 0.25f);
    EXPECT_EQ(floats[2], 1.0f);
    EXPECT_EQ(SgColor(), SgColor(0, 0, 0));

    EXPECT_TRUE(c == SgColor(0.5f, 0.25f, 1.0f));
    // One entry per component, each zeroing only that component of c.
    const SgColor differing[] = {SgColor(0, 0.25f, 1), SgColor(0.5f, 0, 1), SgColor(0.5f, 0.25f, 0)};
    for (const SgColor& d : differing) {
        EXPECT_FALSE(c == d);
        EXPECT_TRUE(c != d);
    }
}
