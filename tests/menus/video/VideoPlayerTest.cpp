// The full-screen video: the player over the platform's video stream on clips its writer makes,
// and the video state's phases, skip, log line and display switches, with the video clock and
// the game clock stepped together by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/VeskLog.h"
#include "game/app/CApplicationState.h"
#include "menus/video/CAppStateVideoPlayer.h"
#include "menus/video/CVeskVideoPlayerPC.h"
#include "platform/video/VideoClipWriter.h"
#include "tests/menus/MenuStateFixture.h"

namespace VideoPlayerTestFile {

// Gives the video a time the test sets instead of the system's, so video time moves only when
// Frame or a test moves it.
class VideoClock : public Win32ClockSource {
public:
    uint64_t NowNanoseconds() override { return m_ulNow; }
    // Seconds are counted from kZero and rounded to the nearest nanosecond: 0.15 becomes
    // 5'150'000'000.
    void SetSeconds(double dSeconds) { m_ulNow = kZero + uint64_t(dSeconds * 1e9 + 0.5); }

private:
    static constexpr uint64_t kZero = 5'000'000'000ull;
    uint64_t m_ulNow = kZero;
};

// Each channel of two 0xRRGGBB colours within the tolerance.
bool Near(uint32_t uiGot, uint32_t uiWanted, int iTolerance) {
    // Compares the red, green and blue bytes in turn, ignoring bits above 24: 0x0000F8 against
    // 0x0000FF differs by 7 and passes a tolerance of 8.
    for (int iShift : {16, 8, 0})
        if (std::abs(int((uiGot >> iShift) & 0xFF) - int((uiWanted >> iShift) & 0xFF)) > iTolerance) return false;
    return true;
}

// 10 frames at 10 per second, 64 x 48, decoded exactly.
VideoClip Clip() { return VideoClip{}; }

// Where the clip's frame chunk of that number starts, or npos.
size_t FrameChunkOffset(const std::string& kBytes, uint32_t uiFrame) {
    // The search starts at the 'movi' list. Each pass finds the nearest later video chunk tag,
    // '00dc' or '00db', starting past the previous tag, so i counts frames from 0. When neither
    // tag is found, min gives npos and the loop ends.
    size_t uiAt = kBytes.find("movi");
    for (uint32_t i = 0; uiAt != std::string::npos; ++i) {
        const size_t uiDc = kBytes.find("00dc", uiAt + 4), uiDb = kBytes.find("00db", uiAt + 4);
        uiAt = std::min(uiDc, uiDb);
        if (i == uiFrame) return uiAt;
    }
    return std::string::npos;
}

class VideoPlayerTest : public CVeskSgApplicationTest {
protected:
    // 0.05 s per frame is 20 frames a second, twice the clip's 10.
    static constexpr float kFrameStep = 0.05f;

