#include <gtest/gtest.h>

#include <vector>

#include "Libraries/SgSDK/core/SgSystem.h"
#include "game/objects/CVeskGameClock.h"
#include "platform/win32/Win32Time.h"

namespace {

class SteppedClock : public Win32ClockSource {
public:
    uint64_t NowNanoseconds() override { return m_uiNow; }
    void Advance(double dSeconds) { m_uiNow += static_cast<uint64_t>(dSeconds * 1e9 + 0.5); }
    // Hours into the run, where a float of seconds no longer resolves milliseconds.
    uint64_t m_uiNow = 5ull * 3600ull * 1000000000ull;
};

class CVeskGameClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        Win32SetClockSource(&m_kSource);
        SgSystemState::ResetForTests();
        // The engine timer counts from its first reading; start it long before the clock.
        SgGetElapsedSecondsPrecise();
        m_kSource.Advance(6.0 * 3600.0);
    }
    void TearDown() override {
        Win32SetClockSource(nullptr);
        SgSystemState::ResetForTests();
    }

    SteppedClock m_kSource;
};

}  // namespace

TEST_F(CVeskGameClockTest, TheMaximumStepIsHalfASecondAtMost) {
    EXPECT_EQ(CVeskGameClock(1.0f).GetMaxStep(), 0.5f);
    EXPECT_EQ(CVeskGameClock(0.05f).GetMaxStep(), 0.05f);
    EXPECT_EQ(CVeskGameClock(0.5f).GetMaxStep(), 0.5f);
}

TEST_F(CVeskGameClockTest, TheFirstTickIsAStepOfZero) {
    CVeskGameClock kClock(0.05f);
    m_kSource.Advance(3.0);
    kClock.Tick();
    EXPECT_EQ(kClock.GetFrameStep(), 0.0f);
    EXPECT_EQ(kClock.GetTickCount(), 1);
    EXPECT_NEAR(kClock.GetCurrentTime(), 6.0 * 3600.0 + 3.0, 1e-6);
}

TEST_F(CVeskGameClockTest, AStallGivesOneCappedStepAndTheExcessIsDropped) {
    CVeskGameClock kClock(1.0f);
    kClock.Tick();
    const double dStart = kClock.GetCurrentTime();
    m_kSource.Advance(0.001);
    kClock.Tick();
    EXPECT_NEAR(kClock.GetFrameStep(), 0.001f, 1e-6f);

    m_kSource.Advance(2.0);
    kClock.Tick();
    EXPECT_FLOAT_EQ(kClock.GetFrameStep(), 0.5f);
    EXPECT_NEAR(kClock.GetDroppedTime(), 1.5, 1e-9);

    m_kSource.Advance(0.02);
    kClock.Tick();
    EXPECT_NEAR(kClock.GetFrameStep(), 0.02f, 1e-6f);
    EXPECT_NEAR(kClock.GetCurrentTime() - dStart, 0.001 + 0.5 + 0.02, 1e-9);
    EXPECT_EQ(kClock.GetTickCount(), 4);
}

TEST_F(CVeskGameClockTest, RateZeroStopsTheGameTime) {
    CVeskGameClock kClock(0.05f);
    kClock.Tick();
    kClock.SetScale(0.0f);
    for (int i = 0; i < 3; ++i) {
        m_kSource.Advance(0.02);
        kClock.Tick();
        EXPECT_EQ(kClock.GetFrameStep(), 0.0f);
    }
    // Double rate doubles the steps.
    kClock.SetScale(2.0f);
    m_kSource.Advance(0.01);
    kClock.Tick();
    EXPECT_NEAR(kClock.GetFrameStep(), 0.02f, 1e-6f);
}

// Two clocks restarted hours apart, one of them used before (a stall dropped, double rate), tick
// alike from their restart, through a change of rate too: the time since the restart, at the
// constructed rate, with nothing of the old drops and no rounding of the hours before.
TEST_F(CVeskGameClockTest, ARestartedClockCountsFromTheRestartWhateverRanBefore) {
    const auto Run = [this](double dBefore, bool bUsed) {
        CVeskGameClock kClock(0.05f);
        if (bUsed) {
            kClock.SetScale(2.0f);
            kClock.Tick();
            m_kSource.Advance(3.0);
            kClock.Tick();
        }
        m_kSource.Advance(dBefore);
        kClock.Restart();
        EXPECT_EQ(kClock.GetScale(), 1.0f);
        EXPECT_EQ(kClock.GetTickCount(), 0);
        std::vector<double> kTimes;
        m_kSource.Advance(0.25);
        kClock.Tick();
        EXPECT_EQ(kClock.GetFrameStep(), 0.0f);
        EXPECT_EQ(kClock.GetDroppedTime(), 0.0);
        kTimes.push_back(kClock.GetCurrentTime());
        for (int i = 0; i < 4; ++i) {
            // Slow motion from the second frame on, as a crash camera sets it.
            if (i == 1) kClock.SetScale(0.37f);
            m_kSource.Advance(0.02);
            kClock.Tick();
            kTimes.push_back(kClock.GetCurrentTime());
        }
        return kTimes;
    };
    const std::vector<double> kFresh = Run(10.0, false);
    EXPECT_EQ(kFresh[0], 0.25);
    EXPECT_NEAR(kFresh[4], 0.25 + 0.02 + 3 * 0.02 * 0.37, 1e-6);
    EXPECT_EQ(Run(2.0 * 3600.0 + 0.001, true), kFresh);
}
