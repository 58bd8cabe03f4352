// The program as it ships, run headless on the generated demo data without a player: the boot
// loads the save an earlier run made and waits at the title, which shows the logo of the INI's
// language (English in the demo set) over the black screen, and the press-start text below it.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "tests/Pelvor/ProgramRun.h"

namespace {

TEST(PelvorTitleTest, TheTitleWaitsWithTheEnglishLogoAndThePressStartText) {
    // A first start asks whether to create a save, which nobody would answer: the scripted player
    // of an earlier run answers it, and its save serves the run looked at.
    // The generated INI of the text test menus as the user's, which gets the memory card's short
    // messages.
    const std::string ini = ProgramRun::GeneratedIniWithTextMenus();
    ASSERT_FALSE(ini.empty());
    TempDir first;
    ProgramRun::Run(first, "100", "", ini, {{"PELVOR_AUTOPLAY", "1"}, {"PELVOR_FIXED_STEP", "0.05"}});
    const std::filesystem::path save = std::string(first / "user/SaveGame.dat");
    ASSERT_TRUE(std::filesystem::exists(save)) << "the first run saved nothing";
    TempDir dir;
    std::filesystem::create_directories(std::string(dir / "user"));
    std::filesystem::copy_file(save, std::string(dir / "user/SaveGame.dat"));
    const int status = ProgramRun::Run(dir, "30", "30", ini, {{"PELVOR_FIXED_STEP", "0.05"}});
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const ProgramRun::Picture shot = ProgramRun::Shot(dir, 1);
    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 600);
    // The logo form (50 x 20 of the 80 x 60 plane, its centre 8 above the middle) in the English
    // logo's colour, 0xC03020; the German one is green.
    const std::array<double, 3> logo = shot.Mean(380, 420, 200, 240);
    const std::array<double, 3> english = {0xC0, 0x30, 0x20};
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(logo[c], english[c], 12.0) << "channel " << c;
    // White glyphs of "PRESS START" below the logo, none beside them.
    EXPECT_GT(shot.BrightShare(240, 560, 440, 480, 200), 0.1);
    EXPECT_EQ(shot.BrightShare(20, 200, 440, 480, 40), 0.0);
}

}  // namespace
