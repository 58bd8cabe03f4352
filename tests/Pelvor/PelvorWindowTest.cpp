// The program as a player meets it. On an X server of the test's own (Xvfb) the sanitizer build
// draws the race into its window: the window's pixels, read back through the server, show road,
// grass and sky, and agree with the program's own screenshot of the same frame; a close from the
// window manager ends the demo view cleanly; a server that refuses OpenGL on the window leaves the
// game drawing offscreen with one line saying so. Without any display and without the unattended
// variables the program plays the race by itself and ends; its scripted player drives straight
// off the ring, falls off the ground and is put back on a respawn waypoint. All runs go at once,
// each with a user folder and "Pelvor.ini" of its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/Pelvor/ProgramRun.h"
#include "tests/Pelvor/XDisplayServer.h"

namespace PelvorWindowTestFile {

namespace {

// The race frame the window is read after: the race has started and the chase camera follows the
// player's car round the ring. The run ends after it, so the window shows it until it closes.
constexpr int kWindowFrame = 120;
// The screenshots before it: the autoplay's line-up and countdown shots.
constexpr int kShotsBefore = 2;
// The run without a display steps a tenth of a second per frame: half the frames to draw for the
// same race.
constexpr double kFixedStep = 0.1;

// The generated "Pelvor.ini" of the text test menus without the frame-rate graph in the pictures;
// with bAlone, the player's car alone for one lap. Empty when the generated file lacks a line this
// changes.
std::string RaceIni(bool bAlone) {
    std::string kIni = ProgramRun::GeneratedIniWithTextMenus();
    const std::string kGeneral = "[General]\r\n";
    const size_t uiGeneral = kIni.find(kGeneral);
    if (uiGeneral == std::string::npos) return "";
    kIni.insert(uiGeneral + kGeneral.size(), "ScreenShotMode=1\r\n");
    if (bAlone) {
        for (const std::string kKey : {"Set Lap Count=", "Set Racer Count="}) {
            const size_t uiAt = kIni.find(kKey);
            if (uiAt == std::string::npos) return "";
            kIni.replace(uiAt, kIni.find("\r\n", uiAt) - uiAt, kKey + "1");
        }
    }
    return kIni;
}

constexpr const char* kCubeIni = "[Fonts]\r\n0=deffont.ini\r\n\r\n[Demo]\r\nView=Cube\r\n\r\n";

using ProgramRun::Section;
using ProgramRun::ParseReport;
using ProgramRun::Int;
using ProgramRun::Real;

// The share of the rectangle's pixels the test accepts.
template <class Test>
double Share(const ProgramRun::Picture& kPicture, int x0, int x1, int y0, int y1, Test kTest) {
    int iHits = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &kPicture.rgb[static_cast<size_t>((y * kPicture.width + x) * 3)];
            iHits += kTest(p[0], p[1], p[2]) ? 1 : 0;
        }
    }
    return static_cast<double>(iHits) / static_cast<double>((x1 - x0) * (y1 - y0));
}

// The demo data's colours as they come out lit and textured: the sky's light blue, the grass's
// green, the road's grey.
bool IsSkyBlue(int r, int g, int b) { return b > 180 && b > r + 40 && b > g + 10; }
bool IsGrassGreen(int r, int g, int b) { return g > r + 30 && g > b + 30; }
bool IsRoadGrey(int r, int g, int b) {
    return std::abs(r - g) < 16 && std::abs(g - b) < 16 && std::abs(r - b) < 16 && r > 40 && r < 150;
}

