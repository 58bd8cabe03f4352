// The program's engine over the sound library: the calls it makes, on the recording backend, and
// one start on the OpenAL backend's silent output.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "platform/miles/MilesALBackend.h"
#include "platform/miles/MilesBackend.h"
#include "platform/miles/MilesRecorder.h"
#include "sound/CSndEnginePC.h"
#include "sound/CSndSource.h"
#include "sound/CSndState.h"
#include "tests/Libraries/vesksupport2/IniDiskTest.h"

namespace CSndEnginePCTestFile {

namespace {

using Log = std::vector<std::string>;

// The first two calls of every start: setting the redist folder, then starting the library, with
// its result.
const char* const kStartCalls[] = {
    "AIL_set_redist_directory(\"redist\\\")",
    "AIL_startup() -> 1",
};
// What a start logs after opening the driver when the recorder offers its one provider.
// Enumeration runs until a call returns 0, then come the open with result 0, the room query, a
// sample preference of 16 and the listener.
const char* const kProviderCalls[] = {
    "AIL_enumerate_3D_providers(0) -> provider#1 \"Miles Fast 2D (recording)\"",
    "AIL_enumerate_3D_providers(1) -> 0",
    "AIL_open_3D_provider(provider#1) -> 0",
    "AIL_3D_room_type(provider#1) -> -1",
    "AIL_set_3D_provider_preference(provider#1, \"Maximum supported samples\", 16) -> 1",
    "AIL_open_3D_listener(provider#1) -> listener#1",
};

// Installs the recording backend before GetSndEngine, so the engine is made on it, then clears the
// log so tests see only their own calls. TearDown destroys the engine before removing the backend
// it uses.
class SndEnginePCTest : public ::testing::Test {
protected:
    void SetUp() override {
        MilesInstallBackend(&m_kMiles);
        m_pkEngine = GetSndEngine();
        m_kMiles.ClearLog();
    }
    void TearDown() override {
        DestroySndEngine();
        MilesInstallBackend(nullptr);
    }
    // The sound library's calls since the last take.
    Log Take() {
        // Reads and clears in one step, so two consecutive takes never share a call.
        Log kLog = m_kMiles.GetLog();
        m_kMiles.ClearLog();
        return kLog;
    }
    // Joins the parts, in order, into one expected log.
    static Log Calls(std::initializer_list<std::vector<std::string>> kParts) {
        Log kLog;
        for (const auto& rkPart : kParts) kLog.insert(kLog.end(), rkPart.begin(), rkPart.end());
        return kLog;
    }

