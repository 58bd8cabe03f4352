/*
 * Tests scaled time through a subclass whose raw time the test sets. Scaled time starts at the
 * first raw time read and stays continuous when the scale changes. It then advances at the raw
 * rate times the scale, which is clamped between 0 and 25. The last test drives the base clock
 * through a replaced Win32 clock source that counts nanoseconds.
 */
#include <gtest/gtest.h>

#include "Libraries/vesksupport2/CVeskClock.h"
#include "platform/win32/Win32Time.h"

namespace {

// A clock whose raw time the test sets.
class ScriptedClock : public CVeskClock {
public:
    double raw = 0.0;
    double GetRawTime() override { return raw; }
};

}  // namespace

TEST(CVeskClock, ScaledTimeStartsAtTheFirstRawTimeAndStaysContinuous) {
    ScriptedClock clock;
    clock.raw = 1000;
    EXPECT_EQ(clock.GetTime(), 1000);
    clock.raw = 1500;
    clock.SetScale(2);
    EXPECT_EQ(clock.GetTime(), 1500);
    clock.raw = 2000;
    // 1500 plus the 500 raw milliseconds since then, doubled.
    EXPECT_EQ(clock.GetTime(), 2500);
}

TEST(CVeskClock, ScaleIsClampedAndZeroFreezesTime) {
    ScriptedClock clock;
    struct Step {
        bool add;
        float value;
        float expected;
    };
    // 30 clamps to 25 and -1 to 0; adding 0.5 to 24.8 clamps to 25, adding -30 clamps to 0, and
    // adding 1.5 to 0 gives 1.5.
    const Step steps[] = {
        {false, 30.0f, 25.0f}, {false, -1.0f, 0.0f}, {false, 24.8f, 24.8f},
        {true, 0.5f, 25.0f},   {true, -30.0f, 0.0f}, {true, 1.5f, 1.5f},
    };
    for (const Step& s : steps) {
        if (s.add)
            clock.AddScale(s.value);
        else
            clock.SetScale(s.value);
        EXPECT_FLOAT_EQ(clock.GetScale(), s.expected);
    }

    clock.SetScale(0);
    clock.raw = 100;
    const double frozen = clock.GetTime();
    clock.raw = 900;
    EXPECT_EQ(clock.GetTime(), frozen);
}

TEST(CVeskClock, ScaleSetBeforeTheFirstReadDoesNotStartTheClock) {
    ScriptedClock clock;
    clock.raw = 300;
    clock.SetScale(4);
    EXPECT_FALSE(clock.IsStarted());
    clock.raw = 700;
    EXPECT_EQ(clock.GetTime(), 700);
    clock.raw = 710;
    // 700 plus 10 raw milliseconds at scale 4.
    EXPECT_EQ(clock.GetTime(), 740);
}

TEST(CVeskClock, KeepsMillisecondStepsAfterALongUptime) {
    // Twenty days of uptime: a float of milliseconds could no longer tell single milliseconds.
    ScriptedClock clock;
    // 1,728,000,000 ms, where neighbouring floats lie 128 apart.
    clock.raw = 20.0 * 24 * 3600 * 1000;
    const double start = clock.GetTime();
    clock.raw += 1;
    EXPECT_EQ(clock.GetTime() - start, 1.0);
}

TEST(CVeskClock, BaseClockCountsMultimediaTimerMilliseconds) {
    class Source : public Win32ClockSource {
    public:
        uint64_t now = 0;
        uint64_t NowNanoseconds() override { return now; }
    } source;
    Win32SetClockSource(&source);
    CVeskClock clock;
    const double first = clock.GetTime();
    source.now += 250'000'000;  // 250 ms
    EXPECT_EQ(clock.GetTime() - first, 250.0);
    // The source is unset before the local source goes out of scope.
    Win32SetClockSource(nullptr);
}
