// The opponents' hinder, cut-off and break-free goals over cars the tests place: whom they pick,
// how much they are worth, where they aim, and the break-free attempts and respawns.
#include <gtest/gtest.h>

#include <cmath>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/ai/CAIGoalBreakFree.h"
#include "game/ai/CAIGoalCutoff.h"
#include "game/ai/CAIGoalHinder.h"
#include "game/ai/CAIVehicleDriverOpponent.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/world/CRaceGameLevel.h"
#include "tests/Libraries/vesksupport2/IniDiskTest.h"
#include "tests/game/ai/AIDriverFixtures.h"

namespace AIHinderCutoffBreakFreeTestFile {

namespace {

// Checks the hinder, cut-off and break-free goals of an opponent driver. RacerGoalTest builds a
// CRaceGameLevel whose racer list holds a DriveRecordingOpponent driving m_kOwn at the origin,
// heading north; kNorth is that heading, pi/2 towards +y. Up to four more racers can be placed
// with Other. Score and aim functions are checked directly with worked distances and speeds.
// Evaluate picks a target among the racers, and Process hands target, direction, speeds and flags
// to the overridden Drive, which records them. Break-free runs through reversing, driving on and
// checking in quarter-second steps, counting respawns on a RespawnCountingCar and reading
// "AICharacter1.ini".
constexpr float kNorth = 1.5707964f;

// An opponent that keeps what its goals hand to Drive.
class DriveRecordingOpponent : public CAIVehicleDriverOpponent {
public:
    DriveRecordingOpponent() : CAIVehicleDriverOpponent("Driver1", nullptr, 1, 1, KIND_RACER) {}
    // Keeps only the last call's values and counts the calls; the last two floats are ignored.
    void Drive(const CVeskGameFrameInfo&, const SgPoint3& kTarget, const SgPoint3& kDirection, float fReferenceSpeed,
               float fWantedSpeed, bool bBoostAllowed, bool bTightSteering, float, float) override {
        ++m_iDrives;
        m_kTarget = kTarget;
        m_kDirection = kDirection;
        m_fReference = fReferenceSpeed;
        m_fWanted = fWantedSpeed;
        m_bBoost = bBoostAllowed;
        m_bTight = bTightSteering;
    }
    int m_iDrives = 0;
    SgPoint3 m_kTarget{0, 0, 0};
    SgPoint3 m_kDirection{0, 0, 0};
    float m_fReference = 0.0f;
    float m_fWanted = 0.0f;
    // m_bBoost starts true and m_bTight false, the opposite of what Process is expected to pass,
    // so the checks cannot pass on untouched defaults.
    bool m_bBoost = true;
    bool m_bTight = false;
};

class RespawnCountingCar : public FakeCar {
public:
    // Counts respawns without moving the car.
    void Respawn(int, bool, bool) override { ++m_iRespawns; }
    int m_iRespawns = 0;
};

void ExpectNear(const SgPoint3& kA, const SgPoint3& kB) {
    EXPECT_NEAR(kA.x, kB.x, 1e-3f);
    EXPECT_NEAR(kA.y, kB.y, 1e-3f);
    EXPECT_NEAR(kA.z, kB.z, 1e-3f);
}

// Own car at the origin heading north (+y) in a race level; other racers the test places.
class RacerGoalTest : public IniDiskTest {
protected:
    void SetUp() override {
        IniDiskTest::SetUp();
        m_spLevel = new CRaceGameLevel(nullptr);
        // The level's racer list owns the drivers.
        m_pkDriver = new DriveRecordingOpponent;
        // The own car is set before the driver joins the racer list.
        m_pkDriver->SetVehicle(&m_kOwn);
        m_spLevel->GetRacingDrivers().Add(CVeskObjectRef(m_pkDriver));
    }
    void TearDown() override {
        // Releasing the level here, before the base teardown, ends its drivers while the fixture's
        // cars still exist.
        m_spLevel = nullptr;
        IniDiskTest::TearDown();
    }
    // Racer i at the point with its heading and speed.
    FakeCar& Other(int i, const SgPoint3& kAt, float fSpeed, float fHeading = kNorth) {
        m_akOthers[i].Place(kAt, fHeading, fSpeed);
        // A driver is made only on the first call for an index; later calls just move the car, so
        // each racer joins the list once.
        if (!m_apkOtherDrivers[i]) {
            m_apkOtherDrivers[i] = new CVehicleDriver(VeskString::Format("Racer%d", i), nullptr);
            m_apkOtherDrivers[i]->SetVehicle(&m_akOthers[i]);
            m_spLevel->GetRacingDrivers().Add(CVeskObjectRef(m_apkOtherDrivers[i]));
        }
        return m_akOthers[i];
    }
    // The frame carries the level, through which goals reach the racer list; the default step is
    // 0.1 s.
    CVeskGameFrameInfo Info(float fTime = 0.0f, float fStep = 0.1f) const {
        CVeskGameFrameInfo kInfo;
        kInfo.m_pkLevel = m_spLevel.Get();
        kInfo.m_fTime = fTime;
        kInfo.m_fFrameStep = fStep;
        return kInfo;
    }

