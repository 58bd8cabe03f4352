// Runs the program as it ships, headless (SDL's dummy video driver, OpenGL offscreen through EGL),
// on the generated demo data, with screenshots after frames 4 and 12 and the quit after frame 12;
// then checks what the screenshots show and what the program wrote back at exit.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "tests/Pelvor/ProgramRun.h"
#include "tests/support/UnreadableIni.h"

namespace {

class PelvorProgramTest : public ::testing::Test {
protected:
    // One run serves every test: the program's start-up is the slow part.
    static void SetUpTestSuite() {
        dir = new TempDir;
        // The cube view in place of the game's root state.
        exitStatus = ProgramRun::Run(*dir, "12", "4,12", "[Fonts]\r\n0=deffont.ini\r\n\r\n[Demo]\r\nView=Cube\r\n\r\n");
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    static ProgramRun::Picture Shot(int number) { return ProgramRun::Shot(*dir, number); }

    static TempDir* dir;
    static int exitStatus;
};

TempDir* PelvorProgramTest::dir = nullptr;
int PelvorProgramTest::exitStatus = -1;

void ExpectNear(const std::array<double, 3>& mean, const std::array<double, 3>& expected, double tolerance) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(mean[c], expected[c], tolerance) << "channel " << c;
}

double Brightness(const std::array<double, 3>& mean) { return (mean[0] + mean[1] + mean[2]) / 3.0; }

TEST_F(PelvorProgramTest, TheProgramRunsItsFramesAndEndsByItself) {
    ASSERT_TRUE(WIFEXITED(exitStatus)) << "status " << exitStatus;
    EXPECT_EQ(WEXITSTATUS(exitStatus), 0);
    EXPECT_EQ(ReadWholeFile(*dir / "user/data/ScreenShots/ScreenShot0003.tga"), "");
}

// Probe regions (pixels, top row 0) of the 640 x 480 frame: the background in the top-left corner,
// the middle of the cube's left and right faces, and the text along the bottom-left edge. The
// faces' colours are the checker's mean under the light at the cube's turn in that frame.
TEST_F(PelvorProgramTest, TheScreenshotsShowTheBackgroundTheLitCubeAndTheText) {
    struct Expected {
        int shot;
        std::array<double, 3> left;
        std::array<double, 3> right;
    };
    const Expected frames[] = {{1, {94, 76, 50}, {205, 163, 107}}, {2, {37, 30, 19}, {215, 171, 111}}};
    for (const Expected& frame : frames) {
        SCOPED_TRACE(frame.shot);
        const ProgramRun::Picture picture = Shot(frame.shot);
        ASSERT_EQ(picture.width, 640);
        ASSERT_EQ(picture.height, 480);
        ExpectNear(picture.Mean(10, 60, 10, 60), {0, 0, 0}, 4);
        const auto left = picture.Mean(215, 265, 250, 320);
        const auto right = picture.Mean(360, 420, 240, 320);
        ExpectNear(left, frame.left, 20);
        ExpectNear(right, frame.right, 20);
        EXPECT_GT(Brightness(right) - Brightness(left), 50);
        // White glyph pixels inside the text's rectangle, none below it.
        const double glyphs = picture.BrightShare(30, 200, 430, 458, 200);
        EXPECT_GT(glyphs, 0.1);
        EXPECT_LT(glyphs, 0.6);
        EXPECT_EQ(picture.BrightShare(30, 200, 462, 478, 40), 0.0);
    }
}

TEST_F(PelvorProgramTest, TheDebugLogNamesTheSilentSoundOutputTheEngineStartedOn) {
    const std::string log = ReadWholeFile(*dir / "work/Debug.log");
    EXPECT_NE(log.find("Sound: output null output\n"), std::string::npos) << log;
}

TEST_F(PelvorProgramTest, TheApplicationIniIsWrittenBackIntoTheUserFolder) {
    const std::string ini = ReadWholeFile(*dir / "user/Pelvor.ini");
    EXPECT_NE(ini.find("[Fonts]\r\n0=deffont.ini\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[Demo]\r\nView=Cube\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[ScreenShot]\r\nFileNumber=2\r\n"), std::string::npos) << ini;
}

// A user "Pelvor.ini" the program cannot read (the generated one saved as UTF-16, random bytes,
// longer than an INI text may be) is there after the run as it was before, and "Error.log" names
// it once; the run goes on with the built-in settings and ends by itself. The runs go side by side.
TEST(PelvorUnreadableIniTest, AUserIniThatCouldNotBeReadKeepsItsBytesAfterARunWithOneLine) {
    const std::vector<UnreadableIni::Shape> shapes =
        UnreadableIni::Shapes(ReadWholeFile(std::string(PELVOR_DEMO_DATA_PATH) + "/Pelvor.ini"));
    std::vector<std::unique_ptr<TempDir>> dirs;
    std::vector<ProgramRun::Process> runs;
    for (const UnreadableIni::Shape& shape : shapes) {
        dirs.push_back(std::make_unique<TempDir>());
        const TempDir& kDir = *dirs.back();
        ASSERT_TRUE(UnreadableIni::Put(kDir / "user/Pelvor.ini", shape));
        runs.push_back(ProgramRun::Start(kDir, "12", "", ""));
    }
    for (size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(shapes[i].pcName);
        const int status = ProgramRun::Wait(runs[i]);
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(UnreadableIni::Kept(*dirs[i] / "user/Pelvor.ini", shapes[i]));
        const std::string log = ReadWholeFile(*dirs[i] / "work/Error.log");
        const std::string line =
            "INI file 'Pelvor.ini' could not be read; it is kept as it is, and the settings of this run are not "
            "saved into it\n";
        EXPECT_NE(log.find(line), std::string::npos) << log;
        EXPECT_EQ(log.find(line), log.rfind(line)) << log;
    }
}

}  // namespace
