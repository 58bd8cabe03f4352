// The OpenAL backend on OpenAL Soft's loopback device: what the calls make audible.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/miles/Miles.h"
#include "platform/miles/MilesALBackend.h"
#include "platform/win32/Win32Debug.h"
#include "tests/platform/miles/MilesTestWav.h"

namespace MilesALBackendTestFile {

namespace {

// Output rate of every driver the fixture opens, and the rate of the tone images, so one second of
// tone is RATE frames.
constexpr uint32_t RATE = 44100;
// Each render is 4096 frames, about 93 ms at RATE, and fills 8192 floats because the output is
// interleaved stereo.
constexpr uint32_t RENDER_FRAMES = 4096;
// Measures leave out the first frames, where OpenAL ramps new gains in.
constexpr uint32_t SETTLED = 1024;
// Peak level below which a channel counts as silent in the float frames the loopback renders.
constexpr float SILENCE = 1e-6f;

// Each test gets a fresh backend in loopback mode, a started layer and one open driver. Audio is
// pulled on demand with Render instead of flowing to a device, so a test can set state, render,
// and measure the result.
class MilesLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the layer starts, so the driver opened below renders into the buffers
        // RenderLoopback fills.
        m_kBackend.UseLoopback(true);
        // AIL_ calls now dispatch to this backend; TearDown installs nullptr again after shutting
        // the layer down.
        MilesInstallBackend(&m_kBackend);
        ASSERT_NE(AIL_startup(), 0);
        m_pkDriver = AIL_open_digital_driver(RATE, 16, 2, 0);
        ASSERT_NE(m_pkDriver, nullptr);
        // A long tone, so that nothing ends inside one render unless a test wants it to.
        m_kTone = MilesTestWav16(RATE, 1, MilesTestTone(4 * RATE, 100.0f, 0.25f));
    }
    // Shutdown comes first, while this backend is still installed, so it tears down what it
    // opened.
    void TearDown() override {
        AIL_shutdown();
        MilesInstallBackend(nullptr);
    }

    // Frames are interleaved: frame i has left at 2i and right at 2i + 1, the channels 0 and 1 the
    // measuring helpers take. Casting to size_t before doubling keeps the size out of 32-bit
    // arithmetic. A failed render is recorded as a test failure, and the zeroed buffer is still
    // returned.
    std::vector<float> Render(uint32_t uiFrames = RENDER_FRAMES) {
        std::vector<float> kFrames(2 * size_t(uiFrames));
        EXPECT_TRUE(m_kBackend.RenderLoopback(kFrames.data(), uiFrames));
        return kFrames;
    }

    // A 2D sample on the fixture's driver with the image's format detected from its header. Loop
    // count 1 plays once and 0 repeats without end, as LoopCountOnePlaysOnceAndZeroKeepsPlaying
    // checks.
    MilesSample* NewSample(const std::vector<uint8_t>& kImage, int32_t iLoopCount) {
        MilesSample* pkSample = AIL_allocate_sample_handle(m_pkDriver);
        EXPECT_NE(pkSample, nullptr);
        AIL_init_sample(pkSample);
        EXPECT_NE(AIL_set_sample_file(pkSample, kImage.data(), MILES_FILE_TYPE_DETECT, uint32_t(kImage.size())), 0);
        AIL_set_sample_loop_count(pkSample, iLoopCount);
        return pkSample;
    }

    // The provider the enumeration offers, opened with the program's 16 samples, and its listener.
    void Open3D() {
        // The enumeration state starts null; the first call yields the first provider and returns
        // 1.
        MilesProviderEnum* pkState = nullptr;
        const char* szName = nullptr;
        ASSERT_EQ(AIL_enumerate_3D_providers(&pkState, &m_pkProvider, &szName), 1);
        // Opening a provider reports success as 0, unlike the setters here, which return 1.
        ASSERT_EQ(AIL_open_3D_provider(m_pkProvider), 0);
        const int32_t iSamples = 16;
        // This limit of 16 is the count TheProviderHandsOutAsManyHandlesAsThePreferenceSays
        // allocates against.
        EXPECT_EQ(AIL_set_3D_provider_preference(m_pkProvider, MILES_PREF_MAX_SAMPLES, &iSamples), 1);
        m_pkListener = AIL_open_3D_listener(m_pkProvider);
        ASSERT_NE(m_pkListener, nullptr);
    }

