/*
 * Checks that a CVeskCountdown sets its end time on its first Update, to that time plus its
 * duration, reports the remaining part of the duration as a fraction, and stops only at a time
 * past the end.
 */
#include <gtest/gtest.h>

#include "game/objects/CVeskCountdown.h"

TEST(CVeskCountdown, StartsOnItsFirstUpdateAndRunsOutAfterItsDuration) {
    CVeskCountdown kTimer(2.0f);
    EXPECT_EQ(kTimer.GetEndTime(), -1.0f);
    EXPECT_TRUE(kTimer.Update(10.0f));
    EXPECT_EQ(kTimer.GetEndTime(), 12.0f);
    EXPECT_EQ(kTimer.GetFraction(), 1.0f);
    EXPECT_TRUE(kTimer.Update(11.5f));
    // Remaining share: (12 - 11.5) / 2 = 0.25.
    EXPECT_FLOAT_EQ(kTimer.GetFraction(), 0.25f);
    // At the end time itself it still runs; only a later time ends it.
    EXPECT_TRUE(kTimer.Update(12.0f));
    EXPECT_EQ(kTimer.GetFraction(), 0.0f);
    EXPECT_FALSE(kTimer.Update(12.01f));
    EXPECT_FALSE(kTimer.IsRunning());
    EXPECT_EQ(kTimer.GetFraction(), 0.0f);
    // Reset takes the new duration and keeps the timer running; the end time comes from the next
    // Update, 20 + 1 = 21.
    kTimer.Reset(1.0f);
    EXPECT_TRUE(kTimer.IsRunning());
    EXPECT_TRUE(kTimer.Update(20.0f));
    EXPECT_EQ(kTimer.GetEndTime(), 21.0f);
}

TEST(CVeskCountdown, ADisabledTimerRunsForEverAndAZeroDurationHasNoFraction) {
    CVeskCountdown kDisabled;
    for (float fNow : {0.0f, 1e6f}) EXPECT_TRUE(kDisabled.Update(fNow));
    EXPECT_EQ(kDisabled.GetEndTime(), -1.0f);
    EXPECT_EQ(kDisabled.GetFraction(), 1.0f);
    // With no duration to divide by, the fraction reads 0 while the timer still runs at its start
    // time.
    CVeskCountdown kZero(0.0f);
    EXPECT_TRUE(kZero.Update(5.0f));
    EXPECT_TRUE(kZero.Update(5.0f));
    EXPECT_EQ(kZero.GetFraction(), 0.0f);
    EXPECT_FALSE(kZero.Update(5.5f));
}
