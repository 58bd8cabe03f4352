#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sound/CSndListener.h"
#include "sound/CSndSourcePC.h"
#include "sound/CSndVoice.h"
#include "tests/sound/SndDataTest.h"

namespace {

using Log = std::vector<std::string>;

class SndSourceTest : public SndDataTest {
protected:
    // A 16-bit mono PCM file of that rate and frame count.
    void PutWav(const std::string& kStem, uint32_t uiRate, uint32_t uiFrames = 100) {
        std::string kBytes(44 + uiFrames * 2, '\0');
        auto Put32 = [&](size_t uiAt, uint32_t v) { std::memcpy(&kBytes[uiAt], &v, 4); };
        auto Put16 = [&](size_t uiAt, uint16_t v) { std::memcpy(&kBytes[uiAt], &v, 2); };
        std::memcpy(&kBytes[0], "RIFF", 4);
        Put32(4, static_cast<uint32_t>(kBytes.size() - 8));
        std::memcpy(&kBytes[8], "WAVEfmt ", 8);
        Put32(16, 16);
        Put16(20, 1);
        Put16(22, 1);
        Put32(24, uiRate);
        Put32(28, uiRate * 2);
        Put16(32, 2);
        Put16(34, 16);
        std::memcpy(&kBytes[36], "data", 4);
        Put32(40, uiFrames * 2);
        std::filesystem::create_directories(game + "/data/Sound");
        ASSERT_TRUE(WriteWholeFile(SoundFile(kStem), kBytes));
    }
    // Types of one line each: "Name File Playback Volume MaxRange MinRange [Groups]".
    void Types(const std::vector<std::string>& kLines) {
        std::string kText = "[SndTypeGeneral]\r\nNrSndTypes=" + std::to_string(kLines.size()) + "\r\n";
        for (size_t i = 0; i < kLines.size(); ++i) kText += "[SndType" + std::to_string(i) + "]\r\n" + kLines[i];
        LoadList(kText);
    }
    static std::string TypeText(const std::string& kName, const std::string& kStem, const char* pcPlayback,
                                const char* pcVolume, float fMax = 10.0f, float fMin = 1.0f, const char* pcGroups = "") {
        std::string k = "Name=" + kName + "\r\nFileName=" + kStem + "\r\nPlaybackType=" + pcPlayback +
                        "\r\nMaxRange=" + std::to_string(fMax) + "\r\nMinRange=" + std::to_string(fMin) +
                        "\r\nPriority=1\r\nUnloadOnSndSourceDestroy=1\r\nSndGroups=" + pcGroups + "\r\n";
        if (pcVolume) k += std::string("Volume=") + pcVolume + "\r\n";
        return k;
    }
};

}  // namespace

TEST_F(SndSourceTest, PlayingCallsTheSoundLibraryInOrderWithConvertedArguments) {
    PutWav("tone", 22050);
    struct Case {
        const char* pcName;
        const char* pcPlayback;
        bool b3D;
        const char* pcVolume;
        Log kExpected;
    };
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
