// The race record of a racing car: laps and checkpoints from the phantoms' reports, progress and
// direction over the waypoint ring, the race order, the chase countdown, turbo, and the finish by
// estimate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskRandom.h"
#include "game/hud/CAppOverlayLevel.h"
#include "game/hud/CAppOverlayVehicleReader.h"
#include "game/vehicles/CAppVehicleCollisionHandler.h"
#include "game/vehicles/CVehiclesState.h"
#include "tests/game/RaceCarFixture.h"

namespace {

// One phantom report for a table row: the frame time it arrives at, the phantom id, and the
// function name handed to OnPhantomPassed.
struct Crossing {
    float fTime;
    int iId;
    const char* pcFunction;
};

// Facing along the ring (index order) or against it at waypoint i.
SgMatrix3 Heading(const RaceCarLevel& kRace, int i, bool bAlong) {
    const int n = kRace.WaypointCount();
    // The modulo wraps the last waypoint onto the first, so on a 16-point ring waypoint 15 faces
    // toward waypoint 0.
    SgPoint3 kForward = kRace.WaypointPosition((i + 1) % n) - kRace.WaypointPosition(i);
    kForward.Unitize();
    if (!bAlong) kForward = kForward * -1.0f;
    const SgPoint3 kUp(0.0f, 0.0f, 1.0f);
    SgMatrix3 kRotation;
    // Columns are right (forward x up), forward and up, so the heading's second axis points where
    // the car drives.
    kRotation.SetCols(kForward.Cross(kUp), kForward, kUp);
    return kRotation;
}

// The record's frame with the car at waypoint i.
void DriveTo(RaceCarLevel& kRace, CAppPlayerVehicle* pkCar, int i, bool bAlong = true) {
    CWaypointLink kLink;
    // The link is local, owned by the car and aimed at waypoint i, and it is cleared after the
    // single update that uses it.
    kLink.SetOwner(pkCar);
    kLink.SetWaypoint(kRace.Level()->GetWaypointSystem()->GetWaypoint(i));
    // Every drive uses frame time 0; only the waypoint, position and heading change between calls.
    pkCar->GetPlayerInfo().Update(kRace.Frame(0.0f), &kLink, kRace.WaypointPosition(i), Heading(kRace, i, bAlong));
    kLink.Clear();
}

}  // namespace

TEST(AppPlayerVehicle, ANewRecordHoldsItsInitialValuesAndTheCarItsCollisionHandler) {
    RaceCarLevel kRace;
    CAppPlayerVehicle* pkCar = kRace.AddCar("car");
    const CAppPlayerVehicleInfo& kInfo = pkCar->GetPlayerInfo();
    EXPECT_EQ(kInfo.m_iPlayerId, -1);
    EXPECT_EQ(kInfo.m_iPosition, -1);
    EXPECT_EQ(kInfo.m_iLapsCompleted, -1);
    EXPECT_EQ(kInfo.m_iBestLap, -1);
    EXPECT_EQ(kInfo.m_fTimeLimit, -1.0f);
    EXPECT_EQ(kInfo.m_fTimeLimitEnd, -1.0f);
    EXPECT_EQ(kInfo.m_fTimeLeftFraction, 1.0f);
    EXPECT_TRUE(kInfo.m_bTimeLeftActive);
    // 0.01 per 0.1 s drains 0.1 of charge a second, the rate the turbo test checks.
    EXPECT_EQ(kInfo.m_fTurboDrainInterval, 0.1f);
    EXPECT_EQ(kInfo.m_fTurboDrainStep, 0.01f);
    // The record stays uninitialized until the first Update, which counts the checkpoints and sets
    // the start waypoint.
    EXPECT_FALSE(kInfo.m_bInitialized);
    EXPECT_TRUE(pkCar->IsProgressEnabled());
    EXPECT_FALSE(pkCar->IsFinished());

    CVehicleType::CCreateArgs kArgs;
    // Default args and an empty description are enough for the car to build a
    // CAppVehicleCollisionHandler.
    pkCar->CreateCollisionHandler(kArgs, CVeskGameObjectDescription());
    EXPECT_NE(dynamic_cast<CAppVehicleCollisionHandler*>(pkCar->GetCollisionHandler()), nullptr);
}

