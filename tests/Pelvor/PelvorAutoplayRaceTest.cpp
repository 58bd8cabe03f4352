// The race from start to finish as the program plays it by itself: the sanitizer build of the
// program runs twice on fixed time steps, the scripted player against two computer racers, and
// once more for a chase, the player alone with the police and traffic on the traffic track, then
// the police chase twice and once with the fugitive wrecked; all at once, each with a fresh user
// folder and its own copy of the generated data. The checks
// read the reports, the screenshots, the debug log and the files written back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/Pelvor/ProgramRun.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoDatabase.h"
#include "tools/demodata/PelvorDemoVideo.h"
#include "tools/demodata/PelvorDemoTrack.h"

namespace PelvorAutoplayRaceTestFile {

namespace {

// Well above the race's length (about 1,400 frames): a race that does not finish fails the run.
constexpr const char* kRunFrames = "3000";

// The scripted player and two computer racers.
constexpr int kRacers = 3;

// The generated "Pelvor.ini" of the text test menus (the user's copy stands in for it whole) with
// no frame-rate graph in the shots, and a race of three: the second computer racer drives the first
// one's car. An empty text when the generated file has not the lines this changes.
std::string UserIni() {
    std::string kIni = ProgramRun::GeneratedIniWithTextMenus();
    const std::string kGeneral = "[General]\r\n";
    const std::string kRacerCount = "Set Racer Count=" + std::to_string(PelvorDemoData::kDemoRacerCount) + "\r\n";
    const std::string kOpponent = "Opponent1 car=";
    const size_t uiGeneral = kIni.find(kGeneral);
    const size_t uiCount = kIni.find(kRacerCount);
    const size_t uiOpponent = kIni.find(kOpponent);
    if (uiGeneral == std::string::npos || uiCount == std::string::npos || uiOpponent == std::string::npos) return "";
    const size_t uiOpponentEnd = kIni.find("\r\n", uiOpponent);
    const std::string kCar = kIni.substr(uiOpponent + kOpponent.size(), uiOpponentEnd - uiOpponent - kOpponent.size());
    // From the back, so that the earlier places hold.
    std::vector<std::pair<size_t, std::string>> kEdits = {
        {uiGeneral + kGeneral.size(), "ScreenShotMode=1\r\n"}, {uiOpponentEnd + 2, "Opponent2 car=" + kCar + "\r\n"}};
    std::sort(kEdits.begin(), kEdits.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [uiAt, kText] : kEdits) kIni.insert(uiAt, kText);
    kIni.replace(kIni.find(kRacerCount), kRacerCount.size(), "Set Racer Count=" + std::to_string(kRacers) + "\r\n");
    return kIni;
}

// The race's Pelvor.ini with each text replaced once; empty when one of them is missing.
std::string EditedUserIni(const std::vector<std::pair<std::string, std::string>>& kEdits) {
    std::string kIni = UserIni();
    for (const auto& [kFrom, kTo] : kEdits) {
        const size_t uiAt = kIni.find(kFrom);
        if (uiAt == std::string::npos) return "";
        kIni.replace(uiAt, kFrom.size(), kTo);
    }
    return kIni;
}

// The chase: the player alone for one lap, with traffic and the police.
std::string ChaseIni() {
    return EditedUserIni({{"Set Racer Count=" + std::to_string(kRacers), "Set Racer Count=1"},
                          {"Set Lap Count=" + std::to_string(PelvorDemoData::kDemoLapCount), "Set Lap Count=1"},
                          {"Traffic=Off", "Traffic=On"},
                          {"Police=Off", "Police=On"}});
}

// The police chase: the player the fugitive of a VersusCop race for one lap on the demo track,
// the chase's police car on the grid beside it and the track's police on.
std::string CopChaseIni() {
    return EditedUserIni({{"Play Mode=Race", "Play Mode=VersusCop"},
                          {"Set Racer Count=" + std::to_string(kRacers), "Set Racer Count=1"},
                          {"Set Lap Count=" + std::to_string(PelvorDemoData::kDemoLapCount), "Set Lap Count=1"},
                          {"Police=Off", "Police=On"}});
}

// The wrecked police chase, the shortest run, starts with the start-up videos.
std::string WreckedChaseIni() {
    std::string kIni = CopChaseIni();
    const std::string kIntroOff = "DisableIntro=1\r\n";
    const size_t uiAt = kIni.find(kIntroOff);
    if (uiAt == std::string::npos) return "";
    return kIni.replace(uiAt, kIntroOff.size(), "DisableIntro=0\r\n");
}

// The chase's own data: its race on the traffic track.
bool CopyChaseData(const TempDir& kDir) {
    std::error_code kError;
    std::filesystem::copy(PELVOR_DEMO_DATA_PATH, kDir / "data", std::filesystem::copy_options::recursive, kError);
    if (kError) return false;
    const std::string kRaces = kDir / "data/data/Common/Race.ini";
    std::string kText = ReadWholeFile(kRaces);
    const std::string kTrack = "TrackId=1\r\n";
    const size_t uiAt = kText.find(kTrack);
    if (uiAt == std::string::npos) return false;
    kText.replace(uiAt, kTrack.size(), "TrackId=" + std::to_string(PelvorDemoData::kTrafficTrackId) + "\r\n");
    return WriteWholeFile(kRaces, kText);
}

using ProgramRun::Section;
using ProgramRun::ParseReport;
using ProgramRun::Int;
using ProgramRun::Real;

std::string Text(const Section& kSection, const char* pcKey) {
    const auto it = kSection.find(pcKey);
    return it == kSection.end() ? std::string() : it->second;
}

// The race's cars: the report's "Car0", "Car1", ...
std::vector<const Section*> CarsOf(std::map<std::string, Section>& kReport) {
    std::vector<const Section*> kCars;
    for (int i = 0; i < Int(kReport["Race"], "Cars"); ++i) kCars.push_back(&kReport["Car" + std::to_string(i)]);
    return kCars;
}

// The share of pixels within the tolerance of the colour.
double ColourShare(const ProgramRun::Picture& kPicture, int x0, int x1, int y0, int y1, const int aiColour[3],
                   int iTolerance) {
    int iHits = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &kPicture.rgb[static_cast<size_t>((y * kPicture.width + x) * 3)];
            bool bNear = true;
            for (int c = 0; c < 3; ++c) bNear &= std::abs(p[c] - aiColour[c]) <= iTolerance;
            iHits += bNear;
        }
    }
    return static_cast<double>(iHits) / static_cast<double>((x1 - x0) * (y1 - y0));
}

