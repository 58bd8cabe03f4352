/*
 * Unit tests for the vehicle drive train, engine and brakes, run against a FakeCarSystem so that
 * each step's inputs, and the torques, locks and forces the vehicle hands back, can be read
 * exactly. DriveTrainTest builds the default car once per test. Its Apply advances the world's
 * step counter and calls ApplyControls without ever simulating, so the scripted wheel spins and
 * contacts on the fake are the whole world state. Several tests call Apply twice because the
 * engine takes its revs from the wheels with the previous step's gear and clutch. Expected values
 * are derived from the default template's numbers: mass 1500, axle 3.8, gears -2.8 to 0.8, and 250
 * HP at 5500 rpm.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/physics/CPhysicalCollision.h"
#include "game/physics/CVehicleEngine.h"
#include "platform/physkit/PkBody.h"
#include "tests/game/physics/PhysicalVehicleScene.h"

namespace {

// Engine braking as the engine test's torque formula gives it: the default car's 250 HP at a
// factor of -0.5, over its 5500 maximum rpm, about -10169.
constexpr float kEngineBrakingTorque = -125.0f * 447420.0f / 5500.0f;
constexpr float kRpm = 60.0f / 6.2831853f;

// The default car over a scripted car system: all four wheels on the ground, at rest.
class DriveTrainTest : public VehicleWorldTest {
protected:
    void SetUp() override {
        VehicleWorldTest::SetUp();
        m_pkCar = MakeFakeCar(&m_pkFake);
        // MakeFakeCar fills m_pkFake before it returns, so both members are set once this assert
        // passes.
        ASSERT_NE(m_pkCar, nullptr);
    }
    CVehicleDriveTrain& Train() { return *m_pkCar->GetDriveTrain(); }
    // The scripted wheels change between steps as a world step would change them.
    void Apply(const CVehicleControls& kControls) {
        // The world is never simulated in these tests, so the counter is advanced by hand before
        // each ApplyControls and each call is seen as a fresh step.
        m_kWorld.SetStepCounter(m_kWorld.GetStepCounter() + 1);
        m_pkCar->ApplyControls(&kControls, kFrame);
    }

    CPhysicalVehicle* m_pkCar = nullptr;
    FakeCarSystem* m_pkFake = nullptr;
};

}  // namespace

// The cases pin the boundary. A difference of exactly 3 against a tolerance of 3 already counts as
// greater or smaller (1 or -1, reported as 3), while 2.99 counts as equal with a reported
// difference of 0. The sign follows a - b, so -5 against 0 gives -1 with a difference of 5.
TEST(CompareWithTolerance, DecidesAtTheToleranceItself) {
    struct Case {
        float a, b;
        int iResult;
        float fDifference;
    };
    for (const Case& kCase : {Case{3.0f, 0.0f, 1, 3.0f}, Case{0.0f, 3.0f, -1, 3.0f}, Case{2.99f, 0.0f, 0, 0.0f},
                              Case{0.0f, 2.99f, 0, 0.0f}, Case{-5.0f, 0.0f, -1, 5.0f}, Case{1.0f, 1.0f, 0, 0.0f}}) {
        float fDifference = -1.0f;
        EXPECT_EQ(CompareWithTolerance(kCase.a, kCase.b, 3.0f, &fDifference), kCase.iResult) << kCase.a << " " << kCase.b;
        EXPECT_FLOAT_EQ(fDifference, kCase.fDifference);
    }
    float fDifference = -1.0f;
    // Equal values reach a tolerance of 0 from below.
    EXPECT_EQ(CompareWithTolerance(1.0f, 1.0f, 0.0f, &fDifference), -1);
    // Km/h to physics speed divides by 3.6: 100 gives 27.78.
    EXPECT_FLOAT_EQ(KmhToPhysicsSpeed(100.0f), 27.777779f);
}

TEST_F(DriveTrainTest, TheRequestedGearIsClampedToTheTable) {
    // The default table has 6 gears, indices 0 to 5, so 9 clamps to 5 and -1 to 0, while 3 is
    // kept.
    for (const auto& [iRequested, iGear] : {std::pair{9, 5}, std::pair{-1, 0}, std::pair{3, 3}}) {
        CVehicleControls kControls;
        kControls.m_iGear = iRequested;
        Apply(kControls);
        EXPECT_EQ(Train().GetCurrentGear(), iGear) << iRequested;
    }
}

TEST_F(DriveTrainTest, AGearCountAboveEightIsReadAsEight) {
    CPhysicalVehicleTemplate kTemplate = DefaultCar();
    kTemplate.m_iGearCount = 12;
    // Only the first eight ratios are filled, with 1 to 8, so gear 11 clamps to the last usable
    // index 7, whose ratio is 8.
    for (int i = 0; i < 8; ++i) kTemplate.m_afGears[i] = static_cast<float>(i + 1);
    FakeCarSystem* pkFake = nullptr;
    CPhysicalVehicle* pkCar = MakeFakeCar(&pkFake, &kTemplate);
    ASSERT_NE(pkCar, nullptr);
    CVehicleControls kControls;
    kControls.m_iGear = 11;
    pkCar->ApplyControls(&kControls, kFrame);
    EXPECT_EQ(pkCar->GetDriveTrain()->GetGearCount(), 8);
    EXPECT_EQ(pkCar->GetDriveTrain()->GetCurrentGear(), 7);
    EXPECT_FLOAT_EQ(pkCar->GetDriveTrain()->GetGearRatio(), 8.0f);
}

TEST_F(DriveTrainTest, InNeutralFullThrottleRaisesTheRevsAndDrivesNoWheel) {
    CPhysicalVehicleTemplate kTemplate = DefaultCar();
    // A ratio of 0 in slot 1 makes gear 1 neutral, with the engine disconnected from the wheels.
    kTemplate.m_afGears[1] = 0.0f;
    FakeCarSystem* pkFake = nullptr;
    CPhysicalVehicle* pkCar = MakeFakeCar(&pkFake, &kTemplate);
    ASSERT_NE(pkCar, nullptr);
    CVehicleControls kControls;
    kControls.m_iGear = 1;
    kControls.m_fThrottle = 1.0f;
    CVehicleDriveTrain& kTrain = *pkCar->GetDriveTrain();
    // A first step sets throttle and torque, so the loop's first read already has a torque to
    // check against.
    pkCar->ApplyControls(&kControls, kFrame);
    for (int iStep = 0; iStep < 5; ++iStep) {
        const float fRevs = kTrain.GetEngineRevs();
        const float fTorque = kTrain.GetEngineTorque();
        pkCar->ApplyControls(&kControls, kFrame);
        // Each step raises the revs by the torque times the fixed factor 0.0727273 over one frame,
        // converted to rpm; with no load from the wheels nothing opposes it.
        EXPECT_NEAR(kTrain.GetEngineRevs() - fRevs, fTorque * 0.0727273f * kFrame * kRpm, 0.01f);
        EXPECT_GT(kTrain.GetEngineRevs(), fRevs);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(pkFake->m_afTorque[i], 0.0f);
    }
}

TEST_F(DriveTrainTest, EngineRevsStayAtLeast400AndFollowTheWheelsWithTheClutchIn) {
    CVehicleControls kControls;
    kControls.m_iGear = 2;
    Apply(kControls);
    // At rest the wheels give 0 rpm, and the engine is held at its floor of 400.
    EXPECT_FLOAT_EQ(Train().GetEngineRevs(), 400.0f);
    m_pkFake->Roll(20.0f);
    Apply(kControls);  // revs from the wheels are taken with the previous step's gear and clutch
    const float fWheelRpm = 20.0f / 0.55f * kRpm;
    // Engine revs are the wheel rpm times gear ratio 2.2 times axle ratio 3.8: about 347 × 8.36 ≈
    // 2903.
    EXPECT_NEAR(Train().GetEngineRevs(), 2.2f * fWheelRpm * 3.8f, 0.5f);
    EXPECT_NEAR(Train().GetWheelRevs(0), fWheelRpm, 0.01f);
}

// With no throttle the engine torque is always engine braking; what varies is whether it reaches
// the wheels. Speeds of 2 and -2.9 lie inside the band and give no wheel torque, while 3 and above
// do. Checked case by case, the total wheel torque always opposes the roll: forward at 10 in gear
// 2 gives 2.2 × -10169 × 3.8 ≈ -85000, and the reverse gear flips the sign of the ratio and of
// fSign together.
TEST_F(DriveTrainTest, WithoutThrottleTheEngineBrakesOutsideABandOf3AroundStandstill) {
    struct Case {
        float fSpeed;
        int iGear;
        float fSign;  // of the total wheel torque relative to engine braking through the gear
    };
    // Gear 2 is forward (2.2), gear 0 reverse (-2.8).
    for (const Case& kCase : {Case{2.0f, 2, 0.0f}, Case{-2.9f, 2, 0.0f}, Case{3.0f, 2, 1.0f}, Case{10.0f, 2, 1.0f},
                              Case{-10.0f, 2, -1.0f}, Case{10.0f, 0, -1.0f}, Case{-10.0f, 0, 1.0f}}) {
        // Each case starts from the previous case's state; Roll overwrites only the speed and the
        // spins.
        m_pkFake->Roll(kCase.fSpeed);
        CVehicleControls kControls;
        kControls.m_iGear = kCase.iGear;
        Apply(kControls);
        // The first step sets the gear, and the second takes the revs from the wheels through it.
        Apply(kControls);
        EXPECT_FLOAT_EQ(Train().GetEngineTorque(), kEngineBrakingTorque);
        const float fRatio = kCase.iGear == 2 ? 2.2f : -2.8f;
        EXPECT_NEAR(Train().GetTotalWheelTorque(), kCase.fSign * fRatio * kEngineBrakingTorque * 3.8f, 1.0f)
            << kCase.fSpeed << " gear " << kCase.iGear;
    }
    // Rolling forward in a forward gear, engine braking works against the wheels.
    m_pkFake->Roll(10.0f);
    CVehicleControls kControls;
    kControls.m_iGear = 2;
    Apply(kControls);
    EXPECT_LT(m_pkFake->m_afTorque[0], 0.0f);
    // Per wheel, the total is split four ways and scaled by 0.0795775 before it is committed to
    // the car system.
    EXPECT_FLOAT_EQ(m_pkFake->m_afTorque[0], Train().GetTotalWheelTorque() * 0.25f * 0.0795775f);
}

TEST_F(DriveTrainTest, ABrakedSlowWheelLocksOnlyWithoutThrottle) {
    CVehicleControls kControls;
    kControls.m_iGear = 2;
    kControls.m_afBrake[0] = 1.0f;
    // A spin of 4.4 at radius 0.55 is a surface speed of 2.42, which counts as slow; braked with
    // no throttle, the wheel is locked rather than given a brake torque.
    m_pkFake->m_afSpin[0] = 4.4f;
    Apply(kControls);
    EXPECT_TRUE(m_pkFake->m_abLocked[0]);
    EXPECT_EQ(Train().GetWheelBrakes().m_afBrakeTorque[0], 0.0f);
    kControls.m_fThrottle = 0.1f;
    // Throttle is now set, but the lock from the previous step is kept.
    Apply(kControls);
    // A locked wheel stays locked while the brake is held.
    EXPECT_TRUE(m_pkFake->m_abLocked[0]);
    kControls.m_afBrake[0] = 0.0f;
    Apply(kControls);
    EXPECT_FALSE(m_pkFake->m_abLocked[0]);
    kControls.m_afBrake[0] = 1.0f;
    // Braking again with throttle applied neither locks the slow wheel nor gives it a brake
    // torque.
    Apply(kControls);
    EXPECT_FALSE(m_pkFake->m_abLocked[0]);
    EXPECT_EQ(Train().GetWheelBrakes().m_afBrakeTorque[0], 0.0f);
    // Exactly one lock and one unlock are logged, so a held brake does not repeat the lock call.
    EXPECT_EQ(m_pkFake->m_kLog, (std::vector<std::string>{"lock 0", "unlock 0"}));
}

TEST_F(DriveTrainTest, AFastBrakedWheelGetsATorqueAgainstItsSpin) {
    CVehicleControls kControls;
    kControls.m_iGear = 2;
    kControls.m_afBrake[0] = 0.5f;
    kControls.m_afBrake[2] = 1.0f;
    m_pkFake->Roll(10.0f);
    Apply(kControls);
    // Brake base 10 x the wheel's mass of 0.05 x 1500.
    EXPECT_FLOAT_EQ(Train().GetWheelBrakes().m_fBrakeBase, 750.0f);
    // The torque is the product -0.55 × base 750 × the front brake factor 50.5 × the pedal 0.5 ×
    // 0.5, negative against the forward spin; wheel 2 uses the rear factor 1.5 and a pedal of 1.0.
    EXPECT_FLOAT_EQ(Train().GetWheelBrakes().m_afBrakeTorque[0], -0.55f * 750.0f * 50.5f * 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(Train().GetWheelBrakes().m_afBrakeTorque[2], -0.55f * 750.0f * 1.5f * 1.0f * 0.5f);
    // What reaches the car system for a wheel is its scaled drive torque plus its brake torque.
    EXPECT_FLOAT_EQ(m_pkFake->m_afTorque[2],
                    Train().GetWheelTorques().m_afWheelTorque[2] * 0.0795775f + Train().GetWheelBrakes().m_afBrakeTorque[2]);
    // At speed 10 the wheel is fast, so it is braked by torque, not locked.
    EXPECT_FALSE(m_pkFake->m_abLocked[0]);
}

TEST_F(DriveTrainTest, TheHandbrakeLocksOnlyTheRearWheels) {
    CVehicleControls kControls;
    kControls.m_iGear = 2;
    // A nonzero stop request is the handbrake: only wheels 2 and 3, the rear pair at y = -15, are
    // locked, even at speed 10.
    kControls.m_ucStopRequest = 1;
    m_pkFake->Roll(10.0f);
    Apply(kControls);
    EXPECT_FALSE(m_pkFake->m_abLocked[0]);
    EXPECT_FALSE(m_pkFake->m_abLocked[1]);
    EXPECT_TRUE(m_pkFake->m_abLocked[2]);
    EXPECT_TRUE(m_pkFake->m_abLocked[3]);
    kControls.m_ucStopRequest = 0;
    Apply(kControls);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(m_pkFake->m_abLocked[i]) << i;
}

// The push is the requested force along y: mass 1500 × amount × 20 × (1 - speed / top speed) ×
// 0.9, so turbo 0.6 at speed 10 gives 1500 × 0.6 × 20 × 0.975 × 0.9 = 15795. Turbo takes
// precedence over catch-up. Catch-up 0.5 alone yields an amount of 0.125, and only at throttle
// 1.0, not 0.4. One wheel without contact still pushes; two do not.
TEST_F(DriveTrainTest, TurboOutranksCatchUpAndPushesAreGated) {
    const float fTop = 400.0f;
    struct Case {
        const char* pcName;
        float fTurbo;
        float fCatchUp;
        float fThrottle;
        int iWheelsUp;
        float fAmount;  // expected push amount, 0 for none
    };
    const Case akCases[] = {
        {"turbo beats catch-up", 0.6f, 0.5f, 1.0f, 0, 0.6f},
        {"catch-up alone", 0.0f, 0.5f, 1.0f, 0, 0.125f},
        {"catch-up needs throttle", 0.0f, 0.5f, 0.4f, 0, 0.0f},
        {"one wheel up still pushes", 0.6f, 0.0f, 1.0f, 1, 0.6f},
        {"two wheels up refuse", 0.6f, 0.0f, 1.0f, 2, 0.0f},
    };
    for (const Case& kCase : akCases) {
        m_pkFake->Roll(10.0f);
        // The first iWheelsUp wheels get contact 0, which reads as off the ground.
        for (int i = 0; i < 4; ++i) m_pkFake->m_afContact[i] = i < kCase.iWheelsUp ? 0.0f : 1000.0f;
        CVehicleControls kControls;
        kControls.m_iGear = 2;
        kControls.m_fThrottle = kCase.fThrottle;
        kControls.m_fTurbo = kCase.fTurbo;
        kControls.m_fCatchUpFactor = kCase.fCatchUp;
        Apply(kControls);
        const CPhysicalActuatorForce* pkPush = m_pkCar->GetPushActuator();
        const float fExpected = 1500.0f * kCase.fAmount * 20.0f * (1.0f - 10.0f / fTop) * 0.9f;
        EXPECT_NEAR(pkPush->GetRequestedForce().y, fExpected, 0.5f) << kCase.pcName;
        // The actuator is active exactly when an amount is expected.
        EXPECT_EQ(pkPush->IsActive(), kCase.fAmount > 0.0f) << kCase.pcName;
    }
}

TEST_F(DriveTrainTest, LongitudinalSlipComparesTheWheelWithTheBody) {
    struct Case {
        float fWheelSpeed;
        float fSlip;
    };
    // With the body at 10, wheel speeds of 8 and 12 give -0.4 and 0.4, and 16 gives 1.0 rather
    // than more, so the slip is capped at 1; 9.9 lies close enough to read as 0.
    for (const Case& kCase : {Case{9.9f, 0.0f}, Case{8.0f, -0.4f}, Case{16.0f, 1.0f}, Case{12.0f, 0.4f}}) {
        m_pkFake->Roll(10.0f);
        m_pkFake->m_afSpin[1] = kCase.fWheelSpeed / 0.55f;
        // Wheel 2 is off the ground and still, and gets a slip of 0 however far it lags the body.
        m_pkFake->m_afContact[2] = 0.0f;
        m_pkFake->m_afSpin[2] = 0.0f;
        CVehicleControls kControls;
        kControls.m_iGear = 2;
        Apply(kControls);
        EXPECT_NEAR(m_pkCar->GetLongitudinalSlip(1), kCase.fSlip, 1e-4f) << kCase.fWheelSpeed;
        EXPECT_EQ(m_pkCar->GetLongitudinalSlip(2), 0.0f);
        // Without a slip angle the skid amount is half the slip, and nothing under 0.15.
        const float fSkid = std::fabs(kCase.fSlip) * 0.5f;
        // E.g. a slip of 0.4 gives 0.2, which is kept, while the slip of 0 at 9.9 gives none.
        EXPECT_NEAR(m_pkCar->GetSkidAmount(1), fSkid < 0.15f ? 0.0f : fSkid, 1e-4f);
    }
}

TEST_F(DriveTrainTest, StepsHandSteeringAndDownforceToTheCarSystem) {
    CVehicleControls kControls;
    kControls.m_iGear = 2;
    kControls.m_fSteering = 0.3f;
    kControls.m_fSteeringAid = 0.2f;
    // The count is taken before the step, so only updates made by this Apply are checked.
    const int iUpdates = m_pkFake->m_iUpdates;
    Apply(kControls);
    EXPECT_FLOAT_EQ(m_pkFake->m_fSteering, 0.3f);
    EXPECT_FLOAT_EQ(m_pkCar->GetSteering(), 0.3f);
    EXPECT_FLOAT_EQ(m_pkFake->m_fSteeringAid, 0.2f);
    EXPECT_GT(m_pkFake->m_iUpdates, iUpdates);
    // Torques are committed once per step.
    EXPECT_EQ(m_pkFake->m_iCommits, 1);
    // In the air the car system's downforce goes and the push presses the body down instead.
    for (float& fContact : m_pkFake->m_afContact) fContact = 0.0f;
    Apply(kControls);
    EXPECT_EQ(m_pkFake->m_fDownforce, 0.0f);
    // The push presses down by 0.9 × 6 × the mass 1500, about 8100.
    EXPECT_NEAR(m_pkCar->GetPushActuator()->GetRequestedForce().z, -0.9f * 6.0f * 1500.0f, 1.0f);
}

// A top speed of 0 must not reach a division: downforce comes out 0, turbo gives no push, and the
// body velocity stays finite.
TEST_F(DriveTrainTest, ACarWithoutTopSpeedGetsAFiniteDownforce) {
    CPhysicalVehicleTemplate kTemplate = DefaultCar();
    kTemplate.m_fMaxSpeed = 0.0f;
    kTemplate.m_fDownforceA = 1.0f;
    kTemplate.m_fDownforceB = 2.0f;
    FakeCarSystem* pkFake = nullptr;
    CPhysicalVehicle* pkCar = MakeFakeCar(&pkFake, &kTemplate);
    ASSERT_NE(pkCar, nullptr);
    pkFake->Roll(10.0f);
    CVehicleControls kControls;
    kControls.m_iGear = 2;
    kControls.m_fTurbo = 1.0f;
    pkCar->ApplyControls(&kControls, kFrame);
    // x = 1 x 0 - 1, so (1 - x^2) is 0.
    EXPECT_EQ(pkFake->m_fDownforce, 0.0f);
    EXPECT_FALSE(pkCar->GetPushActuator()->IsActive());
    const PkVec3 kVelocity = pkCar->GetKitObject()->GetVelocity();
    EXPECT_TRUE(std::isfinite(kVelocity.x) && std::isfinite(kVelocity.y) && std::isfinite(kVelocity.z));
}

TEST_F(DriveTrainTest, BasicControlsBrakeEveryWheelAndSwitchTheTurboAboveOneHalf) {
    CVehicleBasicControls kBasic;
    EXPECT_EQ(kBasic.m_iGear, 1);
    EXPECT_FLOAT_EQ(kBasic.m_fDriveFactor, 1.0f);
    // A single brake value applies to all four wheels, and at rest each of them is locked.
    kBasic.m_fBrake = 1.0f;
    kBasic.m_fTurbo = 0.5f;
    m_pkCar->ApplyBasicControls(&kBasic, kFrame);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(m_pkFake->m_abLocked[i]) << i;
    // A turbo of 0.5 is not enough; the switch needs a value strictly above one half.
    EXPECT_FALSE(Train().IsTurbo());
    kBasic.m_fTurbo = 0.51f;
    m_pkCar->ApplyBasicControls(&kBasic, kFrame);
    EXPECT_TRUE(Train().IsTurbo());
}

// With no curve points, the power fraction equals the rev fraction: revs 2500 of a 5000 maximum at
// full throttle give 0.5 × 100 × 447420 / 5000 ≈ 4474 torque.
TEST(VehicleEngine, APowerCurveOfFewerThanTwoPointsIsTheStraightLine) {
    CVehicleEngine kEngine;
    kEngine.SetPowerCurve(nullptr, 0);
    kEngine.m_fMaxRPM = 5000.0f;
    kEngine.m_fEngineHP = 100.0f;
    kEngine.m_fThrottle = 1.0f;
    kEngine.m_fRevsFromWheels = 2500.0f;
    kEngine.Step(1.0f, 2.0f, 1.0f / 60.0f);
    // The revs are taken from m_fRevsFromWheels unchanged.
    EXPECT_FLOAT_EQ(kEngine.m_fRevs, 2500.0f);
    EXPECT_NEAR(kEngine.m_fTorque, 0.5f * 100.0f * 447420.0f / 5000.0f, 1.0f);
    // No rev limit: no torque rather than a division by 0.
    kEngine.m_fMaxRPM = 0.0f;
    kEngine.Step(1.0f, 2.0f, 1.0f / 60.0f);
    EXPECT_EQ(kEngine.m_fTorque, 0.0f);
}
