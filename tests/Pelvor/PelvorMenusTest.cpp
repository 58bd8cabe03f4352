// The game played from its menus as the program does it by itself: the sanitizer build of the
// program, on fixed time steps, walks from the boot's memory card, the start-up clips and the
// title through the main menu to a single race against one computer car, pauses it once, goes
// through the post-race windows (the name entry and a save) back to the main menu, turns the music
// down one step (another save) and quits. The first run starts on a fresh user folder; then two
// more side by side: one on a copy of the first run's user folder, which loads what it saved, and
// one on a copy whose save is cut to half, which the game reports and leaves alone. Each run has
// its own data copy. The checks read the reports, the debug logs, the saves and the main menu's
// shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/Pelvor/ProgramRun.h"
#include "tools/demodata/PelvorDemoTrack.h"
#include "tools/menudata/PelvorMenuControls.h"

namespace PelvorMenusTestFile {

namespace {

using ProgramRun::Int;
using ProgramRun::ParseReport;
using ProgramRun::Real;
using ProgramRun::Section;
using Report = std::map<std::string, Section>;

// Well above the walk's length (about 2,000 frames, most of them the race).
constexpr const char* kRunFrames = "5000";
// The save's format version.
constexpr int32_t kSaveVersion = 16;
// The laps of the race the menus choose (the laps carousel's first item).
constexpr int kRaceLaps = 2;

// The generated "Pelvor.ini" as the player starts with it, with no frame-rate graph in the shots
// and a single race of car 2 against the demo coupe alone (a group of its own). An empty
// [MemoryCardPC] keeps the memory card's shipped message times, which ProgramRun would shorten:
// the runs reach the race at different frames, as a player's would. Empty when it lacks a line
// this changes.
std::string UserIni() {
    std::string kIni = ReadWholeFile(std::string(PELVOR_DEMO_DATA_PATH) + "/Pelvor.ini");
    const std::string kGeneral = "[General]\r\n";
    const size_t uiGeneral = kIni.find(kGeneral);
    if (uiGeneral == std::string::npos) return "";
    kIni.insert(uiGeneral + kGeneral.size(), "ScreenShotMode=1\r\n");
    const std::string kGroups = "[QuickRaceGroup]\r\n";
    const size_t uiGroups = kIni.find(kGroups);
    if (uiGroups == std::string::npos) return "";
    const size_t uiEnd = kIni.find("\r\n\r\n", uiGroups);
    kIni.replace(uiGroups, uiEnd == std::string::npos ? std::string::npos : uiEnd - uiGroups,
                 kGroups + "group0=1,2");
    return kIni + "\r\n[MemoryCardPC]\r\n\r\n";
}

std::string Text(const Section& kSection, const std::string& kKey) {
    const auto it = kSection.find(kKey);
    return it == kSection.end() ? std::string() : it->second;
}

std::vector<std::string> Split(const std::string& kText, char cSeparator) {
    std::vector<std::string> kParts;
    std::stringstream kStream(kText);
    std::string kPart;
    while (std::getline(kStream, kPart, cSeparator)) kParts.push_back(kPart);
    return kParts;
}

// One showing of the memory-card window in "Debug.log": its card states and messages in order.
struct CardShowing {
    std::vector<int> states;
    std::vector<int> messages;
};

std::vector<CardShowing> CardShowings(const std::string& kLog) {
    std::vector<CardShowing> kShowings;
    std::istringstream kLines(kLog);
    std::string kLine;
    while (std::getline(kLines, kLine)) {
        int iValue = 0;
        if (sscanf(kLine.c_str(), "WinMemoryCard: state %d", &iValue) == 1) {
            if (iValue == 0 || kShowings.empty()) kShowings.emplace_back();
            kShowings.back().states.push_back(iValue);
        } else if (sscanf(kLine.c_str(), "WinMemoryCard: message %d", &iValue) == 1 && !kShowings.empty()) {
            kShowings.back().messages.push_back(iValue);
        }
    }
    return kShowings;
}

// The screens of [Menus] as (name, result).
std::vector<std::pair<std::string, int>> Screens(const Section& kMenus) {
    std::vector<std::pair<std::string, int>> kScreens;
    for (int i = 1;; ++i) {
        const std::vector<std::string> kParts = Split(Text(kMenus, std::to_string(i)), ',');
        if (kParts.size() != 3) break;
        kScreens.emplace_back(kParts[1], std::stoi(kParts[2]));
    }
    return kScreens;
}

// The frame of the run the race set-up was accepted in: the frame the race's state was first seen;
// -1 without one.
int RaceStartFrame(const Section& kMenus) {
    for (int i = 1;; ++i) {
        const std::vector<std::string> kParts = Split(Text(kMenus, std::to_string(i)), ',');
        if (kParts.size() != 3) return -1;
        if (kParts[1] == "AppStateGameRun") return std::stoi(kParts[0]);
    }
}

// The first frame of the walk's last screen; -1 without one.
int LastScreenFrame(const Section& kMenus) {
    int iFrame = -1;
    for (int i = 1;; ++i) {
        const std::vector<std::string> kParts = Split(Text(kMenus, std::to_string(i)), ',');
        if (kParts.size() != 3) return iFrame;
        iFrame = std::stoi(kParts[0]);
    }
}

// A time as the results show it, "mm:ss:hh", in hundredths; -1 for anything else.
int Hundredths(const std::string& kTime) {
    int iMinutes = 0, iSeconds = 0, iHundredths = 0;
    char acRest[2] = {};
    if (kTime.size() != 8 || sscanf(kTime.c_str(), "%2d:%2d:%2d%1s", &iMinutes, &iSeconds, &iHundredths, acRest) != 3)
        return -1;
    return (iMinutes * 60 + iSeconds) * 100 + iHundredths;
}

// The race's sections of the report ([Race] and [Car<n>]) with what follows the finish left out:
// the frames run and the autopilot's drive, with the laps it drives on while the post-race windows
// last (as long as their saves take, which differ from run to run).
std::string RaceSections(const Report& kReport) {
    std::string kText;
    for (const auto& [kName, kSection] : kReport) {
        if (kName != "Race" && kName.rfind("Car", 0) != 0) continue;
        kText += "[" + kName + "]\n";
        for (const auto& [kKey, kValue] : kSection) {
            if (kKey == "FramesRun" || kKey == "Final" || kKey.rfind("Autopilot", 0) == 0 || kKey == "DriverAfterFinish")
                continue;
            int iLap = 0;
            char acRest[2] = {};
            const bool bLapAfterFinish = sscanf(kKey.c_str(), "Lap%d%1s", &iLap, acRest) == 1 && iLap > kRaceLaps;
            if (bLapAfterFinish || kKey == "Laps" || kKey == "CountedLaps" || kKey == "BestLap") continue;
            kText += kKey + "=" + kValue + "\n";
        }
    }
    return kText;
}

class e2e_menus : public ::testing::Test {
protected:
    enum RunIndex { kFirst = 0, kAgain = 1, kDamaged = 2, kRunCount = 3 };

