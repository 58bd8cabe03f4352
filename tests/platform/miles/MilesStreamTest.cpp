// WAV streams, the PCM stream and the silent output of the OpenAL backend, read from an in-memory
// file table and heard on OpenAL Soft's loopback device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/miles/Miles.h"
#include "platform/miles/MilesALBackend.h"
#include "platform/win32/Win32Time.h"
#include "tests/platform/miles/MilesTestFiles.h"
#include "tests/platform/miles/MilesTestWav.h"

namespace {

// Output rate of the driver and of the rendered loopback frames, so frame counts in the checks
// read as seconds at this rate: RATE / 2 is half a second.
constexpr uint32_t RATE = 44100;
// Frames rendered between services in Play; FramesUntilDone advances in whole blocks, so its
// counts are multiples of 1024.
constexpr uint32_t BLOCK = 1024;
constexpr float TONE_HZ = 440.0f;
// Largest peak, on the float scale where full scale is 1.0, still taken as silence; the tones are
// written at a quarter of full scale.
constexpr float SILENCE = 1e-6f;
// Frames OpenAL may run ahead or behind what a count of frames says (its resampler and the block
// a status is read after).
constexpr uint32_t SLACK = 2 * BLOCK;

// A one-second 440 Hz tone (or as long as asked) in one of the codings streams take.
struct ToneFile {
    const char* szName;
    uint32_t uiRate;
    uint16_t usChannels;
    uint16_t usBits;
};

// Frames are the rate times the seconds, truncated: 22050 * 0.25 gives 5512. The period in frames
// is the file's rate over 440, about 50.1 frames at 22050, so every coding carries the same 440 Hz
// pitch.
std::vector<uint8_t> MakeTone(const ToneFile& kTone, float fSeconds = 1.0f) {
    const uint32_t uiFrames = uint32_t(float(kTone.uiRate) * fSeconds);
    std::vector<int16_t> kSamples = MilesTestTone(uiFrames, float(kTone.uiRate) / TONE_HZ, 0.25f);
    // Stereo is built from the mono tone and 8-bit samples from the 16-bit ones, so each coding
    // starts from the same sine.
    if (kTone.usChannels == 2) kSamples = MilesTestStereo(kSamples);
    if (kTone.usBits == 8) return MilesTestWav8(kTone.uiRate, kTone.usChannels, MilesTestTo8Bit(kSamples));
    return MilesTestWav16(kTone.uiRate, kTone.usChannels, kSamples);
}

// The mono file runs at half the output rate and must be resampled; the stereo one runs at the
// output rate.
const ToneFile MONO_8 = {"Mono8Bit", 22050, 1, 8};
const ToneFile STEREO_16 = {"Stereo16Bit", 44100, 2, 16};

class MilesStreamTest : public ::testing::Test {
protected:
    // Loopback is chosen and the backend installed before AIL_startup so the layer renders into
    // memory; the file table member has installed its callbacks before this runs.
    void SetUp() override {
        m_kBackend.UseLoopback(true);
        MilesInstallBackend(&m_kBackend);
        ASSERT_NE(AIL_startup(), 0);
        m_pkDriver = AIL_open_digital_driver(RATE, 16, 2, 0);
        ASSERT_NE(m_pkDriver, nullptr);
    }
    void TearDown() override {
        // Shut down first so open streams are closed and their files released before the open
        // count is checked.
        AIL_shutdown();
        EXPECT_EQ(m_kFiles.OpenCount(), 0u) << "a stream's file was left open";
        EXPECT_EQ(m_kBackend.TakeALError(), 0);
        // Uninstalled last; the file table's callbacks stay until the fixture's members are
        // destroyed after this.
        MilesInstallBackend(nullptr);
    }

