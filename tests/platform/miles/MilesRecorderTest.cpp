// The recording backend and the layer's dispatch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/miles/Miles.h"
#include "platform/miles/MilesALBackend.h"
#include "platform/miles/MilesRecorder.h"
#include "tests/platform/miles/MilesTestWav.h"

namespace {

// The recorder of the default place, as game tests meet it.
MilesRecorder& DefaultRecorder() {
    // With no backend installed, the layer's default is expected to be a recorder.
    MilesRecorder* pkRecorder = dynamic_cast<MilesRecorder*>(MilesGetBackend());
    EXPECT_NE(pkRecorder, nullptr);
    return *pkRecorder;
}

// The log names handles by kind with a count from 1 (driver#1, 2d#1, 3d#1). The window shows as
// "window" and an image as its format summary. MILES_FILE_TYPE_DETECT shows as -1 and
// MILES_NO_ROOM as -1. The preference shows by its name, "Maximum supported samples".
TEST(MilesRecorder, LogsAScriptedStartupAndSampleSequenceExactly) {
    MilesRecorder& rkRecorder = DefaultRecorder();
    const std::vector<uint8_t> kImage = MilesTestWav16(22050, 1, MilesTestTone(100, 10.0f, 0.5f));
    const uint32_t uiBytes = uint32_t(kImage.size());
    int iWindow = 0;

    AIL_set_redist_directory("redist\\");
    ASSERT_NE(AIL_startup(), 0);
    MilesDriver* pkDriver = AIL_open_digital_driver(22050, 8, 2, 0);
    AIL_set_DirectSound_HWND(pkDriver, &iWindow);
    MilesProviderEnum* pkState = nullptr;
    MilesProvider* pkProvider = nullptr;
    const char* szName = nullptr;
    MilesProvider* pkFound = nullptr;
    // Enumeration runs until a call returns 0, which the log shows as index 1. The substring match
    // accepts the recorder's "(recording)" suffix.
    while (AIL_enumerate_3D_providers(&pkState, &pkProvider, &szName)) {
        if (std::string(szName).find("Miles Fast 2D") != std::string::npos) pkFound = pkProvider;
    }
    ASSERT_NE(pkFound, nullptr);
    EXPECT_EQ(AIL_open_3D_provider(pkFound), 0);
    EXPECT_EQ(AIL_3D_room_type(pkFound), MILES_NO_ROOM);
    const int32_t iSamples = 16;
    AIL_set_3D_provider_preference(pkFound, MILES_PREF_MAX_SAMPLES, &iSamples);
    Miles3DObject* pkListener = AIL_open_3D_listener(pkFound);
    AIL_set_3D_position(pkListener, 1, 3, 2);
    AIL_set_3D_velocity_vector(pkListener, 1, 0, 0.5f);
    AIL_set_3D_orientation(pkListener, 0, 0, 1, 0, 1, 0);

    MilesSample* pkSample = AIL_allocate_sample_handle(pkDriver);
    AIL_init_sample(pkSample);
    AIL_set_sample_file(pkSample, kImage.data(), MILES_FILE_TYPE_DETECT, uiBytes);
    AIL_set_sample_loop_count(pkSample, 1);
    AIL_set_sample_volume(pkSample, 127);
    AIL_set_sample_pan(pkSample, 63);
    AIL_set_sample_playback_rate(pkSample, 22050);
    AIL_start_sample(pkSample);
    // The status results are discarded; the log records them as 4.
    AIL_sample_status(pkSample);
    AIL_stop_sample(pkSample);
    AIL_release_sample_handle(pkSample);

    Miles3DSample* pk3D = AIL_allocate_3D_sample_handle(pkFound);
    AIL_set_3D_sample_file(pk3D, kImage.data(), uiBytes);
    AIL_set_3D_sample_loop_count(pk3D, 0);
    AIL_set_3D_sample_distances(pk3D, 50, 5);
    AIL_set_3D_sample_volume(pk3D, 100);
    AIL_set_3D_sample_playback_rate(pk3D, 11025);
    AIL_set_3D_position(pk3D, 4, 6, 5);
    AIL_set_3D_velocity_vector(pk3D, 0.001f, 0, 0);
    AIL_start_3D_sample(pk3D);
    AIL_3D_sample_status(pk3D);
    AIL_stop_3D_sample(pk3D);
    AIL_release_3D_sample_handle(pk3D);

    // This close order, provider then listener, matches the one the OpenAL test calls the
    // engine's.
    AIL_close_3D_provider(pkFound);
    AIL_close_3D_listener(pkListener);
    AIL_close_digital_driver(pkDriver);
    AIL_shutdown();

    const std::vector<std::string> kExpected = {
        "AIL_set_redist_directory(\"redist\\\")",
        "AIL_startup() -> 1",
        "AIL_open_digital_driver(22050, 8, 2, 0) -> driver#1",
        "AIL_set_DirectSound_HWND(driver#1, window)",
        "AIL_enumerate_3D_providers(0) -> provider#1 \"Miles Fast 2D (recording)\"",
        "AIL_enumerate_3D_providers(1) -> 0",
        "AIL_open_3D_provider(provider#1) -> 0",
        "AIL_3D_room_type(provider#1) -> -1",
        "AIL_set_3D_provider_preference(provider#1, \"Maximum supported samples\", 16) -> 1",
        "AIL_open_3D_listener(provider#1) -> listener#1",
        "AIL_set_3D_position(listener#1, 1, 3, 2)",
        "AIL_set_3D_velocity_vector(listener#1, 1, 0, 0.5)",
        "AIL_set_3D_orientation(listener#1, 0, 0, 1, 0, 1, 0)",
        "AIL_allocate_sample_handle(driver#1) -> 2d#1",
        "AIL_init_sample(2d#1)",
        "AIL_set_sample_file(2d#1, wav 22050 Hz 16-bit 1 ch 100 frames, -1) -> 1",
        "AIL_set_sample_loop_count(2d#1, 1)",
        "AIL_set_sample_volume(2d#1, 127)",
        "AIL_set_sample_pan(2d#1, 63)",
        "AIL_set_sample_playback_rate(2d#1, 22050)",
        "AIL_start_sample(2d#1)",
        "AIL_sample_status(2d#1) -> 4",
        "AIL_stop_sample(2d#1)",
        "AIL_release_sample_handle(2d#1)",
        "AIL_allocate_3D_sample_handle(provider#1) -> 3d#1",
        "AIL_set_3D_sample_file(3d#1, wav 22050 Hz 16-bit 1 ch 100 frames) -> 1",
        "AIL_set_3D_sample_loop_count(3d#1, 0)",
        "AIL_set_3D_sample_distances(3d#1, 50, 5)",
        "AIL_set_3D_sample_volume(3d#1, 100)",
        "AIL_set_3D_sample_playback_rate(3d#1, 11025)",
        "AIL_set_3D_position(3d#1, 4, 6, 5)",
        "AIL_set_3D_velocity_vector(3d#1, 0.001, 0, 0)",
        "AIL_start_3D_sample(3d#1)",
        "AIL_3D_sample_status(3d#1) -> 4",
        "AIL_stop_3D_sample(3d#1)",
        "AIL_release_3D_sample_handle(3d#1)",
        "AIL_close_3D_provider(provider#1)",
        "AIL_close_3D_listener(listener#1)",
        "AIL_close_digital_driver(driver#1)",
        "AIL_shutdown()",
    };
    // The whole log is compared, so an extra, missing or reordered call fails the test.
    EXPECT_EQ(rkRecorder.GetLog(), kExpected);
}

// This recorder is local and installed for this test only. FailCall makes the named call answer
// failure, which the log shows as "-> 0".
TEST(MilesRecorder, AnswersWhatTheTestSets) {
    MilesRecorder kRecorder;
    MilesInstallBackend(&kRecorder);
    kRecorder.FailCall("AIL_open_digital_driver");
    ASSERT_NE(AIL_startup(), 0);
    EXPECT_EQ(AIL_open_digital_driver(44100, 16, 2, 0), nullptr);
    EXPECT_EQ(kRecorder.GetLog().back(), "AIL_open_digital_driver(44100, 16, 2, 0) -> 0");

    // Without an output no provider opens.
    kRecorder.SetProviderNames({"Other", "Miles Fast 2D (second)"});
    MilesProviderEnum* pkState = nullptr;
    MilesProvider* pkProvider = nullptr;
    const char* szName = nullptr;
    std::vector<std::string> kNames;
    while (AIL_enumerate_3D_providers(&pkState, &pkProvider, &szName)) kNames.push_back(szName);
    EXPECT_EQ(kNames, (std::vector<std::string>{"Other", "Miles Fast 2D (second)"}));
    EXPECT_NE(AIL_open_3D_provider(pkProvider), 0);
    MilesInstallBackend(nullptr);
}

// A preference with another name returns 0 and leaves the limit at MILES_DEFAULT_3D_SAMPLES. A
// limit of 2 then makes the third allocation fail and log "-> 0".
TEST(MilesRecorder, KeepsLimitsAndStatuses) {
    MilesRecorder& rkRecorder = DefaultRecorder();
    ASSERT_NE(AIL_startup(), 0);
    MilesDriver* pkDriver = AIL_open_digital_driver(22050, 16, 2, 0);
    MilesProviderEnum* pkState = nullptr;
    MilesProvider* pkProvider = nullptr;
    const char* szName = nullptr;
    ASSERT_EQ(AIL_enumerate_3D_providers(&pkState, &pkProvider, &szName), 1);
    ASSERT_EQ(AIL_open_3D_provider(pkProvider), 0);
    const int32_t iTwo = 2;
    EXPECT_EQ(AIL_set_3D_provider_preference(pkProvider, "Something else", &iTwo), 0);
    EXPECT_EQ(rkRecorder.Get3DSampleLimit(), size_t(MILES_DEFAULT_3D_SAMPLES));
    EXPECT_EQ(AIL_set_3D_provider_preference(pkProvider, MILES_PREF_MAX_SAMPLES, &iTwo), 1);
    Miles3DSample* pkFirst = AIL_allocate_3D_sample_handle(pkProvider);
    Miles3DSample* pkSecond = AIL_allocate_3D_sample_handle(pkProvider);
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_EQ(AIL_allocate_3D_sample_handle(pkProvider), nullptr);
    EXPECT_EQ(rkRecorder.GetLog().back(), "AIL_allocate_3D_sample_handle(provider#1) -> 0");

    AIL_start_3D_sample(pkSecond);
    EXPECT_EQ(AIL_3D_sample_status(pkSecond), MILES_STATUS_PLAYING);
    // A test ends a sound as the output would.
    rkRecorder.Set3DSampleStatus(pkSecond, MILES_STATUS_DONE);
    EXPECT_EQ(AIL_3D_sample_status(pkSecond), MILES_STATUS_DONE);

    // A damaged image is refused here too, so game tests see what the program would.
    const std::vector<uint8_t> kCut = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    EXPECT_EQ(AIL_set_3D_sample_file(pkFirst, kCut.data(), uint32_t(kCut.size())), 0);

    // Closing the driver closes what plays on it.
    AIL_close_digital_driver(pkDriver);
    EXPECT_EQ(AIL_3D_sample_status(pkSecond), MILES_STATUS_DONE);
    EXPECT_EQ(AIL_allocate_3D_sample_handle(pkProvider), nullptr);
}

TEST(MilesBackendPlace, TheRecorderIsTheDefaultAndTheProgramChoosesOpenAL) {
    EXPECT_NE(dynamic_cast<MilesRecorder*>(MilesGetBackend()), nullptr);
    // After this, the layer's default backend is an OpenAL backend.
    MilesSetDefaultBackendFactory(MilesALBackend::CreateDefault);
    EXPECT_NE(dynamic_cast<MilesALBackend*>(MilesGetBackend()), nullptr);
    MilesRecorder kInstalled;
    // An installed backend takes precedence over the default; installing nullptr removes it again.
    MilesInstallBackend(&kInstalled);
    EXPECT_EQ(MilesGetBackend(), &kInstalled);
    MilesInstallBackend(nullptr);
}

// Null handles must not reach the recorder. Nothing is logged, status is 0, opening a provider
// returns nonzero (failure), and enumeration returns 0.
TEST(MilesDispatch, NullHandlesDoNothing) {
    MilesRecorder& rkRecorder = DefaultRecorder();
    AIL_close_digital_driver(nullptr);
    AIL_start_sample(nullptr);
    AIL_set_3D_position(static_cast<Miles3DSample*>(nullptr), 1, 2, 3);
    EXPECT_EQ(AIL_allocate_sample_handle(nullptr), nullptr);
    EXPECT_EQ(AIL_sample_status(nullptr), 0u);
    EXPECT_NE(AIL_open_3D_provider(nullptr), 0);
    EXPECT_EQ(AIL_enumerate_3D_providers(nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(rkRecorder.GetLog().empty());
}

}  // namespace