class e2e_window : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new XDisplayServer;
        const std::string kRaceIni = RaceIni(false);
        const std::string kOneLapIni = RaceIni(true);
        if (server->Name().empty() || kRaceIni.empty() || kOneLapIni.empty()) return;
        for (TempDir*& pkDir : dirs) pkDir = new TempDir;
        const ProgramRun::Variables kOnDisplay = {
            {"SDL_VIDEODRIVER", "x11"},
            {"DISPLAY", server->Name()},
            {"LSAN_OPTIONS", std::string("suppressions=") + PELVOR_DISPLAY_LSAN_SUPPRESSIONS}};
        std::vector<std::thread> kRuns;
        kRuns.emplace_back([&] { Timed(kWindow, [&] { RunWindow(kRaceIni, kOnDisplay); }); });
        kRuns.emplace_back([&] { Timed(kClose, [&] { RunClose(kOnDisplay); }); });
        kRuns.emplace_back([&] {
            Timed(kRefused, [&] {
                ProgramRun::Variables kRefusing = kOnDisplay;
                // Indirect GLX offers no OpenGL 3.3 core context.
                kRefusing.emplace_back("LIBGL_ALWAYS_INDIRECT", "1");
                statuses[kRefused] = ProgramRun::Wait(ProgramRun::Start(*dirs[kRefused], "12", "12", kCubeIni, kRefusing,
                                                                        false, true));
            });
        });
        kRuns.emplace_back([&] {
            Timed(kNoDisplay, [&] {
                // Empty values count as unset: no display, and none of the unattended variables.
                const ProgramRun::Variables kAlone = {{"DISPLAY", ""},
                                                      {"WAYLAND_DISPLAY", ""},
                                                      {"PELVOR_AUTOPLAY", ""},
                                                      {"PELVOR_FIXED_STEP", std::to_string(kFixedStep)},
                                                      {"PELVOR_AUTOPLAY_STRAIGHT", "1"}};
                statuses[kNoDisplay] = ProgramRun::Run(*dirs[kNoDisplay], "", "", kOneLapIni, kAlone);
            });
        });
        for (std::thread& kRun : kRuns) kRun.join();
        const char* apcNames[kRuns_] = {"window", "close", "refused", "no display"};
        for (int i = 0; i < kRuns_; ++i) printf("e2e_window: %s run took %.1f s\n", apcNames[i], seconds[i]);
    }
    static void TearDownTestSuite() {
        for (TempDir*& pkDir : dirs) {
            delete pkDir;
            pkDir = nullptr;
        }
        delete server;
        server = nullptr;
    }

    template <class Body>
    static void Timed(int iRun, Body kBody) {
        const auto kStart = std::chrono::steady_clock::now();
        kBody();
        seconds[iRun] = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
    }

    // Whether the run's process has ended (and then its status is kept).
    static bool Ended(const ProgramRun::Process& kProcess, int iRun) {
        int iStatus = 0;
        if (waitpid(kProcess.pid, &iStatus, WNOHANG) != kProcess.pid) return false;
        statuses[iRun] = iStatus;
        return true;
    }

    // The race on the display, ended after kWindowFrame with a screenshot of that frame. The
    // program is held still as soon as the shot is written, and the window read: no later frame
    // is drawn, since the run ends after this one.
    static void RunWindow(const std::string& kIni, const ProgramRun::Variables& kOnDisplay) {
        ProgramRun::Variables kVariables = kOnDisplay;
        kVariables.emplace_back("PELVOR_AUTOPLAY", "1");
        kVariables.emplace_back("PELVOR_FIXED_STEP", "0.05");
        const std::string kFrame = std::to_string(kWindowFrame);
        const ProgramRun::Process kRun =
            ProgramRun::Start(*dirs[kWindow], kFrame.c_str(), kFrame.c_str(), kIni, kVariables);
        if (kRun.pid <= 0) return;
        char acShot[64];
        snprintf(acShot, sizeof acShot, "user/data/ScreenShots/ScreenShot%04d.tga", kShotsBefore + 1);
        const std::string kShot = *dirs[kWindow] / acShot;
        bool bEnded = false;
        while (!bEnded && access(kShot.c_str(), F_OK) != 0) {
            bEnded = Ended(kRun, kWindow);
            if (!bEnded) usleep(1000);
        }
        if (bEnded) return;
        kill(kRun.pid, SIGSTOP);
        if (const unsigned long ulWindow = server->FindWindow("Pelvor", kRun.pid)) {
            server->WindowSize(ulWindow, windowWidth, windowHeight);
            windowPicture = server->ReadWindow(ulWindow);
        }
        kill(kRun.pid, SIGCONT);
        statuses[kWindow] = ProgramRun::Wait(kRun);
    }

    // The demo view on the display, closed by the window manager once it shows its picture.
    static void RunClose(const ProgramRun::Variables& kOnDisplay) {
        const ProgramRun::Process kRun = ProgramRun::Start(*dirs[kClose], "", "", kCubeIni, kOnDisplay);
        if (kRun.pid <= 0) return;
        bool bEnded = false;
        // A window that never shows the view is closed all the same after some minutes of polls,
        // so that the test fails rather than waits for ever.
        for (int iPoll = 0; !bEnded; ++iPoll) {
            bEnded = Ended(kRun, kClose);
            const unsigned long ulWindow = bEnded ? 0 : server->FindWindow("Pelvor", kRun.pid);
            if (ulWindow) {
                // The lit cube in the middle of the picture: something has been drawn.
                const ProgramRun::Picture kPicture = server->ReadWindow(ulWindow);
                const bool bShown =
                    kPicture.width > 0 && kPicture.BrightShare(0, kPicture.width, 0, kPicture.height, 60) > 0.02;
                if (bShown || iPoll > kMostPolls) {
                    closeShown = bShown;
                    server->AskToClose(ulWindow);
                    break;
                }
            }
            if (!bEnded && !ulWindow && iPoll > kMostPolls) {
                kill(kRun.pid, SIGKILL);
                break;
            }
            if (!bEnded) usleep(20000);
        }
        if (!bEnded) statuses[kClose] = ProgramRun::Wait(kRun);
    }

    static constexpr int kMostPolls = 15000;
    static constexpr int kWindow = 0;
    static constexpr int kClose = 1;
    static constexpr int kRefused = 2;
    static constexpr int kNoDisplay = 3;
    static constexpr int kRuns_ = 4;
    static XDisplayServer* server;
    static TempDir* dirs[kRuns_];
    static int statuses[kRuns_];
    static double seconds[kRuns_];
    static ProgramRun::Picture windowPicture;
    static int windowWidth;
    static int windowHeight;
    static bool closeShown;
};