// The first update counts the level's checkpoints ("checkpoint" in any case) and starts at the
// level's start waypoint.
TEST(AppPlayerVehicle, TheFirstUpdateCountsTheCheckpointsOfAnyCaseAndStartsAtTheStartWaypoint) {
    RaceCarLevel kRace(16, 2);
    // The level's two checkpoints plus this lowercase one give 3; the "None" phantom added next
    // does not count.
    kRace.AddPhantom(3, "checkpoint");
    kRace.AddPhantom(0, "None");
    kRace.Level()->SetStartWaypointCache(5);
    CAppPlayerVehicle* pkCar = kRace.AddCar("car");
    CAppPlayerVehicleInfo& kInfo = pkCar->GetPlayerInfo();
    kInfo.Update(kRace.Frame(0.0f), nullptr, SgPoint3(0, 0, 0), SgMatrix3::IDENTITY);
    EXPECT_TRUE(kInfo.m_bInitialized);
    EXPECT_EQ(kInfo.m_iCheckPointCount, 3);
    // There is one flag per checkpoint id plus slot 0, so 3 checkpoints give 4 flags, with slot 0
    // set by the first update.
    ASSERT_EQ(kInfo.m_kCheckPointFlags.GetCount(), 4);
    EXPECT_EQ(kInfo.m_kCheckPointFlags[0], 1);
    EXPECT_EQ(kInfo.m_kCheckPointFlags[3], 0);
    EXPECT_EQ(kInfo.m_iCurrentWaypoint, 5);
    EXPECT_EQ(kInfo.m_iProgress, 0);
    DriveTo(kRace, pkCar, 7);
    // Starting at waypoint 5, reaching waypoint 7 is 2 waypoints of progress.
    EXPECT_EQ(kInfo.m_iProgress, 2);
}

TEST(AppPlayerVehicle, LapsCountOnlyWithEveryCheckpointPassedInOrder) {
    struct Row {
        const char* pcName;
        int iCheckPoints;
        int iTotalLaps;
        int iRole;
        std::vector<Crossing> kCrossings;
        int iLaps;
        std::vector<float> kLapTimes;
        bool bFinished;
        float fRaceTime;
        float fLapStart;
    };
    // Each row sets the checkpoint count, total laps and role, replays its crossings, then checks
    // laps, lap times, finish state, race time and lap start time.
    const Row akRows[] = {
        {"a first StartFinish crossing starts the lap clock", 2, 3, 0, {{5, 0, "StartFinish"}}, 0, {}, false, 0, 5},
        {"checkpoints in order count a lap",
         3, 3, 0,
         {{1, 0, "StartFinish"}, {2, 1, "CheckPoint"}, {3, 2, "checkpoint"}, {4, 3, "CHECKPOINT"}, {31, 0, "startfinish"}},
         1, {30}, false, 0, 31},
        {"checkpoints 1, 3, 2 count no lap",
         3, 3, 0,
         {{1, 0, "StartFinish"}, {2, 1, "CheckPoint"}, {3, 3, "CheckPoint"}, {4, 2, "CheckPoint"}, {31, 0, "StartFinish"}},
         0, {}, false, 0, 31},
        {"a single checkpoint never counts",
         1, 3, 0,
         {{1, 0, "StartFinish"}, {2, 1, "CheckPoint"}, {11, 0, "StartFinish"}, {12, 1, "CheckPoint"}, {21, 0, "StartFinish"}},
         0, {}, false, 0, 21},
        {"without checkpoints every crossing counts, the first included",
         0, 3, 0, {{2, 0, "StartFinish"}, {12, 0, "StartFinish"}}, 2, {2, 10}, false, 0, 12},
        {"reversing over the line after checkpoint 1 clears the flags",
         2, 3, 0,
         {{1, 0, "StartFinish"}, {2, 1, "CheckPoint"}, {5, 0, "StartFinish"}, {6, 2, "CheckPoint"}, {9, 0, "StartFinish"}},
         0, {}, false, 0, 9},
        {"separate start and finish lines",
         2, 3, 0, {{1, 0, "Start"}, {2, 1, "CheckPoint"}, {3, 2, "CheckPoint"}, {5, 0, "Finish"}, {5, 0, "Finish"}},
         1, {4}, false, 0, 1},
        {"the last lap finishes; later laps are counted, the race time stays",
         2, 1, 0,
         {{1, 0, "StartFinish"}, {2, 1, "CheckPoint"}, {3, 2, "CheckPoint"}, {31, 0, "StartFinish"},
          {32, 1, "CheckPoint"}, {33, 2, "CheckPoint"}, {50, 0, "StartFinish"}},
         2, {30, 19}, true, 30, 50},
        {"a police car never finishes",
         0, 1, 3, {{1, 0, "StartFinish"}, {11, 0, "StartFinish"}}, 2, {1, 10}, false, 0, 11},
        {"other names are ignored", 0, 3, 0, {{1, 0, "Lap"}, {2, 0, "None"}}, -1, {}, false, 0, 0},
    };
    for (const Row& kRow : akRows) {
        SCOPED_TRACE(kRow.pcName);
        RaceCarLevel kRace(16, kRow.iCheckPoints);
        CAppPlayerVehicleInfo& kInfo = kRace.AddCar("car")->GetPlayerInfo();
        kInfo.m_iTotalLaps = kRow.iTotalLaps;
        kInfo.m_iRole = kRow.iRole;
        kInfo.Update(kRace.Frame(0.0f), nullptr, SgPoint3(0, 0, 0), SgMatrix3::IDENTITY);
        // With 3 checkpoints, passing 1, 3, 2 voids the lap; with 1 checkpoint no lap counts; with
        // none, each line crossing counts and the first is timed from 0.
        for (const Crossing& kCrossing : kRow.kCrossings)
            kInfo.OnPhantomPassed(kCrossing.iId, VeskString(kCrossing.pcFunction), kRace.Frame(kCrossing.fTime));
        // Crossing the line at 5 after only checkpoint 1 clears the flags, so the crossing at 9
        // counts no lap; -1 remains only in the row where no crossing has a known name.
        EXPECT_EQ(kInfo.m_iLapsCompleted, kRow.iLaps);
        ASSERT_EQ(kInfo.GetLapTimeCount(), static_cast<int>(kRow.kLapTimes.size()));
        for (size_t i = 0; i < kRow.kLapTimes.size(); ++i) EXPECT_FLOAT_EQ(kInfo.GetLapTime(static_cast<int>(i)), kRow.kLapTimes[i]);
        EXPECT_EQ(kInfo.m_bFinished, kRow.bFinished);
        // In the one-lap race, finishing at 31 after starting at 1 fixes the race time at 30; the
        // later 19 s lap from 31 to 50 is still recorded.
        EXPECT_FLOAT_EQ(kInfo.m_fRaceTime, kRow.fRaceTime);
        // In the separate-lines row the lap start stays at 1: the Finish at 5 records a 4 s lap
        // without restarting the clock, and the repeated Finish at 5 adds nothing.
        EXPECT_FLOAT_EQ(kInfo.m_fLapStartTime, kRow.fLapStart);
        // Flags from 1 up read 0 after every row; each row with checkpoints ends on a line
        // crossing.
        for (int i = 1; i < kInfo.m_kCheckPointFlags.GetCount(); ++i) EXPECT_EQ(kInfo.m_kCheckPointFlags[i], 0) << i;
    }
}