// Blue over red and green, as the sky is.
bool IsSky(const std::array<double, 3>& kMean) { return kMean[2] > kMean[0] + 30 && kMean[2] > kMean[1]; }

class e2e_race : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const ProgramRun::Variables kVariables = {{"PELVOR_AUTOPLAY", "1"}, {"PELVOR_FIXED_STEP", "0.05"}};
        const std::string kIni = UserIni();
        const std::string kChaseIni = ChaseIni();
        const std::string kCopChaseIni = CopChaseIni();
        const std::string kWreckedChaseIni = WreckedChaseIni();
        if (kIni.empty() || kChaseIni.empty() || kCopChaseIni.empty() || kWreckedChaseIni.empty()) return;
        const auto kIniOf = [&](int i) -> const std::string& {
            if (i == kChase) return kChaseIni;
            if (i == kWreckedChase) return kWreckedChaseIni;
            return i >= kCopChase ? kCopChaseIni : kIni;
        };
        for (TempDir*& pkDir : dirs) pkDir = new TempDir;
        if (!CopyChaseData(*dirs[kChase])) return;
        // Each run waits for its own process only.
        std::vector<std::thread> kRuns;
        ProgramRun::Variables kWreckVariables = kVariables;
        kWreckVariables.emplace_back("PELVOR_AUTOPLAY_WRECK_FRAME", std::to_string(kWreckFrame));
        for (int i = 0; i < kRuns_; ++i) {
            kRuns.emplace_back([i, &kIniOf, &kVariables, &kWreckVariables] {
                const auto kStart = std::chrono::steady_clock::now();
                statuses[i] = ProgramRun::Run(*dirs[i], kRunFrames, "", kIniOf(i),
                                              i == kWreckedChase ? kWreckVariables : kVariables, true);
                seconds[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
            });
        }
        for (std::thread& kRun : kRuns) kRun.join();
        for (int i = 0; i < kRuns_; ++i) {
            printf("e2e_race: %s run %d took %.1f s\n",
                   i == kChase ? "chase" : (i == kWreckedChase ? "wrecked chase" : (i >= kCopChase ? "police chase" : "race")),
                   i, seconds[i]);
        }
    }
    static void TearDownTestSuite() {
        for (TempDir*& pkDir : dirs) {
            delete pkDir;
            pkDir = nullptr;
        }
    }

    static std::string Report(int iRun) { return ReadWholeFile(*dirs[iRun] / "user/AutoplayReport.ini"); }
    static ProgramRun::Picture ShotOf(const Section& kShots, const char* pcMoment, int iRun = 0) {
        const auto it = kShots.find(pcMoment);
        if (it == kShots.end()) return {};
        return ProgramRun::ReadTga(ReadWholeFile(*dirs[iRun] / ("user/data/ScreenShots/" + it->second)));
    }

    // Two races, the chase with traffic, the police chase twice, then the police chase with the
    // fugitive wrecked early in the race.
    static constexpr int kRuns_ = 6;
    static constexpr int kChase = 2;
    static constexpr int kCopChase = 3;
    static constexpr int kWreckedChase = 5;
    // The race frame of the wreck: three seconds into the chase.
    static constexpr int kWreckFrame = 60;
    static TempDir* dirs[kRuns_];
    static int statuses[kRuns_];
    static double seconds[kRuns_];
};

TempDir* e2e_race::dirs[kRuns_] = {};
int e2e_race::statuses[kRuns_] = {-1, -1, -1, -1, -1, -1};
double e2e_race::seconds[kRuns_] = {};

TEST_F(e2e_race, EveryRunEndsByItselfWithoutASanitizerReport) {
    ASSERT_FALSE(UserIni().empty()) << "the generated Pelvor.ini lacks the race's lines";
    ASSERT_FALSE(ChaseIni().empty()) << "the generated Pelvor.ini lacks the chase's lines";
    ASSERT_FALSE(CopChaseIni().empty()) << "the generated Pelvor.ini lacks the police chase's lines";
    for (int i = 0; i < kRuns_; ++i) {
        ASSERT_NE(dirs[i], nullptr);
        SCOPED_TRACE(i);
        // A sanitizer's report ends the program with a failing exit code.
        ASSERT_TRUE(WIFEXITED(statuses[i])) << "status " << statuses[i];
        EXPECT_EQ(WEXITSTATUS(statuses[i]), 0);
    }
}