    // Renders without serving, as a stalled game thread would leave the output to play on.
    std::vector<float> Render(uint32_t uiFrames) {
        // Two floats per frame, left then right, the layout the measures in MilesTestWav read.
        std::vector<float> kFrames(2 * size_t(uiFrames));
        EXPECT_TRUE(m_kBackend.RenderLoopback(kFrames.data(), uiFrames));
        return kFrames;
    }
    // Renders block by block with the per-frame service after each, as the program runs.
    std::vector<float> Play(uint32_t uiFrames) {
        std::vector<float> kAll;
        // The last block is cut to what remains: Play(22050) renders 21 blocks of 1024 and one of
        // 546.
        for (uint32_t uiDone = 0; uiDone < uiFrames; uiDone += BLOCK) {
            const std::vector<float> kBlock = Render(std::min(BLOCK, uiFrames - uiDone));
            kAll.insert(kAll.end(), kBlock.begin(), kBlock.end());
            MilesServe();
        }
        return kAll;
    }
    // Frames played and served until the stream's status leaves playing (at most uiLimit).
    uint32_t FramesUntilDone(MilesStream* pkStream, uint32_t uiLimit) {
        uint32_t uiFrames = 0;
        // Status is read before each block, so an end inside a block is seen one block late;
        // uiLimit caps the wait for a stream that never leaves playing.
        while (uiFrames < uiLimit && AIL_stream_status(pkStream) == MILES_STATUS_PLAYING) {
            Play(BLOCK);
            uiFrames += BLOCK;
        }
        return uiFrames;
    }
    // Every stream reads the same name, so Put replaces the previous image; a loop count of 0
    // plays endlessly, 1 plays once.
    MilesStream* OpenStream(const std::vector<uint8_t>& kImage, int32_t iLoopCount) {
        m_kFiles.Put("sound.wav", kImage);
        MilesStream* pkStream = AIL_open_stream(m_pkDriver, "sound.wav", 0);
        EXPECT_NE(pkStream, nullptr);
        AIL_set_stream_loop_count(pkStream, iLoopCount);
        return pkStream;
    }

