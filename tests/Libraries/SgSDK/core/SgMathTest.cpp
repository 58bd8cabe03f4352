/*
 * Checks the float π constants, the integer Sign function and the contents of the fast square-root
 * table.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "Libraries/SgSDK/core/SgMath.h"

namespace {

// Reinterprets the 32 bits as a float through memcpy, the standard way that avoids pointer-cast
// aliasing.
float FromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}

}  // namespace

TEST(SgMathTest, PiConstants) {
    // π is worked out in long double as 4·atan(1) and then rounded, so SgPi must be exactly the
    // float nearest π.
    EXPECT_EQ(SgPi, static_cast<float>(4.0L * std::atan2(1.0L, 1.0L)));
    EXPECT_EQ(SgHalfPi, SgPi * 0.5f);
    EXPECT_EQ(SgTwoPi, SgPi * 2.0f);
}

TEST(SgMathTest, SignFoldsToMinusOneZeroOne) {
    // INT_MIN and INT_MAX check that the fold holds at both ends of the int range.
    const int cases[][2] = {{INT_MIN, -1}, {-7, -1}, {-1, -1}, {0, 0}, {1, 1}, {42, 1}, {INT_MAX, 1}};
    for (const auto& c : cases) EXPECT_EQ(Sign(c[0]), c[1]) << c[0];
}

TEST(SgMathTest, FastSqrtTableHoldsRootMantissas) {
    const uint32_t* table = SgGetFastSqrtTable();
    ASSERT_EQ(table, SgFastSqrtTable);
    // sqrt(1) = 1 and sqrt(2.25) = 1.5 are exact; the other entries are the roots of 1 + i/128
    // and 2 + i/64 with the exponent of [1, 2).
    EXPECT_EQ(table[0], 0u);
    // Entry 128 + 16 is the root of 2 + 16/64 = 2.25, which is 1.5; its mantissa bits are 0.5·2^23
    // = 0x400000.
    EXPECT_EQ(table[128 + 16], 0x400000u);
    for (uint32_t i = 0; i < 128; ++i) {
        // OR-ing in the bits of 1.0f puts the stored mantissa back under the exponent of [1, 2),
        // giving a float the test compares with the exact root.
        EXPECT_EQ(FromBits(table[i] | 0x3F800000u), std::sqrt(1.0f + i / 128.0f)) << i;
        EXPECT_EQ(FromBits(table[128 + i] | 0x3F800000u), std::sqrt(2.0f + i / 64.0f)) << i;
    }
}