    static void SetUpTestSuite() {
        const std::string kIni = UserIni();
        if (kIni.empty()) return;
        for (TempDir*& pkDir : dirs) pkDir = new TempDir;
        const ProgramRun::Variables kVariables = {{"PELVOR_AUTOPLAY", "1"}, {"PELVOR_FIXED_STEP", "0.05"}};
        const auto kRun = [&kIni, &kVariables](int i) {
            const auto kStart = std::chrono::steady_clock::now();
            statuses[i] = ProgramRun::Run(*dirs[i], kRunFrames, "", kIni, kVariables, true);
            seconds[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
        };
        kRun(kFirst);
        // The later runs start from what the first left in its user folder, its report, log and
        // shots taken out.
        const std::string kUser = *dirs[kFirst] / "user";
        for (int i : {kAgain, kDamaged}) {
            std::error_code kError;
            std::filesystem::copy(kUser, *dirs[i] / "user", std::filesystem::copy_options::recursive, kError);
            std::filesystem::remove(*dirs[i] / "user/AutoplayReport.ini", kError);
            std::filesystem::remove_all(*dirs[i] / "user/data/ScreenShots", kError);
        }
        const std::string kSave = ReadWholeFile(*dirs[kDamaged] / "user/SaveGame.dat");
        damagedSave = kSave.substr(0, kSave.size() / 2);
        if (!kSave.empty()) WriteWholeFile(*dirs[kDamaged] / "user/SaveGame.dat", damagedSave);
        std::vector<std::thread> kLater;
        for (int i : {kAgain, kDamaged}) kLater.emplace_back(kRun, i);
        for (std::thread& kThread : kLater) kThread.join();
        Report kReports[kRunCount] = {ReportOf(kFirst), ReportOf(kAgain), ReportOf(kDamaged)};
        printf("e2e_menus: the first run took %.1f s, the two later runs side by side %.1f s and %.1f s; they reached "
               "the race at frames %d, %d and %d and their last screen at %d, %d and %d\n",
               seconds[kFirst], seconds[kAgain], seconds[kDamaged], RaceStartFrame(kReports[kFirst]["Menus"]),
               RaceStartFrame(kReports[kAgain]["Menus"]), RaceStartFrame(kReports[kDamaged]["Menus"]),
               LastScreenFrame(kReports[kFirst]["Menus"]), LastScreenFrame(kReports[kAgain]["Menus"]),
               LastScreenFrame(kReports[kDamaged]["Menus"]));
    }
    static void TearDownTestSuite() {
        for (TempDir*& pkDir : dirs) {
            delete pkDir;
            pkDir = nullptr;
        }
    }

    static std::string ReportText(int iRun) { return ReadWholeFile(*dirs[iRun] / "user/AutoplayReport.ini"); }
    static Report ReportOf(int iRun) { return ParseReport(ReportText(iRun)); }
    static std::string Log(int iRun) { return ReadWholeFile(*dirs[iRun] / "work/Debug.log"); }

    static TempDir* dirs[kRunCount];
    static int statuses[kRunCount];
    static double seconds[kRunCount];
    static std::string damagedSave;
};

TempDir* e2e_menus::dirs[kRunCount] = {};
int e2e_menus::statuses[kRunCount] = {-1, -1, -1};
double e2e_menus::seconds[kRunCount] = {};
std::string e2e_menus::damagedSave;

TEST_F(e2e_menus, EveryRunEndsWithExitCodeZeroAndWalksTheWholePath) {
    ASSERT_FALSE(UserIni().empty()) << "the generated Pelvor.ini has no [General]";
    // The screens in order, each with its result where the path depends on it (-1: any).
    const std::vector<std::pair<std::string, int>> kPath = {
        {"WinMemoryCard", -1},  {"AppStateVideoPlayer", -1}, {"AppStateVideoPlayer", -1}, {"AppStateVideoPlayer", -1},
        {"WinSplash", -1},      {"WinLoadMenu", -1},         {"WinMain", 1},               {"WinSelectTrack", 1},
        {"WinSelectCar", 1},    {"WinRacerSetup", 1},        {"AppStateGameRun", -1},      {"WinPause", 1},
        {"AppStateGameRun", -1}, {"WinFinishRace", -1},      {"WinRaceResults", -1},       {"WinInputName", -1},
        {"WinMemoryCard", -1},  {"WinRetry", 2},             {"WinLoadMenu", -1},          {"WinMain", 13},
        // The sound window sets no result of its own: the flow saves after it whatever it gives.
        {"WinSound", -1},       {"WinMemoryCard", -1},       {"WinMain", -1},              {"WinYesNo", -1},
        {"WinMain", 17}};
    for (int i = 0; i < kRunCount; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(dirs[i], nullptr);
        // A sanitizer's report ends the program with a failing exit code.
        ASSERT_TRUE(WIFEXITED(statuses[i])) << "status " << statuses[i];
        EXPECT_EQ(WEXITSTATUS(statuses[i]), 0) << ReportText(i);
        Report kReport = ReportOf(i);
        EXPECT_EQ(Int(kReport["Menus"], "Walked"), 1);
        const std::vector<std::pair<std::string, int>> kScreens = Screens(kReport["Menus"]);
        ASSERT_EQ(kScreens.size(), kPath.size()) << ReportText(i);
        for (size_t j = 0; j < kPath.size(); ++j) {
            EXPECT_EQ(kScreens[j].first, kPath[j].first) << "screen " << j + 1;
            if (kPath[j].second >= 0) {
                EXPECT_EQ(kScreens[j].second, kPath[j].second) << kPath[j].first << " " << j + 1;
            }
        }
    }
}

TEST_F(e2e_menus, TheFirstRunCreatesItsSaveAtTheBootAndSavesAfterTheRaceAndTheSoundWindow) {
    const std::vector<CardShowing> kShowings = CardShowings(Log(kFirst));
    ASSERT_EQ(kShowings.size(), 3u) << Log(kFirst);
    EXPECT_EQ(kShowings[0].states, (std::vector<int>{0, 1, 2, 8, 35, 18, 22, 20, 21, 31, 32, 33, 7, 48}));
    EXPECT_EQ(kShowings[0].messages, (std::vector<int>{401, 100002, 311, 313, 100003}));
    for (size_t i = 1; i < kShowings.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kShowings[i].states, (std::vector<int>{0, 1, 2, 8, 35, 27, 31, 32, 33, 48}));
        EXPECT_EQ(kShowings[i].messages, (std::vector<int>{311, 313}));
    }
}

TEST_F(e2e_menus, TheRaceIsThePlayerAgainstOneComputerCarForTwoLaps) {
    Report kReport = ReportOf(kFirst);
    // The opponent first on grid 0, the player (car 2) on the fourth start.
    EXPECT_EQ(Text(kReport["LeagueRun"], "Racer0"), "3,1,0,0") << ReportText(kFirst);
    EXPECT_EQ(Text(kReport["LeagueRun"], "Racer1"), "1,2,0,3");
    EXPECT_EQ(Text(kReport["LeagueRun"], "Racer2"), "");
    ASSERT_EQ(Int(kReport["Race"], "Cars"), 2);
    EXPECT_EQ(Int(kReport["Race"], "Finished"), 1);
    EXPECT_EQ(kReport.count("Police"), 0u);
    EXPECT_EQ(kReport.count("Traffic"), 0u);
    const double dLapMetres = Real(kReport["Race"], "LapLengthMetres");
    ASSERT_GT(dLapMetres, 0.0);
    std::array<bool, 2> abPositions{};
    for (int i = 0; i < 2; ++i) {
        const Section& kCar = kReport["Car" + std::to_string(i)];
        SCOPED_TRACE(Int(kCar, "PlayerId"));
        EXPECT_EQ(Int(kCar, "Finished"), 1);
        EXPECT_EQ(Int(kCar, "PlayerId"), i == 0 ? 1 : 3);
        const int iPosition = Int(kCar, "Position");
        ASSERT_TRUE(iPosition == 0 || iPosition == 1) << iPosition;
        EXPECT_FALSE(abPositions[static_cast<size_t>(iPosition)]);
        abPositions[static_cast<size_t>(iPosition)] = true;
        // Two laps counted at the line, none faster than the car's top speed allows; the race time
        // is their sum.
        ASSERT_GE(Int(kCar, "CountedLaps"), 2);
        const double dMinLap = dLapMetres / (Real(kCar, "TopSpeedKmh") / 3.6);
        EXPECT_GT(Real(kCar, "Lap1"), dMinLap);
        EXPECT_GT(Real(kCar, "Lap2"), dMinLap);
        EXPECT_NEAR(Real(kCar, "Lap1") + Real(kCar, "Lap2"), Real(kCar, "RaceTime"), 0.01);
    }
}

TEST_F(e2e_menus, TheResultsShowTheRacersByPositionWithTheirTimes) {
    Report kReport = ReportOf(kFirst);
    for (int i = 0; i < 2; ++i) {
        const Section& kCar = kReport["Car" + std::to_string(i)];
        const int iPosition = Int(kCar, "Position");
        const std::vector<std::string> kRow = Split(Text(kReport["Results"], "Row" + std::to_string(iPosition)), ',');
        ASSERT_EQ(kRow.size(), 3u) << ReportText(kFirst);
        EXPECT_FALSE(kRow[0].empty());
        // The times as the results show them; the report's have three decimals.
        EXPECT_NEAR(Hundredths(kRow[1]), Real(kCar, "RaceTime") * 100.0, 1.0) << kRow[1];
        // The best of the race's two laps: a car that drives on after its finish records more.
        EXPECT_NEAR(Hundredths(kRow[2]), std::min(Real(kCar, "Lap1"), Real(kCar, "Lap2")) * 100.0, 1.0) << kRow[2];
    }
    // No third racer.
    EXPECT_EQ(Split(Text(kReport["Results"], "Row2"), ',')[0], "");
}

TEST_F(e2e_menus, ThePauseSilencesTheRaceEffectsAndTheRaceGetsThemBack) {
    Report kReport = ReportOf(kFirst);
    const std::vector<std::string> kRacing = Split(Text(kReport["Volumes"], "Racing"), ',');
    const std::vector<std::string> kPause = Split(Text(kReport["Volumes"], "Pause"), ',');
    const std::vector<std::string> kResumed = Split(Text(kReport["Volumes"], "Resumed"), ',');
    ASSERT_EQ(kRacing.size(), 2u) << ReportText(kFirst);
    ASSERT_EQ(kPause.size(), 2u);
    ASSERT_EQ(kResumed.size(), 2u);
    EXPECT_GT(std::stod(kRacing[0]), 0.0);
    EXPECT_EQ(std::stod(kPause[0]), 0.0);
    EXPECT_EQ(kResumed[0], kRacing[0]);
}

TEST_F(e2e_menus, TheSavesHoldTheNameTheRaceTimeTheMusicAndTheQuickRace) {
    Report kReport = ReportOf(kFirst);
    const Section& kFirstSave = kReport["SaveGame1"];
    EXPECT_EQ(Int(kFirstSave, "Loaded"), 1) << ReportText(kFirst);
    EXPECT_EQ(Text(kFirstSave, "Name"), "a");
    double dPlayerTime = -1.0;
    for (int i = 0; i < 2; ++i)
        if (Int(kReport["Car" + std::to_string(i)], "PlayerId") == 1) dPlayerTime = Real(kReport["Car" + std::to_string(i)], "RaceTime");
    bool bEntered = false;
    for (int k = 1; k <= 5; ++k) {
        const std::vector<std::string> kEntry = Split(Text(kFirstSave, "Highscore" + std::to_string(k)), ',');
        if (kEntry.size() == 2 && kEntry[0] == "a") bEntered |= std::fabs(std::stod(kEntry[1]) - dPlayerTime) < 0.01;
    }
    EXPECT_TRUE(bEntered) << "no highscore \"a\" of " << dPlayerTime;
    const Section& kLastSave = kReport["SaveGame2"];
    EXPECT_EQ(Int(kLastSave, "Loaded"), 1);
    EXPECT_NEAR(Real(kLastSave, "Music"), 0.9, 1e-6);
    // The quick race as the menus chose it: the first track, car 2 and the laps' first item.
    EXPECT_EQ(Int(kLastSave, "Track"), 0);
    EXPECT_EQ(Int(kLastSave, "Car"), 1);
    EXPECT_EQ(Int(kLastSave, "Laps"), 0);
    EXPECT_EQ(kReport.count("SaveGame3"), 0u);
    const std::string kSave = ReadWholeFile(*dirs[kFirst] / "user/SaveGame.dat");
    ASSERT_GE(kSave.size(), 8u);
    const auto Int32At = [&kSave](size_t uiAt) {
        uint32_t uiValue = 0;
        for (size_t i = 0; i < 4; ++i) uiValue |= static_cast<uint32_t>(static_cast<uint8_t>(kSave[uiAt + i])) << (8 * i);
        return static_cast<int32_t>(uiValue);
    };
    EXPECT_EQ(Int32At(0), static_cast<int32_t>(kSave.size() - 4));
    EXPECT_EQ(Int32At(4), kSaveVersion);
}

TEST_F(e2e_menus, TheMainMenuShotShowsTheEntriesInTheirBoxesOverTheBackground) {
    Report kReport = ReportOf(kFirst);
    const std::string kFile = Text(kReport["ScreenShots"], "MainMenu");
    ASSERT_FALSE(kFile.empty()) << ReportText(kFirst);
    const ProgramRun::Picture kShot = ProgramRun::ReadTga(ReadWholeFile(*dirs[kFirst] / ("user/data/ScreenShots/" + kFile)));
    ASSERT_GT(kShot.width, 0);
    // Pixels within 12 of a colour of the kit in each channel, in a part of the picture.
    auto CountNear = [&kShot](uint32_t uiColor, int x0, int x1, int y0, int y1) {
        int iNear = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = &kShot.rgb[static_cast<size_t>((y * kShot.width + x) * 3)];
                bool bNear = true;
                for (int c = 0; c < 3; ++c) bNear &= std::abs(p[c] - static_cast<int>((uiColor >> (24 - 8 * c)) & 0xFF)) <= 12;
                iNear += bNear;
            }
        }
        return iNear;
    };
    // The background form's colour over most of the picture.
    EXPECT_GT(CountNear(PelvorMenuData::kBackgroundColor, 0, kShot.width, 0, kShot.height), kShot.width * kShot.height / 2);
    // Bright glyph pixels inside each entry's box, none beside it in the box's rows up to the white
    // border's thin strips along the screen's sides (within a fiftieth of the width from each edge).
    const int iBorder = kShot.width / 50;
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const std::vector<std::string> kBox = Split(Text(kReport["MainMenuBoxes"], "Box" + std::to_string(i)), ',');
        ASSERT_EQ(kBox.size(), 4u);
        const int iLeft = std::stoi(kBox[0]), iTop = std::stoi(kBox[1]), iRight = std::stoi(kBox[2]),
                  iBottom = std::stoi(kBox[3]);
        ASSERT_TRUE(iLeft >= 0 && iLeft < iRight && iRight <= kShot.width && iTop >= 0 && iTop < iBottom &&
                    iBottom <= kShot.height);
        EXPECT_GT(kShot.BrightShare(iLeft, iRight, iTop, iBottom, 200), 0.02);
        ASSERT_GT(iLeft, 0);
        ASSERT_LT(iRight, kShot.width);
        EXPECT_EQ(kShot.BrightShare(iBorder, iLeft, iTop, iBottom, 200), 0.0);
        EXPECT_EQ(kShot.BrightShare(iRight, kShot.width - iBorder, iTop, iBottom, 200), 0.0);
        // The menu opens on the single player group (SINGLE RACE): its box alone in the focus colour.
        const int iFocusPixels = CountNear(PelvorMenuData::kFocusColor, iLeft, iRight, iTop, iBottom);
        if (i == 1)
            EXPECT_GT(iFocusPixels, (iRight - iLeft) * (iBottom - iTop) / 4);
        else
            EXPECT_EQ(iFocusPixels, 0);
    }
}