TEST_F(e2e_race, TheReportHoldsAFinishedRaceWithPlausibleLaps) {
    auto kReport = ParseReport(Report(0));
    ASSERT_EQ(Int(kReport["Race"], "Cars"), kRacers) << Report(0);
    EXPECT_EQ(Int(kReport["Race"], "Finished"), 1);
    EXPECT_GT(Int(kReport["Race"], "FinishFrame"), 0);
    EXPECT_LE(Int(kReport["Race"], "FinishFrame"), Int(kReport["Race"], "FramesRun"));
    // The waypoint ring, a polygon inside the circle of the track's radius.
    const double dLapLength = Real(kReport["Race"], "LapLength");
    EXPECT_GT(dLapLength, 0.99 * 2.0 * M_PI * PelvorDemoData::kTrackRadius);
    EXPECT_LT(dLapLength, 2.0 * M_PI * PelvorDemoData::kTrackRadius);
    // Speeds are km/h, and the lap they are weighed against is in metres.
    const double dLapMetres = Real(kReport["Race"], "LapLengthMetres");
    EXPECT_GT(dLapMetres, 0.0);
    EXPECT_LE(dLapMetres, dLapLength);
    // The par time: 0.9 x the track's best lap of the generated database (hundredths of a second).
    EXPECT_NEAR(Real(kReport["Race"], "ParTime"), 0.9 * PelvorDemoData::kDemoBestLapTime * 0.01, 0.001);
    bool abPositions[kRacers] = {};
    std::vector<const Section*> kFinished;
    std::vector<const Section*> kOut;
    for (const Section* pkCar : CarsOf(kReport)) {
        const Section& kCar = *pkCar;
        SCOPED_TRACE(Int(kCar, "PlayerId"));
        const int iLaps = Int(kCar, "Laps");
        EXPECT_GE(iLaps, 1);
        // Every car has laps counted by its lap record at the line; a finish the race's end
        // estimated says so, and only the lap times beyond the counted ones are its estimate.
        const int iCounted = Int(kCar, "CountedLaps");
        EXPECT_GE(iCounted, 1) << Report(0);
        if (Int(kCar, "Estimated") == 1) {
            EXPECT_LT(iCounted, PelvorDemoData::kDemoLapCount);
        } else {
            EXPECT_EQ(Int(kCar, "Estimated"), 0);
            EXPECT_EQ(iCounted, iLaps);
        }
        // No car covers the ring faster than at its top speed: a shorter lap was counted twice at
        // the line. Only the counted laps were driven.
        ASSERT_GT(Real(kCar, "TopSpeedKmh"), 0.0);
        const double dMinLap = dLapMetres / (Real(kCar, "TopSpeedKmh") / 3.6);
        // A car that drives on after its finish goes on recording laps; its race time is the sum
        // of the race's laps.
        double dSum = 0.0;
        for (int j = 1; j <= iLaps; ++j) {
            const double dLap = Real(kCar, "Lap" + std::to_string(j));
            if (j <= iCounted) {
                EXPECT_GT(dLap, dMinLap) << "lap " << j;
            }
            if (j <= PelvorDemoData::kDemoLapCount) dSum += dLap;
        }
        const int iPosition = Int(kCar, "Position");
        ASSERT_TRUE(iPosition >= 0 && iPosition < kRacers) << iPosition;
        EXPECT_FALSE(abPositions[iPosition]) << "two cars in one position";
        abPositions[iPosition] = true;
        if (Int(kCar, "Finished") == 1) {
            EXPECT_NEAR(Real(kCar, "RaceTime"), dSum, 0.01) << Report(0);
            kFinished.push_back(&kCar);
        } else {
            kOut.push_back(&kCar);
        }
    }
    // The race runs without traffic: no generator, so no [Traffic] in the report.
    EXPECT_EQ(kReport.count("Traffic"), 0u);
    // Car 0 is the player's.
    EXPECT_EQ(Int(kReport["Car0"], "PlayerId"), 1);
    EXPECT_EQ(Int(kReport["Car0"], "Finished"), 1);
    // Finished cars rank in the order they crossed the line, ahead of any car still out. Not by
    // their race times: a car's first lap is timed from its own first crossing of the line, and a
    // car from the grid's back row crosses it later.
    std::sort(kFinished.begin(), kFinished.end(),
              [](const Section* a, const Section* b) { return Int(*a, "Position") < Int(*b, "Position"); });
    for (size_t i = 0; i < kFinished.size(); ++i) {
        EXPECT_EQ(Int(*kFinished[i], "Position"), static_cast<int>(i));
        EXPECT_GT(Int(*kFinished[i], "FinishedAtFrame"), 0);
        if (i > 0) {
            EXPECT_LE(Int(*kFinished[i - 1], "FinishedAtFrame"), Int(*kFinished[i], "FinishedAtFrame"));
        }
    }
    for (const Section* pkCar : kOut) EXPECT_GE(Int(*pkCar, "Position"), static_cast<int>(kFinished.size()));
}

