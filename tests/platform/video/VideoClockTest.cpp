// The update shows the frame due at the clock, drops the late ones and reports the end once the
// last frame's time has passed; seeking back plays from the first frame again.
#include <gtest/gtest.h>

#include "tests/platform/video/VideoTestClips.h"

namespace {

struct ClockStep {
    double m_dSeconds;
    HRESULT m_hrResult;
    uint32_t m_uiFrame;    // shown after the update
    uint32_t m_uiShown;    // frames converted so far
    uint32_t m_uiDropped;  // frames skipped as late so far
};

// Steps of one run, in order.
const ClockStep CLOCK_STEPS[] = {
    {0.0, VIDEO_OK, 0, 1, 0},
    {0.05, VIDEO_OK, 0, 1, 0},   // nothing new due: still success
    {0.15, VIDEO_OK, 1, 2, 0},
    {0.55, VIDEO_OK, 5, 3, 3},   // 2, 3 and 4 are late
    {0.95, VIDEO_OK, 9, 4, 6},   // the last frame shows for its whole time
    {1.05, VIDEO_S_ENDOFSTREAM, 9, 4, 6},
    {1.5, VIDEO_S_ENDOFSTREAM, 9, 4, 6},
};

}  // namespace

using VideoClockTest = VideoTest;

TEST_F(VideoClockTest, UpdateShowsTheFrameDueAndEndsAfterTheLast) {
    VideoStream kStream;
    Start(kStream, WriteClip("clip.avi", VideoTestClip(VideoClipCodec::RAW_BGR24)));
    EXPECT_EQ(kStream.GetFrameCount(), 10u);
    EXPECT_FALSE(kStream.HasSound());
    for (int iPass = 0; iPass < 2; ++iPass) {
        for (const ClockStep& s : CLOCK_STEPS) {
            SCOPED_TRACE(testing::Message() << "pass " << iPass << ", t " << s.m_dSeconds);
            EXPECT_EQ(UpdateAt(kStream, s.m_dSeconds), s.m_hrResult);
            EXPECT_EQ(ShownFrame(kStream), s.m_uiFrame);
            EXPECT_EQ(kStream.GetFramesShown(), s.m_uiShown);
            EXPECT_EQ(kStream.GetFramesDropped(), s.m_uiDropped);
        }
        // As the player does after the end: stop, then seek to 0 and run at a later clock.
        kStream.Stop();
        m_kClock.SetSeconds(7.0);
        ASSERT_TRUE(kStream.SeekToStart());
        m_kClock.SetSeconds(0.0);
        ASSERT_TRUE(kStream.Run());
    }
    EXPECT_TRUE(s_kLog.empty());
}

TEST_F(VideoClockTest, StoppedStreamHoldsItsTimeAndResumes) {
    VideoStream kStream;
    Start(kStream, WriteClip("clip.avi", VideoTestClip(VideoClipCodec::RAW_BGR24)));
    EXPECT_EQ(UpdateAt(kStream, 0.25), VIDEO_OK);
    EXPECT_EQ(ShownFrame(kStream), 2u);
    kStream.Stop();
    EXPECT_EQ(UpdateAt(kStream, 3.0), VIDEO_OK);  // stopped: nothing moves
    EXPECT_EQ(ShownFrame(kStream), 2u);
    ASSERT_TRUE(kStream.Run());
    EXPECT_EQ(UpdateAt(kStream, 3.2), VIDEO_OK);  // 0.25 + 0.2
    EXPECT_EQ(ShownFrame(kStream), 4u);
}

TEST_F(VideoClockTest, OperationsOnAStreamNotOpenFail) {
    VideoStream kStream;
    EXPECT_EQ(kStream.Update(), VIDEO_E_FAIL);
    EXPECT_FALSE(kStream.SeekToStart());
    EXPECT_FALSE(kStream.Run());
    EXPECT_EQ(kStream.GetSample(), nullptr);
    kStream.Stop();
    kStream.Release();
}