TEST_F(e2e_menus, TheSecondRunLoadsTheSaveAndAddsItsOwnHighscore) {
    const std::vector<CardShowing> kShowings = CardShowings(Log(kAgain));
    ASSERT_FALSE(kShowings.empty()) << Log(kAgain);
    EXPECT_EQ(kShowings[0].states, (std::vector<int>{0, 1, 2, 8, 35, 36, 37, 38, 48}));
    EXPECT_EQ(kShowings[0].messages, (std::vector<int>{407, 408}));
    Report kReport = ReportOf(kAgain);
    // The music the first run stored.
    const std::vector<std::string> kMain = Split(Text(kReport["Volumes"], "Main1"), ',');
    ASSERT_EQ(kMain.size(), 2u) << ReportText(kAgain);
    EXPECT_NEAR(std::stod(kMain[1]), 0.9, 1e-6);
    // Two entries "a" of equal times: the same race again.
    const Section& kSave = kReport["SaveGame1"];
    EXPECT_NEAR(Real(kSave, "Music"), 0.9, 1e-6);
    std::vector<std::string> kTimes;
    for (int k = 1; k <= 5; ++k) {
        const std::vector<std::string> kEntry = Split(Text(kSave, "Highscore" + std::to_string(k)), ',');
        if (kEntry.size() == 2 && kEntry[0] == "a") kTimes.push_back(kEntry[1]);
    }
    ASSERT_EQ(kTimes.size(), 2u) << ReportText(kAgain);
    EXPECT_EQ(kTimes[0], kTimes[1]);
    // The save spares the boot's card messages, so the race starts earlier, and alike.
    EXPECT_LT(RaceStartFrame(kReport["Menus"]), RaceStartFrame(ReportOf(kFirst)["Menus"]));
    EXPECT_EQ(RaceSections(kReport), RaceSections(ReportOf(kFirst)));
}

