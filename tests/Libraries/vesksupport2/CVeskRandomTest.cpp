/*
 * Tests CVeskRandom. Equal seeds must give equal sequences within [0, kMax], and a neighbouring
 * seed must differ. Draws must split evenly between the two halves, and NextUnit and NextBelow
 * must stay in range. A shared generator restarts from seed 1 after ResetSharedForTests and is
 * never moved by private generators.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Libraries/vesksupport2/CVeskRandom.h"

TEST(CVeskRandom, OneSeedGivesOneSequenceInTheCLibraryRange) {
    CVeskRandom a(1234), b(1234), other(1235);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        int x = a.Next();
        EXPECT_EQ(x, b.Next());
        EXPECT_GE(x, 0);
        EXPECT_LE(x, CVeskRandom::kMax);
        // One mismatch in 1000 draws is enough to tell the two seeds apart.
        differs = differs || x != other.Next();
    }
    EXPECT_TRUE(differs);
    // Reseeding restarts the sequence.
    a.Seed(1234);
    CVeskRandom c(1234);
    // After Seed(1234), a continues exactly as a freshly built generator with that seed.
    EXPECT_EQ(a.Next(), c.Next());
}

TEST(CVeskRandom, DrawsCoverTheRangeAndItsHalves) {
    CVeskRandom r(7);
    int low = 0, high = 0, top = 0;
    for (int i = 0; i < 20000; ++i) {
        int x = r.Next();
        (x <= CVeskRandom::kMax / 2 ? low : high)++;
        // Counting draws above 32000 checks that the top of the range is actually reached.
        if (x > 32000) ++top;
    }
    // Of 20000 draws, about 10000 should fall in the lower half, with 500 allowed either way.
    EXPECT_NEAR(low, 10000, 500);
    EXPECT_GT(top, 0);
    for (int i = 0; i < 100; ++i) {
        float u = r.NextUnit();
        EXPECT_GE(u, 0.0f);
        EXPECT_LE(u, 1.0f);
        int b = r.NextBelow(5);
        EXPECT_GE(b, 0);
        EXPECT_LT(b, 5);
    }
    // A bound of 0 yields 0 rather than failing.
    EXPECT_EQ(r.NextBelow(0), 0);
}

TEST(CVeskRandom, SharedGeneratorStartsFromItsSeedAfterTheReset) {
    CVeskRandom::ResetSharedForTests();
    std::vector<int> first;
    for (int i = 0; i < 5; ++i) first.push_back(CVeskRandom::Shared().Next());
    CVeskRandom::ResetSharedForTests();
    // After a reset, the shared sequence equals that of a generator seeded with 1.
    CVeskRandom fresh(1);
    for (int x : first) EXPECT_EQ(x, fresh.Next());
    // A private generator never moves the shared one.
    CVeskRandom::ResetSharedForTests();
    CVeskRandom priv(99);
    priv.Next();
    // Draws from priv leave the shared generator untouched, so its first draw after the reset is
    // again first[0].
    EXPECT_EQ(CVeskRandom::Shared().Next(), first[0]);
}