XDisplayServer* e2e_window::server = nullptr;
TempDir* e2e_window::dirs[kRuns_] = {};
int e2e_window::statuses[kRuns_] = {-1, -1, -1, -1};
double e2e_window::seconds[kRuns_] = {};
ProgramRun::Picture e2e_window::windowPicture;
int e2e_window::windowWidth = 0;
int e2e_window::windowHeight = 0;
bool e2e_window::closeShown = false;

TEST_F(e2e_window, TheWindowShowsTheRaceAsTheScreenshotOfTheSameFrame) {
    ASSERT_FALSE(server->Name().empty()) << "no X server";
    ASSERT_NE(dirs[kWindow], nullptr);
    // The race did not finish in its frames: the autoplay's exit code says so, nothing else.
    ASSERT_TRUE(WIFEXITED(statuses[kWindow])) << "status " << statuses[kWindow];
    EXPECT_EQ(WEXITSTATUS(statuses[kWindow]), 1);
    char acShot[64];
    snprintf(acShot, sizeof acShot, "user/data/ScreenShots/ScreenShot%04d.tga", kShotsBefore + 1);
    const ProgramRun::Picture kShot = ProgramRun::ReadTga(ReadWholeFile(*dirs[kWindow] / acShot));
    ASSERT_GT(kShot.width, 0) << "no screenshot of the frame";
    // The window takes the size of the renderer's mode.
    EXPECT_EQ(windowWidth, kShot.width);
    EXPECT_EQ(windowHeight, kShot.height);
    const ProgramRun::Picture& kWindowShows = windowPicture;
    ASSERT_EQ(kWindowShows.width, kShot.width) << "the window could not be read";
    ASSERT_EQ(kWindowShows.height, kShot.height);
    const int w = kShot.width;
    const int h = kShot.height;
    for (const ProgramRun::Picture* pkPicture : {&kWindowShows, &kShot}) {
        SCOPED_TRACE(pkPicture == &kShot ? "screenshot" : "window");
        // Sky beside the mirror strip at the top; grass on both sides below the horizon; the road
        // under the car in the lower middle.
        EXPECT_GT(Share(*pkPicture, w * 3 / 4, w * 19 / 20, h / 5, h / 4, IsSkyBlue), 0.9);
        EXPECT_GT(Share(*pkPicture, w / 20, w / 2, h / 3, h * 2 / 3, IsGrassGreen) +
                      Share(*pkPicture, w / 2, w * 19 / 20, h / 3, h * 2 / 3, IsGrassGreen),
                  0.3);
        EXPECT_GT(Share(*pkPicture, w * 3 / 8, w * 5 / 8, h * 5 / 6, h * 19 / 20, IsRoadGrey), 0.3);
    }
    // Pixel for pixel what the program read back: the same colour, or in a 16-bit mode the
    // window's colour rounded to 5, 6 and 5 bits as the screenshot stores it.
    const auto kRounded = [](int v, int iBits) {
        const int iMax = (1 << iBits) - 1;
        return ((v * iMax + 127) / 255) << (8 - iBits);
    };
    int iDiffering = 0;
    for (size_t i = 0; i < kShot.rgb.size(); i += 3) {
        const uint8_t* pShot = &kShot.rgb[i];
        const uint8_t* pWindow = &kWindowShows.rgb[i];
        const bool bSame = pShot[0] == pWindow[0] && pShot[1] == pWindow[1] && pShot[2] == pWindow[2];
        const bool bRounded = pShot[0] == kRounded(pWindow[0], 5) && pShot[1] == kRounded(pWindow[1], 6) &&
                              pShot[2] == kRounded(pWindow[2], 5);
        iDiffering += bSame || bRounded ? 0 : 1;
    }
    EXPECT_EQ(iDiffering, 0) << "of " << w * h << " pixels";
}

TEST_F(e2e_window, ClosingTheWindowEndsTheProgramAndWritesTheIniBack) {
    ASSERT_NE(dirs[kClose], nullptr);
    EXPECT_TRUE(closeShown) << "the window never showed the demo view";
    ASSERT_TRUE(WIFEXITED(statuses[kClose])) << "status " << statuses[kClose];
    EXPECT_EQ(WEXITSTATUS(statuses[kClose]), 0);
    const std::string kIni = ReadWholeFile(*dirs[kClose] / "user/Pelvor.ini");
    EXPECT_NE(kIni.find("[Demo]\r\nView=Cube\r\n"), std::string::npos) << kIni;
    EXPECT_NE(kIni.find("[RenderOptionsPC]"), std::string::npos) << kIni;
}