// The computer cars race by their opponent goals and keep a pace: each records a lap between what
// the ring takes at its top speed and three times that, and every lap it flies (all but the first,
// from the grid) takes at most three times that. They race on the ring: no farther from its
// waypoint line than the road and its grass band reach.
TEST_F(e2e_race, TheComputerCarsRaceByTheirCharactersGoalsAtAPlausiblePace) {
    auto kReport = ParseReport(Report(0));
    const double dUnitsPerMetre = Real(kReport["Race"], "LapLength") / Real(kReport["Race"], "LapLengthMetres");
    const double dRingEdge = (PelvorDemoData::kRoadHalfWidth + PelvorDemoData::kGrassWidth) / dUnitsPerMetre;
    int iComputers = 0;
    for (const Section* pkCar : CarsOf(kReport)) {
        const int iPlayerId = Int(*pkCar, "PlayerId");
        if (iPlayerId == 1 || iPlayerId == 2) continue;
        SCOPED_TRACE(iPlayerId);
        ++iComputers;
        EXPECT_EQ(Text(*pkCar, "Driver"), "CAIVehicleDriverOpponent");
        EXPECT_EQ(Int(*pkCar, "Kind"), 0) << "a racer";
        // The character file of its player id names it and lists its goals.
        auto kFile = ParseReport(ReadWholeFile(std::string(PELVOR_DEMO_DATA_PATH) + "/data/ini/AICharacter" +
                                               std::to_string(iPlayerId) + ".ini"));
        EXPECT_EQ(Text(*pkCar, "Character"), Text(kFile["General"], "Name"));
        std::string kGoals;
        for (int i = 0; i < Int(kFile["Goals"], "Count"); ++i) {
            const std::string kLine = Text(kFile["Goals"], std::to_string(i).c_str());
            const std::string kName = kLine.substr(0, kLine.find(','));
            char acWeight[32];
            snprintf(acWeight, sizeof acWeight, ":%.2f", std::stod(kLine.substr(kLine.find(',') + 1)));
            kGoals += (kGoals.empty() ? "Goal" : ",Goal") + kName + acWeight;
        }
        EXPECT_EQ(Text(*pkCar, "Goals"), kGoals);
        EXPECT_NE(Text(*pkCar, "GoalsUsed").find("GoalDrive"), std::string::npos);
        EXPECT_NE(Text(*pkCar, "Goals").find(Text(*pkCar, "FinalGoal") + ":"), std::string::npos)
            << Text(*pkCar, "FinalGoal");
        EXPECT_GE(Int(*pkCar, "Hits"), 0);
        EXPECT_GE(Int(*pkCar, "Respawns"), 0);
        const double dFastest = Real(kReport["Race"], "LapLengthMetres") / (Real(*pkCar, "TopSpeedKmh") / 3.6);
        int iInBand = 0;
        for (int j = 1; j <= Int(*pkCar, "CountedLaps"); ++j) {
            const double dLap = Real(*pkCar, "Lap" + std::to_string(j));
            if (j >= 2) {
                EXPECT_LT(dLap, 3.0 * dFastest) << "lap " << j;
            }
            iInBand += dLap > dFastest && dLap < 3.0 * dFastest;
        }
        EXPECT_GE(iInBand, 1) << "no lap at a plausible pace";
        // The finish hands every car to an autopilot.
        EXPECT_EQ(Text(*pkCar, "DriverAfterFinish"), "CAppAIAutoPilot");
        EXPECT_GE(Real(*pkCar, "MostOffLine"), 0.0);
        EXPECT_LT(Real(*pkCar, "MostOffLine"), dRingEdge) << "off the ring";
    }
    EXPECT_EQ(iComputers, kRacers - 1);
}

// Each car reports the frames it raced with a rear wheel on the grass beside the road: none unless
// its line took it far enough off the waypoint line for a rear wheel to cross the road's edge (a
// wheel stands at most its corner's reach from the car's middle; the line's chords lie less than a
// unit inside the ring), and at most the frames it raced.
TEST_F(e2e_race, EachCarsRearWheelsReadTheGrassOnlyWhereItsLineTookThemOffTheRoad) {
    auto kReport = ParseReport(Report(0));
    const double dUnitsPerMetre = Real(kReport["Race"], "LapLength") / Real(kReport["Race"], "LapLengthMetres");
    const double dWheelReach = std::hypot(PelvorDemoData::kDemoCarWheelX, PelvorDemoData::kDemoCarWheelY);
    int iOnGrass = 0;
    for (const Section* pkCar : CarsOf(kReport)) {
        SCOPED_TRACE(Int(*pkCar, "PlayerId"));
        const int iFrames = Int(*pkCar, "RearOnGrassFrames");
        ASSERT_GE(iFrames, 0) << Report(0);
        EXPECT_LE(iFrames, Int(*pkCar, "FinishedAtFrame"));
        if (iFrames > 0) {
            ++iOnGrass;
            EXPECT_GT(Real(*pkCar, "MostOffLine") * dUnitsPerMetre + dWheelReach + 1.0, PelvorDemoData::kRoadHalfWidth);
        }
    }
    // The demo ring's racing lines run over the road's edges: the ground is read at all.
    EXPECT_GE(iOnGrass, 1) << Report(0);
}

// The player's own car is driven by the keys until its finish, then by the autopilot, which
// takes it on along the ring.
TEST_F(e2e_race, ThePlayersCarGoesOnUnderTheAutopilotAfterItsFinish) {
    auto kReport = ParseReport(Report(0));
    const Section& kPlayer = kReport["Car0"];
    ASSERT_EQ(Int(kPlayer, "PlayerId"), 1) << Report(0);
    EXPECT_EQ(Text(kPlayer, "Driver"), "CAppHumanVehicleDriver");
    EXPECT_EQ(Text(kPlayer, "DriverAfterFinish"), "CAppAIAutoPilot");
    EXPECT_GT(Real(kPlayer, "AutopilotAdvance"), 0.0);
    // The post-race menu keeps the race running behind it: the autopilot drives on.
    EXPECT_GT(Real(kPlayer, "AutopilotThrottle"), 0.0);
    EXPECT_NE(ReadWholeFile(*dirs[0] / "work/Debug.log").find("player 1 driven by CAppAIAutoPilot"), std::string::npos);
}

TEST_F(e2e_race, TheSecondRunsReportIsTheSameByteForByte) {
    const std::string kFirst = Report(0);
    ASSERT_FALSE(kFirst.empty());
    EXPECT_EQ(Report(1), kFirst);
}