    MilesRecorder m_kMiles;
    CSndEnginePC* m_pkEngine = nullptr;
};

const std::vector<std::string> kStart(std::begin(kStartCalls), std::end(kStartCalls));
const std::vector<std::string> kProvider(std::begin(kProviderCalls), std::end(kProviderCalls));

}  // namespace

TEST_F(SndEnginePCTest, TheStartUpOpensTheOutputFormatOfTheQuality) {
    struct Case {
        int iQuality;
        const char* pcDriver;
    };
    // The quality picks the rate and sample bits: 0 gives 22050 Hz at 8 bits, 1 gives 22050 Hz at
    // 16 bits, and 2 gives 44100 Hz at 16 bits.
    const Case akCases[] = {
        {0, "AIL_open_digital_driver(22050, 8, 2, 0) -> driver#1"},
        {1, "AIL_open_digital_driver(22050, 16, 2, 0) -> driver#1"},
        {2, "AIL_open_digital_driver(44100, 16, 2, 0) -> driver#1"},
        // Any other quality keeps the format the engine has: the one of its creation.
        {7, "AIL_open_digital_driver(22050, 8, 2, 0) -> driver#1"},
    };
    for (const Case& rkCase : akCases) {
        SCOPED_TRACE(rkCase.iQuality);
        // Each case takes a fresh engine, and the Take drops the calls of its creation.
        CSndEnginePC* pkEngine = GetSndEngine();
        Take();
        EXPECT_TRUE(pkEngine->Initialize(rkCase.iQuality, 0x800000, false));
        // The expected log is the start calls, then the case's driver line, then the provider
        // calls.
        EXPECT_EQ(Take(), Calls({kStart, {rkCase.pcDriver}, kProvider}));
        EXPECT_TRUE(pkEngine->IsStarted());
        EXPECT_EQ(pkEngine->GetProviderIndex(), 0);
        EXPECT_NE(pkEngine->GetDigitalDriver(), nullptr);
        EXPECT_NE(pkEngine->Get3DListener(), nullptr);
        pkEngine->StopAll();
        // Destroyed, so the next case begins with a newly created engine's format.
        DestroySndEngine();
    }
    // Once set, the format stays for a quality outside the three.
    m_pkEngine = GetSndEngine();
    ASSERT_TRUE(m_pkEngine->Initialize(2, 0x800000, false));
    m_pkEngine->StopAll();
    Take();
    // Index 2 is the driver line, after the two start calls. Quality 7 reopens the driver with the
    // 44100 Hz, 16-bit format that quality 2 left.
    ASSERT_TRUE(m_pkEngine->Initialize(7, 0x800000, false));
    EXPECT_EQ(Take()[2], "AIL_open_digital_driver(44100, 16, 2, 0) -> driver#1");
    EXPECT_EQ(m_pkEngine->GetOutputRate(), 44100);
    m_pkEngine->StopAll();
}

TEST_F(SndEnginePCTest, TheLastProviderNamedMilesFast2DIsChosen) {
    struct Case {
        const char* pcName;
        std::vector<std::string> kNames;
        int iChosen;
    };
    // Matching is sensitive to case and spacing. "miles fast 2d", "Miles Fast  2D", "Miles Fast2D"
    // and "Miles Fast 2" are passed over, while names that continue after "Miles Fast 2D" can be
    // chosen. With no match, Initialize fails and the index is -1.
    const Case akCases[] = {
        {"none matching", {"DirectSound3D", "Miles Fast 3D"}, -1},
        {"one", {"DirectSound3D", "Miles Fast 2D Positional", "EAX"}, 1},
        {"two: the last wins", {"Miles Fast 2D A", "DirectSound3D", "Miles Fast 2D B"}, 2},
        {"near misses", {"Miles Fast 2D", "miles fast 2d", "Miles Fast  2D", "Miles Fast2D", "Miles Fast 2"}, 0},
        {"no providers", {}, -1},
    };
    for (const Case& rkCase : akCases) {
        SCOPED_TRACE(rkCase.pcName);
        m_kMiles.SetProviderNames(rkCase.kNames);
        CSndEnginePC* pkEngine = GetSndEngine();
        Take();
        EXPECT_EQ(pkEngine->Initialize(2, 0x800000, false), rkCase.iChosen != -1);
        EXPECT_EQ(pkEngine->GetProviderIndex(), rkCase.iChosen);
        EXPECT_EQ(pkEngine->IsStarted(), rkCase.iChosen != -1);
        std::vector<std::string> kNames;
        for (int i = 0; i < pkEngine->GetProviderNames().GetCount(); ++i) {
            kNames.push_back(pkEngine->GetProviderNames()[i].GetText());
        }
        EXPECT_EQ(kNames, rkCase.kNames);
        const Log kLog = Take();
        // Provider handles are one-based: a chosen index of 2 is opened as provider#3.
        const std::string kOpened = "AIL_open_3D_provider(provider#" + std::to_string(rkCase.iChosen + 1) + ") -> 0";
        int iOpens = 0;
        // rfind with position 0 is a starts-with test. Exactly one open is expected, or none when
        // no provider matched.
        for (const std::string& rkLine : kLog) iOpens += rkLine.rfind("AIL_open_3D_provider(", 0) == 0;
        EXPECT_EQ(iOpens, rkCase.iChosen == -1 ? 0 : 1);
        if (rkCase.iChosen != -1) {
            EXPECT_NE(std::find(kLog.begin(), kLog.end(), kOpened), kLog.end());
        }
        // A failed engine is not started, so its StopAll leaves the output to the shutdown below.
        pkEngine->StopAll();
        // Called directly, because the failed engine's StopAll leaves the library running and the
        // next case starts it again.
        AIL_shutdown();
        DestroySndEngine();
    }
}

TEST_F(SndEnginePCTest, AProviderThatFailsToOpenStillStartsTheEngine) {
    // The recorder returns 1 from the open. The engine keeps index 0 but then has no open provider
    // and no listener.
    m_kMiles.FailCall("AIL_open_3D_provider");
    EXPECT_TRUE(m_pkEngine->Initialize(2, 0x800000, false));
    EXPECT_TRUE(m_pkEngine->IsStarted());
    EXPECT_EQ(m_pkEngine->GetProviderIndex(), 0);
    EXPECT_EQ(m_pkEngine->GetOpenProvider(), nullptr);
    EXPECT_EQ(m_pkEngine->Get3DListener(), nullptr);
    const Log kLog = Take();
    EXPECT_EQ(kLog.back(), "AIL_open_3D_provider(provider#1) -> 1") << "nothing more of the provider";
    // 2D sounds still have sources; no speaker type reaches a provider that is not open.
    EXPECT_TRUE(CVeskRCPtr<CSndSource>(m_pkEngine->CreateSource("Anything", false)).IsValid());
    m_pkEngine->SetSpeakerType(1);
    EXPECT_EQ(Take(), Log{});
    m_pkEngine->StopAll();
    // With no provider or listener open, the shutdown closes only the driver and the library.
    EXPECT_EQ(Take(), (Log{"AIL_close_digital_driver(driver#1)", "AIL_shutdown()"}));
}

TEST_F(SndEnginePCTest, ListenerZeroReachesTheSoundLibraryWithYAndZExchanged) {
    ASSERT_TRUE(m_pkEngine->Initialize(2, 0x800000, false));
    Take();
    // Turned a quarter about the X axis; rows.
    const float afRotation[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
    // The velocity (1000, 2000, -3000) arrives as (1, -3, 2): divided by 1000, with y and z
    // exchanged as for the position.
    m_pkEngine->SetListener(0, afRotation, SgPoint3(1, 2, 3), SgPoint3(1000, 2000, -3000));
    EXPECT_EQ(Take(), (Log{"AIL_set_3D_position(listener#1, 1, 3, 2)",
                           "AIL_set_3D_velocity_vector(listener#1, 1, -3, 2)",
                           // Face: the second column (m01, m21, m11); up: the third (m02, m22, m12).
                           "AIL_set_3D_orientation(listener#1, 0, 1, 0, 0, 0, -1)"}));
    m_pkEngine->StopAll();
}

TEST_F(SndEnginePCTest, RoomTypesAreMappedForAProviderWithRooms) {
    // A room type of 0 from the provider's query marks it as a provider with rooms.
    m_kMiles.SetProviderRoomType(0);
    ASSERT_TRUE(m_pkEngine->Initialize(2, 0x800000, false));
    ASSERT_TRUE(m_pkEngine->HasRoomSupport());
    // The left column is the engine's room type and the right column the value sent to the
    // provider. Both 2 and 5 map to 12, and both 6 and 14 map to 14. The values 40 and -1 pass
    // through unchanged.
    const int aaiMap[][2] = {{0, 0},   {1, 2},   {2, 12},  {3, 7},   {4, 9},   {5, 12},  {6, 14},  {7, 15},
                             {8, 16},  {9, 8},   {10, 17}, {11, 19}, {12, 20}, {13, 22}, {14, 14}, {40, 40},
                             {-1, -1}};
    for (const auto& raiRow : aaiMap) {
        SCOPED_TRACE(raiRow[0]);
        Take();
        m_pkEngine->SetRoomType(raiRow[0]);
        // The getter returns the engine's own value, not the mapped one.
        EXPECT_EQ(m_pkEngine->GetRoomType(), raiRow[0]);
        EXPECT_EQ(Take(), Log{"AIL_set_3D_room_type(provider#1, " + std::to_string(raiRow[1]) + ")"});
    }
    m_pkEngine->StopAll();
    DestroySndEngine();

    // A provider without rooms keeps the room type and hears nothing of it.
    m_kMiles.SetProviderRoomType(MILES_NO_ROOM);
    m_pkEngine = GetSndEngine();
    ASSERT_TRUE(m_pkEngine->Initialize(2, 0x800000, false));
    EXPECT_FALSE(m_pkEngine->HasRoomSupport());
    Take();
    m_pkEngine->SetRoomType(3);
    EXPECT_EQ(m_pkEngine->GetRoomType(), 3);
    EXPECT_EQ(Take(), Log{});
    m_pkEngine->StopAll();
}

TEST_F(SndEnginePCTest, SpeakerTypesAreMappedForTheOpenProvider) {
    ASSERT_TRUE(m_pkEngine->Initialize(2, 0x800000, false));
    // Only 1, 2 and 3 are rearranged, to 3, 1 and 2; 0, 4 and -2 are sent as they are.
    const int aaiMap[][2] = {{0, 0}, {1, 3}, {2, 1}, {3, 2}, {4, 4}, {-2, -2}};
    for (const auto& raiRow : aaiMap) {
        SCOPED_TRACE(raiRow[0]);
        Take();
        m_pkEngine->SetSpeakerType(raiRow[0]);
        EXPECT_EQ(Take(), Log{"AIL_set_3D_speaker_type(provider#1, " + std::to_string(raiRow[1]) + ")"});
    }
    m_pkEngine->StopAll();
}

TEST_F(SndEnginePCTest, AShutdownClosesProviderListenerAndDriverThenTheLibrary) {
    ASSERT_TRUE(m_pkEngine->Initialize(2, 0x800000, false));
    Take();
    m_pkEngine->StopAll();
    // The order is provider, listener, driver, then library.
    EXPECT_EQ(Take(), (Log{"AIL_close_3D_provider(provider#1)", "AIL_close_3D_listener(listener#1)",
                           "AIL_close_digital_driver(driver#1)", "AIL_shutdown()"}));
    EXPECT_FALSE(m_pkEngine->IsStarted());
    EXPECT_EQ(m_pkEngine->GetDigitalDriver(), nullptr);
    EXPECT_EQ(m_pkEngine->GetOpenProvider(), nullptr);
    EXPECT_EQ(m_pkEngine->Get3DListener(), nullptr);
    // The recorder itself confirms that the driver closed, beyond the engine clearing its pointer.
    EXPECT_FALSE(m_kMiles.IsDriverOpen());
}

TEST_F(SndEnginePCTest, ASecondStartUpKeepsOneOutputAndResetsSpeakerAndRoom) {
    // Quality 1 opens a 22050 Hz, 16-bit output, which the second start at quality 2 must replace.
    ASSERT_TRUE(m_pkEngine->Initialize(1, 0x800000, false));
    m_pkEngine->SetRoomType(5);
    Take();
    ASSERT_TRUE(m_pkEngine->Initialize(2, 0x800000, false));
    const Log kLog = Take();
    // The old output goes with the provider playing on it, which the provider choice opens again.
    EXPECT_EQ(kLog, Calls({{"AIL_set_redist_directory(\"redist\\\")", "AIL_startup() -> 1",
                            "AIL_close_digital_driver(driver#1)", "AIL_open_digital_driver(44100, 16, 2, 0) -> driver#1"},
                           kProvider}));
    // The room type 5 set before is back to 0 after the new start.
    EXPECT_EQ(m_pkEngine->GetRoomType(), 0);
    EXPECT_EQ(m_pkEngine->GetSpeakerType(), 0);
    EXPECT_TRUE(m_pkEngine->IsStarted());
    EXPECT_NE(m_pkEngine->Get3DListener(), nullptr);
    EXPECT_EQ(m_pkEngine->GetProviderNames().GetCount(), 1) << "the providers are listed afresh";
    m_pkEngine->StopAll();
}

TEST_F(SndEnginePCTest, TheLibrarysShutdownIsRegisteredForExitOncePerProcess) {
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(m_pkEngine->Initialize(2, 0x800000, false));
        m_pkEngine->StopAll();
    }
    // Three start and stop cycles register the library's exit shutdown only once, as counted in
    // CSndState.
    EXPECT_EQ(CSndState::Get().m_iExitHooks, 1);
}

TEST_F(SndEnginePCTest, TheUpdateRunsTheLibrarysServiceOnlyWhileStarted) {
    // Measured against the count before the test's calls. Before a start, Update does not serve;
    // after it, each Update serves once.
    const size_t uiBefore = m_kMiles.GetServeCount();
    m_pkEngine->Update();
    EXPECT_EQ(m_kMiles.GetServeCount(), uiBefore);
    ASSERT_TRUE(m_pkEngine->Initialize(2, 0x800000, false));
    m_pkEngine->Update();
    m_pkEngine->Update();
    EXPECT_EQ(m_kMiles.GetServeCount(), uiBefore + 2);
    m_pkEngine->StopAll();
}

// IniDiskTest supplies the game folder and Put for writing files into it.
class SndEngineFilesTest : public IniDiskTest {};

TEST_F(SndEngineFilesTest, TheLibrarysFilesComeFromTheDataFolders) {
    // The explicit length of 21 keeps the embedded zero bytes in the string.
    const std::string kBytes("RIFF\x04\0\0\0WAVE and more", 21);
    Put(game + "/Sound/Horn.wav", kBytes);
    // The engine is created before the file calls, which the test expects to be answered from the
    // game folder.
    GetSndEngine();
    // Both "HORN.WAV" here and "horn.wav" below find the file written as Sound/Horn.wav, so the
    // lookup ignores case. A missing file reports size 0.
    EXPECT_EQ(AIL_file_size("file:sound/HORN.WAV"), kBytes.size());
    EXPECT_EQ(AIL_file_size("file:sound/missing.wav"), 0u);
    std::string kRead(kBytes.size(), '?');
    // A successful read returns the caller's buffer; a read of a missing file returns nullptr.
    EXPECT_EQ(AIL_file_read("file:sound/horn.wav", kRead.data(), static_cast<uint32_t>(kRead.size())), kRead.data());
    EXPECT_EQ(kRead, kBytes);
    EXPECT_EQ(AIL_file_read("file:sound/missing.wav", kRead.data(), static_cast<uint32_t>(kRead.size())), nullptr);
}

TEST(SndEngineOnOpenAL, StartsOnTheSilentOutputChoosesItsProviderAndShutsDown) {
    MilesALBackend kBackend;
    // With no device simulated, the start falls to the null output kind and still opens a "Miles
    // Fast 2D" provider and its listener.
    kBackend.SimulateNoDevice(true);
    MilesInstallBackend(&kBackend);
    CSndEnginePC* pkEngine = GetSndEngine();
    ASSERT_TRUE(pkEngine->Initialize(2, 0x800000, false));
    EXPECT_EQ(MilesGetOutputKind(), MILES_OUTPUT_NULL);
    ASSERT_EQ(pkEngine->GetProviderIndex(), 0);
    EXPECT_NE(std::string(pkEngine->GetProviderNames()[0].GetText()).find("Miles Fast 2D"), std::string::npos);
    EXPECT_NE(pkEngine->GetOpenProvider(), nullptr);
    EXPECT_NE(pkEngine->Get3DListener(), nullptr);
    const float afRotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    pkEngine->SetListener(0, afRotation, SgPoint3(1, 2, 3), SgPoint3(0, 0, 0));
    pkEngine->Update();
    // No OpenAL error remains after the listener update and the service step.
    EXPECT_EQ(kBackend.TakeALError(), 0);
    pkEngine->StopAll();
    // After StopAll, no output kind is left.
    EXPECT_EQ(MilesGetOutputKind(), MILES_OUTPUT_NONE);
    DestroySndEngine();
    MilesInstallBackend(nullptr);
}

}  // namespace CSndEnginePCTestFile