    static constexpr int kOthers = 4;
    // The cars outlive the level and so its drivers.
    RespawnCountingCar m_kOwn;
    FakeCar m_akOthers[kOthers];
    CVeskRCPtr<CRaceGameLevel> m_spLevel;
    DriveRecordingOpponent* m_pkDriver = nullptr;
    CVehicleDriver* m_apkOtherDrivers[kOthers] = {};
};

}  // namespace

TEST_F(RacerGoalTest, HinderScoresTheClosingSpeedOfCarsBehindTimesTheOwnSpeedsNearnessToTheCurveSpeed) {
    CAIGoalHinder kGoal(m_pkDriver, 1.0f);
    m_kOwn.Place(SgPoint3(0, 0, 0), kNorth, 20.0f);
    struct Case {
        const char* pcWhat;
        SgPoint3 kAt;
        float fSpeed;
        float fCurveSpeed;
        float fScore;
    };
    // Own speed is 20. A car 15 faster scores 1, one 5 faster 0.5, and one 6 slower 0. A curve
    // speed equal to the own 20 keeps the score, 10 off halves it, and 20 off gives 0. The area
    // reaches to just under 300 behind and excludes cars 30 ahead or 100 to the side; -1 marks a
    // car outside it, as against a score of 0 inside.
    const Case akCases[] = {
        {"slower by more than MinRelativeSpeed", SgPoint3(0, -100, 0), 14.0f, 20.0f, 0.0f},
        {"faster by 15: full", SgPoint3(0, -100, 0), 35.0f, 20.0f, 1.0f},
        {"faster by 5: half", SgPoint3(0, -100, 0), 25.0f, 20.0f, 0.5f},
        {"curve speed 10 off: half", SgPoint3(0, -100, 0), 35.0f, 30.0f, 0.5f},
        {"curve speed 20 off: none", SgPoint3(0, -100, 0), 35.0f, 0.0f, 0.0f},
        {"299 behind", SgPoint3(0, -299, 0), 35.0f, 20.0f, 1.0f},
        {"300 behind: outside", SgPoint3(0, -300, 0), 35.0f, 20.0f, -1.0f},
        {"30 ahead: outside", SgPoint3(0, 30, 0), 35.0f, 20.0f, -1.0f},
        {"100 aside: outside", SgPoint3(-100, -50, 0), 35.0f, 20.0f, -1.0f},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        FakeCar& kOther = Other(0, kCase.kAt, kCase.fSpeed);
        // The curve speed is passed in, so Score needs no waypoint.
        EXPECT_NEAR(kGoal.Score(&m_kOwn, &kOther, kCase.fCurveSpeed), kCase.fScore, 1e-5f);
    }
}

TEST_F(RacerGoalTest, HinderPicksTheBestCarBehindAndDrivesJustAheadOfItSomewhatFaster) {
    CAIGoalHinder kGoal(m_pkDriver, 1.0f);
    // A standing car without a waypoint is at its curve speed of 0.
    m_kOwn.Place(SgPoint3(0, 0, 0), kNorth, 0.0f);
    EXPECT_EQ(kGoal.Evaluate(Info()), 0.0f);
    // Racer 0 closes by 5, racer 1 by 15, and racer 2 is 400 behind and outside, so racer 1 scores
    // 1 and becomes the target.
    Other(0, SgPoint3(0, -50, 0), 5.0f);
    Other(1, SgPoint3(10, -100, 0), 15.0f);
    Other(2, SgPoint3(0, -400, 0), 40.0f);
    EXPECT_NEAR(kGoal.Evaluate(Info()), 1.0f, 1e-5f);
    ASSERT_EQ(kGoal.GetTarget(), m_apkOtherDrivers[1]);
    kGoal.Process(Info());
    ASSERT_EQ(m_pkDriver->m_iDrives, 1);
    // The aim is 30 units ahead of the target car: (10, -100) moved north to (10, -70), facing
    // north as well.
    ExpectNear(m_pkDriver->m_kTarget, SgPoint3(10, -70, 0));
    ExpectNear(m_pkDriver->m_kDirection, SgPoint3(0, 1, 0));
    EXPECT_EQ(m_pkDriver->m_fReference, 15.0f);
    // The wanted speed is the target's 15 plus 5.
    EXPECT_EQ(m_pkDriver->m_fWanted, 20.0f);
    EXPECT_FALSE(m_pkDriver->m_bBoost);
    EXPECT_TRUE(m_pkDriver->m_bTight);
    // The target is chosen anew: with everyone gone out of range there is none.
    Other(1, SgPoint3(10, 500, 0), 15.0f);
    Other(0, SgPoint3(0, 500, 0), 15.0f);
    EXPECT_EQ(kGoal.Evaluate(Info()), 0.0f);
    EXPECT_EQ(kGoal.GetTarget(), nullptr);
}

TEST_F(RacerGoalTest, CutoffScoresCarsInTheAreaBehindMostAt200Units) {
    CAIGoalCutoff kGoal(m_pkDriver, 1.0f);
    m_kOwn.Place(SgPoint3(0, 0, 0), kNorth, 20.0f);
    struct Case {
        const char* pcWhat;
        SgPoint3 kAt;
        float fScore;
    };
    // These cases score as (distance behind - 100) / 100: 150 gives 0.5, 199 gives 0.99 and 100
    // gives 0, while 210 behind and 100 aside are outside.
    const Case akCases[] = {
        {"150 behind", SgPoint3(0, -150, 0), 0.5f},
        {"100 behind", SgPoint3(0, -100, 0), 0.0f},
        {"199 behind", SgPoint3(0, -199, 0), 0.99f},
        {"210 behind: outside", SgPoint3(0, -210, 0), -1.0f},
        {"100 aside: outside", SgPoint3(100, -150, 0), -1.0f},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        EXPECT_NEAR(kGoal.Score(&m_kOwn, &Other(0, kCase.kAt, 30.0f)), kCase.fScore, 1e-5f);
    }
    // Evaluation: 210 behind scores nothing; the best of the others wins.
    Other(0, SgPoint3(0, -210, 0), 30.0f);
    EXPECT_EQ(kGoal.Evaluate(Info()), 0.0f);
    EXPECT_EQ(kGoal.GetTarget(), nullptr);
    Other(1, SgPoint3(0, -100, 0), 30.0f);
    Other(2, SgPoint3(20, -150, 0), 30.0f);
    // Racer 1 at 100 behind scores 0 and racer 2 at 150 behind scores 0.5, so racer 2 is the
    // target and 0.5 the evaluation.
    EXPECT_NEAR(kGoal.Evaluate(Info()), 0.5f, 1e-5f);
    EXPECT_EQ(kGoal.GetTarget(), m_apkOtherDrivers[2]);
}

TEST_F(RacerGoalTest, CutoffAimsAheadOfTheTargetTowardsTheOwnSide) {
    CAIGoalCutoff kGoal(m_pkDriver, 1.0f);
    m_kOwn.Place(SgPoint3(0, 0, 0), kNorth, 20.0f);
    // Far behind on the right: 200 ahead of it, 10 towards the own car.
    ExpectNear(kGoal.AimPoint(&m_kOwn, &Other(0, SgPoint3(20, -150, 0), -30.0f)), SgPoint3(10, 50, 0));
    // Near on the left: 40 ahead of it, 30 towards the own car.
    ExpectNear(kGoal.AimPoint(&m_kOwn, &Other(0, SgPoint3(-20, -30, 0), 30.0f)), SgPoint3(10, 10, 0));

    Other(0, SgPoint3(20, -150, 0), -30.0f);
    ASSERT_GT(kGoal.Evaluate(Info()), 0.0f);
    kGoal.Process(Info());
    ASSERT_EQ(m_pkDriver->m_iDrives, 1);
    // Process drives to the same point AimPoint gave for this placement.
    ExpectNear(m_pkDriver->m_kTarget, SgPoint3(10, 50, 0));
    // The target's speed as it is; without a waypoint the wanted speed is 30.
    EXPECT_EQ(m_pkDriver->m_fReference, 30.0f);
    EXPECT_EQ(m_pkDriver->m_fWanted, 30.0f);
    EXPECT_FALSE(m_pkDriver->m_bBoost);
    EXPECT_TRUE(m_pkDriver->m_bTight);
}

TEST_F(RacerGoalTest, BreakFreeBacksUpForHalfAnAttemptDrivesOnThenRespawnsAnOverturnedCar) {
    // AttemptTime=6 makes each attempt last 6 s, of which the first half is spent backing up; this
    // file also sets UseRespawn=0.
    Put(game + "/data/ini/AICharacter1.ini", "[GoalBreakFree]\r\nAttemptTime=6\r\nUseRespawn=0\r\n");
    Restart();
    ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    CAIGoalBreakFree kGoal(m_pkDriver, 1.0f);
    m_kOwn.Place(SgPoint3(0, 0, 0), kNorth, 0.0f);
    EXPECT_EQ(kGoal.Evaluate(Info()), 0.0f) << "neither stuck nor overturned";
    // The goal is marked active and then activated, as the selection would, which starts an
    // attempt.
    kGoal.SetActive(true);
    kGoal.Activate(Info());
    EXPECT_EQ(kGoal.Evaluate(Info()), 1.0f) << "an attempt under way";
    // Steps of a quarter second add up exactly.
    int iStep = 0;
    // Each step advances the frame time by 0.25 s, so after n steps the time is exactly n x 0.25.
    auto Step = [&] {
        ++iStep;
        kGoal.Process(Info(0.25f * static_cast<float>(iStep), 0.25f));
    };
    for (int i = 0; i < 12; ++i) Step();
    EXPECT_EQ(kGoal.GetState(), CAIGoalBreakFree::STATE_REVERSING) << "3 s are not past half of 6";
    EXPECT_EQ(m_pkDriver->m_iDrives, 12);
    // Backing up: the aim 100 units straight behind, at "BreakFreeSpeed".
    ExpectNear(m_pkDriver->m_kTarget, SgPoint3(0, -100, 0));
    ExpectNear(m_pkDriver->m_kDirection, SgPoint3(0, 1, 0));
    EXPECT_EQ(m_pkDriver->m_fWanted, 30.0f);
    // The 13th step brings the attempt to 3.25 s, past half of 6, and backing up ends.
    Step();
    EXPECT_EQ(kGoal.GetState(), CAIGoalBreakFree::STATE_DRIVING_ON);
    EXPECT_EQ(m_pkDriver->m_iDrives, 12) << "driving on follows the waypoints";
    // Steps 14 to 23 reach 5.75 s, still driving on; step 24 reaches 6 s.
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(kGoal.GetState(), CAIGoalBreakFree::STATE_DRIVING_ON);
    Step();
    EXPECT_EQ(kGoal.GetState(), CAIGoalBreakFree::STATE_CHECKING) << "6 s reached";
    EXPECT_EQ(kGoal.Evaluate(Info()), 0.0f) << "checking lets the other goals in";

    // Upright: the next attempt.
    Step();
    EXPECT_EQ(kGoal.GetState(), CAIGoalBreakFree::STATE_REVERSING);
    EXPECT_EQ(kGoal.GetAttemptTimer(), 0.0f);
    EXPECT_EQ(m_kOwn.m_iRespawns, 0);
    // A second attempt of 24 steps, 6 s, ends in checking again.
    for (int i = 0; i < 24; ++i) Step();
    ASSERT_EQ(kGoal.GetState(), CAIGoalBreakFree::STATE_CHECKING);
    // Overturned longer than "MaxUpsideDownTime" (a limit below the car's time of 0 stands for it).
    m_pkDriver->m_fMaxUpsideDownTime = -1.0f;
    EXPECT_EQ(kGoal.Evaluate(Info()), 1.0f);
    // The overturned car is respawned even though this file sets UseRespawn=0, and the goal stays
    // in checking.
    Step();
    EXPECT_EQ(m_kOwn.m_iRespawns, 1);
    EXPECT_EQ(kGoal.GetState(), CAIGoalBreakFree::STATE_CHECKING);

    // Deactivating records the frame time and clears the attempt timer.
    kGoal.Deactivate(Info(99.0f));
    EXPECT_EQ(kGoal.GetLastDeactivationTime(), 99.0f);
    EXPECT_EQ(kGoal.GetAttemptTimer(), 0.0f);
}

TEST_F(RacerGoalTest, BreakFreeWithoutAHumanPlayerRespawnsAtOnce) {
    // No "AICharacter1.ini" is written here and the level has no human player, so a single step of
    // 0.02 s respawns the car and restarts the not-moving and upside-down times at 0.
    CAIGoalBreakFree kGoal(m_pkDriver, 1.0f);
    kGoal.SetActive(true);
    kGoal.Activate(Info());
    kGoal.Process(Info(1.0f, 0.02f));
    EXPECT_EQ(m_kOwn.m_iRespawns, 1);
    EXPECT_EQ(kGoal.GetState(), CAIGoalBreakFree::STATE_CHECKING);
    EXPECT_EQ(m_pkDriver->GetNotMovingTime(), 0.0f);
    EXPECT_EQ(m_pkDriver->GetUpsideDownTime(), 0.0f);
}

TEST_F(RacerGoalTest, BreakFreeWaitsForTheRespawnByTheLeadOverThePlayer) {
    CAIGoalBreakFree kGoal(m_pkDriver, 1.0f);
    struct Case {
        const char* pcWhat;
        bool bHuman;
        float fLead;
        float fTimer;
        bool bDue;
    };
    // A lead of 15 needs 15 s. Leads of 14, 0 and -12 are in range: 10 s is due there, while 9.9 s
    // and 5 s are not. A lead of -13, or no human player, respawns at once.
    const Case akCases[] = {
        {"15 ahead, 14.9 s", true, 15.0f, 14.9f, false},
        {"15 ahead, 15 s", true, 15.0f, 15.0f, true},
        {"14 ahead: in range, 10 s", true, 14.0f, 10.0f, true},
        {"in range, 9.9 s", true, 0.0f, 9.9f, false},
        {"12 behind: in range", true, -12.0f, 5.0f, false},
        {"13 behind: at once", true, -13.0f, 0.0f, true},
        {"no human: at once", false, 20.0f, 0.0f, true},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(kGoal.IsRespawnDue(kCase.bHuman, kCase.fLead, kCase.fTimer), kCase.bDue) << kCase.pcWhat;
    // Without a human player in the level there is no lead to weigh.
    float fLead = 0.0f;
    // The lead is an out parameter; false means there is no player to measure it against.
    EXPECT_FALSE(kGoal.GetLeadOverPlayer(Info(), fLead));
}

TEST_F(RacerGoalTest, BreakFreeReadsTheStuckLimitsWithTheDriversValuesAndWritesThemBack) {
    Put(game + "/data/ini/AICharacter1.ini", "[GoalBreakFree]\r\nPerhapsStuckRange=12.5\r\n");
    Restart();
    ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    // Set before the goal is built, since the constructor reads the limits together with the
    // driver's own values.
    m_pkDriver->m_fPerhapsStuckTime = 2.0f;
    CAIGoalBreakFree kGoal(m_pkDriver, 1.0f);
    // The range comes from the file, the time keeps the driver's 2.0, and MaxUpsideDownTime gets
    // 5.
    EXPECT_EQ(m_pkDriver->m_fPerhapsStuckRange, 12.5f);
    EXPECT_EQ(m_pkDriver->m_fPerhapsStuckTime, 2.0f);
    EXPECT_EQ(m_pkDriver->m_fMaxUpsideDownTime, 5.0f);
    // The constructor writes the values back into the driver's settings file: the driver's 2.0 for
    // PerhapsStuckTime, plus RespawnChunksAhead 15 and UseRespawn on, which the file never named.
    CVeskIniSection* pkSection = m_pkDriver->GetSettingsIni()->FindSection("GoalBreakFree");
    ASSERT_NE(pkSection, nullptr);
    EXPECT_EQ(pkSection->GetFloat("PerhapsStuckTime", -1.0f), 2.0f);
    EXPECT_EQ(pkSection->GetInt("RespawnChunksAhead", -1), 15);
    EXPECT_TRUE(pkSection->GetBool("UseRespawn", false));
}

}  // namespace AIHinderCutoffBreakFreeTestFile