    // Each 3D sample loops without end and has distances 100 and 1. ANearerSourceIsLouder relies
    // on the reference of 1.
    Miles3DSample* New3DSample(const std::vector<uint8_t>& kImage, float fX, float fY, float fZ) {
        Miles3DSample* pkSample = AIL_allocate_3D_sample_handle(m_pkProvider);
        EXPECT_NE(pkSample, nullptr);
        EXPECT_NE(AIL_set_3D_sample_file(pkSample, kImage.data(), uint32_t(kImage.size())), 0);
        AIL_set_3D_sample_loop_count(pkSample, 0);
        AIL_set_3D_sample_distances(pkSample, 100.0f, 1.0f);
        AIL_set_3D_position(pkSample, fX, fY, fZ);
        return pkSample;
    }

    MilesALBackend m_kBackend;
    MilesDriver* m_pkDriver = nullptr;
    MilesProvider* m_pkProvider = nullptr;
    Miles3DObject* m_pkListener = nullptr;
    std::vector<uint8_t> m_kTone;
};

// Each measurement restarts the same sample at a new volume and takes the left channel's RMS over
// the settled frames. Linear scaling gives 127 / 63 ≈ 2.016, and the 5% tolerance allows about
// ±0.1.
TEST_F(MilesLoopbackTest, VolumeScalesAmplitudeAndNegativeVolumeIsSilent) {
    MilesSample* pkSample = NewSample(m_kTone, 0);
    const auto RmsAt = [&](int32_t iVolume) {
        AIL_set_sample_volume(pkSample, iVolume);
        AIL_start_sample(pkSample);
        const std::vector<float> kFrames = Render();
        return MilesTestRms(kFrames, 0, SETTLED, RENDER_FRAMES);
    };
    const float fFull = RmsAt(127);
    const float fHalf = RmsAt(63);
    ASSERT_GT(fHalf, 0.0f);
    EXPECT_NEAR(fFull / fHalf, 127.0f / 63.0f, 0.05f * 127.0f / 63.0f);

    // Negative volumes come from data defaults: silence, and nothing OpenAL objects to.
    AIL_set_sample_volume(pkSample, -127);
    // Restarting after the volume change makes the render reflect the negative volume.
    AIL_start_sample(pkSample);
    const std::vector<float> kFrames = Render();
    EXPECT_LT(MilesTestPeak(kFrames, 0, SETTLED, RENDER_FRAMES), SILENCE);
    EXPECT_LT(MilesTestPeak(kFrames, 1, SETTLED, RENDER_FRAMES), SILENCE);
    // Zero means no OpenAL error was recorded, so the negative volume reached OpenAL only as a
    // value it accepts.
    EXPECT_EQ(m_kBackend.TakeALError(), 0);
}