    MilesALBackend m_kBackend;
    MilesTestFiles m_kFiles;
    MilesDriver* m_pkDriver = nullptr;
};

// Crossings of a 440 Hz tone in so many frames of the output.
double ToneCrossings(uint32_t uiFrames, double dFactor = 1.0) { return 2.0 * TONE_HZ * dFactor * uiFrames / RATE; }

// Expected crossings are two per cycle: half a second of 440 Hz at the 44100 output gives 2 * 440
// * 22050 / 44100 = 440.
class MilesStreamToneTest : public MilesStreamTest, public ::testing::WithParamInterface<ToneFile> {};

TEST_P(MilesStreamToneTest, TheToneRendersAtTheFilesRate) {
    MilesStream* pkStream = OpenStream(MakeTone(GetParam()), 1);
    MilesStreamInfo kInfo;
    // Info reports the file's own rate and length: a one-second tone has as many frames as its
    // rate, 22050 for the mono file.
    ASSERT_EQ(AIL_stream_info(pkStream, &kInfo), 1);
    EXPECT_EQ(kInfo.uiRate, GetParam().uiRate);
    EXPECT_EQ(kInfo.uiFrames, GetParam().uiRate);
    AIL_start_stream(pkStream);
    EXPECT_EQ(AIL_stream_status(pkStream), MILES_STATUS_PLAYING);
    const std::vector<float> kFrames = Play(RATE / 2);
    // Both channels must carry the tone, the mono file included.
    for (int iChannel = 0; iChannel < 2; ++iChannel) {
        EXPECT_NEAR(MilesTestZeroCrossings(kFrames, iChannel, 0, RATE / 2), ToneCrossings(RATE / 2), 10.0);
    }
}

TEST_P(MilesStreamToneTest, LoopCountOneEndsAfterAboutOneSecond) {
    MilesStream* pkStream = OpenStream(MakeTone(GetParam()), 1);
    AIL_start_stream(pkStream);
    // A one-second file should end within SLACK, 2048 frames or about 46 ms, of 44100 frames.
    const uint32_t uiFrames = FramesUntilDone(pkStream, 3 * RATE);
    EXPECT_GE(uiFrames, RATE - SLACK);
    EXPECT_LE(uiFrames, RATE + SLACK);
    EXPECT_EQ(AIL_stream_status(pkStream), MILES_STATUS_DONE);
    // Once the loop count is spent, nothing wraps or replays.
    const std::vector<float> kAfter = Play(BLOCK);
    EXPECT_LT(MilesTestPeak(kAfter, 0, 0, BLOCK), SILENCE);
    // Started again, it plays from the start.
    AIL_start_stream(pkStream);
    // 0.05 is a fifth of the tone's 0.25 amplitude, enough to tell sound from silence in the first
    // block.
    EXPECT_GT(MilesTestPeak(Play(BLOCK), 0, 0, BLOCK), 0.05f);
}

TEST_P(MilesStreamToneTest, EndlessLoopsWrapWithoutASilentRun) {
    // Shorter than a piece, a piece exactly, and across pieces.
    for (const float fSeconds : {0.1f, 0.25f, 0.6f}) {
        SCOPED_TRACE(fSeconds);
        MilesStream* pkStream = OpenStream(MakeTone(GetParam(), fSeconds), 0);
        AIL_start_stream(pkStream);
        // Two seconds cover 20 passes of the 0.1-second file and more than 3 of the 0.6-second
        // one.
        const std::vector<float> kFrames = Play(2 * RATE);
        // Near zero the 100-frame sine at 0.25 moves about 0.016 per frame, so it stays under 1e-4
        // for about one frame; 16 frames can only be a gap.
        EXPECT_EQ(AIL_stream_status(pkStream), MILES_STATUS_PLAYING);
        // A tone crosses zero, never rests there: a run this long is a gap at a wrap.
        EXPECT_LT(MilesTestLongestSilence(kFrames, 0, 0, 2 * RATE, 1e-4f), 16u);
        // Closed before the next length puts its image under the same name.
        AIL_close_stream(pkStream);
    }
}

TEST_P(MilesStreamToneTest, DoublingThePlaybackRateDoublesTheTone) {
    MilesStream* pkStream = OpenStream(MakeTone(GetParam()), 0);
    MilesStreamInfo kInfo;
    ASSERT_EQ(AIL_stream_info(pkStream, &kInfo), 1);
    // Twice the file's own rate plays the tone an octave up, 880 Hz, hence twice the crossings and
    // twice the margin.
    AIL_set_stream_playback_rate(pkStream, int32_t(2 * kInfo.uiRate));
    AIL_start_stream(pkStream);
    const std::vector<float> kFrames = Play(RATE / 2);
    EXPECT_NEAR(MilesTestZeroCrossings(kFrames, 0, 0, RATE / 2), ToneCrossings(RATE / 2, 2.0), 20.0);
}

// The third argument names each instance after its szName, Mono8Bit or Stereo16Bit.
INSTANTIATE_TEST_SUITE_P(Tones, MilesStreamToneTest, ::testing::Values(MONO_8, STEREO_16),
                         [](const ::testing::TestParamInfo<ToneFile>& kInfo) { return kInfo.param.szName; });

TEST_F(MilesStreamTest, AStallLeavesAGapAndTheNextServiceResumes) {
    MilesStream* pkStream = OpenStream(MakeTone(STEREO_16), 0);
    AIL_start_stream(pkStream);
    // Half a second of normal play fills the stream's queue first.
    Play(RATE / 2);
    // Two seconds with no service: the queue of about a second runs dry and OpenAL stops.
    const std::vector<float> kStalled = Render(2 * RATE);
    // Only the stall's last half second, frames 66150 to 88200, is checked, leaving 1.5 s for the
    // queue to drain.
    EXPECT_LT(MilesTestPeak(kStalled, 0, 3 * RATE / 2, 2 * RATE), SILENCE);
    // One service after the stall must bring the tone back at its pitch, with the status still
    // playing.
    MilesServe();
    EXPECT_EQ(AIL_stream_status(pkStream), MILES_STATUS_PLAYING);
    const std::vector<float> kResumed = Play(RATE / 4);
    EXPECT_NEAR(MilesTestZeroCrossings(kResumed, 0, 0, RATE / 4), ToneCrossings(RATE / 4), 10.0);
}

TEST_F(MilesStreamTest, StreamsTakeVolumeAndPanAsSamplesDo) {
    MilesStream* pkStream = OpenStream(MakeTone(MONO_8), 0);
    // Pan 0 puts the stream hard left; the measure skips the first block.
    AIL_set_stream_pan(pkStream, 0);
    AIL_start_stream(pkStream);
    std::vector<float> kFrames = Play(4 * BLOCK);
    const float fLeft = MilesTestRms(kFrames, 0, BLOCK, 4 * BLOCK);
    // Left over four times the right's RMS is about 12 dB apart.
    EXPECT_GT(fLeft, 4.0f * MilesTestRms(kFrames, 1, BLOCK, 4 * BLOCK));
    AIL_set_stream_volume(pkStream, 0);
    // Played and dropped so the volume change has been served before the silent check.
    Play(BLOCK);
    kFrames = Play(2 * BLOCK);
    EXPECT_LT(MilesTestPeak(kFrames, 0, 0, 2 * BLOCK), SILENCE);
}

// Damaged files: a stream plays what it can read and then ends, or does not open at all.
TEST_F(MilesStreamTest, NamedDamageEndsOrRefusesTheStream) {
    const std::vector<uint8_t> kTone = MakeTone(STEREO_16);
    // The tone's data is 4 bytes per frame, 176400 bytes, so what is left is the header; damage
    // offsets count from its end.
    const uint32_t uiHeader = uint32_t(kTone.size()) - 4 * RATE;
    struct Case {
        const char* szName;
        std::vector<uint8_t> kImage;
        uint32_t uiFailReadsFrom;  // UINT32_MAX: reads do not fail
        bool bOpens;
        int32_t iLoopCount;
        uint32_t uiPlayedFrames;   // until the status leaves playing
    };
    // Cut data keeps 2 * RATE bytes, half a second of frames; the failing read starts 13230 frames
    // in, 0.3 s; 30 bytes end inside the fmt body at bytes 20 to 35; 10 bytes cannot hold the
    // 12-byte RIFF header.
    const std::vector<Case> kCases = {
        {"cut data plays what is there", std::vector<uint8_t>(kTone.begin(), kTone.begin() + uiHeader + 2 * RATE),
         UINT32_MAX, true, 1, RATE / 2},
        // Endless, so that only the failure can end it: it must not wrap onto a file it cannot read.
        {"a read failure after opening ends the stream", kTone, uiHeader + 4 * (RATE * 3 / 10), true, 0,
         RATE * 3 / 10},
        {"a header running past the end", std::vector<uint8_t>(kTone.begin(), kTone.begin() + 30), UINT32_MAX, false,
         0, 0},
        {"a file shorter than a RIFF header", std::vector<uint8_t>(kTone.begin(), kTone.begin() + 10), UINT32_MAX, false,
         0, 0},
        {"an unsupported coding",
         MilesTestRiff({{"fmt ", MilesTestFormat(3, 1, RATE, 32)}, {"data", std::vector<uint8_t>(4000, 0)}}),
         UINT32_MAX, false, 0, 0},
        {"no data chunk", MilesTestRiff({{"fmt ", MilesTestFormat(1, 1, RATE, 16)}}), UINT32_MAX, false, 0, 0},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.szName);
        m_kFiles.Put("damaged.wav", kCase.kImage);
        // Set for every case, UINT32_MAX included, because the cases share one name and Put keeps
        // an earlier failure offset.
        m_kFiles.FailReadsFrom("damaged.wav", kCase.uiFailReadsFrom);
        MilesStream* pkStream = AIL_open_stream(m_pkDriver, "damaged.wav", 0);
        EXPECT_EQ(pkStream != nullptr, kCase.bOpens);
        if (!pkStream) {
            // A refused open must leave no file open.
            EXPECT_EQ(m_kFiles.OpenCount(), 0u);
            continue;
        }
        AIL_set_stream_loop_count(pkStream, kCase.iLoopCount);
        AIL_start_stream(pkStream);
        const uint32_t uiFrames = FramesUntilDone(pkStream, 3 * RATE);
        EXPECT_GE(uiFrames, kCase.uiPlayedFrames - SLACK);
        EXPECT_LE(uiFrames, kCase.uiPlayedFrames + SLACK);
        AIL_close_stream(pkStream);
        // Closing releases the file at once, not only at shutdown.
        EXPECT_EQ(m_kFiles.OpenCount(), 0u);
    }
    // A name never put opens with handle 0, and the stream must be refused.
    EXPECT_EQ(AIL_open_stream(m_pkDriver, "missing.wav", 0), nullptr);
}

