// Runs the program headless on the generated demo data as it ships, with an application INI that
// names the track view: the program shows the demo track and drives its camera round it.
// Screenshots after frames 10 and 30 must
// show the track's sky above the horizon and road and grass below it; the debug log must show that
// every frame hid the chunks outside the look range and batched fewer triangles than the track
// holds.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstdio>
#include <sstream>
#include <string>

#include "tests/Pelvor/ProgramRun.h"
#include "tools/demodata/PelvorDemoTrack.h"

namespace {

constexpr int kTrackChunks = PelvorDemoData::kTrackChunks;
constexpr int kTrackTriangles = PelvorDemoData::kTrackTriangles;

class PelvorTrackRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new TempDir;
        exitStatus = ProgramRun::Run(*dir, "30", "10,30", "[Fonts]\r\n0=deffont.ini\r\n\r\n[Demo]\r\nView=Track\r\n\r\n");
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    static TempDir* dir;
    static int exitStatus;
};

TempDir* PelvorTrackRunTest::dir = nullptr;
int PelvorTrackRunTest::exitStatus = -1;

// The track's sky box fills the picture above the horizon with its side colour, as the game's
// default full-screen mode of 16 bits (5, 6 and 5 bits of red, green and blue) holds it.
constexpr int kSkyTolerance = 8;
int SkyChannel(int iChannel) {
    const int iFull = static_cast<int>((PelvorDemoData::kSkySideColor >> (24 - 8 * iChannel)) & 0xFFu);
    const int iBits = iChannel == 1 ? 6 : 5;
    const int iMax = (1 << iBits) - 1;
    return (iFull * iMax / 255) << (8 - iBits);
}
bool IsSky(const uint8_t* p) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(static_cast<int>(p[c]) - SkyChannel(c)) > kSkyTolerance) return false;
    }
    return true;
}

TEST_F(PelvorTrackRunTest, TheProgramDrivesRoundTheTrackAndEndsByItself) {
    ASSERT_TRUE(WIFEXITED(exitStatus)) << "status " << exitStatus;
    EXPECT_EQ(WEXITSTATUS(exitStatus), 0);
}

// Probe regions (pixels, top row 0) of the 640 x 480 frame. The camera rides 4 units above the
// road looking at the road 40 units ahead, so the horizon lies a little above the middle; the
// frame-rate readout (top left) and the text (bottom left) are kept out of the probes.
TEST_F(PelvorTrackRunTest, TheRoadLiesBelowTheHorizonAndTheSkyAbove) {
    for (int shot : {1, 2}) {
        SCOPED_TRACE(shot);
        const ProgramRun::Picture picture = ProgramRun::Shot(*dir, shot);
        ASSERT_EQ(picture.width, 640);
        ASSERT_EQ(picture.height, 480);
        // The first row of the middle column that is not sky: the horizon.
        int horizon = -1;
        for (int y = 0; y < picture.height && horizon < 0; ++y) {
            if (!IsSky(&picture.rgb[static_cast<size_t>((y * picture.width + 320) * 3)])) horizon = y;
        }
        EXPECT_GT(horizon, 140);
        EXPECT_LT(horizon, 230);
        const auto sky = picture.Mean(80, 640, 20, 140);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(sky[c], SkyChannel(c), kSkyTolerance) << "channel " << c;
        // Road: grey, neither dark nor coloured, across the lower middle of the frame.
        const auto road = picture.Mean(240, 400, 300, 420);
        EXPECT_GT(road[0], 60.0);
        EXPECT_NEAR(road[0], road[1], 12.0);
        EXPECT_NEAR(road[1], road[2], 12.0);
        // Grass: green on the left just below the horizon, beyond the road (six metres wide, the
        // grid's two cars side by side) that fills the frame below it.
        const auto grass = picture.Mean(0, 60, 190, 206);
        EXPECT_GT(grass[1], grass[0] + 30.0);
        EXPECT_GT(grass[1], grass[2] + 30.0);
        // The white text along the bottom stands out from the road under it: the sun's sheen on
        // the near road must not wash it out.
        int bright = 0, area = 0;
        for (int y = 425; y < 462; ++y) {
            for (int x = 30; x < 300; ++x, ++area) {
                const uint8_t* p = &picture.rgb[static_cast<size_t>((y * picture.width + x) * 3)];
                if (p[0] >= 235 && p[1] >= 235 && p[2] >= 235) ++bright;
            }
        }
        EXPECT_GT(bright, 100);
        EXPECT_LT(bright, area / 2);
    }
}

TEST_F(PelvorTrackRunTest, EveryFrameHidesTheChunksOutsideTheLookRangeAndBatchesLessThanTheTrack) {
    std::istringstream log(ReadWholeFile(*dir / "work/Debug.log"));
    std::string line;
    int frames = 0;
    while (std::getline(log, line)) {
        int frame = 0, shown = 0, count = 0, triangles = 0;
        if (sscanf(line.c_str(), "Pelvor: track frame %d: chunks shown %d of %d, batch triangles %d", &frame, &shown,
                   &count, &triangles) != 4) {
            continue;
        }
        ++frames;
        EXPECT_EQ(count, kTrackChunks) << line;
        EXPECT_GE(shown, 3) << line;
        EXPECT_LT(shown, kTrackChunks / 2) << line;
        EXPECT_GT(triangles, 0) << line;
        EXPECT_LT(triangles, kTrackTriangles) << line;
    }
    EXPECT_EQ(frames, 30);
}

}  // namespace