// The race level holds every effect type and made the track's effects; the gate's trigger tells
// its relay as the cars pass, and the relay's corona switches with it each time.
TEST_F(e2e_race, TheGateRelayAndItsCoronaSwitchTogetherAsTheCarsPass) {
    auto kReport = ParseReport(Report(0));
    const Section& kEffects = kReport["Effects"];
    EXPECT_EQ(Int(kEffects, "Types"), 13) << Report(0);
    EXPECT_GE(Int(kEffects, "Objects"), 1);
    EXPECT_GE(Int(kEffects, "GateRelaySwitches"), 1);
    EXPECT_EQ(Int(kEffects, "GateCoronaSwitches"), Int(kEffects, "GateRelaySwitches"));
    // The planetoid chased the far pole's top and its trail stands.
    EXPECT_GT(Int(kEffects, "PlanetoidTravel"), 100);
    EXPECT_GE(Int(kEffects, "TrailRings"), 3);
}

// The sign beside the start line blinks by its glow animation through the race, and the barrier
// beside it was bent once, its top moved well away from where it was written.
TEST_F(e2e_race, TheSignBlinksAndTheBarrierIsBent) {
    auto kReport = ParseReport(Report(0));
    const Section& kEffects = kReport["Effects"];
    EXPECT_GE(Int(kEffects, "GlowSwitches"), 2) << Report(0);
    EXPECT_EQ(Int(kEffects, "BarrierDeformed"), 1);
    EXPECT_GT(Real(kEffects, "BarrierLargestMove"), 1.0);
}

// Beside the start line the sign's animation effect turns its board on the game clock, the
// blinking corona goes on and off by its animation and the hum effect starts its sound.
TEST_F(e2e_race, TheAnimatedPropsTurnBlinkAndHum) {
    auto kReport = ParseReport(Report(0));
    const Section& kEffects = kReport["Effects"];
    EXPECT_GT(Real(kEffects, "SignAnimationTime"), 1.0) << Report(0);
    EXPECT_GE(Int(kEffects, "CoronaBlinks"), 2);
    EXPECT_GE(Int(kEffects, "SoundPlays"), 1);
}

// The three cones across the road after the start are knocked over by the cars; at least one
// goes after its fade or unseen while moving.
TEST_F(e2e_race, TheConesAcrossTheRoadAreKnockedOverAndGo) {
    auto kReport = ParseReport(Report(0));
    const Section& kEffects = kReport["Effects"];
    EXPECT_EQ(Int(kEffects, "PhysicsEffects"), 3) << Report(0);
    EXPECT_GE(Int(kEffects, "PhysicsEffectsHit"), 1);
    EXPECT_GE(Int(kEffects, "PhysicsEffectsRemoved"), 1);
}

// Every race car carries its eight particle systems, the track's props add theirs, particles are
// born while the race runs, and the type's pool never allocates past its highest live count.
TEST_F(e2e_race, ParticleSystemsFollowTheCarsAndRecycleTheirRecords) {
    auto kReport = ParseReport(Report(0));
    const Section& kParticles = kReport["Particles"];
    EXPECT_EQ(Int(kParticles, "CarSystems"), 8 * kRacers) << Report(0);
    EXPECT_GT(Int(kParticles, "Systems"), Int(kParticles, "CarSystems"));
    EXPECT_GT(Int(kParticles, "Born"), 0);
    EXPECT_GT(Int(kParticles, "MostLive"), 0);
    EXPECT_EQ(Int(kParticles, "Records"), Int(kParticles, "MostLive"));
    // The particles are drawn from pooled geometry: a geometry is made only when no free one fits.
    EXPECT_GT(Int(kParticles, "Drawn"), 0);
    EXPECT_GE(Int(kParticles, "Geometries"), 1);
    EXPECT_LE(Int(kParticles, "Geometries"), Int(kParticles, "Systems"));
}

// The fountain beside the start line is an effect particle system whose dying particles start
// the system of its event file; both draw, the splash with ribbons, and the fountain's green shows
// in the countdown shot.
TEST_F(e2e_race, TheEffectFountainStartsTheSystemOfItsEventAndShows) {
    auto kReport = ParseReport(Report(0));
    const Section& kFountain = kReport["EffectParticles"];
    EXPECT_GE(Int(kFountain, "Systems"), 2) << Report(0);
    EXPECT_GE(Int(kFountain, "EventSystems"), 1);
    EXPECT_GE(Int(kFountain, "Pads"), 1);
    EXPECT_GE(Int(kFountain, "Events"), 1);
    EXPECT_GT(Int(kFountain, "DrawnTriangles"), 0);
    EXPECT_LE(Int(kFountain, "DrawnTriangles"), Int(kFountain, "AllocatedTriangles"));
    EXPECT_GT(Int(kFountain, "MostTrailTriangles"), 0);
    const ProgramRun::Picture kCountdown = ShotOf(kReport["ScreenShots"], "Countdown");
    ASSERT_GT(kCountdown.width, 0) << "no countdown shot";
    const int aiGreen[3] = {0, 255, 0};
    const double dPixels = static_cast<double>(kCountdown.width) * kCountdown.height;
    EXPECT_GT(ColourShare(kCountdown, 0, kCountdown.width, 0, kCountdown.height, aiGreen, 40) * dPixels, 100.0);
}