TEST_F(MilesStreamTest, ShutdownWithAStreamOpenClosesItsFile) {
    MilesStream* pkStream = OpenStream(MakeTone(MONO_8), 0);
    AIL_start_stream(pkStream);
    Play(BLOCK);
    EXPECT_EQ(m_kFiles.OpenCount(), 1u);
    // Shutdown closes the open stream's file and marks it done; the handle still goes to
    // AIL_close_stream after.
    AIL_shutdown();
    EXPECT_EQ(m_kFiles.OpenCount(), 0u);
    EXPECT_EQ(AIL_stream_status(pkStream), MILES_STATUS_DONE);
    AIL_close_stream(pkStream);
}

TEST_F(MilesStreamTest, PushedPcmFramesPlayAndAreCounted) {
    constexpr uint32_t PCM_RATE = 22050;
    MilesPcmStream* pkStream = MilesOpenPcmStream(PCM_RATE, 2);
    ASSERT_NE(pkStream, nullptr);
    // With nothing pushed, a fresh PCM stream reports done.
    EXPECT_EQ(MilesPcmStreamStatus(pkStream), MILES_STATUS_DONE);
    constexpr uint32_t QUARTER = PCM_RATE / 4;
    // QUARTER is 5512 frames (22050 / 4 truncated), so PUSHED is 11024.
    constexpr uint32_t PUSHED = 2 * QUARTER;
    // Interleaved stereo, so frame QUARTER starts at sample 2 * QUARTER for the second push.
    const std::vector<int16_t> kHalfSecond = MilesTestStereo(MilesTestTone(PUSHED, PCM_RATE / TONE_HZ, 0.25f));
    // Two pushes: the second queues behind the first.
    EXPECT_EQ(MilesPushPcmFrames(pkStream, kHalfSecond.data(), QUARTER), QUARTER);
    EXPECT_EQ(MilesPushPcmFrames(pkStream, kHalfSecond.data() + 2 * QUARTER, QUARTER), QUARTER);
    EXPECT_EQ(MilesPcmStreamFramesQueued(pkStream), PUSHED);

    // A quarter second of output is about 5512 frames at the stream's rate, so about one push
    // plays; the right channel is measured.
    const std::vector<float> kFrames = Play(RATE / 4);
    EXPECT_NEAR(MilesTestZeroCrossings(kFrames, 1, 0, RATE / 4), ToneCrossings(RATE / 4), 10.0);
    EXPECT_EQ(MilesPcmStreamStatus(pkStream), MILES_STATUS_PLAYING);
    const uint64_t ulPlayed = MilesPcmStreamFramesPlayed(pkStream);
    EXPECT_NEAR(double(ulPlayed), QUARTER, 64.0);
    // Queued plus played must still equal what was pushed.
    EXPECT_EQ(MilesPcmStreamFramesQueued(pkStream), PUSHED - ulPlayed);

    // Half a second more outlasts what is left, so the queue runs dry and every pushed frame
    // counts as played.
    Play(RATE / 2);
    EXPECT_EQ(MilesPcmStreamStatus(pkStream), MILES_STATUS_DONE);
    EXPECT_EQ(MilesPcmStreamFramesPlayed(pkStream), PUSHED);

    // Fed again after running dry, it plays again; a gain of 0 silences it.
    MilesSetPcmStreamGain(pkStream, 0.0f);
    // Pushing into a drained stream plays it again without a separate start.
    MilesPushPcmFrames(pkStream, kHalfSecond.data(), QUARTER);
    EXPECT_EQ(MilesPcmStreamStatus(pkStream), MILES_STATUS_PLAYING);
    Play(BLOCK);
    EXPECT_LT(MilesTestPeak(Play(BLOCK), 0, 0, BLOCK), SILENCE);
    MilesClosePcmStream(pkStream);
}