TEST(AppPlayerVehicle, TheBestLapIsTheEarliestFastestAndALapIsRecordedOnlyInItsPlace) {
    RaceCarLevel kRace;
    CAppPlayerVehicleInfo& kInfo = kRace.AddCar("car")->GetPlayerInfo();
    const struct {
        float fTime;
        int iBest;
    } akLaps[] = {{50, 0}, {40, 1}, {45, 1}, {40, 1}, {39.5f, 4}};
    // Laps start at 0 here and rise after each AddLapTime, keeping the record count equal to the
    // laps completed, as AddLapTime requires (see the check at the end).
    kInfo.m_iLapsCompleted = 0;
    for (const auto& kLap : akLaps) {
        kInfo.AddLapTime(kLap.fTime);
        ++kInfo.m_iLapsCompleted;
        // 50 is best at first, 40 takes over at index 1, the second 40 at index 3 does not
        // displace it, and 39.5 at index 4 does.
        EXPECT_EQ(kInfo.m_iBestLap, kLap.iBest) << kLap.fTime;
    }
    EXPECT_FLOAT_EQ(kInfo.GetBestLapTime(), 39.5f);
    // Not in step with the laps completed: nothing is recorded.
    kInfo.m_iLapsCompleted = 3;
    // Five times recorded against 3 laps completed puts the call out of step, and it changes
    // neither the count nor the best lap.
    kInfo.AddLapTime(1.0f);
    EXPECT_EQ(kInfo.GetLapTimeCount(), 5);
    EXPECT_EQ(kInfo.m_iBestLap, 4);
}