TEST_F(e2e_race, TheScreenshotsShowTheRace) {
    auto kReport = ParseReport(Report(0));
    const Section& kShots = kReport["ScreenShots"];
    // The player's coupe wears its first colour set; the roadster either of its two.
    const int* piPlayer = PelvorDemoData::kDemoCars[0].m_aiColors[0];
    const auto kOpponentShare = [](const ProgramRun::Picture& kShot, int x0, int x1, int y0, int y1) {
        const auto& kSets = PelvorDemoData::kDemoCars[1].m_aiColors;
        return std::max(ColourShare(kShot, x0, x1, y0, y1, kSets[0], 40), ColourShare(kShot, x0, x1, y0, y1, kSets[1], 40));
    };

    // The line-up camera circles the player's car along the track's path: the car fills the
    // middle of the picture.
    const ProgramRun::Picture kLineUp = ShotOf(kShots, "LineUp");
    ASSERT_GT(kLineUp.width, 0) << "no line-up shot";
    EXPECT_GT(ColourShare(kLineUp, kLineUp.width / 4, kLineUp.width * 3 / 4, kLineUp.height / 4, kLineUp.height * 3 / 4,
                          piPlayer, 40),
              0.15);

    const ProgramRun::Picture kCountdown = ShotOf(kShots, "Countdown");
    ASSERT_GT(kCountdown.width, 0) << "no countdown shot";
    const int w = kCountdown.width;
    const int h = kCountdown.height;
    EXPECT_GT(ColourShare(kCountdown, 0, w, h / 3, h, piPlayer, 40), 0.002) << "the player's car";
    EXPECT_GT(kOpponentShare(kCountdown, 0, w, h / 3, h), 0.002) << "the computer's car";
    // The bolt between the poles beside the start line, in its own pink.
    const int aiBoltPink[3] = {255, 128, 128};
    EXPECT_GT(ColourShare(kCountdown, 0, w, 0, h, aiBoltPink, 40) * w * h, 50.0) << "the bolt";
    // The start line's smoke, a cyan found nowhere else in the scene.
    const int aiCyan[3] = {0, 255, 255};
    EXPECT_GT(ColourShare(kCountdown, 0, w, 0, h, aiCyan, 40) * w * h, 200.0) << "the start smoke";

    for (const char* pcMoment : {"MidLap", "AfterFinish"}) {
        SCOPED_TRACE(pcMoment);
        const ProgramRun::Picture kShot = ShotOf(kShots, pcMoment);
        ASSERT_EQ(kShot.width, w);
        ASSERT_EQ(kShot.height, h);
        // The chase camera: the player's car in the lower middle.
        EXPECT_GT(ColourShare(kShot, w * 3 / 8, w * 5 / 8, h / 2, h * 5 / 6, piPlayer, 40), 0.2);
        // Sky above the horizon, beside the mirror strip at the top middle; the ground reaches up
        // to the horizon a little below it.
        EXPECT_TRUE(IsSky(kShot.Mean(w / 20, w / 4, h / 5, h / 4)));
        // Road or grass below it, beside the car and clear of the head-up elements.
        EXPECT_FALSE(IsSky(kShot.Mean(w * 3 / 4, w * 19 / 20, h * 2 / 3, h * 5 / 6)));
    }
}

// The first text test menu, ten frames after it shows: the grey gradient behind, the red title
// above the light-blue items.
TEST_F(e2e_race, TheTextMenuShotShowsTheTitleAboveTheItemsOverTheGreyPicture) {
    auto kReport = ParseReport(Report(0));
    const ProgramRun::Picture kShot = ShotOf(kReport["ScreenShots"], "TextMenu");
    ASSERT_GT(kShot.width, 0) << "no text menu shot";
    const int w = kShot.width;
    const int h = kShot.height;
    // Above the title and below the items: grey, darker at the top.
    const std::array<double, 3> kTop = kShot.Mean(0, w, 0, h / 50);
    const std::array<double, 3> kBottom = kShot.Mean(0, w, h * 19 / 20, h);
    for (const auto& kMean : {kTop, kBottom}) {
        EXPECT_NEAR(kMean[0], kMean[1], 6.0);
        EXPECT_NEAR(kMean[1], kMean[2], 6.0);
    }
    EXPECT_GT(kBottom[0], kTop[0] + 40.0);
    // The rows that hold red title pixels and light-blue item pixels.
    const int aiRed[3] = {255, 0, 0};
    const int aiLightBlue[3] = {128, 128, 255};
    int iLowestRed = -1;
    int iHighestBlue = h;
    int iBlueRows = 0;
    for (int y = 0; y < h; ++y) {
        if (ColourShare(kShot, 0, w, y, y + 1, aiRed, 60) > 0.0) iLowestRed = y;
        if (ColourShare(kShot, 0, w, y, y + 1, aiLightBlue, 40) > 0.0) {
            iHighestBlue = std::min(iHighestBlue, y);
            ++iBlueRows;
        }
    }
    ASSERT_GE(iLowestRed, 0) << "no title";
    ASSERT_GT(iBlueRows, 0) << "no items";
    EXPECT_LT(iLowestRed, iHighestBlue);
}

// The chase camera sees part of the ring: fewer chunks are drawn than the track holds.
TEST_F(e2e_race, EveryRaceFrameDrawsOnlyPartOfTheTrack) {
    const std::string kLog = ReadWholeFile(*dirs[0] / "work/Debug.log");
    std::istringstream kLines(kLog);
    std::string kLine;
    int iLines = 0;
    int iFirstFrame = -1;
    while (std::getline(kLines, kLine)) {
        int iFrame = 0, iShown = 0, iCount = 0, iTriangles = 0;
        if (sscanf(kLine.c_str(), "track frame %d: chunks shown %d of %d, batch triangles %d", &iFrame, &iShown,
                   &iCount, &iTriangles) != 4)
            continue;
        ++iLines;
        if (iFirstFrame < 0) iFirstFrame = iFrame;
        EXPECT_EQ(iCount, PelvorDemoData::kTrackChunks) << kLine;
        EXPECT_GT(iShown, 0) << kLine;
        EXPECT_LT(iShown, iCount) << kLine;
        EXPECT_GT(iTriangles, 0) << kLine;
        EXPECT_LT(iTriangles, PelvorDemoData::kTrackTriangles) << kLine;
    }
    // Every frame of the countdown and the race: all but the few before the countdown (the boot,
    // its memory-card window saving a new game, the text menus and the loading).
    auto kReport = ParseReport(Report(0));
    const int iFinishFrame = Int(kReport["Race"], "FinishFrame");
    ASSERT_GT(iFinishFrame, 0);
    EXPECT_LT(iFirstFrame, iFinishFrame / 5);
    EXPECT_GT(iLines, (iFinishFrame - iFirstFrame) * 9 / 10);
}

