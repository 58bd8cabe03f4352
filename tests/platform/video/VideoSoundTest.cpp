// The clip's sound on the sound layer's loopback device: the tone is heard, the pictures follow
// the sound actually played, and without a sound driver the clock keeps the time.
#include <gtest/gtest.h>

#include "platform/miles/Miles.h"
#include "platform/miles/MilesALBackend.h"
#include "tests/platform/miles/MilesTestWav.h"
#include "tests/platform/video/VideoTestClips.h"

namespace {

// Frames per second of the loopback output; rendered frames divided by it give the seconds of
// sound heard.
constexpr uint32_t OUTPUT_RATE = 44100;
constexpr uint32_t BLOCK = 1024;
// A 440 Hz tone crosses zero twice a cycle, so one second should hold about 880 crossings.
constexpr float TONE_HZ = 440.0f;

class VideoSoundTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        // Loopback is chosen before the backend is installed and the sound layer started, so the
        // sound advances as the test renders blocks.
        m_kBackend.UseLoopback(true);
        MilesInstallBackend(&m_kBackend);
        ASSERT_NE(AIL_startup(), 0);
    }
    void TearDown() override {
        AIL_shutdown();
        // Any AL error the backend recorded fails the test; it is read after shutdown and before
        // the backend is removed.
        EXPECT_EQ(m_kBackend.TakeALError(), 0);
        MilesInstallBackend(nullptr);
        VideoTest::TearDown();
    }
    std::string ToneClip() {
        VideoClip kClip = VideoTestClip(VideoClipCodec::RAW_BGR24);
        kClip.m_fToneHz = TONE_HZ;
        return WriteClip("tone.avi", kClip);
    }
    MilesALBackend m_kBackend;
};

}  // namespace

TEST_F(VideoSoundTest, ToneIsHeardAndFramesFollowThePlayedSound) {
    // A 16-bit stereo driver at OUTPUT_RATE; without one the clip keeps time by the clock, as the
    // next test shows.
    ASSERT_NE(AIL_open_digital_driver(OUTPUT_RATE, 16, 2, 0), nullptr);
    VideoStream kStream;
    Start(kStream, ToneClip());
    EXPECT_TRUE(kStream.HasSound());
    EXPECT_TRUE(kStream.IsSoundPlaying());

    // The platform clock stands still: only the rendered sound moves the pictures on.
    std::vector<float> kRendered;
    HRESULT hrResult = VIDEO_OK;
    uint32_t uiEndFrames = 0;
    // Stops at the end of the stream or after three seconds of stereo frames, whichever comes
    // first.
    while (hrResult == VIDEO_OK && kRendered.size() < 2 * 3 * size_t(OUTPUT_RATE)) {
        hrResult = kStream.Update();
        const uint32_t uiFrames = uint32_t(kRendered.size() / 2);
        if (hrResult == VIDEO_OK && kStream.GetFramesShown() > 0) {
            const double dHeard = double(uiFrames) / OUTPUT_RATE;
            // At 10 frames per second, 0.35 s heard means frame 3; the cap keeps frame 9, the
            // last, and the tolerance of one absorbs a block's lag.
            const int iExpected = std::min(9, int(dHeard * 10.0));
            EXPECT_NEAR(int(ShownFrame(kStream)), iExpected, 1) << "after " << dHeard << " s of sound";
        }
        if (hrResult != VIDEO_OK) uiEndFrames = uiFrames;
        // The block is rendered after Update, so each Update sees the sound played up to the
        // previous pass.
        std::vector<float> kBlock(2 * size_t(BLOCK));
        ASSERT_TRUE(m_kBackend.RenderLoopback(kBlock.data(), BLOCK));
        kRendered.insert(kRendered.end(), kBlock.begin(), kBlock.end());
    }
    EXPECT_EQ(hrResult, VIDEO_S_ENDOFSTREAM);
    // The end comes once the sound of the last frame has played: one second, give or take a block.
    EXPECT_NEAR(double(uiEndFrames) / OUTPUT_RATE, 1.0, 0.1);
    const uint32_t uiSecond = OUTPUT_RATE;
    const double dExpected = 2.0 * TONE_HZ * 1.0;
    // Counted over one second plus a block, clamped to the frames actually rendered, and allowed 5
    // percent off 880.
    EXPECT_NEAR(MilesTestZeroCrossings(kRendered, 0, 0, std::min(uiSecond + BLOCK, uint32_t(kRendered.size() / 2))),
                dExpected, 0.05 * dExpected);
    EXPECT_GT(MilesTestRms(kRendered, 1, OUTPUT_RATE / 4, OUTPUT_RATE / 2), 0.1f);
    kStream.Release();
    EXPECT_TRUE(s_kLog.empty());
}

// No driver is opened: the clip has sound but cannot play it, so the hand-set clock picks frames,
// 0.45 s giving frame 4 and 1.01 s the end.
TEST_F(VideoSoundTest, WithoutADriverTheClipEndsByTheClock) {
    VideoStream kStream;
    Start(kStream, ToneClip());
    EXPECT_TRUE(kStream.HasSound());
    EXPECT_FALSE(kStream.IsSoundPlaying());
    EXPECT_EQ(UpdateAt(kStream, 0.45), VIDEO_OK);
    EXPECT_EQ(ShownFrame(kStream), 4u);
    EXPECT_EQ(UpdateAt(kStream, 0.95), VIDEO_OK);
    EXPECT_EQ(UpdateAt(kStream, 1.01), VIDEO_S_ENDOFSTREAM);
}

// Opens PCM streams until one fails, so the video stream finds none free and plays silently on the
// clock; 0.55 s gives frame 5.
TEST_F(VideoSoundTest, EveryPcmHandleTakenPlaysSilentByTheClock) {
    ASSERT_NE(AIL_open_digital_driver(OUTPUT_RATE, 16, 2, 0), nullptr);
    std::vector<MilesPcmStream*> kTaken;
    while (MilesPcmStream* pkStream = MilesOpenPcmStream(22050, 2)) kTaken.push_back(pkStream);
    EXPECT_EQ(kTaken.size(), size_t(MILES_MAX_PCM_STREAMS));
    VideoStream kStream;
    Start(kStream, ToneClip());
    EXPECT_FALSE(kStream.IsSoundPlaying());
    EXPECT_EQ(UpdateAt(kStream, 0.55), VIDEO_OK);
    EXPECT_EQ(ShownFrame(kStream), 5u);
    EXPECT_EQ(UpdateAt(kStream, 1.01), VIDEO_S_ENDOFSTREAM);
    kStream.Release();
    for (MilesPcmStream* pkStream : kTaken) MilesClosePcmStream(pkStream);
}