TEST(AppPlayerVehicle, ProgressFollowsTheRingInRaceDirectionAcrossItsEnd) {
    struct Row {
        bool bFlip;
        std::vector<int> kWaypoints;
        int iProgress;
    };
    // Progress starts at 0 and counts waypoints in race direction, each step the shorter way
    // round: 15 then 14 is -2; 5, 10, 15, 0, 1 is 5 + 5 + 5 + 1 + 1 = 17; a jump of 8 counts
    // forward and one of 9 counts as 7 back; on a flipped ring falling indices count forward, so
    // 14, 15, 0, 1 ends at -1.
    const Row akRows[] = {
        {false, {1, 2, 3}, 3},          {false, {15, 14}, -2},      {false, {1, 2, 3, 2}, 2},
        {false, {5, 10, 15, 0, 1}, 17},  {false, {8}, 8},            {false, {9}, -7},
        {true, {15, 14, 13}, 3},        {true, {1, 2}, -2},         {true, {14, 15, 0, 1}, -1},
    };
    for (const Row& kRow : akRows) {
        RaceCarLevel kRace(16, 0, kRow.bFlip);
        CAppPlayerVehicle* pkCar = kRace.AddCar("car");
        for (int i : kRow.kWaypoints) DriveTo(kRace, pkCar, i);
        EXPECT_EQ(pkCar->GetPlayerInfo().m_iProgress, kRow.iProgress) << kRow.bFlip << " to " << kRow.kWaypoints.back();
        // The current waypoint follows the last one driven to.
        EXPECT_EQ(pkCar->GetPlayerInfo().m_iCurrentWaypoint, kRow.kWaypoints.back());
    }
}

TEST(AppPlayerVehicle, WrongWayDependsOnTheRaceDirectionAndForThePoliceOnItsPosition) {
    struct Row {
        bool bFlip;
        int iRole;
        bool bAlong;
        int iPosition;
        bool bWrongWay;
    };
    // For roles 0 and 4, wrong way means facing against the race direction, which flipping the
    // ring reverses; for role 3 at position 0, facing along the ring is wrong way, while at
    // position 1 neither facing against the unflipped ring nor along the flipped one is.
    const Row akRows[] = {
        {false, 0, true, 0, false}, {false, 0, false, 0, true}, {true, 0, true, 0, true},   {true, 0, false, 0, false},
        {false, 4, false, 0, true}, {false, 3, false, 1, false}, {false, 3, true, 0, true}, {true, 3, true, 1, false},
    };
    for (const Row& kRow : akRows) {
        RaceCarLevel kRace(16, 0, kRow.bFlip);
        CAppPlayerVehicle* pkCar = kRace.AddCar("car");
        // Role and position are set before the drive because the update's wrong-way result depends
        // on them.
        pkCar->GetPlayerInfo().m_iRole = kRow.iRole;
        pkCar->GetPlayerInfo().m_iPosition = kRow.iPosition;
        DriveTo(kRace, pkCar, 3, kRow.bAlong);
        EXPECT_EQ(pkCar->GetPlayerInfo().m_bWrongWay, kRow.bWrongWay)
            << "flip " << kRow.bFlip << " role " << kRow.iRole << " along " << kRow.bAlong;
    }
    // The distance to the next waypoint is measured from the car.
    RaceCarLevel kRace(16);
    CAppPlayerVehicle* pkCar = kRace.AddCar("car");
    DriveTo(kRace, pkCar, 15);
    // With the car at waypoint 15 of 16, the next waypoint is 0 across the wrap, and the squared
    // distance must match that gap within 1.
    const SgPoint3 kGap = kRace.WaypointPosition(0) - kRace.WaypointPosition(15);
    EXPECT_NEAR(pkCar->GetPlayerInfo().m_fNextWaypointDistanceSq, kGap.SqrLength(), 1.0f);
}

TEST(AppPlayerVehicle, AStartCrossingGivesBackOneLostLapAtMostOncePerCrossing) {
    RaceCarLevel kRace(16);
    CAppPlayerVehicleInfo& kInfo = kRace.AddCar("car")->GetPlayerInfo();
    kInfo.m_iLapsCompleted = 2;
    // Behind 2 x 16 - 8 = 24.
    const struct {
        int iBefore;
        int iAfter;
    } akRows[] = {{0, 16}, {16, 32}, {23, 39}, {24, 24}, {30, 30}};
    // With 16 waypoints and 2 laps completed, a crossing adds 16 only while progress is below 24:
    // 23 becomes 39, while 24 and 30 stay, and each call adds at most one lap.
    for (const auto& kRow : akRows) {
        kInfo.m_iProgress = kRow.iBefore;
        kInfo.OnPhantomPassed(0, VeskString("Start"), kRace.Frame(10.0f));
        EXPECT_EQ(kInfo.m_iProgress, kRow.iAfter) << kRow.iBefore;
    }
}