// The short image is 2000 frames, about 45 ms, so with loop count 1 it ends inside the first
// 4096-frame render. Peaks are checked from frame 2100 to leave a 100-frame margin past its end.
TEST_F(MilesLoopbackTest, LoopCountOnePlaysOnceAndZeroKeepsPlaying) {
    const std::vector<uint8_t> kShort = MilesTestWav16(RATE, 1, MilesTestTone(2000, 100.0f, 0.25f));
    MilesSample* pkOnce = NewSample(kShort, 1);
    AIL_start_sample(pkOnce);
    EXPECT_EQ(AIL_sample_status(pkOnce), MILES_STATUS_PLAYING);
    std::vector<float> kFrames = Render();
    // The status turns to DONE only through the render, not when the sample is started.
    EXPECT_EQ(AIL_sample_status(pkOnce), MILES_STATUS_DONE);
    EXPECT_LT(MilesTestPeak(kFrames, 0, 2100, RENDER_FRAMES), SILENCE);

    MilesSample* pkEndless = NewSample(kShort, 0);
    AIL_start_sample(pkEndless);
    kFrames = Render();
    EXPECT_EQ(AIL_sample_status(pkEndless), MILES_STATUS_PLAYING);
    // With loop count 0 the tone wraps around, so frames past 2100 still carry it above 0.05.
    EXPECT_GT(MilesTestPeak(kFrames, 0, 2100, RENDER_FRAMES), 0.05f);
    // Stopping reports DONE at once, without another render.
    AIL_stop_sample(pkEndless);
    EXPECT_EQ(AIL_sample_status(pkEndless), MILES_STATUS_DONE);
}

TEST_F(MilesLoopbackTest, RestartBeginsAtTheFirstSample) {
    // A burst at the start and silence after it: only a rewound sample sounds again.
    const std::vector<uint8_t> kBurst = MilesTestWav16(RATE, 1, MilesTestTone(1000, 100.0f, 0.25f, 7000));
    // The tone fills the first 1000 frames. The checks expect the sound before frame 1000 and
    // silence from frame 1100.
    MilesSample* pkSample = NewSample(kBurst, 1);
    AIL_start_sample(pkSample);
    std::vector<float> kFrames = Render();
    EXPECT_GT(MilesTestPeak(kFrames, 0, 0, 1000), 0.05f);
    EXPECT_LT(MilesTestPeak(kFrames, 0, 1100, RENDER_FRAMES), SILENCE);
    // The sample has not ended yet, so the second start restarts a playing sample rather than
    // starting a finished one.
    ASSERT_EQ(AIL_sample_status(pkSample), MILES_STATUS_PLAYING);

    AIL_start_sample(pkSample);
    kFrames = Render();
    EXPECT_GT(MilesTestPeak(kFrames, 0, 0, 1000), 0.05f);
}

// Pan 0 must put at least four times the RMS on the left, 63 must stay within 10% of centre, and
// 126 must leave the left at most a quarter of the right. A silent right channel yields a ratio of
// 1e9, which the hard-left case accepts.
TEST_F(MilesLoopbackTest, PanMovesTheSampleBetweenTheChannels) {
    MilesSample* pkSample = NewSample(m_kTone, 0);
    const struct {
        int32_t iPan;
        float fMinLeftOverRight;
        float fMaxLeftOverRight;
    } akCases[] = {{0, 4.0f, 1e9f}, {63, 0.9f, 1.1f}, {126, 0.0f, 0.25f}};
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.iPan);
        AIL_set_sample_pan(pkSample, kCase.iPan);
        AIL_start_sample(pkSample);
        const std::vector<float> kFrames = Render();
        const float fLeft = MilesTestRms(kFrames, 0, SETTLED, RENDER_FRAMES);
        const float fRight = MilesTestRms(kFrames, 1, SETTLED, RENDER_FRAMES);
        ASSERT_GT(fLeft + fRight, 0.01f);
        const float fRatio = fRight > 0.0f ? fLeft / fRight : 1e9f;
        EXPECT_GE(fRatio, kCase.fMinLeftOverRight);
        EXPECT_LE(fRatio, kCase.fMaxLeftOverRight);
    }
}