TEST_F(e2e_menus, TheThirdRunReportsTheDamagedSaveAndLeavesItAsItWas) {
    const std::vector<CardShowing> kShowings = CardShowings(Log(kDamaged));
    ASSERT_EQ(kShowings.size(), 3u) << Log(kDamaged);
    EXPECT_EQ(kShowings[0].states, (std::vector<int>{0, 1, 2, 8, 35, 39, 46, 47, 48}));
    EXPECT_EQ(kShowings[0].messages, (std::vector<int>{406, 100001}));
    for (size_t i = 1; i < kShowings.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kShowings[i].states, (std::vector<int>{0, 1, 48}));
        EXPECT_TRUE(kShowings[i].messages.empty());
    }
    ASSERT_FALSE(damagedSave.empty());
    EXPECT_EQ(ReadWholeFile(*dirs[kDamaged] / "user/SaveGame.dat"), damagedSave);
    Report kReport = ReportOf(kDamaged);
    // A new game's music.
    const std::vector<std::string> kMain = Split(Text(kReport["Volumes"], "Main1"), ',');
    ASSERT_EQ(kMain.size(), 2u) << ReportText(kDamaged);
    EXPECT_NEAR(std::stod(kMain[1]), 1.0, 1e-6);
    // The damaged save's two messages make the boot shorter than the first run's five, and the
    // race alike.
    EXPECT_LT(RaceStartFrame(kReport["Menus"]), RaceStartFrame(ReportOf(kFirst)["Menus"]));
    EXPECT_EQ(RaceSections(kReport), RaceSections(ReportOf(kFirst)));
}

}  // namespace

}  // namespace PelvorMenusTestFile