TEST(AppPlayerVehicle, TheRaceOrderIsTotalAndTheSameInEveryRun) {
    struct Car {
        bool bFinished;
        float fRaceTime;
        int iProgress;
        float fDistance;
    };
    struct Row {
        const char* pcName;
        Car kFirst;
        Car kSecond;
        bool bFirstAhead;
    };
    // The order's keys in turn are finished before unfinished, the smaller race time, the larger
    // progress, then the smaller squared distance to the next waypoint.
    const Row akRows[] = {
        {"finished before unfinished", {true, 500, 0, 0}, {false, 0, 90, 0}, true},
        {"the smaller race time", {true, 300, 0, 0}, {true, 200, 0, 0}, false},
        {"the larger progress", {false, 0, 12, 50}, {false, 0, 11, 1}, true},
        {"the smaller distance", {false, 0, 12, 50}, {false, 0, 12, 40}, false},
        // Equal in everything: the later record ranks ahead.
        {"a tie of unfinished cars", {false, 0, 12, 40}, {false, 0, 12, 40}, false},
        {"a tie of finished cars", {true, 100, 0, 0}, {true, 100, 0, 0}, false},
    };
    for (int iRun = 0; iRun < 2; ++iRun) {
        // The shared vehicle state is reset before each run, so the second run checks that the
        // order does not depend on state left by the first.
        CVehiclesState::ResetForTests();
        for (const Row& kRow : akRows) {
            RaceCarLevel kRace;
            CAppPlayerVehicle* apkCars[2] = {kRace.AddCar("first"), kRace.AddCar("second")};
            const Car* apkSpecs[2] = {&kRow.kFirst, &kRow.kSecond};
            for (int i = 0; i < 2; ++i) {
                CAppPlayerVehicleInfo& kInfo = apkCars[i]->GetPlayerInfo();
                kInfo.m_bFinished = apkSpecs[i]->bFinished;
                kInfo.m_fRaceTime = apkSpecs[i]->fRaceTime;
                kInfo.m_iProgress = apkSpecs[i]->iProgress;
                kInfo.m_fNextWaypointDistanceSq = apkSpecs[i]->fDistance;
            }
            // Both directions are asked, so exactly one car is ahead in each row, even on a full
            // tie.
            EXPECT_EQ(apkCars[0]->IsAheadOf(*apkCars[1]), kRow.bFirstAhead) << kRow.pcName << " run " << iRun;
            EXPECT_EQ(apkCars[1]->IsAheadOf(*apkCars[0]), !kRow.bFirstAhead) << kRow.pcName << " run " << iRun;
        }
    }
}

TEST(AppPlayerVehicle, TheRacersDisplayTimeIsTheRunningLap) {
    RaceCarLevel kRace;
    CAppPlayerVehicleInfo& kInfo = kRace.AddCar("car")->GetPlayerInfo();
    // A new record shows 0 at frame time 20 rather than the frame time itself.
    EXPECT_EQ(kInfo.GetDisplayTime(kRace.Frame(20.0f)), 0.0f);
    kInfo.m_fLapStartTime = 12.0f;
    // The display is 20 - 12 = 8 s of the running lap.
    EXPECT_FLOAT_EQ(kInfo.GetDisplayTime(kRace.Frame(20.0f)), 8.0f);
    kInfo.m_bFinished = true;
    // Once finished, the display shows 0 whatever the lap start.
    EXPECT_EQ(kInfo.GetDisplayTime(kRace.Frame(20.0f)), 0.0f);
    // The race time counts from the first start crossing on.
    kInfo.m_fRaceStartTime = 0.05f;
    // A race start of 0.05 still gives 0 at 20 s.
    EXPECT_EQ(kInfo.GetRaceTime(kRace.Frame(20.0f)), 0.0f);
    kInfo.m_fRaceStartTime = 4.0f;
    // 20 - 4 = 16 s since the race start.
    EXPECT_FLOAT_EQ(kInfo.GetRaceTime(kRace.Frame(20.0f)), 16.0f);
}

