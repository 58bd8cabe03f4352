// Runs the program as it ships, headless (SDL's dummy video driver, OpenGL offscreen through EGL),
// on the generated demo data, with screenshots after frames 4 and 12 and the quit after frame 12;
// then checks what the screenshots show and what the program wrote back at exit.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

// A screenshot as RGB rows, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    std::array<double, 3> Mean(int x0, int x1, int y0, int y1) const {
        std::array<double, 3> sum{};
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                for (int c = 0; c < 3; ++c) sum[c] += rgb[static_cast<size_t>((y * width + x) * 3 + c)];
            }
        }
        const double n = static_cast<double>((x1 - x0) * (y1 - y0));
        for (double& v : sum) v /= n;
        return sum;
    }
    // The share of pixels whose channels are all above the level.
    double BrightShare(int x0, int x1, int y0, int y1, int level) const {
        int bright = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = &rgb[static_cast<size_t>((y * width + x) * 3)];
                bright += p[0] > level && p[1] > level && p[2] > level;
            }
        }
        return static_cast<double>(bright) / static_cast<double>((x1 - x0) * (y1 - y0));
    }
};

// Uncompressed 24- or 32-bit TGA; an empty picture for anything else.
Picture ReadTga(const std::string& bytes) {
    Picture picture;
    if (bytes.size() < 18 || bytes[2] != 2) return picture;
    const auto u8 = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    const int width = u8(12) | (u8(13) << 8);
    const int height = u8(14) | (u8(15) << 8);
    const int bytesPerPixel = u8(16) / 8;
    const bool topFirst = (u8(17) & 0x20) != 0;
    const size_t start = 18 + u8(0);
    if ((bytesPerPixel != 3 && bytesPerPixel != 4) ||
        bytes.size() < start + static_cast<size_t>(width * height * bytesPerPixel)) {
        return picture;
    }
    picture.width = width;
    picture.height = height;
    picture.rgb.resize(static_cast<size_t>(width * height * 3));
    for (int y = 0; y < height; ++y) {
        const int row = topFirst ? y : height - 1 - y;
        for (int x = 0; x < width; ++x) {
            const size_t in = start + static_cast<size_t>((row * width + x) * bytesPerPixel);
            uint8_t* out = &picture.rgb[static_cast<size_t>((y * width + x) * 3)];
            out[0] = u8(in + 2);
            out[1] = u8(in + 1);
            out[2] = u8(in);
        }
    }
    return picture;
}

class PelvorProgramTest : public ::testing::Test {
protected:
    // One run serves every test: the program's start-up is the slow part.
    static void SetUpTestSuite() {
        dir = new TempDir;
        const std::string user = *dir / "user";
        const std::string work = *dir / "work";
        const char* program = PELVOR_PROGRAM_PATH;
        const char* data = PELVOR_DEMO_DATA_PATH;
        if (mkdir(user.c_str(), 0755) != 0 || mkdir(work.c_str(), 0755) != 0) return;
        const pid_t child = fork();
        if (child == 0) {
            if (chdir(work.c_str()) != 0) _exit(126);
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("PELVOR_DATA", data, 1);
            setenv("PELVOR_USER_DIR", user.c_str(), 1);
            setenv("PELVOR_RUN_FRAMES", "12", 1);
            setenv("PELVOR_SHOT_FRAMES", "4,12", 1);
            execl(program, program, static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        if (child > 0 && waitpid(child, &status, 0) == child) exitStatus = status;
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    static Picture Shot(int number) {
        char name[64];
        snprintf(name, sizeof name, "user/data/ScreenShots/ScreenShot%04d.tga", number);
        return ReadTga(ReadWholeFile(*dir / name));
    }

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
        const Picture picture = Shot(frame.shot);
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

TEST_F(PelvorProgramTest, TheApplicationIniIsWrittenBackIntoTheUserFolder) {
    const std::string ini = ReadWholeFile(*dir / "user/Pelvor.ini");
    EXPECT_NE(ini.find("[Fonts]\r\n0=deffont.ini\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[Demo]\r\nWindowed=1\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[ScreenShot]\r\nFileNumber=2\r\n"), std::string::npos) << ini;
}

}  // namespace