    void SetUp() override {
        CVeskSgApplicationTest::SetUp();
        // Set before the game is made, so whatever it builds reads the test clock.
        Win32SetClockSource(&clock);
        sound = std::make_unique<RecordingSndEngine>();
        game = new MenuStateTest::MenuTestGame;
        game->GetInputManager()->Initialize(nullptr, reinterpret_cast<HWND>(0x20));
        VeskLogResetForTests();
    }
    void TearDown() override {
        // The state is released first, and the game drops the renderer before the offscreen device
        // stops.
        state.Release();
        if (renderer) {
            game->UseRenderer(nullptr);
            renderer = nullptr;
            offscreen.Stop();
        }
        delete game;
        game = nullptr;
        sound.reset();
        // The clock source is cleared only after the game is deleted.
        Win32SetClockSource(nullptr);
        CVeskSgApplicationTest::TearDown();
    }
    void UseRenderer(SgDX7Renderer* pkRenderer) {
        ASSERT_NE(pkRenderer, nullptr) << SgDX7Renderer::GetLastErrorText();
        renderer = pkRenderer;
        game->UseRenderer(pkRenderer);
        // The offscreen device brings a clock of its own; the video's is the test's.
        Win32SetClockSource(&clock);
    }
    // Writes the clip at the path under the data folder.
    std::string WriteClip(const std::string& kRelative, const VideoClip& rkClip = Clip()) {
        const std::filesystem::path kPath = std::filesystem::path(data.Path()) / kRelative;
        std::filesystem::create_directories(kPath.parent_path());
        EXPECT_TRUE(VideoWriteClip(kPath.string(), rkClip));
        return kPath.string();
    }
    // One frame as the application runs the state, both clocks moved on by the step.
    void Frame() {
        // Game time and the video clock advance by the same step. Then input is updated with the
        // game time, and the state's three phases run in order; each phase is skipped once the
        // state is finished.
        CAppGameTime* pkTime = game->GetGameTime(false);
        pkTime->m_fFrameTime = kFrameStep;
        pkTime->m_fCurrentTime += kFrameStep;
        seconds += kFrameStep;
        clock.SetSeconds(seconds);
        game->GetInputManager()->Update(pkTime->m_fCurrentTime);
        state->ProcessInputUnlessFinished();
        state->UpdateUnlessFinished();
        state->PostUpdateUnlessFinished();
    }
    void StartState(const char* pcFile, float fHold, bool bKeep = false) {
        // fHold is the wait after the video. The mode test shows that bKeep set to true leaves the
        // display mode alone.
        state = new CAppStateVideoPlayer(pcFile, 0, fHold, bKeep);
        state->Start();
    }
    static std::vector<std::string> DebugLogLines() {
        // Logging is shut down before Debug.log is read. Only lines starting with 'Video "' are
        // kept, with any trailing carriage return dropped.
        VeskLogShutdown();
        std::vector<std::string> kLines;
        std::string kText = ReadWholeFile("Debug.log");
        size_t uiAt = 0;
        while (uiAt < kText.size()) {
            size_t uiEnd = kText.find('\n', uiAt);
            if (uiEnd == std::string::npos) uiEnd = kText.size();
            std::string kLine = kText.substr(uiAt, uiEnd - uiAt);
            if (!kLine.empty() && kLine.back() == '\r') kLine.pop_back();
            if (kLine.rfind("Video \"", 0) == 0) kLines.push_back(kLine);
            uiAt = uiEnd + 1;
        }
        return kLines;
    }