// A fugitive's or police car's limit stands still before the race runs and counts down only
// through the display query.
TEST(AppPlayerVehicle, TheChaseCountdownStartsWithTheRaceAndRunsOutThroughTheDisplay) {
    for (int iRole : {3, 4}) {
        RaceCarLevel kRace;
        CAppPlayerVehicleInfo& kInfo = kRace.AddCar("car")->GetPlayerInfo();
        kInfo.m_iRole = iRole;
        kInfo.m_fTimeLimit = 120.0f;
        // Before the race runs, the full 120 shows at 10 s and 50 s and no end time is set.
        EXPECT_FLOAT_EQ(kInfo.GetDisplayTime(kRace.Frame(10.0f)), 120.0f) << iRole;
        EXPECT_FLOAT_EQ(kInfo.GetDisplayTime(kRace.Frame(50.0f)), 120.0f) << iRole;
        EXPECT_EQ(kInfo.m_fTimeLimitEnd, -1.0f);
        kRace.Level()->SetRaceRunning(true);
        EXPECT_FLOAT_EQ(kInfo.GetDisplayTime(kRace.Frame(60.0f)), 120.0f) << iRole;
        // The first query with the race running fixes the end at 60 + 120 = 180, so at 90 the
        // display is 180 - 90 = 90.
        EXPECT_FLOAT_EQ(kInfo.m_fTimeLimitEnd, 180.0f);
        EXPECT_FLOAT_EQ(kInfo.GetDisplayTime(kRace.Frame(90.0f)), 90.0f) << iRole;
        EXPECT_FLOAT_EQ(kInfo.GetTimeLeft(), 90.0f);
        EXPECT_TRUE(kInfo.m_bTimeLeftActive);
        // Past 180 the display clamps to 0 and the countdown turns inactive.
        EXPECT_EQ(kInfo.GetDisplayTime(kRace.Frame(180.5f)), 0.0f) << iRole;
        EXPECT_FALSE(kInfo.m_bTimeLeftActive);
        EXPECT_EQ(kInfo.GetTimeLeft(), 0.0f);
    }
    // A limit of 0 has no share left.
    RaceCarLevel kRace;
    kRace.Level()->SetRaceRunning(true);
    CAppPlayerVehicleInfo& kInfo = kRace.AddCar("car")->GetPlayerInfo();
    kInfo.m_iRole = 4;
    kInfo.m_fTimeLimit = 0.0f;
    // The first query starts the countdown with end 1 + 0; the second reads 0 with a share of 0
    // left.
    kInfo.GetDisplayTime(kRace.Frame(1.0f));
    EXPECT_EQ(kInfo.GetDisplayTime(kRace.Frame(1.0f)), 0.0f);
    EXPECT_EQ(kInfo.m_fTimeLeftFraction, 0.0f);
}

TEST(AppPlayerVehicle, TurboDrainsATenthASecondDownToNothingUnlessUnlimited) {
    RaceCarLevel kRace;
    CAppPlayerVehicleInfo& kInfo = kRace.AddCar("car")->GetPlayerInfo();
    kInfo.m_fTurboCharge = 0.5f;
    // 1 s is ten drain intervals of 0.01, taking 0.5 down to 0.4; 10 s would take 1.0 and stops at
    // 0.
    kInfo.ConsumeTurbo(1.0f);
    EXPECT_NEAR(kInfo.m_fTurboCharge, 0.4f, 1e-6f);
    kInfo.ConsumeTurbo(10.0f);
    EXPECT_EQ(kInfo.m_fTurboCharge, 0.0f);
    kInfo.m_fTurboCharge = 0.5f;
    kInfo.m_bUnlimitedTurbo = true;
    // Unlimited turbo leaves the charge unchanged.
    kInfo.ConsumeTurbo(10.0f);
    EXPECT_EQ(kInfo.m_fTurboCharge, 0.5f);
}