// The sample first holds the full tone, then a set with the first 1000 bytes is refused. It then
// starts as DONE and renders silence, so the refusal also drops the image it held before.
TEST_F(MilesLoopbackTest, RefusedImageLeavesTheSampleSilent) {
    MilesSample* pkSample = NewSample(m_kTone, 0);
    std::vector<uint8_t> kCut(m_kTone.begin(), m_kTone.begin() + 1000);
    EXPECT_EQ(AIL_set_sample_file(pkSample, kCut.data(), MILES_FILE_TYPE_DETECT, uint32_t(kCut.size())), 0);
    AIL_start_sample(pkSample);
    EXPECT_EQ(AIL_sample_status(pkSample), MILES_STATUS_DONE);
    const std::vector<float> kFrames = Render();
    EXPECT_LT(MilesTestPeak(kFrames, 0, 0, RENDER_FRAMES), SILENCE);
    EXPECT_EQ(m_kBackend.TakeALError(), 0);
}

// A rate OpenAL cannot take is refused when the image is set, with the layer's log line, so that a
// sample is never reported loaded and then plays nothing; every rate taken plays without AL error.
TEST_F(MilesLoopbackTest, RatesOutsideOneHertzTo384KilohertzAreRefusedWithALogLine) {
    // The sink appends each debug line to kLog through the context pointer. It is removed at the
    // end, so later tests do not write into this local.
    std::string kLog;
    Win32SetDebugOutputSink([](const char* szText, void* pContext) { *static_cast<std::string*>(pContext) += szText; },
                            &kLog);
    // Rate 0 and everything above 384000 are refused. This includes 0x80000000 and 0xFFFFFFFF,
    // which would be negative if read as signed 32-bit.
    const struct {
        uint32_t uiRate;
        bool bTaken;
    } akCases[] = {{0, false}, {1, true}, {8000, true}, {384000, true}, {384001, false}, {0x80000000u, false},
                   {0xFFFFFFFFu, false}};
    MilesSample* pkSample = AIL_allocate_sample_handle(m_pkDriver);
    ASSERT_NE(pkSample, nullptr);
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.uiRate);
        kLog.clear();
        // Only the header rate varies; every image holds RATE frames of tone.
        const std::vector<uint8_t> kImage = MilesTestWav16(kCase.uiRate, 1, MilesTestTone(RATE, 100.0f, 0.25f));
        // One handle serves every case, and re-initialising it keeps cases from leaking state into
        // one another.
        AIL_init_sample(pkSample);
        EXPECT_EQ(AIL_set_sample_file(pkSample, kImage.data(), MILES_FILE_TYPE_DETECT, uint32_t(kImage.size())),
                  kCase.bTaken ? 1 : 0);
        MilesWavInfo kInfo;
        // The WAV info query applies the same limit as setting the image.
        EXPECT_EQ(AIL_WAV_info(kImage.data(), &kInfo, uint32_t(kImage.size())), kCase.bTaken ? 1 : 0);
        EXPECT_EQ(kLog.find("sample rate outside 1 Hz .. 384 kHz") != std::string::npos, !kCase.bTaken) << kLog;
        // The sample is started and rendered even when refused, so the no-AL-error check covers
        // both outcomes.
        AIL_start_sample(pkSample);
        Render(256);
        EXPECT_EQ(m_kBackend.TakeALError(), 0);
        // A frame stream at such a rate is not opened either.
        MilesPcmStream* pkStream = MilesOpenPcmStream(kCase.uiRate, 1);
        EXPECT_EQ(pkStream != nullptr, kCase.bTaken);
        if (pkStream) MilesClosePcmStream(pkStream);
    }
    Win32SetDebugOutputSink(nullptr, nullptr);
}