TEST(MilesPcmStream, OpensOnlyOnAnOpenDriver) {
    MilesALBackend kBackend;
    kBackend.UseLoopback(true);
    MilesInstallBackend(&kBackend);
    // Before AIL_startup there is no driver to open on.
    EXPECT_EQ(MilesOpenPcmStream(22050, 2), nullptr);
    ASSERT_NE(AIL_startup(), 0);
    MilesDriver* pkDriver = AIL_open_digital_driver(RATE, 16, 2, 0);
    ASSERT_NE(pkDriver, nullptr);
    // Three channels and a rate of 0 are refused on an open driver; one channel is taken.
    EXPECT_EQ(MilesOpenPcmStream(22050, 3), nullptr);
    EXPECT_EQ(MilesOpenPcmStream(0, 2), nullptr);
    MilesPcmStream* pkStream = MilesOpenPcmStream(22050, 1);
    EXPECT_NE(pkStream, nullptr);
    AIL_close_digital_driver(pkDriver);
    // After the driver closes, new streams are refused and a stream opened before takes no frames.
    EXPECT_EQ(MilesOpenPcmStream(22050, 2), nullptr);
    EXPECT_EQ(MilesPushPcmFrames(pkStream, std::vector<int16_t>(10).data(), 10), 0u);
    MilesInstallBackend(nullptr);
}