    VideoClock clock;
    double seconds = 0.0;
    MenuStateTest::MenuTestGame* game = nullptr;
    std::unique_ptr<RecordingSndEngine> sound;
    CVeskRCPtr<CAppStateVideoPlayer> state;
    // 128 by 96 is twice the clip's size each way, so the pixel test also sees screen the frame
    // does not cover.
    OffscreenGL offscreen{128, 96};
    SgPointer<SgDX7Renderer> renderer;
};

// The rows show names lowercased, the extension set to .avi or added, and 'file:' put in front
// unless the name has a prefix such as 'cd:'. A drive letter 'C:' does not count as one.
TEST_F(VideoPlayerTest, NamesAreRebuiltLowerCasedWithTheFilePrefixUnlessTheyCarryAnother) {
    const struct {
        const char* pcName;
        const char* pcBuilt;
    } akRows[] = {
        {"Data\\Video\\INTRO.AVI", "file:data\\video\\intro.avi"},
        {"data/video/Intro", "file:data/video/intro.avi"},
        {"C:\\Movies\\Clip.mpg", "file:c:\\movies\\clip.avi"},
        {"cd:Movies\\Clip", "cd:movies\\clip.avi"},
    };
    for (const auto& rkRow : akRows) {
        char acBuilt[300];
        CVeskVideoPlayerPC::BuildFileName(rkRow.pcName, acBuilt, sizeof acBuilt);
        EXPECT_STREQ(acBuilt, rkRow.pcBuilt) << rkRow.pcName;
    }
}

TEST_F(VideoPlayerTest, OpenFindsTheFileInAnyLetterCaseAndLeavesNothingOpenOnFailure) {
    WriteClip("data/Video/INTRO.avi");
    // 'vid:' maps to the folder, so 'vid:Intro' reaches the same clip.
    ASSERT_EQ(VeskFileAddFolder("vid:", "data/Video/"), 0);
    const struct {
        const char* pcName;
        bool bOpens;
    } akRows[] = {
        {"Data\\Video\\INTRO.AVI", true},
        {"data/video/Intro", true},
        {"vid:Intro", true},
        {"Data/Video/LEADER1.avi", false},
        {"vid:Missing", false},
        {"", false},
    };
    // Each row uses a fresh player: a failed open leaves it closed with size 0 by 0, and no row
    // reports finished.
    for (const auto& rkRow : akRows) {
        CVeskRCPtr<CVeskVideoPlayerPC> spPlayer = new CVeskVideoPlayerPC;
        EXPECT_EQ(spPlayer->Open(rkRow.pcName, nullptr), rkRow.bOpens) << rkRow.pcName;
        EXPECT_EQ(spPlayer->IsOpen(), rkRow.bOpens) << rkRow.pcName;
        EXPECT_EQ(spPlayer->GetWidth(), rkRow.bOpens ? 64 : 0) << rkRow.pcName;
        EXPECT_EQ(spPlayer->GetHeight(), rkRow.bOpens ? 48 : 0) << rkRow.pcName;
        EXPECT_FALSE(spPlayer->IsFinished());
    }
}

TEST_F(VideoPlayerTest, DrawIsOneBlitOfTheFrameRectangleOntoTheBackBuffer) {
    WriteClip("data/Video/INTRO.avi");
    ASSERT_NO_FATAL_FAILURE(UseRenderer(offscreen.StartRecording()));
    CVeskRCPtr<CVeskVideoPlayerPC> spPlayer = new CVeskVideoPlayerPC;
    ASSERT_TRUE(spPlayer->Open("Data/Video/INTRO.avi", renderer));
    clock.SetSeconds(0.0);
    // Updates at 0 s and 0.15 s move the 10-frames-a-second clip past its first frame before the
    // draw.
    spPlayer->Update();
    clock.SetSeconds(0.15);
    spPlayer->Update();
    offscreen.Recorder().ClearLog();
    spPlayer->Draw(renderer);
    // The draw must log exactly one call: a Blt of the 64 by 48 rectangle at the origin. After
    // Close it logs none.
    const std::vector<std::string> kBlits = offscreen.Recorder().Find(".Blt(");
    ASSERT_EQ(kBlits.size(), 1u);
    EXPECT_NE(kBlits[0].find("Blt((0,0,64,48)"), std::string::npos) << kBlits[0];
    EXPECT_EQ(offscreen.Recorder().GetLog().size(), 1u);
    spPlayer->Close();
    offscreen.Recorder().ClearLog();
    spPlayer->Draw(renderer);
    EXPECT_TRUE(offscreen.Recorder().Find(".Blt(").empty());
}

TEST_F(VideoPlayerTest, TheFrameShowsInTheTopLeftCornerAndTheRestOfTheScreenStays) {
    WriteClip("data/Video/INTRO.avi");
    ASSERT_NO_FATAL_FAILURE(UseRenderer(offscreen.Start()));
    CVeskRCPtr<CVeskVideoPlayerPC> spPlayer = new CVeskVideoPlayerPC;
    ASSERT_TRUE(spPlayer->Open("Data/Video/INTRO.avi", renderer));
    clock.SetSeconds(0.0);
    spPlayer->Update();
    // 0.35 s at 10 frames a second is frame 3, the frame VideoClipPixel is asked for below.
    clock.SetSeconds(0.35);
    spPlayer->Update();
    // The blue clear marks every place the video did not draw.
    renderer->SetBackgroundColor(SgColor(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(renderer->ClearBuffer(nullptr, SgRenderer::CLEAR_BACKBUFFER | SgRenderer::CLEAR_ZBUFFER));
    spPlayer->Draw(renderer);
    std::vector<uint32_t> kPicture;
    ASSERT_TRUE(ReadBackBuffer(renderer, 128, 96, kPicture));
    const VideoClip kClip = Clip();
    // Checks every third pixel with alpha masked off: inside the top-left 64 by 48 it must match
    // frame 3 within 8 per channel, and outside it must stay blue.
    for (int y = 0; y < 96; y += 3) {
        for (int x = 0; x < 128; x += 3) {
            const bool bInside = x < 64 && y < 48;
            const uint32_t uiWanted = bInside ? VideoClipPixel(kClip, 3, uint32_t(x), uint32_t(y)) : 0x0000FFu;
            const uint32_t uiGot = kPicture[size_t(y) * 128 + size_t(x)] & 0xFFFFFF;
            ASSERT_TRUE(Near(uiGot, uiWanted, 8))
                << x << ", " << y << ": " << std::hex << uiGot << " for " << uiWanted;
        }
    }
}

TEST_F(VideoPlayerTest, PhasesEndHoldSkipAndFailAsTheVideoDoes) {
    WriteClip("data/Video/INTRO.avi");
    {
        const std::string kCut = WriteClip("data/Video/CUT.avi");
        const std::string kBytes = ReadWholeFile(kCut);
        // Offset of frame 5's chunk. Keeping 64 bytes past it leaves frames 0 to 4 whole, so the
        // cut row shows 5 frames and fails.
        const size_t uiCut = FrameChunkOffset(kBytes, 5);
        ASSERT_NE(uiCut, std::string::npos);
        // Half of frame 5's chunk stays: the stream breaks inside a frame.
        WriteWholeFile(kCut, kBytes.substr(0, uiCut + 64));
    }
    const struct {
        const char* pcName;
        const char* pcFile;
        float fHold;
        int iSkipFrame;  // Space pressed in this frame and let go in the next; -1 none
        const char* pcLine;
        int iHoldFrames;  // frames seen in phase 1
    } akRows[] = {
        {"end", "Data/Video/INTRO.avi", 0.0f, -1, "Video \"Data/Video/INTRO.avi\": 64x48, 10 frames shown, ended", 0},
        // The hold ends in the first frame after its end time: 0.55 s at 20 frames a second.
        {"hold", "Data/Video/INTRO.avi", 0.5f, -1, "Video \"Data/Video/INTRO.avi\": 64x48, 10 frames shown, ended", 11},
        {"skip", "Data/Video/INTRO.avi", 0.5f, 3, "Video \"Data/Video/INTRO.avi\": 64x48, 2 frames shown, skipped", 0},
        {"cut", "Data/Video/CUT.avi", 0.0f, -1, "Video \"Data/Video/CUT.avi\": 64x48, 5 frames shown, failed", 0},
        {"missing", "Data/Video/LEADER2.avi", 0.5f, -1, "Video \"Data/Video/LEADER2.avi\": 0x0, 0 frames shown, not opened", 0},
    };
    for (const auto& rkRow : akRows) {
        SCOPED_TRACE(rkRow.pcName);
        // Each row resets the log and both clocks, so its run starts at time 0 and leaves only its
        // own summary line.
        VeskLogResetForTests();
        seconds = 0.0;
        clock.SetSeconds(0.0);
        StartState(rkRow.pcFile, rkRow.fHold);
        int iFrames = 0;
        int iHoldFrames = 0;
        int iPlayerEndFrame = -1;
        // The 100-frame cap stops a state that never ends; the assert below then fails.
        while (!state->IsFinished() && iFrames < 100) {
            // The skip key goes down in frame iSkipFrame and up in the next. The state must end in
            // that next frame, so iFrames is iSkipFrame + 2 (5 for a skip at 3).
            if (rkRow.iSkipFrame >= 0 && iFrames == rkRow.iSkipFrame) input.SetKey(CVeskKeyboardDevice::GetScanCode(56), true);
            if (rkRow.iSkipFrame >= 0 && iFrames == rkRow.iSkipFrame + 1)
                input.SetKey(CVeskKeyboardDevice::GetScanCode(56), false);
            Frame();
            ++iFrames;
            CVeskVideoPlayerPC* pkPlayer = state->GetPlayer();
            // Marks the first frame in which the player is gone or finished; with no hold, the
            // state must end in that same frame.
            if (iPlayerEndFrame < 0 && (!pkPlayer || pkPlayer->IsFinished())) iPlayerEndFrame = iFrames;
            if (state->GetVideoPhase() == CAppStateVideoPlayer::PHASE_HOLDING) ++iHoldFrames;
        }
        ASSERT_TRUE(state->IsFinished());
        EXPECT_EQ(state->GetVideoPhase(), CAppStateVideoPlayer::PHASE_DONE);
        EXPECT_EQ(state->GetPlayer(), nullptr);
        EXPECT_EQ(iHoldFrames, rkRow.iHoldFrames);
        if (rkRow.iSkipFrame >= 0) {
            EXPECT_EQ(iFrames, rkRow.iSkipFrame + 2);
        }
        if (rkRow.fHold == 0.0f) {
            EXPECT_EQ(iFrames, iPlayerEndFrame);
        }
        if (std::string(rkRow.pcName) == "missing") {
            // A clip that does not open ends the state in its first frame.
            EXPECT_EQ(iFrames, 1);
        }
        EXPECT_EQ(DebugLogLines(), std::vector<std::string>{rkRow.pcLine});
        state->Stop();
        state.Release();
    }
}

int g_iChanges = 0;
std::vector<CVeskSgRendererSettings> g_kChanged;
int g_iCheckCode = 0;
// The check returns the row's code; each change is only recorded and reports 0.
int CheckFake(CVeskSgApplication&, CVeskSgRendererSettings&) { return g_iCheckCode; }
int ChangeFake(CVeskSgApplication&, const CVeskSgRendererSettings& kSettings) {
    g_kChanged.push_back(kSettings);
    return 0;
}

TEST_F(VideoPlayerTest, TheVideoModeIsSetForTheVideoAndTheOptionsModeAfterwards) {
    // These hooks route the state's renderer requests into the fakes, so each requested mode lands
    // in g_kChanged.
    CApplicationState::Get().m_pfnCheckRenderer = CheckFake;
    CApplicationState::Get().m_pfnChangeRenderer = ChangeFake;
    CAppGameDataOptions& kOptions = game->GetDataManager().GetGameData().GetOptions();
    // The options mode the state must return to after the video: resolution 7, depth 1.
    kOptions.m_iResolutionIndex = 7;
    kOptions.m_iColorDepth = 1;
    // A vendor and windowed mode are set so the test can see that the requests replace them with
    // an empty vendor and full screen.
    game->GetRendererSettings().m_kVendor = VeskString("Some vendor");
    game->GetRendererSettings().m_bFullScreen = false;
    const struct {
        const char* pcName;
        bool bKeep;
        int iCheck;
        size_t uiChanges;
    } akRows[] = {
        {"switched", false, RENDERER_OK, 2},
        {"not hardware", false, RENDERER_OK_NOT_HARDWARE, 2},
        {"kept", true, RENDERER_OK, 0},
        {"refused", false, RENDERER_BAD_RESOLUTION, 0},
    };
    for (const auto& rkRow : akRows) {
        SCOPED_TRACE(rkRow.pcName);
        g_kChanged.clear();
        g_iCheckCode = rkRow.iCheck;
        // A missing file still runs the mode switches around the video; one Frame ends the state.
        StartState("Data/Video/Missing.avi", 0.0f, rkRow.bKeep);
        Frame();
        state->Stop();
        state.Release();
        // A switched row makes two changes, the video mode then the options mode; keeping the mode
        // or a refused check makes none.
        ASSERT_EQ(g_kChanged.size(), rkRow.uiChanges);
        if (rkRow.uiChanges == 0) continue;
        // The first change carries resolution 5 and depth 0, the second the options' 7 and 1; both
        // ask for hardware and full screen.
        const int aiResolution[2] = {5, 7};
        const int aiDepth[2] = {0, 1};
        for (int i = 0; i < 2; ++i) {
            EXPECT_STREQ(g_kChanged[size_t(i)].m_kVendor.GetText(), "");
            EXPECT_EQ(g_kChanged[size_t(i)].m_iResolution, aiResolution[i]);
            EXPECT_EQ(g_kChanged[size_t(i)].m_iDepth, aiDepth[i]);
            EXPECT_TRUE(g_kChanged[size_t(i)].m_bHardware);
            EXPECT_TRUE(g_kChanged[size_t(i)].m_bFullScreen);
        }
    }
}

}  // namespace VideoPlayerTestFile