TEST(AppPlayerVehicle, AnUnfinishedCarFinishesByItsPaceOrARandomLapTime) {
    // 16 waypoints x 3 laps = 48.
    struct Row {
        const char* pcName;
        int iProgress;
        int iPosition;
        float fNow;
        int iLaps;
        std::vector<float> kLapTimes;
        // 0: random laps.
        float fEstimate;
    };
    // The share of the race is the laps credited and at most one lap's waypoints beyond them; the
    // estimate never undercuts the 100 s (5000 s) already raced.
    const Row akRows[] = {
        {"half the race in 100 s, third place", 24, 2, 101, 1, {60}, 208},
        {"too little progress", 9, 0, 101, 1, {60}, 0},
        {"a pace beyond 240 s a lap, longer raced than any draw", 10, 0, 5001, 1, {60}, 5000},
        {"the start line never crossed", 9, 0, 101, -1, {}, 0},
        {"two laps done", 40, 0, 101, 2, {40, 45}, 120},
        // 40 waypoints with one lap credited: the lap voided at the line counts as no more than
        // the lap under way, 2 of 3 laps (not 40 of 48).
        {"a lap voided at the line", 40, 0, 101, 1, {60}, 150},
        {"the first lap voided, the second under way", 47, 0, 101, 0, {}, 300},
        // All the waypoints and all but the line: no less than the time raced.
        {"the ring driven but the last lap voided", 48, 0, 101, 2, {40, 45}, 100},
    };
    for (const Row& kRow : akRows) {
        SCOPED_TRACE(kRow.pcName);
        RaceCarLevel kRace(16);
        CAppPlayerVehicle* pkCar = kRace.AddCar("car");
        CAppPlayerVehicleInfo& kInfo = pkCar->GetPlayerInfo();
        kInfo.m_iTotalLaps = 3;
        // With 3 laps of 16, 48 waypoints is the whole race: 40 with 2 laps is 40/48 of it, so 100
        // s raced gives 120; with 1 lap progress counts only up to 32, so 40 gives 2/3 and 150; 47
        // with no lap counts 16, a third, giving 300.
        kInfo.m_iProgress = kRow.iProgress;
        kInfo.m_iPosition = kRow.iPosition;
        // A race start of 1 with frame time 101 makes 100 s raced in most rows, and 5000 s in the
        // pace row.
        kInfo.m_fRaceStartTime = 1.0f;
        kInfo.m_iLapsCompleted = 0;
        for (float fLap : kRow.kLapTimes) {
            kInfo.AddLapTime(fLap);
            ++kInfo.m_iLapsCompleted;
        }
        // This is set after the loop, which leaves laps equal to the times recorded; only the row
        // with -1 changes it.
        kInfo.m_iLapsCompleted = kRow.iLaps;
        // Resetting the shared generator makes kDraws's first value the draw the estimate is
        // expected to use.
        CVeskRandom::ResetSharedForTests();
        CVeskRandom kDraws;
        float fEstimate = kRow.fEstimate;
        // A row estimate of 0 marks the random case: 3 laps of 180 s plus up to about 60 s each,
        // so 540 to just under 720 s.
        if (fEstimate == 0.0f) {
            // One draw: for too little progress, or to replace a pace beyond the limit.
            fEstimate = 3.0f * (180.0f + 0.006f * static_cast<float>(kDraws.Next() % 10000));
        }
        EXPECT_FALSE(kInfo.m_bEstimated);
        pkCar->FinishByEstimate(kRace.Frame(kRow.fNow));
        EXPECT_TRUE(kInfo.m_bFinished);
        EXPECT_TRUE(kInfo.m_bEstimated);
        // The race time must not fall below the 100 s raced since the start, allowing 0.01.
        EXPECT_GE(kInfo.m_fRaceTime, kRow.fNow - 1.0f - 0.01f);
        EXPECT_TRUE(pkCar->IsFinished());
        // Missing laps are filled up to the 3 total.
        EXPECT_EQ(kInfo.m_iLapsCompleted, 3);
        ASSERT_EQ(kInfo.GetLapTimeCount(), 3);
        // The remaining laps share what the finished ones left of the estimate.
        const int iDone = static_cast<int>(kRow.kLapTimes.size());
        // Laps after the recorded ones share the rest evenly: with times of 40 and 45 and an
        // estimate of 120 the third is 35, and with 60 and an estimate of 150 the other two are 45
        // each.
        for (int i = iDone + 1; i < 3; ++i) EXPECT_FLOAT_EQ(kInfo.GetLapTime(i), kInfo.GetLapTime(iDone));
        EXPECT_NEAR(kInfo.m_fRaceTime, fEstimate, 0.01f);
        // Only the random rows land in 540..720; the 5000 s row shows that the time already raced
        // wins over the draw.
        EXPECT_EQ(kRow.fEstimate == 0.0f, kInfo.m_fRaceTime >= 540.0f && kInfo.m_fRaceTime <= 720.0f);
        // A finished car keeps its result.
        pkCar->FinishByEstimate(kRace.Frame(kRow.fNow + 100.0f));
        EXPECT_NEAR(kInfo.m_fRaceTime, fEstimate, 0.01f);
    }
}

// Reports wait for the car's next update; a second one in the frame replaces the first, and none
// is applied while the car keeps no progress.
TEST(AppPlayerVehicle, APendingReportIsAppliedByTheNextUpdateWhileProgressIsKept) {
    RaceCarLevel kRace(16, 1);
    CAppPlayerVehicle* pkCar = kRace.AddCar("car");
    CAppPlayerVehicleInfo& kInfo = pkCar->GetPlayerInfo();
    pkCar->OnDetectionPhantomPassed(0, VeskString("StartFinish"));
    pkCar->OnDetectionPhantomPassed(1, VeskString("CheckPoint"));
    pkCar->Update(kRace.Frame(3.0f));
    EXPECT_FALSE(pkCar->HasPendingPhantomReport());
    // Laps stay at -1 because the CheckPoint report replaced the StartFinish one; only checkpoint
    // 1 was applied.
    EXPECT_EQ(kInfo.m_iLapsCompleted, -1);
    EXPECT_EQ(kInfo.m_iLastCheckPoint, 1);
    EXPECT_EQ(kInfo.m_kCheckPointFlags[1], 1);

    // With progress off, the report survives two updates and nothing in the record changes.
    pkCar->SetProgressEnabled(false);
    pkCar->OnDetectionPhantomPassed(0, VeskString("StartFinish"));
    pkCar->Update(kRace.Frame(4.0f));
    pkCar->Update(kRace.Frame(5.0f));
    EXPECT_TRUE(pkCar->HasPendingPhantomReport());
    EXPECT_EQ(kInfo.m_iLapsCompleted, -1);
    EXPECT_EQ(kInfo.m_iLastCheckPoint, 1);
}