// A clock the test moves.
class TestClock : public Win32ClockSource {
public:
    // Only Advance moves it, so time stands still between services.
    uint64_t NowNanoseconds() override { return m_ulNow; }
    void Advance(double dSeconds) { m_ulNow += uint64_t(dSeconds * 1e9); }

private:
    uint64_t m_ulNow = 5'000'000'000ull;
};

TEST(MilesNullOutput, ASampleEndsWhenTheClockSaysSo) {
    struct Case {
        const char* szName;
        bool bSimulateNoDevice;
        bool bAskInEnvironment;
    };
    const Case akCases[] = {{"no device", true, false}, {"asked for in the environment", false, true}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.szName);
        TestClock kClock;
        Win32SetClockSource(&kClock);
        // Set only around opening the driver and unset right after, so no later case or test sees
        // it.
        if (kCase.bAskInEnvironment) setenv(MILES_OUTPUT_ENV, "null", 1);
        MilesALBackend kBackend;
        kBackend.SimulateNoDevice(kCase.bSimulateNoDevice);
        MilesInstallBackend(&kBackend);
        ASSERT_NE(AIL_startup(), 0);
        MilesDriver* pkDriver = AIL_open_digital_driver(RATE, 16, 2, 0);
        unsetenv(MILES_OUTPUT_ENV);
        ASSERT_NE(pkDriver, nullptr);
        // The null output is chosen rather than the driver failing to open.
        EXPECT_EQ(MilesGetOutputKind(), MILES_OUTPUT_NULL);
        EXPECT_STREQ(MilesGetOutputName(), "null output");

        const std::vector<uint8_t> kHalfSecond = MilesTestWav16(RATE, 1, MilesTestTone(RATE / 2, 100.0f, 0.25f));
        MilesSample* pkSample = AIL_allocate_sample_handle(pkDriver);
        ASSERT_NE(AIL_set_sample_file(pkSample, kHalfSecond.data(), MILES_FILE_TYPE_DETECT,
                                      uint32_t(kHalfSecond.size())),
                  0);
        AIL_start_sample(pkSample);
        // Served often without the clock moving, nothing plays on.
        for (int i = 0; i < 10; ++i) MilesServe();
        // 0.25 + 0.24 = 0.49 s of clock time, just short of the sample's 0.5 s.
        kClock.Advance(0.25);
        MilesServe();
        kClock.Advance(0.24);
        MilesServe();
        EXPECT_EQ(AIL_sample_status(pkSample), MILES_STATUS_PLAYING);
        // 0.02 more takes the clock to 0.51 s, past the end.
        kClock.Advance(0.02);
        MilesServe();
        EXPECT_EQ(AIL_sample_status(pkSample), MILES_STATUS_DONE);
        EXPECT_EQ(kBackend.TakeALError(), 0);
        AIL_shutdown();
        // Shutdown resets the output kind, so the next case starts without one.
        EXPECT_EQ(MilesGetOutputKind(), MILES_OUTPUT_NONE);
        MilesInstallBackend(nullptr);
        Win32SetClockSource(nullptr);
    }
}

}  // namespace
