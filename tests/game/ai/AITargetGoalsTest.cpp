// The goals that chase another car: whom the target choice picks among the racers and how the
// pursuer limit, the take-over distance and the confirmation of a target work; how the police and
// the opponents score a car for ramming and how ramming aims; how pushing scores, aims, gives up
// and follows the road towards its target.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskRandom.h"
#include "game/ai/CAIGoalBashByCop.h"
#include "game/ai/CAIGoalBashByOpponent.h"
#include "game/ai/CAIGoalPush.h"
#include "game/ai/CAIVehicleDriverOpponent.h"
#include "game/ai/CAppAIVehicleCollisionHandler.h"
#include "tests/game/ai/AIPoliceFixtures.h"

namespace AITargetGoalsTestFile {

namespace {

void ExpectNear(const SgPoint3& kA, const SgPoint3& kB) {
    EXPECT_NEAR(kA.x, kB.x, 1e-3f);
    EXPECT_NEAR(kA.y, kB.y, 1e-3f);
    EXPECT_NEAR(kA.z, kB.z, 1e-3f);
}

class TargetGoalTest : public PoliceRaceTest {};

}  // namespace

// ---- Target choice

TEST_F(TargetGoalTest, ATargetWithAllItsPursuersIsRefusedToAnotherPushGoalButKeptByItsOwn) {
    // Racer 0 10 m ahead of every police car; racer 1 farther, a worse but free choice.
    Racer(0, SgPoint3(0, 100, 0));
    Racer(1, SgPoint3(0, 600, 0));
    RecordingCop* apkCops[4];
    CAIGoalPush* apkGoals[4];
    std::vector<std::unique_ptr<CAIGoalPush>> kGoals;
    for (int i = 0; i < 4; ++i) {
        apkCops[i] = &Cop(SgPoint3(static_cast<float>(i), 0, 0));
        kGoals.push_back(std::make_unique<CAIGoalPush>(apkCops[i], 1.0f));
        apkGoals[i] = kGoals.back().get();
    }
    struct Step {
        int iCop;
        CVehicleDriver* pkChosen;
        int iPursuersAfter;
    };
    const Step akSteps[] = {
        {0, RacerDriver(0), 1},
        {1, RacerDriver(0), 2},
        {2, RacerDriver(0), 3},
        // "MaxTargetedCount" 3: the fourth goes for the other racer.
        {3, RacerDriver(1), 3},
        // The three that chase racer 0 still may.
        {0, RacerDriver(0), 3},
        {2, RacerDriver(0), 3},
    };
    for (const Step& kStep : akSteps) {
        SCOPED_TRACE(kStep.iCop);
        EXPECT_GT(apkGoals[kStep.iCop]->Evaluate(Info()), 0.0f);
        EXPECT_EQ(apkGoals[kStep.iCop]->GetTarget(), kStep.pkChosen);
        apkGoals[kStep.iCop]->ClaimTarget(Info());
        EXPECT_EQ(apkCops[kStep.iCop]->GetTarget(), kStep.pkChosen);
        EXPECT_EQ(RacerDriver(0)->CountPursuers(), kStep.iPursuersAfter);
    }
    // Without racer 1 the fourth finds nothing at all.
    Racer(1, SgPoint3(0, 100000, 0));
    apkGoals[3]->Deactivate(Info());
    EXPECT_EQ(apkGoals[3]->Evaluate(Info()), 0.0f);
    EXPECT_EQ(apkGoals[3]->GetTarget(), nullptr);
    // A goal whose pick has filled up meanwhile lets go of it; its driver keeps what it had.
    apkGoals[3]->SetTarget(RacerDriver(0));
    apkCops[3]->ChaseTarget(RacerDriver(1));
    apkGoals[3]->ClaimTarget(Info());
    EXPECT_EQ(apkGoals[3]->GetTarget(), nullptr);
    EXPECT_EQ(apkCops[3]->GetTarget(), RacerDriver(1));
    EXPECT_EQ(RacerDriver(0)->CountPursuers(), 3);
}

TEST_F(TargetGoalTest, OfEqualScoresTheEarlierRacerInTheListWins) {
    RecordingCop& kCop = Cop();
    CAIGoalPush kPush(&kCop, 1.0f);
    CAIGoalBashByCop kBash(&kCop, 1.0f);
    CAIGoalWithTarget* apkGoals[] = {&kPush, &kBash};
    // 5 m to either side, both standing.
    const SgPoint3 akPlaces[2] = {SgPoint3(50, 0, 0), SgPoint3(-50, 0, 0)};
    for (int iSwap = 0; iSwap < 2; ++iSwap) {
        Racer(0, akPlaces[iSwap]);
        Racer(1, akPlaces[1 - iSwap]);
        Racer(2, SgPoint3(0, 5000, 0));
        for (CAIGoalWithTarget* pkGoal : apkGoals) {
            SCOPED_TRACE(pkGoal->GetName());
            pkGoal->SetTarget(nullptr);
            EXPECT_GT(pkGoal->Evaluate(Info()), 0.0f);
            EXPECT_EQ(pkGoal->GetTarget(), RacerDriver(0));
        }
    }
}

TEST_F(TargetGoalTest, AKeptTargetIsTakenOverOnlyWithinTenMetresUntilTheDriverConfirmsIt) {
    RecordingCop& kCop = Cop();
    CAIGoalPush kGoal(&kCop, 1.0f);
    struct Case {
        const char* pcWhat;
        float fOtherAt;  // metres ahead of the police car
        bool bTakenOver;
    };
    const Case akCases[] = {
        {"10.5 m: kept", 10.5f, false},
        {"9.5 m: taken over", 9.5f, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        kGoal.Deactivate(Info());
        Racer(0, SgPoint3(0, 300, 0));
        Racer(1, SgPoint3(0, 100000, 0));
        // A new target: the goal keeps it after the driver takes it on.
        ASSERT_GT(kGoal.Evaluate(Info()), 0.0f);
        kGoal.ClaimTarget(Info());
        ASSERT_EQ(kCop.GetTarget(), RacerDriver(0));
        ASSERT_EQ(kGoal.GetTarget(), RacerDriver(0));
        // Racer 1 comes closer than racer 0 and would score better.
        Racer(1, SgPoint3(0, 10.0f * kCase.fOtherAt, 0));
        kGoal.Evaluate(Info());
        EXPECT_EQ(kGoal.GetTarget(), kCase.bTakenOver ? RacerDriver(1) : RacerDriver(0));
        kGoal.ClaimTarget(Info());
        if (kCase.bTakenOver) {
            EXPECT_EQ(kCop.GetTarget(), RacerDriver(1));
            EXPECT_EQ(RacerDriver(0)->CountPursuers(), 0);
            EXPECT_EQ(RacerDriver(1)->CountPursuers(), 1);
            continue;
        }
        // Confirmed: the goal lets go of its own pick, the driver chases on, and without a kept
        // pick the better racer wins the next choice whatever its distance.
        EXPECT_EQ(kGoal.GetTarget(), nullptr);
        EXPECT_EQ(kCop.GetTarget(), RacerDriver(0));
        kGoal.Evaluate(Info());
        EXPECT_EQ(kGoal.GetTarget(), RacerDriver(1));
    }
}

TEST_F(TargetGoalTest, DeactivationDropsTheTargetsAndThePursuerPlace) {
    RecordingCop& kCop = Cop();
    CAIGoalBashByCop kGoal(&kCop, 1.0f);
    Racer(0, SgPoint3(0, 100, 0));
    ASSERT_GT(kGoal.Evaluate(Info()), 0.0f);
    kGoal.ClaimTarget(Info());
    ASSERT_EQ(RacerDriver(0)->CountPursuers(), 1);
    kGoal.Deactivate(Info());
    EXPECT_EQ(kGoal.GetTarget(), nullptr);
    EXPECT_EQ(kCop.GetTarget(), nullptr);
    EXPECT_EQ(RacerDriver(0)->CountPursuers(), 0);
    // Without a target processing drives nothing.
    kGoal.Process(Info());
    EXPECT_EQ(kCop.m_iDrives, 0);
}

// ---- Ramming

TEST_F(TargetGoalTest, ThePoliceRamCloseSlowTargetsOnly) {
    RecordingCop& kCop = Cop();
    CAIGoalBashByCop kGoal(&kCop, 1.0f);
    struct Case {
        float fDistance;  // game units
        float fSpeed;     // m/s
        float fScore;
    };
    const Case akCases[] = {
        {0.0f, 0.0f, 1.0f},    {400.0f, 0.0f, 0.5f},  {799.0f, 0.0f, 1.0f / 800.0f}, {800.0f, 0.0f, 0.0f},
        {900.0f, 0.0f, 0.0f},  {0.0f, 7.5f, 0.5f},    {400.0f, 7.5f, 0.25f},         {0.0f, 14.9f, 0.1f / 15.0f},
        {0.0f, 15.0f, 0.0f},   {100.0f, 40.0f, 0.0f},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(testing::Message() << kCase.fDistance << " units at " << kCase.fSpeed << " m/s");
        Racer(0, SgPoint3(0, kCase.fDistance, 0), kCase.fSpeed);
        EXPECT_NEAR(kGoal.RateTarget(Info(), kCase.fDistance, RacerDriver(0)), kCase.fScore, 1e-5f);
    }
}

TEST_F(TargetGoalTest, AnOpponentRamsACarOnlyAfterItsThirdHit) {
    FakeCar kOwn;
    CAIVehicleDriverOpponent kDriver("Driver1", nullptr, 1, 1, CAIVehicleDriverOpponent::KIND_RACER);
    kDriver.SetVehicle(&kOwn);
    CAIGoalBashByOpponent kGoal(&kDriver, 1.0f);
    CAppAIVehicleCollisionHandler* pkHandler = kDriver.GetCollisionHandler();
    // Hit twelve times before the goal first scores: the count is capped at the maximum then.
    PoliceCar& kRammer = Racer(0, SgPoint3(0, 200, 0));
    for (int i = 0; i < 12; ++i) kDriver.OnHitByVehicle(&kRammer);
    EXPECT_EQ(pkHandler->GetCount(&kRammer), 10);
    const float fNear = 1.0f - 200.0f / 800.0f;
    EXPECT_NEAR(kGoal.RateTarget(Info(), 200.0f, RacerDriver(0)), fNear, 1e-5f);
    EXPECT_TRUE(kGoal.HasSetMaxCount());
    EXPECT_EQ(pkHandler->GetCount(&kRammer), 3);

    PoliceCar& kOther = Racer(1, SgPoint3(0, -200, 0));
    for (int iHits = 0; iHits <= 3; ++iHits) {
        SCOPED_TRACE(iHits);
        EXPECT_NEAR(kGoal.RateTarget(Info(), 200.0f, RacerDriver(1)), iHits >= 3 ? fNear : 0.0f, 1e-5f);
        kDriver.OnHitByVehicle(&kOther);
    }
    // Outside the box around the own car nothing counts.
    for (const SgPoint3& kAt : {SgPoint3(0, 800, 0), SgPoint3(0, -800, 0), SgPoint3(100, 0, 0), SgPoint3(-100, 0, 0)}) {
        kOther.Place(kAt, kPoliceNorth, 0.0f);
        EXPECT_EQ(kGoal.RateTarget(Info(), kAt.Length(), RacerDriver(1)), 0.0f);
    }
    kDriver.SetVehicle(nullptr);
}

// Thresholds without a range between them ram from the lower one on instead of dividing by zero;
// thresholds at the ends of int neither overflow their range nor the share of it: no hit count
// comes near the widest range's upper half.
TEST_F(TargetGoalTest, IrritationThresholdsWithoutARangeOrAtTheEndsOfIntRamWithoutAFault) {
    struct Case {
        const char* pcName;
        const char* pcThresholds;
        std::vector<float> kScores;  // after 0 to 4 hits
    };
    const Case akCases[] = {
        {"equal thresholds", "MinIrritationThreshold=3\r\nMaxIrritationThreshold=3\r\n", {0.0f, 0.0f, 0.0f, 0.5f, 0.5f}},
        {"the ends of int", "MinIrritationThreshold=-2147483648\r\nMaxIrritationThreshold=2147483647\r\n",
         {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& k : akCases) {
        SCOPED_TRACE(k.pcName);
        Put(user + "/data/ini/AICharacter1.ini", std::string("[GoalBashByOpponent]\r\n") + k.pcThresholds);
        Restart();
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
        FakeCar kOwn;
        CAIVehicleDriverOpponent kDriver("Driver1", nullptr, 1, 1, CAIVehicleDriverOpponent::KIND_RACER);
        kDriver.SetVehicle(&kOwn);
        CAIGoalBashByOpponent kGoal(&kDriver, 1.0f);
        PoliceCar& kRammer = Racer(0, SgPoint3(0, 400, 0));
        for (int iHits = 0; iHits <= 4; ++iHits) {
            SCOPED_TRACE(iHits);
            EXPECT_NEAR(kGoal.RateTarget(Info(), 400.0f, RacerDriver(0)), k.kScores[static_cast<size_t>(iHits)], 1e-5f);
            kDriver.OnHitByVehicle(&kRammer);
        }
        kDriver.SetVehicle(nullptr);
    }
}

TEST_F(TargetGoalTest, TheWeavingAttackIsATriangleWaveOverItsIntervalFromItsRandomPhase) {
    RecordingCop& kCop = Cop();
    // The phase is the next draw of the shared generator.
    CVeskRandom::Shared().Seed(1234);
    CVeskRandom kSame;
    kSame.Seed(1234);
    CAIGoalBashByCop kGoal(&kCop, 1.0f);
    const float fPhase = static_cast<float>(kSame.Next() % 1000) * 0.001f * 5.0f;
    EXPECT_FLOAT_EQ(kGoal.GetPhaseOffset(), fPhase);
    struct Case {
        float fC;
        float fOffset;
    };
    for (const Case& kCase : {Case{0.0f, -50.0f}, Case{0.125f, -25.0f}, Case{0.25f, 0.0f}, Case{0.5f, 50.0f},
                              Case{0.75f, 0.0f}, Case{0.875f, -25.0f}}) {
        SCOPED_TRACE(kCase.fC);
        const float fTime = 10.0f + 5.0f * kCase.fC - fPhase;
        EXPECT_NEAR(kGoal.WeaveOffset(fTime), kCase.fOffset, 1e-2f);
    }
}

TEST_F(TargetGoalTest, RammingAimsAtAFastTargetAndWeavesAlongASlowOneWithTheSirenOn) {
    RecordingCop& kCop = Cop(SgPoint3(0, 0, 0), 10.0f);
    CAIGoalBashByCop kGoal(&kCop, 1.0f);
    // Crossing the police car's way at 40 m/s: rammed straight on.
    PoliceCar& kTarget = Racer(0, SgPoint3(0, 300, 0), 40.0f);
    kTarget.Place(SgPoint3(0, 300, 0), 0.0f, 40.0f);
    SgPoint3 kAlong;
    kTarget.GetRotation().GetCol(1, kAlong);
    ASSERT_NEAR(std::fabs(kAlong.x), 1.0f, 1e-5f);
    // Each frame's choice hands the goal its target again.
    kGoal.SetTarget(RacerDriver(0));
    const float fTime = 2.0f;
    kGoal.Process(Info(fTime));
    ASSERT_EQ(kCop.m_iDrives, 1);
    ExpectNear(kCop.m_kTarget, SgPoint3(0, 300, 0));
    ExpectNear(kCop.m_kDirection, kAlong);
    EXPECT_FLOAT_EQ(kCop.m_fReference, 40.0f);
    EXPECT_NEAR(kCop.m_fWanted, 40.0f + std::fabs(std::sin(4.0f)) * 100.0f, 1e-3f);
    EXPECT_FALSE(kCop.m_bBoost);
    EXPECT_TRUE(kCop.m_bTight);
    EXPECT_EQ(LastInput(Strategy(0), "siren"), 1.0f);
    // At 10 m/s: aims along the target's forward axis by the wave.
    kTarget.Place(SgPoint3(0, 300, 0), 0.0f, 10.0f);
    kGoal.SetTarget(RacerDriver(0));
    kGoal.Process(Info(fTime));
    ExpectNear(kCop.m_kTarget, SgPoint3(0, 300, 0) + kAlong * kGoal.WeaveOffset(fTime));
    EXPECT_EQ(LastInput(Strategy(0), "siren"), 1.0f);
}

// A car that has overtaken a standing target turns and drives at it; behind a moving target, or
// behind a standing one, it keeps to the target's heading.
TEST_F(TargetGoalTest, RammingTurnsRoundOnlyForAStandingTargetItHasOvertaken) {
    RecordingCop& kCop = Cop(SgPoint3(0, 0, 0), 10.0f);
    CAIGoalBashByCop kGoal(&kCop, 1.0f);
    PoliceCar& kTarget = Racer(0, SgPoint3(300, 0, 0), 0.0f);
    kTarget.Place(SgPoint3(300, 0, 0), 0.0f, 0.0f);
    SgPoint3 kAlong;
    kTarget.GetRotation().GetCol(1, kAlong);
    ASSERT_NEAR(std::fabs(kAlong.x), 1.0f, 1e-5f);
    struct Case {
        const char* pcWhat;
        float fAhead;  // where the target stands along its own heading from the police car
        float fSpeed;
        bool bTurns;
    };
    const Case akCases[] = {
        {"standing, overtaken", -300.0f, 0.0f, true},
        {"creeping, overtaken", -300.0f, 1.5f, true},
        {"moving at 10 m/s, overtaken", -300.0f, 10.0f, false},
        {"standing ahead", 300.0f, 0.0f, false},
    };
    const float fTime = 2.0f;
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        kTarget.Place(kAlong * kCase.fAhead, 0.0f, kCase.fSpeed);
        kGoal.SetTarget(RacerDriver(0));
        kGoal.Process(Info(fTime));
        ExpectNear(kCop.m_kTarget, kAlong * (kCase.fAhead + kGoal.WeaveOffset(fTime)));
        ExpectNear(kCop.m_kDirection, kCase.bTurns ? kCop.m_kTarget : kAlong);
    }
}

TEST_F(TargetGoalTest, RammingLetsGrudgesFadeOnItsOwnIntervals) {
    RecordingCop& kCop = Cop();
    CAIGoalBashByCop kGoal(&kCop, 1.0f);
    PoliceCar& kTarget = Racer(0, SgPoint3(0, 300, 0), 40.0f);
    PoliceCar kGrudge;
    for (int i = 0; i < 10; ++i) kCop.OnHitByVehicle(&kGrudge);
    struct Phase {
        const char* pcWhat;
        float fTargetSpeed;
        int iFramesOfOneSecond;
        int iCountAfter;
    };
    // "DecrementInterval" 20 while the target is fast, "AdvancedDecrementInterval" 5 while slow:
    // each timer must pass its interval, then restarts.
    const Phase akPhases[] = {
        {"fast, 20 s", 40.0f, 20, 10},
        {"fast, 21st s", 40.0f, 1, 9},
        {"slow, 5 s", 10.0f, 5, 9},
        {"slow, 6th s", 10.0f, 1, 8},
        {"slow, 6 s more", 10.0f, 6, 7},
        {"fast, 21 s more", 40.0f, 21, 6},
    };
    float fTime = 0.0f;
    for (const Phase& kPhase : akPhases) {
        SCOPED_TRACE(kPhase.pcWhat);
        kTarget.Place(SgPoint3(0, 300, 0), kPoliceNorth, kPhase.fTargetSpeed);
        for (int i = 0; i < kPhase.iFramesOfOneSecond; ++i) {
            fTime += 1.0f;
            kGoal.SetTarget(RacerDriver(0));
            kGoal.Process(Info(fTime, 1.0f));
        }
        EXPECT_EQ(kCop.GetCollisionHandler()->GetCount(&kGrudge), kPhase.iCountAfter);
    }
}

// ---- Pushing

TEST_F(TargetGoalTest, PushScoresNearnessByTheSideOfTheTargetAndLikeSpeeds) {
    RecordingCop& kCop = Cop(SgPoint3(0, 0, 0), 20.0f);
    CAIGoalPush kGoal(&kCop, 1.0f);
    struct Case {
        const char* pcWhat;
        float fMetresAhead;
        float fSpeed;
        float fScore;
    };
    const Case akCases[] = {
        {"50 m, same speed", 50.0f, 20.0f, 0.5f},
        {"50 m, 10 m/s slower", 50.0f, 10.0f, 0.25f},
        {"50 m, 10 m/s faster", 50.0f, 30.0f, 0.25f},
        {"50 m, 20 m/s slower", 50.0f, 0.0f, 0.0f},
        {"beyond the start range", 120.0f, 20.0f, 0.0f},
        {"beyond the maximum range", 460.0f, 20.0f, 0.0f},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        Racer(0, SgPoint3(0, 10.0f * kCase.fMetresAhead, 0), kCase.fSpeed);
        EXPECT_NEAR(kGoal.RateTarget(Info(), 10.0f * kCase.fMetresAhead, RacerDriver(0)), kCase.fScore, 1e-5f);
    }
    // By chunk: a target behind is scored over "StartRangeBack" (75 m) instead of 100 m.
    CVeskGameObjectWaypoint kOwnAt;
    CVeskGameObjectWaypoint kTargetAt;
    kOwnAt.m_iChunk = 5;
    kTargetAt.m_iChunk = 4;
    CopCar(0).At(&kOwnAt);
    Racer(0, SgPoint3(0, 300, 0), 20.0f).At(&kTargetAt);
    EXPECT_NEAR(kGoal.RateTarget(Info(), 300.0f, RacerDriver(0)), 0.6f, 1e-5f);
    kTargetAt.m_iChunk = 6;
    EXPECT_NEAR(kGoal.RateTarget(Info(), 300.0f, RacerDriver(0)), 0.7f, 1e-5f);
    // The current target scores at least what was remembered, which is capped at 0.5.
    Racer(0, SgPoint3(0, 100, 0), 20.0f);
    kGoal.Evaluate(Info());
    EXPECT_FLOAT_EQ(kGoal.GetRememberedScore(), 0.5f);
    kGoal.ClaimTarget(Info());
    Racer(0, SgPoint3(0, 900, 0), 20.0f);
    EXPECT_FLOAT_EQ(kGoal.RateTarget(Info(), 900.0f, RacerDriver(0)), 0.5f);
    // The waypoints go before the cars.
    CopCar(0).At(nullptr);
    m_kRacerCars[0]->At(nullptr);
}

TEST_F(TargetGoalTest, InPositionThePushAimsAheadOfTheTargetAtItsSpeedPlusTheMinimum) {
    struct Case {
        const char* pcWhat;
        float fMetresAhead;
        float fTargetSpeed;
        bool bInPosition;
    };
    const Case akCases[] = {
        {"10 m ahead, 2 m/s faster", 10.0f, 12.0f, true},
        {"20 m ahead", 20.0f, 12.0f, true},
        {"21 m ahead", 21.0f, 12.0f, false},
        {"20 m/s faster", 10.0f, 30.0f, true},
        {"21 m/s faster", 10.0f, 31.0f, false},
        // "MinTargetSpeed" 6 game units a second is 0.6 m/s.
        {"0.7 m/s", 10.0f, 0.7f, true},
        {"0.5 m/s", 10.0f, 0.5f, false},
        {"reversing", 10.0f, -3.0f, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        RecordingCop kCop(7);
        PoliceCar kOwn;
        kOwn.Place(SgPoint3(0, 0, 0), kPoliceNorth, 10.0f);
        RecordingStrategy* pkStrategy = kCop.Attach(&kOwn);
        CAIGoalPush kGoal(&kCop, 1.0f);
        Racer(0, SgPoint3(0, 10.0f * kCase.fMetresAhead, 0), kCase.fTargetSpeed);
        kGoal.SetTarget(RacerDriver(0));
        kGoal.Process(Info());
        EXPECT_EQ(kGoal.IsPushing(), kCase.bInPosition);
        EXPECT_EQ(kCop.m_kHooks, std::vector<std::string>{kCase.bInPosition ? "push" : "approach"});
        EXPECT_EQ(LastInput(*pkStrategy, "siren"), 1.0f);
        if (kCase.bInPosition) {
            ASSERT_EQ(kCop.m_iDrives, 1);
            // 2 m ahead of the target's origin.
            ExpectNear(kCop.m_kTarget, SgPoint3(0, 10.0f * kCase.fMetresAhead + 20.0f, 0));
            ExpectNear(kCop.m_kDirection, SgPoint3(0, 10.0f * kCase.fMetresAhead + 20.0f, 0));
            EXPECT_FLOAT_EQ(kCop.m_fReference, kCase.fTargetSpeed);
            EXPECT_FLOAT_EQ(kCop.m_fWanted, kCase.fTargetSpeed + 15.0f);
            EXPECT_FALSE(kCop.m_bBoost);
            EXPECT_FALSE(kCop.m_bTight);
            EXPECT_EQ(kGoal.GetFollowTimer(), 0.0f);
        } else {
            // Following the road instead, which without waypoints leaves the controls reset.
            EXPECT_EQ(kCop.m_iDrives, 0);
            EXPECT_FLOAT_EQ(kGoal.GetFollowTimer(), 0.1f);
        }
        kCop.SetVehicle(nullptr);
    }
}

TEST_F(TargetGoalTest, AFailedPushIgnoresItsTargetForTwentySecondsRenewedWhileTheGoalRuns) {
    RecordingCop& kCop = Cop(SgPoint3(0, 0, 0), 10.0f);
    CAIGoalPush kGoal(&kCop, 1.0f);
    Racer(0, SgPoint3(0, 300, 0), 10.0f);
    kGoal.Activate(Info(0.0f));
    // Closing in, pushing, then the target gets away at 35 m/s.
    ASSERT_GT(kGoal.Evaluate(Info(1.0f)), 0.0f);
    kGoal.Process(Info(1.0f));
    Racer(0, SgPoint3(0, 100, 0), 10.0f);
    ASSERT_GT(kGoal.Evaluate(Info(2.0f)), 0.0f);
    kGoal.Process(Info(2.0f));
    Racer(0, SgPoint3(0, 100, 0), 35.0f);
    kGoal.Evaluate(Info(3.0f));
    kGoal.Process(Info(3.0f));
    EXPECT_EQ(kCop.m_kHooks, (std::vector<std::string>{"approach", "push", "end"}));
    EXPECT_EQ(kGoal.GetIgnoredTarget(), RacerDriver(0));
    EXPECT_FLOAT_EQ(kGoal.GetIgnoreUntil(), 23.0f);
    EXPECT_FALSE(kGoal.IsTargetAllowed(RacerDriver(0), Info(22.9f)));
    EXPECT_TRUE(kGoal.IsTargetAllowed(RacerDriver(0), Info(23.0f)));
    // Ignored, it scores nothing however well placed.
    Racer(0, SgPoint3(0, 100, 0), 10.0f);
    EXPECT_EQ(kGoal.Evaluate(Info(4.0f)), 0.0f);
    // While the goal runs on a target out of position the push stays failed and renews the time.
    Racer(0, SgPoint3(0, 100, 0), 35.0f);
    kGoal.SetTarget(RacerDriver(0));
    kCop.ChaseTarget(RacerDriver(0));
    kGoal.Process(Info(8.0f));
    EXPECT_FLOAT_EQ(kGoal.GetIgnoreUntil(), 28.0f);
    EXPECT_EQ(kCop.m_kHooks.back(), "end");
    // A new activation starts afresh.
    kGoal.Activate(Info(9.0f));
    EXPECT_FALSE(kGoal.IsPushing());
    EXPECT_EQ(kGoal.GetRememberedScore(), 0.0f);
}

TEST(CAIGoalPush, DrivesAlongTheRoadFullOutToATargetAheadAndHoldsBackBehindOne) {
    struct Case {
        const char* pcWhat;
        int iTarget;
        int iOwn;
        bool bFlip;
        float fTargetSpeed;
        float fOwnSpeed;
        int iFlags;
        bool bBoost;
        float fMaxSpeed;
    };
    const Case akCases[] = {
        {"ahead", 5, 3, false, 20.0f, 25.0f, 0x51, true, 10000.0f},
        {"ahead across the start", 1, 98, false, 20.0f, 25.0f, 0x51, true, 10000.0f},
        {"behind across the start", 98, 1, false, 20.0f, 25.0f, 0x1, false, 20.0f},
        {"behind, own car slower", 98, 1, false, 20.0f, 15.0f, 0x1, false, 10000.0f},
        {"level", 3, 3, false, 20.0f, 25.0f, 0x1, false, 20.0f},
        {"ahead, road side flipped", 5, 3, true, 20.0f, 25.0f, 0x1, false, 20.0f},
        {"behind, road side flipped", 3, 5, true, 20.0f, 25.0f, 0x51, true, 10000.0f},
        {"behind a standing target", 1, 3, false, 0.0f, 5.0f, 0x1, false, 0.0f},
        {"half the track: ahead", 50, 0, false, 20.0f, 25.0f, 0x51, true, 10000.0f},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        const CAIGoalPush::CWaypointDrive kDrive = CAIGoalPush::PlanDriveTowardsTarget(
            kCase.iTarget, kCase.iOwn, 100, kCase.bFlip, kCase.fTargetSpeed, kCase.fOwnSpeed, 1.0f);
        EXPECT_EQ(kDrive.m_iPathFlags, kCase.iFlags);
        EXPECT_EQ(kDrive.m_bBoost, kCase.bBoost);
        EXPECT_FLOAT_EQ(kDrive.m_fMaxSpeed, kCase.fMaxSpeed);
    }
    // The max factor scales the limit.
    EXPECT_FLOAT_EQ(CAIGoalPush::PlanDriveTowardsTarget(1, 3, 100, false, 20.0f, 25.0f, 1.2f).m_fMaxSpeed, 24.0f);
    EXPECT_FLOAT_EQ(CAIGoalPush::PlanDriveTowardsTarget(1, 3, 100, false, 20.0f, 23.0f, 1.2f).m_fMaxSpeed, 10000.0f);
}

}  // namespace AITargetGoalsTestFile