TEST_F(e2e_window, ADisplayRefusingOpenGLOnTheWindowLeavesOneLineAndOffscreenDrawing) {
    ASSERT_NE(dirs[kRefused], nullptr);
    ASSERT_TRUE(WIFEXITED(statuses[kRefused])) << "status " << statuses[kRefused];
    EXPECT_EQ(WEXITSTATUS(statuses[kRefused]), 0);
    const std::string kLine = "OpenGL: the display refuses drawing on the window";
    const std::string kLog = ReadWholeFile(*dirs[kRefused] / "work/Debug.log");
    const std::string kErrors = ReadWholeFile(*dirs[kRefused] / "stderr.txt");
    const auto kCount = [&](const std::string& kText) {
        int iCount = 0;
        for (size_t at = kText.find(kLine); at != std::string::npos; at = kText.find(kLine, at + 1)) ++iCount;
        return iCount;
    };
    EXPECT_EQ(kCount(kLog), 1) << kLog;
    EXPECT_EQ(kCount(kErrors), 1) << kErrors;
    // Drawn offscreen all the same: the screenshot shows the lit cube.
    const ProgramRun::Picture kShot = ProgramRun::Shot(*dirs[kRefused], 1);
    ASSERT_GT(kShot.width, 0);
    EXPECT_GT(kShot.BrightShare(0, kShot.width, 0, kShot.height, 60), 0.02);
}

TEST_F(e2e_window, WithoutADisplayTheRacePlaysItselfAndNamesItsResults) {
    ASSERT_NE(dirs[kNoDisplay], nullptr);
    ASSERT_TRUE(WIFEXITED(statuses[kNoDisplay])) << "status " << statuses[kNoDisplay];
    EXPECT_EQ(WEXITSTATUS(statuses[kNoDisplay]), 0);
    const std::string kOutput = ReadWholeFile(*dirs[kNoDisplay] / "stdout.txt");
    const std::string kUser = *dirs[kNoDisplay] / "user";
    const std::string kStart = "Pelvor: no display, the race played itself: report " + kUser + "/AutoplayReport.ini, screenshots ";
    ASSERT_EQ(kOutput.rfind(kStart, 0), 0u) << kOutput;
    ASSERT_EQ(std::count(kOutput.begin(), kOutput.end(), '\n'), 1) << kOutput;
    // Every screenshot named is there.
    std::istringstream kNames(kOutput.substr(kStart.size(), kOutput.size() - kStart.size() - 1));
    std::string kName;
    int iShots = 0;
    while (std::getline(kNames, kName, ',')) {
        if (!kName.empty() && kName.front() == ' ') kName.erase(0, 1);
        EXPECT_GT(ProgramRun::ReadTga(ReadWholeFile(kName)).width, 0) << kName;
        ++iShots;
    }
    EXPECT_GE(iShots, 3);
    auto kReport = ParseReport(ReadWholeFile(kUser + "/AutoplayReport.ini"));
    EXPECT_EQ(Int(kReport["Race"], "Finished"), 1);
}

TEST_F(e2e_window, ACarDrivingOffTheRingIsPutBackOnARespawnWaypoint) {
    ASSERT_NE(dirs[kNoDisplay], nullptr);
    auto kReport = ParseReport(ReadWholeFile(*dirs[kNoDisplay] / "user/AutoplayReport.ini"));
    const Section& kPlayer = kReport["Car0"];
    ASSERT_EQ(Int(kPlayer, "PlayerId"), 1);
    // Straight on from the countdown: the car left the ring and the ground, and fell.
    const int iFell = Int(kPlayer, "FellAtFrame");
    ASSERT_GT(iFell, 0) << "the car never fell off the ground";
    EXPECT_GE(Int(kPlayer, "PutBacks"), 1);
    const int iPutBack = Int(kPlayer, "PutBackAtFrame");
    ASSERT_GT(iPutBack, iFell);
    EXPECT_LE((iPutBack - iFell) * kFixedStep, 3.0);
    // On a waypoint with the respawn flag, and then round the ring to the finish.
    EXPECT_EQ(Int(kPlayer, "PutBackOnRespawnPlace"), 1);
    EXPECT_GE(Int(kPlayer, "PutBackWaypoint"), 0);
    EXPECT_LT(Real(kPlayer, "PutBackOffset"), 1.0);
    EXPECT_EQ(Int(kPlayer, "Finished"), 1);
}

}  // namespace

}  // namespace PelvorWindowTestFile
