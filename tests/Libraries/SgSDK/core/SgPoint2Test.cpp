/*
 * Checks SgPoint2's axis constants, its zero default and component-wise == and !=.
 */
#include <gtest/gtest.h>

#include "Libraries/SgSDK/core/SgPoint2.h"

TEST(SgPoint2Test, ConstantsAndEquality) {
    EXPECT_EQ(SgPoint2::ZERO, SgPoint2(0, 0));
    EXPECT_EQ(SgPoint2::UNIT_X, SgPoint2(1, 0));
    EXPECT_EQ(SgPoint2::UNIT_Y, SgPoint2(0, 1));
    EXPECT_EQ(SgPoint2(), SgPoint2::ZERO);

    const SgPoint2 p(0.25f, -3);
    EXPECT_TRUE(p == SgPoint2(0.25f, -3));
    EXPECT_FALSE(p != SgPoint2(0.25f, -3));
    // Unequal when either component differs.
    EXPECT_TRUE(p != SgPoint2(0, -3));
    EXPECT_TRUE(p != SgPoint2(0.25f, 3));
}
