// The police driver: its goals by name, the settings it writes, patrolling at a share of the top
// speed, waiting at the roadside until a racer comes near, the siren only while ramming or
// pushing, respawning an overturned car only out of view, and a wrecked car giving up its chase.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/ai/CAIGoal.h"
#include "game/ai/CAIGoalComposite.h"
#include "game/ai/CAIGoalPatrol.h"
#include "game/ai/CAIGoalStandStill.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/CVehicleUpdateState.h"
#include "tests/game/ai/AIPoliceFixtures.h"

namespace AIPoliceDriverTestFile {

namespace {

// Reads the whole file through the stream buffer; if the file cannot be opened the result is
// empty, so the searches in the settings test fail and print the empty text.
std::string ReadText(const std::string& kPath) {
    std::ifstream kIn(kPath);
    std::stringstream kText;
    kText << kIn.rdbuf();
    return kText.str();
}

// The detail state of a car without a model: a culling only records that a camera saw the car.
class SightingState : public CVehicleUpdateState {
public:
    using CVehicleUpdateState::CVehicleUpdateState;
    // With nothing to update per camera, per frame or per level, visibility calls on this state
    // only reach what the base class keeps.
    void UpdatePerCamera(SgAVObject*, SgCamera*) override {}
    void UpdatePerFrame(const CVeskGameFrameInfo&) override {}
    void OnLevelChanged(int) override {}
};

// Adds a helper that replaces one settings file of the user folder before the driver reads it.
class PoliceDriverTest : public PoliceRaceTest {
protected:
    // The file is written first, then Restart makes the new text the one that is read, and only
    // then is the "file:" folder registered again; a failing ASSERT_EQ here returns from this
    // helper only, and the test goes on.
    void PutSettings(const char* pcFile, const std::string& kText) {
        Put(user + "/data/ini/" + pcFile, kText);
        Restart();
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    }
};

}  // namespace

// Goal names match regardless of case ("PATROL" gives GoalPatrol), and a StandStill line makes a
// goal only while the driver may stand still; Hinder and BashByOpponent make no police goal at
// all.
TEST_F(PoliceDriverTest, GoalNamesMakeThePoliceGoalsAndStandStillOnlyWhereAllowed) {
    RecordingCop& kCop = Cop();
    struct Case {
        const char* pcName;
        bool bStandStill;
        const char* pcGoal;  // null: no goal
    };
    const Case akCases[] = {
        {"Patrol", false, "GoalPatrol"},        {"PATROL", false, "GoalPatrol"},
        {"StandStill", false, nullptr},         {"standstill", true, "GoalStandStill"},
        {"Push", false, "GoalPush"},            {"Bash", false, "GoalBashByCop"},
        {"BreakFree", false, "GoalBreakFree"},  {"Drive", false, "GoalDrive"},
        {"Hinder", false, nullptr},             {"BashByOpponent", false, nullptr},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // The flag is set directly on the driver, so CanStandStill is checked against the same
        // value before each name is tried.
        kCop.m_bStandStill = kCase.bStandStill;
        EXPECT_EQ(kCop.CanStandStill(), kCase.bStandStill);
        CAIGoal* pkGoal = kCop.CreateGoal(kCase.pcName, 0.5f);
        if (!kCase.pcGoal) {
            EXPECT_EQ(pkGoal, nullptr);
            continue;
        }
        ASSERT_NE(pkGoal, nullptr);
        EXPECT_STREQ(pkGoal->GetName(), kCase.pcGoal);
        // The weight passed to CreateGoal is kept unchanged on the goal.
        EXPECT_EQ(pkGoal->GetWeight(), 0.5f);
        // Each goal from CreateGoal belongs to the caller, so every case deletes its own.
        delete pkGoal;
    }
}

// The file name follows type and difficulty: difficulty 0 maps to Easy and 2 to Hard for the track
// police, and the federal type at 1 reads the FBI Normal file.
TEST_F(PoliceDriverTest, SettingsComeFromTheFileOfThePoliceTypeAndDifficultyAndGainEveryKey) {
    struct Case {
        int iType;
        int iDifficulty;
        const char* pcFile;
    };
    for (const Case& kCase : {Case{CAppCopVehicleDriver::POLICE_TRACK, 0, "AICopChase_Easy.ini"},
                              Case{CAppCopVehicleDriver::POLICE_TRACK, 2, "AICopChase_Hard.ini"},
                              Case{CAppCopVehicleDriver::POLICE_FEDERAL, 1, "AICopsFBI_Normal.ini"}}) {
        SCOPED_TRACE(kCase.pcFile);
        CAppCopVehicleDriver kCop("Cop0", nullptr, 0, kCase.iDifficulty, kCase.iType);
        EXPECT_EQ(kCop.GetState(), CAppCopVehicleDriver::STATE_NONE);
        kCop.ReadSettings("PoliceCar");
        // Reading the settings is what moves the driver out of STATE_NONE.
        EXPECT_EQ(kCop.GetState(), CAppCopVehicleDriver::STATE_STARTING);
        EXPECT_EQ(kCop.GetSettingsIniName(), VeskString(kCase.pcFile));
        // The file is read back after ReadSettings: any key that was missing is expected to have
        // been written with its default, with CRLF line ends, in the order the search strings
        // give.
        const std::string kText = ReadText(user + "/data/ini/" + kCase.pcFile);
        EXPECT_NE(kText.find("[Goals]\r\nCount=1\r\n0=Drive, 1.0\r\n"), std::string::npos) << kText;
        EXPECT_NE(kText.find("[Cops]\r\nDebugDistance=0\r\nChanceSayClose=1.000\r\nChanceSayLost=1.000\r\n"
                             "ChanceSayTargeted=1.000\r\nMaxActiveCount=10\r\nMinVoiceTimeToPass=0.000\r\n"
                             "StandStill=0\r\nViewingDistance=0.000000\r\n\r\n"
                             "[Phantom]\r\nMaxSpeed=20.0\r\nMaxOffset=100.0\r\n"),
                  std::string::npos)
            << kText;
        EXPECT_FALSE(kCop.CanStandStill());
        EXPECT_EQ(kCop.m_fPhantomMaxSpeed, 20.0f);
    }
}

TEST_F(PoliceDriverTest, TheStandStillKeyDecidesWhetherItsGoalLineMakesAGoal) {
    for (const bool bAllowed : {false, true}) {
        SCOPED_TRACE(bAllowed);
        // The text starts as a std::string, so the literal pieces and the chosen "1" or "0" join
        // into a single file.
        PutSettings("AICopChase_Normal.ini", std::string("[Goals]\r\nCount=2\r\n0=Patrol, 1.0\r\n1=StandStill, 1.0\r\n\r\n") +
                                                 "[Cops]\r\nStandStill=" + (bAllowed ? "1" : "0") +
                                                 "\r\nMaxActiveCount=4\r\nChanceSayLost=0.25\r\n"
                                                 "\r\n[Phantom]\r\nMaxSpeed=0\r\n");
        CAppCopVehicleDriver kCop("Cop0", nullptr, 0, 1, CAppCopVehicleDriver::POLICE_TRACK);
        kCop.ReadSettings("PoliceCar");
        EXPECT_EQ(kCop.CanStandStill(), bAllowed);
        ASSERT_NE(kCop.GetGoalManager().GetRoot(), nullptr);
        // With StandStill=0 the StandStill line is skipped and only Patrol reaches the root; with
        // 1 both goals are there.
        EXPECT_EQ(kCop.GetGoalManager().GetRoot()->GetCount(), bAllowed ? 2 : 1);
        EXPECT_EQ(kCop.m_iMaxActiveCount, 4);
        EXPECT_EQ(kCop.m_fChanceSayLost, 0.25f);
        // A phantom maximum speed of 0 stands for 1 with no offset.
        EXPECT_EQ(kCop.m_fPhantomMaxSpeed, 1.0f);
        EXPECT_EQ(kCop.m_fPhantomMaxOffset, 0.0f);
    }
}

TEST_F(PoliceDriverTest, APatrolIsCappedAtTheTopSpeedTimesItsFactorWithTheSirenOff) {
    // CurveData.INI goes to the game folder, not the user folder, and is followed by the same
    // Restart and folder registration as PutSettings.
    Put(game + "/data/ini/CurveData.INI",
        "[PoliceCar]\r\nCurveSpeedCount=3\r\nCurveSpeedFactor=1\r\nCurveSpeed0=36\r\nCurveSpeed1=72\r\n"
        "CurveSpeed2=108\r\nWPLookAheadCount=8\r\nMaxDeceleration=-1\r\n");
    Restart();
    ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    // A straight road north, racers' waypoints on the right-hand side.
    CVeskWaypointSystem* pkSystem = m_spLevel->GetWaypointSystem();
    // Twenty waypoints 100 units apart, linked both ways with a straight turn radius and all on
    // route mask 1, which the patrol later reports as its route key.
    for (int i = 0; i < 20; ++i) {
        auto* pkWaypoint = new CVeskGameObjectWaypoint;
        pkWaypoint->m_iIndex = i;
        pkWaypoint->m_iRouteMask = 1;
        pkWaypoint->m_iRoadSide = 1;
        pkWaypoint->m_kPosition = SgPoint3(0.0f, 100.0f * static_cast<float>(i), 0.0f);
        if (i > 0) {
            // Waypoint i-1 was added in the previous pass, so it can be looked up by index before
            // waypoint i is added.
            CVeskGameObjectWaypoint* pkBefore = pkSystem->GetWaypoint(i - 1);
            pkBefore->m_pkNext = pkWaypoint;
            pkBefore->m_fTurnRadiusNext = CVeskGameObjectWaypoint::STRAIGHT_TURN_RADIUS;
            pkWaypoint->m_pkPrevious = pkBefore;
        }
        pkSystem->AddWaypoint(pkWaypoint);
    }
    struct Case {
        float fTopKmh;
        float fSpeedFactor;
        float fWanted;  // 0: not capped
    };
    // The road allows 30 m/s and more: 180 km/h x 0.5 is 25 m/s, 72 km/h x 0.5 10 m/s; 180 km/h
    // x 1 leaves the road's speed.
    for (const Case& kCase : {Case{180.0f, 0.5f, 25.0f}, Case{72.0f, 0.5f, 10.0f}, Case{180.0f, 1.0f, 0.0f}}) {
        SCOPED_TRACE(kCase.fSpeedFactor);
        RecordingCop kCop(3);
        PoliceCar kCar;
        // The top speed is set before ReadDrivingModel and the patrol run; 180 km/h is 50 m/s, so
        // a factor of 0.5 caps the patrol at 25 m/s.
        kCar.m_fTopKmh = kCase.fTopKmh;
        kCar.Place(SgPoint3(0, 0, 0), kPoliceNorth, 0.0f);
        kCar.At(pkSystem->GetWaypoint(0));
        RecordingStrategy* pkStrategy = kCop.Attach(&kCar);
        kCop.ReadDrivingModel("PoliceCar");
        CAIGoalPatrol kGoal(&kCop, 1.0f);
        kGoal.m_fSpeedFactor = kCase.fSpeedFactor;
        // The patrol scores 0.35 whatever its speed factor.
        EXPECT_FLOAT_EQ(kGoal.Evaluate(Info()), 0.35f);
        kGoal.Activate(Info());
        EXPECT_EQ(kGoal.GetRouteKey(), 1);
        kGoal.Process(Info());
        // Exactly one Drive call per Process, so m_fWanted holds that frame's speed.
        ASSERT_EQ(kCop.m_iDrives, 1);
        if (kCase.fWanted > 0.0f)
            EXPECT_NEAR(kCop.m_fWanted, kCase.fWanted, 1e-3f);
        else
            EXPECT_GE(kCop.m_fWanted, 30.0f);
        EXPECT_FALSE(kCop.m_bBoost);
        EXPECT_EQ(LastInput(*pkStrategy, "siren"), 0.0f);
        // The waypoint link and the vehicle are both released before kCar goes out of scope at the
        // end of the loop.
        kCar.At(nullptr);
        kCop.SetVehicle(nullptr);
    }
}

TEST_F(PoliceDriverTest, StandingStillEndsForGoodWhenARacerComesWithinTheScanDistance) {
    RecordingCop& kCop = Cop();
    CAIGoalStandStill kGoal(&kCop, 1.0f);
    // 510 units is 51 m at 10 units a metre; the later 490 units is 49 m, so the scan distance
    // lies between the two.
    Racer(0, SgPoint3(0, 510, 0));
    kGoal.Activate(Info());
    EXPECT_FLOAT_EQ(kGoal.Evaluate(Info()), 0.55f);
    // Inputs recorded while setting up are cleared, so only what Process gives is checked.
    Strategy(0).m_kCalls.clear();
    kGoal.Process(Info());
    // 51 m: still waiting; no input but the siren is given.
    EXPECT_TRUE(kGoal.IsEnabled());
    EXPECT_EQ(Strategy(0).Names(), std::vector<std::string>{"siren"});
    Racer(0, SgPoint3(0, 490, 0));
    kGoal.Process(Info());
    EXPECT_FALSE(kGoal.IsEnabled());
    EXPECT_EQ(kGoal.Evaluate(Info()), 0.0f);
    // Gone again: the goal never scores again, not even after another activation.
    Racer(0, SgPoint3(0, 5000, 0));
    // Activating again does not re-enable the goal once a racer has ended the wait.
    kGoal.Activate(Info());
    kGoal.Process(Info());
    EXPECT_EQ(kGoal.Evaluate(Info()), 0.0f);

    // Leaving the goal ends the waiting as well.
    CAIGoalStandStill kLeft(&kCop, 1.0f);
    // The goal was never activated; Deactivate alone is enough to end the wait.
    kLeft.Deactivate(Info());
    EXPECT_EQ(kLeft.Evaluate(Info()), 0.0f);
}

TEST_F(PoliceDriverTest, TheSirenSoundsOnlyWhileRammingOrPushing) {
    // Only Patrol, Push and Bash are available, so the current goal names which of the three won
    // each case.
    PutSettings("AICopChase_Normal.ini", "[Goals]\r\nCount=3\r\n0=Patrol, 1.0\r\n1=Push, 1.0\r\n2=Bash, 1.0\r\n");
    struct Case {
        const char* pcWhat;
        float fCopSpeed;
        SgPoint3 kRacerAt;
        float fRacerSpeed;
        const char* pcGoal;
        float fSiren;
    };
    const Case akCases[] = {
        {"nobody near: patrol", 10.0f, SgPoint3(0, 5000, 0), 10.0f, "GoalPatrol", 0.0f},
        {"a racer 5 m ahead at the same speed: push", 10.0f, SgPoint3(0, 50, 0), 10.0f, "GoalPush", 1.0f},
        {"a standing racer, the police car fast: ram", 20.0f, SgPoint3(0, 50, 0), 0.0f, "GoalBashByCop", 1.0f},
        {"a fast racer far ahead: patrol", 10.0f, SgPoint3(0, 3000, 0), 40.0f, "GoalPatrol", 0.0f},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // Racer 0 is reused and moved for each case, while each case gets a fresh driver and car.
        Racer(0, kCase.kRacerAt, kCase.fRacerSpeed);
        RecordingCop kCop(5);
        PoliceCar kCar;
        kCar.Place(SgPoint3(0, 0, 0), kPoliceNorth, kCase.fCopSpeed);
        RecordingStrategy* pkStrategy = kCop.Attach(&kCar);
        kCop.ReadSettings("PoliceCar");
        // The first racing frame starts the driver, siren off, whatever its goals would do.
        kCop.UpdateRacing(Info(1.0f));
        EXPECT_EQ(kCop.GetState(), CAppCopVehicleDriver::STATE_CHASING);
        EXPECT_EQ(LastInput(*pkStrategy, "siren"), 0.0f);
        // HasChased turns true only on the second racing frame, after the starting frame has moved
        // the driver into STATE_CHASING.
        EXPECT_FALSE(kCop.HasChased());
        kCop.UpdateRacing(Info(1.1f));
        EXPECT_TRUE(kCop.HasChased());
        ASSERT_NE(kCop.GetGoalManager().GetCurrentGoal(), nullptr);
        EXPECT_STREQ(kCop.GetGoalManager().GetCurrentGoal()->GetName(), kCase.pcGoal);
        EXPECT_EQ(LastInput(*pkStrategy, "siren"), kCase.fSiren);
        // An idle driver keeps it off.
        kCop.SetState(CAppCopVehicleDriver::STATE_IDLE);
        kCop.UpdateRacing(Info(1.2f));
        EXPECT_EQ(LastInput(*pkStrategy, "siren"), 0.0f);
        // The driver lets go of the car before kCar is destroyed at the end of the loop.
        kCop.SetVehicle(nullptr);
    }
}

TEST_F(PoliceDriverTest, AnOverturnedCarInViewIsRespawnedOnlyAfterFourTenthsOfASecondOutOfView) {
    // Racing with physics running is set before the first frame, so every update counts as racing.
    m_spLevel->SetRaceState(CVehicleDriver::RACE_STATE_RACING);
    m_spLevel->SetPhysicsRunning(true);
    RecordingCop& kCop = Cop();
    PoliceCar& kCar = CopCar(0);
    CVeskGameObjectDescription kContext;
    // The state is handed to the car while the reference-counted pointer keeps it alive until the
    // end of the test.
    CVeskRCPtr<SightingState> spState = new SightingState(&kCar, kContext);
    kCar.SetUpdateState(spState.Get());
    kCar.Overturn(true);
    // On its roof far beyond "MaxUpsideDownTime" (5 s), in view all the while.
    const float fStep = 0.02f;
    float fTime = 0.0f;
    // The frame times are set first, then the sighting is recorded if the car is seen, then the
    // driver updates.
    auto Frame = [&](bool bSeen) {
        fTime += fStep;
        spState->SetFrameTimes(Info(fTime, fStep));
        if (bSeen) spState->UpdateDetail(nullptr);
        kCop.Update(Info(fTime, fStep));
    };
    // 400 frames of 0.02 s is 8 s on the roof, well past 5 s, yet no respawn happens while the car
    // is seen.
    for (int i = 0; i < 400; ++i) Frame(true);
    EXPECT_GT(kCop.GetUpsideDownTime(), 5.0f);
    EXPECT_EQ(kCar.m_iRespawns, 0);
    // Out of view: the frames up to 0.4 s after the last sighting keep it.
    const float fLastSeen = spState->GetVisibilityTime();
    while (kCar.m_iRespawns == 0 && fTime < fLastSeen + 1.0f) Frame(false);
    ASSERT_EQ(kCar.m_iRespawns, 1);
    // 0.4 s is 20 frames; the respawn must fall after that and before 0.43 s, which allows for
    // float drift in the summed times.
    EXPECT_GT(fTime - fLastSeen, 0.4f);
    EXPECT_LT(fTime - fLastSeen, 0.4f + 1.5f * fStep);
    // The state is detached before spState and the car are destroyed.
    kCar.SetUpdateState(nullptr);
}

TEST_F(PoliceDriverTest, AWreckedPoliceCarStopsSilencesItsSirenAndLeavesItsTargetsPursuers) {
    RecordingCop& kCop = Cop(SgPoint3(0, 0, 0), 10.0f);
    Racer(0, SgPoint3(0, 100, 0));
    // Chasing registers the driver as the racer's pursuer; the wreck must undo that.
    kCop.ChaseTarget(RacerDriver(0));
    ASSERT_EQ(RacerDriver(0)->CountPursuers(), 1);
    kCop.UpdateWrecked(Info());
    EXPECT_EQ(kCop.GetTarget(), nullptr);
    EXPECT_EQ(RacerDriver(0)->CountPursuers(), 0);
    EXPECT_EQ(LastInput(Strategy(0), "siren"), 0.0f);
    EXPECT_EQ(LastInput(Strategy(0), "steering"), 0.0f);
    EXPECT_EQ(LastInput(Strategy(0), "stop"), 1.0f);
    // Before the start it holds the car the same way.
    Strategy(0).m_kCalls.clear();
    kCop.UpdateBeforeStart(Info());
    EXPECT_EQ(LastInput(Strategy(0), "stop"), 1.0f);
}

TEST_F(PoliceDriverTest, AGoneDriverLeavesItsTargetsPursuersAndATargetGoneLeavesNoDanglingTarget) {
    Racer(0, SgPoint3(0, 100, 0));
    {
        // When this driver is destroyed at the end of the block, it is taken off its target's
        // pursuers.
        RecordingCop kCop(8);
        kCop.ChaseTarget(RacerDriver(0));
        EXPECT_EQ(RacerDriver(0)->CountPursuers(), 1);
    }
    EXPECT_EQ(RacerDriver(0)->CountPursuers(), 0);
    auto* pkGone = new CVehicleDriver("Gone", nullptr);
    RecordingCop kCop(9);
    kCop.ChaseTarget(pkGone);
    // Deleting the chased driver clears the police driver's target, leaving no pointer to freed
    // memory.
    delete pkGone;
    EXPECT_EQ(kCop.GetTarget(), nullptr);
}

}  // namespace AIPoliceDriverTestFile
