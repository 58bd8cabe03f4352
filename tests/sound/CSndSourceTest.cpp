/*
 * Tests that a sound source turns its type, pitch, volume, pan, position and velocity into sound
 * library calls, by comparing the recorder's log of those calls with an expected sequence. The
 * fixture writes 16-bit mono WAV files and a sound list with one section per type. Each test loads
 * these before it creates sources from the engine by type name. Range tests move a source and call
 * the engine's Update, which keeps, gives up or restarts its voice. Other tests cover the voice
 * limit, a second listener, releasing data and the factors behind the effective volume and pitch,
 * and a second fixture rebuilds the engine on an OpenAL loopback backend to check the rendered
 * peak level instead of a log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/miles/MilesALBackend.h"
#include "sound/CSndListener.h"
#include "sound/CSndSourcePC.h"
#include "sound/CSndVoice.h"
#include "tests/sound/SndDataTest.h"
#include "tools/demodata/PelvorDemoSound.h"

namespace CSndSourceTestFile {

namespace {

using Log = std::vector<std::string>;

// Writes sound files under the game path and loads sound lists into the fixture's engine. Tests
// call PutWav and Types before CreateSource, because a source is made from the name of a type that
// is already loaded.
class SndSourceTest : public SndDataTest {
protected:
    // A 16-bit mono PCM file of that rate and frame count: a square wave of that amplitude.
    void PutWav(const std::string& kStem, uint32_t uiRate, uint32_t uiFrames = 100, int16_t sAmplitude = 0) {
        std::vector<int16_t> kSamples(uiFrames);
        // Sample f is -amplitude for frames 0-19, +amplitude for frames 20-39 and so on, giving a
        // 40-frame period. With the default amplitude of 0 every sample is 0 and the file is
        // silent, which is enough for tests that only read the call log.
        for (uint32_t f = 0; f < uiFrames; ++f) kSamples[f] = (f / 20) % 2 ? sAmplitude : static_cast<int16_t>(-sAmplitude);
        const std::string kBytes = PelvorDemoData::MonoPcm16Wav(uiRate, kSamples);
        // The directory must exist before WriteWholeFile can create the file inside it.
        std::filesystem::create_directories(game + "/data/Sound");
        ASSERT_TRUE(WriteWholeFile(SoundFile(kStem), kBytes));
    }
    // Types of one line each: "Name File Playback Volume MaxRange MinRange [Groups]".
    void Types(const std::vector<std::string>& kLines) {
        // NrSndTypes is taken from the number of lines. Each line follows its [SndTypeN] header
        // with no separator, so every line must already end in \r\n, as TypeText's lines do; for
        // example, two lines give [SndType0] and [SndType1].
        std::string kText = "[SndTypeGeneral]\r\nNrSndTypes=" + std::to_string(kLines.size()) + "\r\n";
        for (size_t i = 0; i < kLines.size(); ++i) kText += "[SndType" + std::to_string(i) + "]\r\n" + kLines[i];
        LoadList(kText);
    }
    static std::string TypeText(const std::string& kName, const std::string& kStem, const char* pcPlayback,
                                const char* pcVolume, float fMax = 10.0f, float fMin = 1.0f, const char* pcGroups = "") {
        // std::to_string prints floats with six decimals, so a range of 10 is written as
        // 10.000000. Every type gets Priority 1 and UnloadOnSndSourceDestroy 1, and
        // ReleasesAndDestructionHandEverythingBack relies on that flag.
        std::string k = "Name=" + kName + "\r\nFileName=" + kStem + "\r\nPlaybackType=" + pcPlayback +
                        "\r\nMaxRange=" + std::to_string(fMax) + "\r\nMinRange=" + std::to_string(fMin) +
                        "\r\nPriority=1\r\nUnloadOnSndSourceDestroy=1\r\nSndGroups=" + pcGroups + "\r\n";
        // A null volume leaves the key out, so the type reads a missing volume; the stream case
        // uses this.
        if (pcVolume) k += std::string("Volume=") + pcVolume + "\r\n";
        return k;
    }
};

}  // namespace

// Each case plays one type after the same pitch, position and velocity. Pitch 1.5 times the file's
// 22050 Hz gives a rate of 33075. Volume 1 gives 127 and 0.5 gives 63 (63.5 cut down). Position
// (1, 2, 3) arrives as (1, 3, 2), with y and z swapped; velocity (1000, 0, 0) arrives as (1, 0,
// 0); and Play(false) gives a loop count of 1.
TEST_F(SndSourceTest, PlayingCallsTheSoundLibraryInOrderWithConvertedArguments) {
    PutWav("tone", 22050);
    struct Case {
        const char* pcName;
        const char* pcPlayback;
        bool b3D;
        const char* pcVolume;
        Log kExpected;
    };
    // The 2D cases set a pan instead of a position, and the stream asks the library for its rate
    // before it scales that rate by the pitch.
    const Case akCases[] = {
        {"3D sample", "NORMAL", true, "1", {"AIL_allocate_3D_sample_handle(provider#1) -> 3d#1", "AIL_set_3D_sample_file(3d#1, wav 22050 Hz 16-bit 1 ch 100 frames) -> 1",
          "AIL_set_3D_sample_loop_count(3d#1, 1)", "AIL_set_3D_sample_distances(3d#1, 10, 1)",
          "AIL_set_3D_sample_volume(3d#1, 127)", "AIL_set_3D_sample_playback_rate(3d#1, 33075)",
          "AIL_set_3D_position(3d#1, 1, 3, 2)", "AIL_set_3D_velocity_vector(3d#1, 1, 0, 0)",
          "AIL_start_3D_sample(3d#1)"}},
        {"3D filtered", "FILTERED", true, "0.5", {"AIL_allocate_3D_sample_handle(provider#1) -> 3d#1", "AIL_set_3D_sample_file(3d#1, wav 22050 Hz 16-bit 1 ch 100 frames) -> 1",
          "AIL_set_3D_sample_loop_count(3d#1, 1)", "AIL_set_3D_sample_distances(3d#1, 10, 1)",
          "AIL_set_3D_sample_volume(3d#1, 63)", "AIL_set_3D_sample_playback_rate(3d#1, 33075)",
          "AIL_set_3D_position(3d#1, 1, 3, 2)", "AIL_set_3D_velocity_vector(3d#1, 1, 0, 0)",
          "AIL_start_3D_sample(3d#1)"}},
        {"2D sample", "NORMAL", false, "1",
         {"AIL_allocate_sample_handle(driver#1) -> 2d#1", "AIL_init_sample(2d#1)",
          "AIL_set_sample_file(2d#1, wav 22050 Hz 16-bit 1 ch 100 frames, -1) -> 1", "AIL_set_sample_loop_count(2d#1, 1)",
          "AIL_set_sample_volume(2d#1, 127)", "AIL_set_sample_pan(2d#1, 63)",
          "AIL_set_sample_playback_rate(2d#1, 33075)", "AIL_start_sample(2d#1)"}},
        // A type without a volume reads -1: the layer gets the negative value and clamps it.
        {"stream", "STREAMED", false, nullptr,
         {"AIL_open_stream(driver#1, \"file:data/Sound/tone.wav\", 0) -> stream#1 (wav 22050 Hz 16-bit 1 ch 100 frames)",
          "AIL_set_stream_loop_count(stream#1, 1)", "AIL_set_stream_volume(stream#1, -127)",
          "AIL_set_stream_pan(stream#1, 63)", "AIL_stream_info(stream#1) -> 22050 Hz",
          "AIL_set_stream_playback_rate(stream#1, 33075)", "AIL_start_stream(stream#1)"}},
    };
    // Each pass loads a fresh list and clears the log only after the setup calls, so each log
    // holds just Play's calls. Each pass also stops the source, drops it and unloads the types at
    // its end, and every expected log starts again at handle #1.
    for (const Case& rkCase : akCases) {
        SCOPED_TRACE(rkCase.pcName);
        Types({TypeText("T", "tone", rkCase.pcPlayback, rkCase.pcVolume)});
        CVeskRCPtr<CSndSource> spSource = m_upEngine->CreateSource("T", rkCase.b3D);
        ASSERT_TRUE(spSource.IsValid());
        spSource->SetPitch(1.5f);
        spSource->SetPosition(SgPoint3(1, 2, 3));
        spSource->SetVelocity(SgPoint3(1000, 0, 0));
        m_kMiles.ClearLog();
        EXPECT_TRUE(spSource->Play(false));
        EXPECT_EQ(m_kMiles.GetLog(), rkCase.kExpected);
        EXPECT_TRUE(spSource->IsPlaying());
        spSource->Stop();
        spSource = nullptr;
        m_upEngine->UnloadTypes();
    }
}

// Pitches, volumes and pans far outside what the game sets still reach the library as ints in
// range: a float converted to an int it does not fit is undefined.
TEST_F(SndSourceTest, OutOfRangeValuesReachTheLibraryClamped) {
    PutWav("tone", 22050);
    Types({TypeText("T", "tone", "NORMAL", "1")});
    CVeskRCPtr<CSndSource> spSource = m_upEngine->CreateSource("T", false);
    // The source is played looping so it stays active while the values change. Each setter sends
    // its value to the library at once, so the log shows it with no Update.
    ASSERT_TRUE(spSource->Play(true));
    const struct {
        const char* pcName;
        float fValue;
        const char* pcRate;
        const char* pcPan;
    } akCases[] = {
        {"huge", 1e30f, "AIL_set_sample_playback_rate(2d#1, 2147483647)", "AIL_set_sample_pan(2d#1, 2147483647)"},
        {"huge negative", -1e30f, "AIL_set_sample_playback_rate(2d#1, -2147483648)",
         "AIL_set_sample_pan(2d#1, -2147483648)"},
        {"not a number", std::nanf(""), "AIL_set_sample_playback_rate(2d#1, 0)", "AIL_set_sample_pan(2d#1, 0)"},
    };
    // 1e30 and -1e30 reach the int limits and NaN reaches 0, both for the rate (pitch times 22050)
    // and for the pan.
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        m_kMiles.ClearLog();
        spSource->SetPitch(kCase.fValue);
        spSource->SetPan(kCase.fValue);
        const Log kLog = m_kMiles.GetLog();
        // The line is searched for rather than compared with the whole log, because a setter may
        // log other calls too; on failure the whole log is printed.
        EXPECT_NE(std::find(kLog.begin(), kLog.end(), kCase.pcRate), kLog.end()) << ::testing::PrintToString(kLog);
        EXPECT_NE(std::find(kLog.begin(), kLog.end(), kCase.pcPan), kLog.end()) << ::testing::PrintToString(kLog);
    }
    spSource->Stop();
}

namespace {

// Counts the log entries that equal kLine exactly, for checks where only some calls in a log
// matter.
int Count(const Log& kLog, const std::string& kLine) {
    int iCount = 0;
    for (const std::string& k : kLog) iCount += k == kLine ? 1 : 0;
    return iCount;
}

}  // namespace

// With MaxRange 10, a looping source that leaves its range stops and releases its 3D handle. It
// then holds no voice but stays active and listed with the engine. When it comes back it gets a
// new handle, set up from scratch.
TEST_F(SndSourceTest, ALoopingSourceGivesItsVoiceUpOutOfRangeAndStartsAgainWhenBack) {
    PutWav("tone", 22050);
    Types({TypeText("Loop", "tone", "NORMAL", "1", 10.0f)});
    CVeskRCPtr<CSndSource> spSource = m_upEngine->CreateSource("Loop", true);
    ASSERT_TRUE(spSource->Play(true));
    EXPECT_EQ(spSource->GetPreviousDistanceSquared(), 9999999.0f);

    // Kept as the engine always did: the first range test starts a source begun within range again.
    m_kMiles.ClearLog();
    // This first Update starts the sample again on the handle it already has, with no new
    // allocation, and stores the squared distance, which is 0 here.
    m_upEngine->Update();
    EXPECT_EQ(Count(m_kMiles.GetLog(), "AIL_start_3D_sample(3d#1)"), 1);
    EXPECT_EQ(Count(m_kMiles.GetLog(), "AIL_allocate_3D_sample_handle(provider#1) -> 3d#1"), 0) << "the voice is kept";
    EXPECT_EQ(spSource->GetPreviousDistanceSquared(), 0.0f);

    struct Step {
        const char* pcName;
        SgPoint3 kPosition;
        Log kCalls;  // of the sample handle, in order
        int iVoices;
    };
    // Squared distances: (3, 0, 4) is 25, inside 100; (20, 0, 0) is 400, out; (0, 30, 0) is 900,
    // still out; (0, 0, 10) is exactly 100 and counts as back in range. On its return the handle
    // gets loop count 0 for looping, rate 22050 because no pitch was set, and position (0, 10, 0)
    // with y and z swapped.
    const Step akSteps[] = {
        {"still inside", SgPoint3(3, 0, 4), {}, 1},
        {"leaves", SgPoint3(20, 0, 0), {"AIL_stop_3D_sample(3d#1)", "AIL_release_3D_sample_handle(3d#1)"}, 0},
        {"stays out", SgPoint3(0, 30, 0), {}, 0},
        {"comes back", SgPoint3(0, 0, 10),
         {"AIL_allocate_3D_sample_handle(provider#1) -> 3d#1",
          "AIL_set_3D_sample_file(3d#1, wav 22050 Hz 16-bit 1 ch 100 frames) -> 1",
          "AIL_set_3D_sample_loop_count(3d#1, 0)", "AIL_set_3D_sample_distances(3d#1, 10, 1)",
          "AIL_set_3D_sample_volume(3d#1, 127)", "AIL_set_3D_sample_playback_rate(3d#1, 22050)",
          "AIL_set_3D_position(3d#1, 0, 10, 0)", "AIL_set_3D_velocity_vector(3d#1, 0, 0, 0)",
          "AIL_start_3D_sample(3d#1)"},
         1},
    };
    for (const Step& rkStep : akSteps) {
        SCOPED_TRACE(rkStep.pcName);
        spSource->SetPosition(rkStep.kPosition);
        m_kMiles.ClearLog();
        m_upEngine->Update();
        Log kCalls;
        for (const std::string& k : m_kMiles.GetLog()) {
            // Keeps only calls on the 3D handle and the allocate and release calls, so other
            // entries in the log do not enter the comparison.
            if (k.find("3d#") != std::string::npos || k.find("3D_sample_handle") != std::string::npos) kCalls.push_back(k);
        }
        EXPECT_EQ(kCalls, rkStep.kCalls);
        EXPECT_EQ(spSource->GetVoiceCount(), rkStep.iVoices);
        EXPECT_TRUE(spSource->IsActive()) << "a looping source out of range stays active";
        EXPECT_GE(m_upEngine->GetActive3DSources().Find(spSource.Get()), 0);
    }
    spSource->Stop();
    EXPECT_FALSE(spSource->IsActive());
    EXPECT_EQ(spSource->GetVoiceCount(), 0);
}

// Unlike a looping source, a source played once keeps its voice out of range. Its range factor
// drops to 0, and this reaches the library only when its volume is next set. The source ends once
// the library reports its sample done.
TEST_F(SndSourceTest, ASourcePlayedOnceIsSilencedOutOfRangeAtItsNextVolumeAndEndsWithItsSound) {
    PutWav("tone", 22050);
    Types({TypeText("Once", "tone", "NORMAL", "1", 10.0f)});
    CVeskRCPtr<CSndSource> spSource = m_upEngine->CreateSource("Once", true);
    ASSERT_TRUE(spSource->Play(false));
    m_upEngine->Update();
    EXPECT_EQ(spSource->GetRangeFactor(), 1.0f);

    // 11 m is past the MaxRange of 10, so this Update sets the range factor to 0.
    spSource->SetPosition(SgPoint3(11, 0, 0));
    m_kMiles.ClearLog();
    m_upEngine->Update();
    EXPECT_EQ(spSource->GetRangeFactor(), 0.0f);
    EXPECT_EQ(Count(m_kMiles.GetLog(), "AIL_set_3D_sample_volume(3d#1, 0)"), 0) << "not before its volume is next applied";
    EXPECT_EQ(spSource->GetVoiceCount(), 1);
    // Setting the volume is what pushes the range factor to the library: 127 × 1 × 0 gives a
    // library volume of 0.
    spSource->SetVolume(1.0f);
    EXPECT_EQ(Count(m_kMiles.GetLog(), "AIL_set_3D_sample_volume(3d#1, 0)"), 1);

    spSource->SetPosition(SgPoint3(0, 0, 0));
    m_upEngine->Update();
    EXPECT_EQ(spSource->GetRangeFactor(), 1.0f);

    // The sound ends: the next update makes the source inactive and gives its voice back.
    m_kMiles.Set3DSampleStatus(spSource->GetVoice(0)->Get3DHandle(), MILES_STATUS_DONE);
    m_upEngine->Update();
    EXPECT_FALSE(spSource->IsActive());
    EXPECT_EQ(m_upEngine->GetActive3DSources().Find(spSource.Get()), -1);
    EXPECT_EQ(spSource->GetVoiceCount(), 0);
}

// Sixteen 3D sources get handles. The seventeenth Play returns false and leaves that source
// inactive with no voice, until one of the sixteen stops and gives its handle back.
TEST_F(SndSourceTest, TheSeventeenthPlayingSourceHasNoVoiceUntilAnotherStops) {
    PutWav("tone", 22050);
    Types({TypeText("T", "tone", "NORMAL", "1")});
    std::vector<CVeskRCPtr<CSndSource>> kSources;
    for (int i = 0; i < 17; ++i) kSources.push_back(m_upEngine->CreateSource("T", true));
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(kSources[i]->Play(true)) << i;
    EXPECT_FALSE(kSources[16]->Play(true));
    EXPECT_FALSE(kSources[16]->IsActive());
    EXPECT_EQ(kSources[16]->GetVoiceCount(), 0);
    kSources[3]->Stop();
    EXPECT_TRUE(kSources[16]->Play(true)) << "a stopped source gave its handle back";
    EXPECT_TRUE(kSources[16]->IsPlaying());
}

// Listener 1 stands at (5, 5, 0) facing +X, and listener 0 faces +Y. A source of listener 1 keeps
// its offset in listener 1's frame and is placed at that same offset in listener 0's frame. At
// listener 1 it lands on listener 0 at (7, 8, 9), logged as (7, 9, 8). 10 m ahead along +X becomes
// 10 m ahead along +Y, (0, 10, 0), logged as (0, 0, 10). MaxRange 100 keeps both sources in range.
TEST_F(SndSourceTest, ASourceOfAnotherListenerIsPlacedAroundListenerZero) {
    PutWav("tone", 22050);
    Types({TypeText("T", "tone", "NORMAL", "1", 100.0f)});
    ASSERT_EQ(m_upEngine->AddListener().GetIndex(), 1);
    // Rows; the second column is where a listener faces, the third its up. Listener 1 faces +X.
    const float afFacingX[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    const float afFacingY[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    struct Case {
        const char* pcName;
        SgPoint3 kListener0;
        SgPoint3 kSource;
        const char* pcExpected;
    };
    const Case akCases[] = {
        {"at listener 1", SgPoint3(7, 8, 9), SgPoint3(5, 5, 0), "AIL_set_3D_position(3d#1, 7, 9, 8)"},
        {"10 m ahead of listener 1", SgPoint3(0, 0, 0), SgPoint3(15, 5, 0), "AIL_set_3D_position(3d#1, 0, 0, 10)"},
    };
    for (const Case& rkCase : akCases) {
        SCOPED_TRACE(rkCase.pcName);
        m_upEngine->SetListener(0, afFacingY, rkCase.kListener0, SgPoint3(0, 0, 0));
        m_upEngine->SetListener(1, afFacingX, SgPoint3(5, 5, 0), SgPoint3(0, 0, 0));
        // The third argument, 1, is the index of the listener that AddListener just returned.
        CVeskRCPtr<CSndSource> spSource = m_upEngine->CreateSource("T", true, 1);
        spSource->SetPosition(rkCase.kSource);
        m_kMiles.ClearLog();
        ASSERT_TRUE(spSource->Play(true));
        EXPECT_EQ(Count(m_kMiles.GetLog(), rkCase.pcExpected), 1);
        spSource->Stop();
    }
}

TEST_F(SndSourceTest, ReleasesAndDestructionHandEverythingBack) {
    PutWav("tone", 22050);
    // Both types use the same tone.wav; T is played from the sound memory and S as a stream.
    Types({TypeText("T", "tone", "NORMAL", "1"), TypeText("S", "tone", "STREAMED", "1")});

    // Stop on a source that never played calls nothing.
    CVeskRCPtr<CSndSource> spIdle = m_upEngine->CreateSource("T", true);
    m_kMiles.ClearLog();
    spIdle->Stop();
    EXPECT_EQ(m_kMiles.GetLog(), Log{});

    // The sound memory takes the file back from a playing source: it stops and lets go of it.
    CVeskRCPtr<CSndSource> spPlaying = m_upEngine->CreateSource("T", false);
    ASSERT_TRUE(spPlaying->Play(true));
    EXPECT_EQ(Memory()->GetEntryCount(), 1);
    m_kMiles.ClearLog();
    spPlaying->ReleaseData();
    EXPECT_EQ(m_kMiles.GetLog(), (Log{"AIL_stop_sample(2d#1)", "AIL_release_sample_handle(2d#1)"}));
    EXPECT_FALSE(spPlaying->IsActive());
    EXPECT_EQ(spPlaying->GetMemoryEntry(), nullptr);
    EXPECT_EQ(Memory()->GetEntryCount(), 0) << "its last user gone, the file is unloaded";
    ASSERT_TRUE(spPlaying->Play(true)) << "the next Play loads the file again";
    EXPECT_EQ(Memory()->GetEntryCount(), 1);
    spPlaying = nullptr;
    EXPECT_EQ(Memory()->GetEntryCount(), 0) << "destruction hands the entry back with the type's unload flag";

    // A stream still playing when its source goes is closed.
    CVeskRCPtr<CSndSource> spStream = m_upEngine->CreateSource("S", false);
    ASSERT_TRUE(spStream->Play(false));
    m_kMiles.ClearLog();
    spStream = nullptr;
    EXPECT_EQ(Count(m_kMiles.GetLog(), "AIL_close_stream(stream#1)"), 1);
}

TEST_F(SndSourceTest, VolumeAndPitchAreTheProductsOfMasterGroupsTypeRangeAndSource) {
    PutWav("tone", 22050);
    const CVeskRCPtr<CVeskIniFile> spGroups =
        new CVeskIniFakeFile("groups.ini", "[SndGroups]\r\nG0=A\r\nG1=B\r\nCount=2\r\n");
    m_upEngine->LoadGroups(spGroups.Get());
    m_upEngine->SetGroupVolume("A", 0.5f);
    m_upEngine->SetGroupPitch("A", 2.0f);
    m_upEngine->SetGroupVolume("B", 0.25f);
    m_upEngine->SetGroupPitch("B", 0.5f);
    struct Case {
        const char* pcGroups;
        float fMaster;
        bool bRangeOut;  // the source (played once) has left its range
        float fVolume;
        float fPitch;
    };
    // Type volume 0.8, source volume 0.5 and pitch 1.5 throughout.
    const Case akCases[] = {
        {"", 1.0f, false, 0.4f, 1.5f},
        {"A", 1.0f, false, 0.2f, 3.0f},
        {"A,B", 1.0f, false, 0.05f, 1.5f},
        {"A,A", 1.0f, false, 0.1f, 6.0f},
        {"", 0.5f, false, 0.2f, 1.5f},
        {"", 1.0f, true, 0.0f, 1.5f},
    };
    for (const Case& rkCase : akCases) {
        SCOPED_TRACE(std::string(rkCase.pcGroups) + (rkCase.bRangeOut ? " out of range" : ""));
        Types({TypeText("T", "tone", "NORMAL", "0.8", 10.0f, 1.0f, rkCase.pcGroups)});
        m_upEngine->SetMasterVolume(rkCase.fMaster);
        CVeskRCPtr<CSndSource> spSource = m_upEngine->CreateSource("T", true);
        ASSERT_TRUE(spSource->Play(false));
        m_upEngine->Update();
        // The source was played once, so leaving its range keeps its voice and only zeroes the
        // range factor; 50 m is past MaxRange 10.
        if (rkCase.bRangeOut) {
            spSource->SetPosition(SgPoint3(50, 0, 0));
            m_upEngine->Update();
        }
        // These are set after the updates, so the values read back include the range factor just
        // computed.
        spSource->SetVolume(0.5f);
        spSource->SetPitch(1.5f);
        EXPECT_FLOAT_EQ(spSource->GetEffectiveVolume(), rkCase.fVolume);
        EXPECT_FLOAT_EQ(spSource->GetEffectivePitch(), rkCase.fPitch);
        spSource->Stop();
        spSource = nullptr;
        m_upEngine->UnloadTypes();
    }
}

namespace {

// The fixture's engine runs on the recording library; these run on OpenAL's loopback device.
class SndSourceLoopbackTest : public SndSourceTest {
protected:
    // The base fixture's engine is unloaded, stopped and destroyed before the loopback backend is
    // installed. A new engine is created and initialised only after that, so every call the tests
    // make goes to OpenAL.
    void SetUp() override {
        SndSourceTest::SetUp();
        m_upEngine->UnloadTypes();
        m_upEngine->StopAll();
        m_upEngine.reset();
        m_kBackend.UseLoopback(true);
        MilesInstallBackend(&m_kBackend);
        m_upEngine = std::make_unique<CSndEnginePC>();
        ASSERT_TRUE(m_upEngine->Initialize(2, kBudget, false));
    }
    // The loudest sample of that many frames rendered.
    float RenderPeak(uint32_t uiFrames) {
        // Two floats per frame, so the buffer holds a stereo render of uiFrames frames; the peak
        // is the largest absolute value among them.
        std::vector<float> kFrames(2 * size_t(uiFrames));
        EXPECT_TRUE(m_kBackend.RenderLoopback(kFrames.data(), uiFrames));
        float fPeak = 0.0f;
        for (float f : kFrames) fPeak = std::max(fPeak, std::fabs(f));
        return fPeak;
    }

    MilesALBackend m_kBackend;
};

}  // namespace

// 4410 frames at 44100 Hz last 0.1 s at amplitude 12000, about 0.37 of full scale. After 2205
// frames (0.05 s) the tone is still sounding. 8820 more frames carry the render past its end, so
// the next Update finds it done and frees the one-shot.
TEST_F(SndSourceLoopbackTest, AOneShotToneIsHeardAndReleasedAfterItEnds) {
    PutWav("beep", 44100, 4410, 12000);
    Types({TypeText("Beep", "beep", "NORMAL", "1")});
    ASSERT_TRUE(m_upEngine->PlayOneShot("Beep"));
    EXPECT_GT(RenderPeak(2205), 0.1f) << "the tone is heard";
    m_upEngine->Update();
    EXPECT_EQ(m_upEngine->GetOneShotCount(), 1) << "still playing";
    RenderPeak(8820);
    m_upEngine->Update();
    EXPECT_EQ(m_upEngine->GetOneShotCount(), 0) << "released once its sound has ended";
}

// At 0.5 m the hum is well inside MaxRange 10, and at 20 m it is out of range. The first 512
// frames after it leaves are discarded, and only the next 2205 frames are checked for silence.
TEST_F(SndSourceLoopbackTest, ALoopingSourceFallsSilentOutOfRangeAndIsHeardAgainWhenBack) {
    PutWav("hum", 44100, 4410, 12000);
    Types({TypeText("Hum", "hum", "NORMAL", "1", 10.0f, 1.0f)});
    CVeskRCPtr<CSndSource> spSource = m_upEngine->CreateSource("Hum", true);
    spSource->SetPosition(SgPoint3(0, 0.5f, 0));
    ASSERT_TRUE(spSource->Play(true));
    m_upEngine->Update();
    EXPECT_GT(RenderPeak(2205), 0.05f);
    spSource->SetPosition(SgPoint3(0, 20, 0));
    m_upEngine->Update();
    RenderPeak(512);
    EXPECT_LT(RenderPeak(2205), 0.001f) << "out of range";
    spSource->SetPosition(SgPoint3(0, 0.5f, 0));
    m_upEngine->Update();
    EXPECT_GT(RenderPeak(2205), 0.05f) << "back in range";
    spSource->Stop();
}

// One second of tone, 44100 frames, is played looping through the stream path, and Stop ends
// IsPlaying at once.
TEST_F(SndSourceLoopbackTest, AStreamedTypePlaysThroughTheFileLayer) {
    PutWav("music", 44100, 44100, 12000);
    Types({TypeText("Music", "music", "STREAMED", "1")});
    CVeskRCPtr<CSndSource> spSource = m_upEngine->CreateSource("Music", false);
    ASSERT_TRUE(spSource->Play(true));
    m_upEngine->Update();
    EXPECT_GT(RenderPeak(2205), 0.1f);
    EXPECT_TRUE(spSource->IsPlaying());
    spSource->Stop();
    EXPECT_FALSE(spSource->IsPlaying());
}

}  // namespace CSndSourceTestFile