TEST_F(e2e_race, TheUserFolderHoldsWhatTheGameWroteBack) {
    const TempDir& kDir = *dirs[0];
    const std::string kDirector = ReadWholeFile(kDir / "user/data/ini/CinematicDirector.ini");
    EXPECT_NE(kDirector.find("Race"), std::string::npos) << kDirector;
    EXPECT_FALSE(ReadWholeFile(kDir / "user/data/vehicle/DemoCar_0.ini").empty());
    EXPECT_FALSE(ReadWholeFile(kDir / "user/data/vehicle/DemoRoadster_0.ini").empty());
    const std::string kIni = ReadWholeFile(kDir / "user/Pelvor.ini");
    EXPECT_NE(kIni.find("[Boot]"), std::string::npos) << kIni;
    EXPECT_NE(kIni.find("ScreenShotMode=1"), std::string::npos) << kIni;
}

}  // namespace

namespace {

// The chase on the traffic track: the police take player 1 as their target and keep it; the
// report names the outcome. The traffic spawns out of sight ahead of or behind the player, never
// more cars than the track allows, takes cars back by its rules, and its cars drive.
TEST_F(e2e_race, TheChaseHasThePoliceOnThePlayerAndTrafficByItsRules) {
    const std::string kText = ReadWholeFile(*dirs[kChase] / "user/AutoplayReport.ini");
    auto kReport = ParseReport(kText);
    ASSERT_EQ(Int(kReport["Race"], "Finished"), 1) << kText;
    const Section& kPolice = kReport["Police"];
    EXPECT_GE(Int(kPolice, "Cars"), 1) << kText;
    // 0.05 s a frame: at least 2 s without a break.
    EXPECT_GE(Int(kPolice, "LongestHoldFrames"), 40);
    // One outcome, the game's: the race with police but no chase gives none of its own.
    EXPECT_EQ(kPolice.count("Outcome"), 0u) << kText;
    EXPECT_EQ(kReport.count("Chase"), 0u) << kText;

    const Section& kTraffic = kReport["Traffic"];
    // The track's [Traffic] "MaxDensity" 3: one type padded to three cars.
    EXPECT_EQ(Int(kTraffic, "PoolSize"), 3) << kText;
    EXPECT_EQ(Int(kTraffic, "PoolSizeKept"), 1) << "active and pooled cars together left the pool's size";
    EXPECT_GE(Int(kTraffic, "MostActive"), 1);
    EXPECT_LE(Int(kTraffic, "MostActive"), 3);
    EXPECT_LE(Int(kTraffic, "CountedMostActive"), 3);
    const int iSpawns = Int(kTraffic, "Spawns");
    EXPECT_GE(iSpawns, 1);
    for (int i = 0; i < iSpawns; ++i) {
        SCOPED_TRACE(i);
        const std::string kSpawn = Text(kTraffic, ("Spawn" + std::to_string(i)).c_str());
        ASSERT_NE(kSpawn.find(','), std::string::npos) << kSpawn;
        const int iOffset = std::abs(std::stoi(kSpawn.substr(0, kSpawn.find(','))));
        EXPECT_GE(iOffset, 9) << kSpawn;
        EXPECT_LE(iOffset, 11) << kSpawn;
        EXPECT_GT(std::stod(kSpawn.substr(kSpawn.find(',') + 1)), 2500.0) << kSpawn;
    }
    EXPECT_GE(Int(kTraffic, "RemovedOutOfRange") + Int(kTraffic, "RemovedUnseen") + Int(kTraffic, "RemovedStuck"), 1);
    EXPECT_GT(Real(kTraffic, "LongestDrive"), 100.0);
    // The race's camera draws the cars it passes: at least one spawn is seen, and a car seen and
    // then left out of view goes back by the unseen rule; only a seen car can go by it.
    const int iSeen = Int(kTraffic, "Seen");
    EXPECT_GE(iSeen, 1) << kText;
    EXPECT_LE(iSeen, iSpawns);
    EXPECT_GE(Int(kTraffic, "RemovedUnseen"), 1) << kText;
    EXPECT_LE(Int(kTraffic, "RemovedUnseen"), iSeen);
}

}  // namespace