// The head-up display updates in its overlay level's frame; the countdown it advances still
// follows the car's race.
TEST(AppPlayerVehicle, TheDisplayReaderRunsTheChaseCountdownByTheCarsRaceLevel) {
    CVeskRCPtr<CAppOverlayLevel> spOverlay = new CAppOverlayLevel;
    // The frame's level is the overlay level in one run and null in the other; both runs must
    // reach 0, since the countdown follows the car's running race level.
    for (CVeskGameLevel* pkFrameLevel : {static_cast<CVeskGameLevel*>(spOverlay.Get()), static_cast<CVeskGameLevel*>(nullptr)}) {
        RaceCarLevel kRace;
        kRace.Level()->SetRaceRunning(true);
        CAppPlayerVehicle* pkCar = kRace.AddCar("car");
        CAppPlayerVehicleInfo& kInfo = pkCar->GetPlayerInfo();
        kInfo.m_iRole = 4;
        kInfo.m_fTimeLimit = 60.0f;
        CVeskRCPtr<CAppOverlayVehicleReader> spReader = new CAppOverlayVehicleReader;
        CAppOverlayVehicleReadings kOut;
        // The read at 10 s starts a 60 s countdown ending at 70, so the read at 71 shows 0.
        for (const float fTime : {10.0f, 25.0f, 71.0f}) {
            CVeskGameFrameInfo kFrame = kRace.Frame(fTime);
            kFrame.m_pkLevel = pkFrameLevel;
            spReader->Read(pkCar, kFrame, kOut);
        }
        EXPECT_EQ(kOut.m_fDisplayTime, 0.0f) << "run out";
        EXPECT_LE(pkCar->GetRemainingTime(), 0.0f);
    }
}

// The head-up display reads the record; its query is what advances a chase's countdown.
TEST(AppPlayerVehicle, TheDisplayReaderReadsTheRecord) {
    RaceCarLevel kRace;
    kRace.Level()->SetRaceRunning(true);
    CAppPlayerVehicle* pkCar = kRace.AddCar("car");
    CAppPlayerVehicleInfo& kInfo = pkCar->GetPlayerInfo();
    kInfo.m_iRole = 4;
    kInfo.m_fTimeLimit = 60.0f;
    kInfo.m_iMoney = 250;
    kInfo.m_fTurboCharge = 0.75f;
    kInfo.m_iPosition = 1;
    kInfo.m_bWrongWay = true;
    // Laps at 0 while adding keep the record in step, then 1 credits that lap, so its 70 s becomes
    // the best lap.
    kInfo.m_iLapsCompleted = 0;
    kInfo.AddLapTime(70.0f);
    kInfo.m_iLapsCompleted = 1;
    CVeskRCPtr<CAppOverlayVehicleReader> spReader = new CAppOverlayVehicleReader;
    CAppOverlayVehicleReadings kOut;
    spReader->Read(pkCar, kRace.Frame(10.0f), kOut);
    // The first read starts the countdown at 10 with the full 60; at 25 it shows 60 - 15 = 45.
    EXPECT_EQ(kOut.m_fDisplayTime, 60.0f);
    spReader->Read(pkCar, kRace.Frame(25.0f), kOut);
    EXPECT_EQ(kOut.m_fDisplayTime, 45.0f);
    EXPECT_EQ(kOut.m_iMoney, 250);
    EXPECT_EQ(kOut.m_fTurboCharge, 0.75f);
    EXPECT_EQ(kOut.m_iPosition, 1);
    EXPECT_TRUE(kOut.m_bWrongWay);
    EXPECT_EQ(kOut.m_iLapsCompleted, 1);
    EXPECT_TRUE(kOut.m_bHasBestLap);
    EXPECT_EQ(kOut.m_fBestLapTime, 70.0f);
}