TEST_F(MilesLoopbackTest, PlaybackRateChangesThePitch) {
    MilesSample* pkSample = NewSample(m_kTone, 0);
    AIL_start_sample(pkSample);
    // Zero crossings over the settled frames stand in for pitch.
    const int iNormal = MilesTestZeroCrossings(Render(), 0, SETTLED, RENDER_FRAMES);
    // Twice the tone's own rate, 88200, should double the crossings; the ratio may be off by 0.1.
    AIL_set_sample_playback_rate(pkSample, int32_t(RATE * 2));
    AIL_start_sample(pkSample);
    const int iDouble = MilesTestZeroCrossings(Render(), 0, SETTLED, RENDER_FRAMES);
    EXPECT_NEAR(double(iDouble) / iNormal, 2.0, 0.1);
    // A rate of zero or below is taken as 1 Hz: OpenAL never sees a pitch it refuses.
    AIL_set_sample_playback_rate(pkSample, -5);
    AIL_start_sample(pkSample);
    Render();
    EXPECT_EQ(m_kBackend.TakeALError(), 0);
}

// Allocation stops at the preferred 16. Releasing handle 5 makes that same handle the next one
// handed out, and the pool is full again after it.
TEST_F(MilesLoopbackTest, TheProviderHandsOutAsManyHandlesAsThePreferenceSays) {
    Open3D();
    std::vector<Miles3DSample*> kSamples;
    for (int i = 0; i < 16; ++i) {
        kSamples.push_back(AIL_allocate_3D_sample_handle(m_pkProvider));
        ASSERT_NE(kSamples.back(), nullptr) << i;
    }
    EXPECT_EQ(AIL_allocate_3D_sample_handle(m_pkProvider), nullptr);
    AIL_release_3D_sample_handle(kSamples[5]);
    EXPECT_EQ(AIL_allocate_3D_sample_handle(m_pkProvider), kSamples[5]);
    EXPECT_EQ(AIL_allocate_3D_sample_handle(m_pkProvider), nullptr);

    // The 2D pool has its own limit, MILES_MAX_2D_SAMPLES, and all 16 3D handles held do not
    // reduce it.
    std::vector<MilesSample*> k2D;
    for (int i = 0; i < MILES_MAX_2D_SAMPLES; ++i) {
        k2D.push_back(AIL_allocate_sample_handle(m_pkDriver));
        ASSERT_NE(k2D.back(), nullptr) << i;
    }
    EXPECT_EQ(AIL_allocate_sample_handle(m_pkDriver), nullptr);
    EXPECT_EQ(m_kBackend.TakeALError(), 0);
}

TEST_F(MilesLoopbackTest, ANearerSourceIsLouder) {
    Open3D();
    Miles3DSample* pkSample = New3DSample(m_kTone, 0.0f, 0.0f, 2.0f);
    // The source moves along the z axis, and both channels are summed so the measure does not
    // depend on pan.
    const auto RmsAt = [&](float fDistance) {
        AIL_set_3D_position(pkSample, 0.0f, 0.0f, fDistance);
        AIL_start_3D_sample(pkSample);
        const std::vector<float> kFrames = Render();
        return MilesTestRms(kFrames, 0, SETTLED, RENDER_FRAMES) + MilesTestRms(kFrames, 1, SETTLED, RENDER_FRAMES);
    };
    const float fAtTwo = RmsAt(2.0f);
    const float fAtFour = RmsAt(4.0f);
    ASSERT_GT(fAtFour, 0.0f);
    // Inverse distance with reference 1: half as loud at twice the distance.
    EXPECT_NEAR(fAtTwo / fAtFour, 2.0f, 0.1f);
}

// Distances of -1 must be turned into values OpenAL accepts. The sample keeps playing through a
// render, with no AL error and a finite RMS.
TEST_F(MilesLoopbackTest, RangesOfTheDataDefaultPlayWithoutALError) {
    Open3D();
    Miles3DSample* pkSample = New3DSample(m_kTone, 0.0f, 0.0f, 2.0f);
    AIL_set_3D_sample_distances(pkSample, -1.0f, -1.0f);
    AIL_start_3D_sample(pkSample);
    EXPECT_EQ(AIL_3D_sample_status(pkSample), MILES_STATUS_PLAYING);
    const std::vector<float> kFrames = Render();
    EXPECT_EQ(m_kBackend.TakeALError(), 0);
    EXPECT_EQ(AIL_3D_sample_status(pkSample), MILES_STATUS_PLAYING);
    EXPECT_TRUE(std::isfinite(MilesTestRms(kFrames, 0, 0, RENDER_FRAMES)));
}