namespace {

// The police chase: the chase's police car (the federal police) and the track's police car press
// the fugitive, player 1, with their Push and Bash goals; one of them holds it so for 2 s or more
// and comes within 10 m of it. The run ends at the outcome, and a second run reports the same.
TEST_F(e2e_race, ThePoliceChaseHasAPoliceCarPressTheFugitiveAndEndsAtItsOutcome) {
    const std::string kText = Report(kCopChase);
    auto kReport = ParseReport(kText);
    const Section& kChase = kReport["Chase"];
    ASSERT_EQ(Int(kChase, "PoliceDrivers"), 2) << kText;
    const std::string kOutcome = Text(kChase, "Outcome");
    const std::string kReason = Text(kChase, "Reason");
    // The chase's outcome is the only one the report gives: the police's record has none.
    for (const auto& [kName, kSection] : kReport) {
        if (kName != "Chase") {
            EXPECT_EQ(kSection.count("Outcome"), 0u) << kName;
        }
    }
    EXPECT_TRUE((kOutcome == "caught" && kReason == "wrecked") ||
                (kOutcome == "lost" && (kReason == "timeout" || kReason == "laps")))
        << kOutcome << " " << kReason;
    // Ended at its outcome, well before the run's cap.
    EXPECT_EQ(Int(kReport["Race"], "Final"), 1) << kText;
    EXPECT_GT(Int(kChase, "OutcomeFrame"), 0);
    EXPECT_LT(Int(kReport["Race"], "FramesRun"), std::stoi(kRunFrames));
    if (kReason == "laps") {
        EXPECT_EQ(Int(kReport["Race"], "Finished"), 1);
    }
    int iFederal = 0;
    int iTrack = 0;
    bool bPressed = false;
    for (int i = 0; i < Int(kChase, "PoliceDrivers"); ++i) {
        const Section& kCop = kReport["ChaseCop" + std::to_string(i)];
        SCOPED_TRACE(Text(kCop, "Name"));
        if (Int(kCop, "PoliceType") == 1) {
            // The police car of the chase is the one the Cars table names.
            EXPECT_EQ(Text(kCop, "Car"), PelvorDemoData::kDemoPoliceCar.m_pcName);
        }
        iFederal += Int(kCop, "PoliceType") == 1;
        iTrack += Int(kCop, "PoliceType") == 0;
        EXPECT_GE(Real(kCop, "LeastDistance"), 0.0);
        EXPECT_FALSE(Text(kCop, "FinalGoal").empty());
        EXPECT_LE(Int(kCop, "LongestPushBashFrames"), Int(kCop, "PushBashFrames"));
        // 0.05 s a frame: 2 s without a break.
        bPressed |= Int(kCop, "LongestPushBashFrames") >= 40 && Real(kCop, "LeastDistance") <= 10.0;
    }
    EXPECT_EQ(iFederal, 1) << "the chase's police car";
    EXPECT_EQ(iTrack, 1) << "the track's police car";
    EXPECT_TRUE(bPressed) << kText;
}

// A fugitive wrecked through its car's damage is caught: the game ends the race at the wreck, before
// the laps or the time could, and autoplay reports the chase so.
TEST_F(e2e_race, AWreckedFugitiveEndsThePoliceChaseCaught) {
    const std::string kText = Report(kWreckedChase);
    auto kReport = ParseReport(kText);
    const Section& kChase = kReport["Chase"];
    ASSERT_EQ(Int(kChase, "PoliceDrivers"), 2) << kText;
    EXPECT_EQ(Text(kChase, "Outcome"), "caught") << kText;
    EXPECT_EQ(Text(kChase, "Reason"), "wrecked");
    const int iWrecked = Int(kChase, "WreckedAtFrame");
    ASSERT_GT(iWrecked, 0) << kText;
    // The finish check ends the race in the wreck's frame; autoplay sees the finished state a frame
    // or two later.
    EXPECT_GE(Int(kChase, "OutcomeFrame"), iWrecked);
    EXPECT_LE(Int(kChase, "OutcomeFrame"), iWrecked + 3);
    EXPECT_EQ(Int(kReport["Race"], "Final"), 1);
    EXPECT_EQ(Int(kReport["Race"], "Finished"), 0) << "the wreck ended the chase, not its lap";
    EXPECT_NE(ReadWholeFile(*dirs[kWreckedChase] / "work/Debug.log").find("player 1 wrecked, total loss 1"),
              std::string::npos);
}

// With the intro on, the first start-up video plays to its end and the scripted player skips the
// later ones; the first one's frame fills the screen.
TEST_F(e2e_race, TheWreckedChaseStartsWithTheStartUpVideosTheFirstWholeAndTheOthersSkipped) {
    const std::string kLog = ReadWholeFile(*dirs[kWreckedChase] / "work/Debug.log");
    struct Video {
        const char* pcFile;
        const char* pcEnd;
    };
    size_t uiAfter = 0;
    for (const Video& kVideo : {Video{"LEADER1.avi", "ended"}, Video{"LEADER2.avi", "skipped"}, Video{"INTRO.avi", "skipped"}}) {
        SCOPED_TRACE(kVideo.pcFile);
        const std::regex kLine(std::string("Video \"[^\"]*/") + kVideo.pcFile + "\": 640x480, [0-9]+ frames shown, " +
                               kVideo.pcEnd + "\n");
        std::smatch kMatch;
        const std::string kRest = kLog.substr(uiAfter);
        ASSERT_TRUE(std::regex_search(kRest, kMatch, kLine)) << kLog;
        uiAfter += static_cast<size_t>(kMatch.position(0) + kMatch.length(0));
    }
    auto kReport = ParseReport(Report(kWreckedChase));
    const ProgramRun::Picture kShot = ShotOf(kReport["ScreenShots"], "Intro1", kWreckedChase);
    ASSERT_GT(kShot.width, 0) << "no Intro1 shot";
    // The clip shades from its colour on the top row to black below the last: half the colour in
    // the middle of the screen.
    const uint32_t uiMiddle = (PelvorDemoData::kLeader1Color >> 1) & 0x7F7F7F;
    const std::array<double, 3> kMean =
        kShot.Mean(kShot.width / 2 - 5, kShot.width / 2 + 5, kShot.height / 2 - 5, kShot.height / 2 + 5);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(kMean[c], (uiMiddle >> (16 - 8 * c)) & 0xFF, 12.0) << "channel " << c;
}

TEST_F(e2e_race, TheSecondPoliceChaseReportsTheSameByteForByte) {
    const std::string kFirst = Report(kCopChase);
    ASSERT_FALSE(kFirst.empty());
    EXPECT_EQ(Report(kCopChase + 1), kFirst);
}

}  // namespace

}  // namespace PelvorAutoplayRaceTestFile