TEST_F(MilesLoopbackTest, AStereoImagePlaysCentredIn3D) {
    Open3D();
    // Sound in the left channel only: unmixed, it would stay on the left.
    const std::vector<int16_t> kMono = MilesTestTone(RATE, 100.0f, 0.25f);
    std::vector<int16_t> kStereo;
    // Each mono sample is followed by a 0, which builds an image with sound in the left channel
    // only.
    for (int16_t sSample : kMono) kStereo.insert(kStereo.end(), {sSample, 0});
    Miles3DSample* pkSample = New3DSample(MilesTestWav16(RATE, 2, kStereo), 0.0f, 0.0f, 2.0f);
    AIL_start_3D_sample(pkSample);
    const std::vector<float> kFrames = Render();
    const float fLeft = MilesTestRms(kFrames, 0, SETTLED, RENDER_FRAMES);
    const float fRight = MilesTestRms(kFrames, 1, SETTLED, RENDER_FRAMES);
    ASSERT_GT(fLeft, 0.01f);
    // The right channel must be within 10% of the left, so the two channels were mixed before
    // positioning.
    EXPECT_NEAR(fRight / fLeft, 1.0f, 0.1f);
}

TEST_F(MilesLoopbackTest, AnApproachingSourceSoundsHigherThanARecedingOne) {
    Open3D();
    Miles3DSample* pkSample = New3DSample(m_kTone, 0.0f, 0.0f, 10.0f);
    // The source sits 10 units ahead; only its velocity changes between the two measurements.
    const auto CrossingsAt = [&](float fVelocityZ) {
        AIL_set_3D_velocity_vector(pkSample, 0.0f, 0.0f, fVelocityZ);
        AIL_start_3D_sample(pkSample);
        return MilesTestZeroCrossings(Render(), 0, SETTLED, RENDER_FRAMES);
    };
    // 0.05 units per millisecond: 50 per second, towards the listener and away.
    const int iApproaching = CrossingsAt(-0.05f);
    const int iReceding = CrossingsAt(0.05f);
    // Integer division makes this "more than 10% more crossings": with 20 receding, approaching
    // needs at least 23.
    EXPECT_GT(iApproaching, iReceding + iReceding / 10);
}

// The listener as the engine places it: face and up are the second and third columns of the
// system's rotation, positions (x, z, y) of the system's.
TEST_F(MilesLoopbackTest, AxesFollowTheEnginesFrame) {
    Open3D();
    // Rows is the engine's rotation, and the source is given in the engine's axes.
    struct Case {
        const char* szName;
        float afRows[3][3];
        float afSource[3];
        int iLouder;  // 0 left, 1 right, -1 neither
    };
    const Case akCases[] = {
        {"identity, source at +X", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {2, 0, 0}, 1},
        {"identity, source at -X", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {-2, 0, 0}, 0},
        {"facing +X, source at +Y", {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}, {0, 2, 0}, 0},
        {"identity, source ahead", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 2, 0}, -1},
    };
    Miles3DSample* pkSample = New3DSample(m_kTone, 0.0f, 0.0f, 0.0f);
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.szName);
        // m aliases the case's rotation so the call below reads as matrix indexing.
        const float(&m)[3][3] = kCase.afRows;
        // Face is column 1 and up is column 2, each passed with the second and third components
        // swapped. For the identity, face goes in as (0, 0, 1), the engine's +Y, and up as (0, 1,
        // 0), the engine's +Z.
        AIL_set_3D_orientation(m_pkListener, m[0][1], m[2][1], m[1][1], m[0][2], m[2][2], m[1][2]);
        // The source gets the same swap, (x, z, y). Facing +X with up +Z puts +Y on the left,
        // which is why the third case expects the left channel louder.
        AIL_set_3D_position(pkSample, kCase.afSource[0], kCase.afSource[2], kCase.afSource[1]);
        AIL_start_3D_sample(pkSample);
        const std::vector<float> kFrames = Render();
        const float fLeft = MilesTestRms(kFrames, 0, SETTLED, RENDER_FRAMES);
        const float fRight = MilesTestRms(kFrames, 1, SETTLED, RENDER_FRAMES);
        ASSERT_GT(fLeft + fRight, 0.01f);
        // A side must be more than twice the other; a source straight ahead must keep the channels
        // within 10%.
        if (kCase.iLouder == 0) {
            EXPECT_GT(fLeft, 2.0f * fRight);
        } else if (kCase.iLouder == 1) {
            EXPECT_GT(fRight, 2.0f * fLeft);
        } else {
            EXPECT_NEAR(fLeft / fRight, 1.0f, 0.1f);
        }
    }
    EXPECT_EQ(m_kBackend.TakeALError(), 0);
}

// The provider is closed while one of its samples plays, then its listener is closed and still
// used. This must end the 3D sample, refuse new handles and cause no AL error.
TEST_F(MilesLoopbackTest, ClosingTheProviderFirstAndShuttingDownTwiceAreHarmless) {
    Open3D();
    Miles3DSample* pkSample = New3DSample(m_kTone, 0.0f, 0.0f, 2.0f);
    AIL_start_3D_sample(pkSample);
    MilesSample* pk2D = NewSample(m_kTone, 0);
    AIL_start_sample(pk2D);
    Render(256);

    // The engine's order: the provider, then its listener.
    AIL_close_3D_provider(m_pkProvider);
    AIL_close_3D_listener(m_pkListener);
    AIL_set_3D_position(m_pkListener, 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(AIL_3D_sample_status(pkSample), MILES_STATUS_DONE);
    EXPECT_EQ(AIL_allocate_3D_sample_handle(m_pkProvider), nullptr);
    EXPECT_EQ(m_kBackend.TakeALError(), 0);

    // A second shutdown must do nothing; TearDown then calls it a third time.
    AIL_shutdown();
    AIL_shutdown();
    EXPECT_EQ(AIL_sample_status(pk2D), MILES_STATUS_DONE);
    // After shutdown there is no output, so a render reports false even for zero frames.
    EXPECT_FALSE(m_kBackend.RenderLoopback(nullptr, 0));
    // Started again, the layer opens an output as before.
    ASSERT_NE(AIL_startup(), 0);
    // A restart after the double shutdown must open an output as in SetUp.
    EXPECT_NE(AIL_open_digital_driver(RATE, 16, 2, 0), nullptr);
}

// Runs without the fixture: opening a driver before startup fails. A second driver while one is
// open fails, closing twice is harmless, and a closed driver hands out no samples.
TEST(MilesALBackend, NoOutputBeforeStartup) {
    MilesALBackend kBackend;
    kBackend.UseLoopback(true);
    MilesInstallBackend(&kBackend);
    EXPECT_EQ(AIL_open_digital_driver(RATE, 16, 2, 0), nullptr);
    ASSERT_NE(AIL_startup(), 0);
    MilesDriver* pkDriver = AIL_open_digital_driver(RATE, 16, 2, 0);
    EXPECT_NE(pkDriver, nullptr);
    // One output at a time.
    EXPECT_EQ(AIL_open_digital_driver(RATE, 16, 2, 0), nullptr);
    AIL_close_digital_driver(pkDriver);
    AIL_close_digital_driver(pkDriver);
    EXPECT_EQ(AIL_allocate_sample_handle(pkDriver), nullptr);
    MilesInstallBackend(nullptr);
}

}  // namespace

}  // namespace MilesALBackendTestFile
