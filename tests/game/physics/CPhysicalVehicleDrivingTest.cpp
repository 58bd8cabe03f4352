/*
 * Drives the default car in the shared vehicle scene and checks whole runs: settling at rest,
 * acceleration, top speed under the clip, braking and wheelspin on ice, the stop request,
 * steering, wheel rotation and bit-for-bit repeatability. Each test builds its car with MakeCar,
 * usually lets it stand for a second under neutral controls, then feeds controls through Drive, or
 * through ApplyControls and Simulate one frame at a time. Afterwards it reads the body, the
 * wheels, the drive train and the car system.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/physkit/PkBody.h"
#include "platform/physkit/PkCar.h"
#include "tests/game/physics/PhysicalVehicleScene.h"

namespace CPhysicalVehicleDrivingTestFile {

namespace {

// Radians in one degree, so the tilt limit below is in the same unit that std::acos returns.
constexpr float kDegree = 0.017453292f;

class VehicleDrivingTest : public VehicleWorldTest {
protected:
    // Sets only throttle and gear; every other field keeps its CVehicleControls default, so
    // callers add brakes, steering or drive factor themselves.
    static CVehicleControls Throttle(float fThrottle, int iGear) {
        CVehicleControls kControls;
        kControls.m_fThrottle = fThrottle;
        kControls.m_iGear = iGear;
        return kControls;
    }
    static float Speed(CPhysicalVehicle* pkCar) { return pkCar->GetCarSystem()->GetBodySpeed(); }
};

}  // namespace

TEST_F(VehicleDrivingTest, TheDefaultCarSettlesLevelOnItsFourWheels) {
    CPhysicalVehicle* pkCar = MakeCar(DefaultCar());
    ASSERT_NE(pkCar, nullptr);
    Drive(pkCar, CVehicleControls(), 3.0f);
    const PkBody* pkBody = pkCar->GetKitObject();
    const PkMat3 kRotation = pkBody->GetPose().rotation;
    // The body's up axis against the world's: pitch and roll together under a degree.
    EXPECT_LT(std::acos(std::min(1.0f, kRotation.m[2][2])), 1.0f * kDegree);
    // Scaling by ten turns the 0.01 bound into a vertical speed under 0.001.
    EXPECT_LT(std::fabs(pkBody->GetVelocity().z * 10.0f), 0.01f);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(pkCar->GetWheelInfo(i)->IsInContact()) << i;
}

TEST_F(VehicleDrivingTest, FullThrottleInSecondGearReaches100KmhInThreeToEightSeconds) {
    CPhysicalVehicle* pkCar = MakeCar(DefaultCar());
    ASSERT_NE(pkCar, nullptr);
    // One neutral second lets the car settle before the clock starts, so fTime measures only the
    // acceleration.
    Drive(pkCar, CVehicleControls(), 1.0f);
    const CVehicleControls kControls = Throttle(1.0f, 2);
    float fTime = 0.0f;
    // 27.8 is 100 km/h in metres per second (100 / 3.6 ≈ 27.78); the 20 second cap ends a run that
    // never gets there, and that time then fails the upper bound.
    while (Speed(pkCar) < 27.8f && fTime < 20.0f) {
        Drive(pkCar, kControls, kFrame);
        fTime += kFrame;
    }
    EXPECT_GE(fTime, 3.0f);
    EXPECT_LE(fTime, 8.0f);
    EXPECT_GT(pkCar->GetDriveTrain()->GetEngineRevs(), 400.0f);
}

TEST_F(VehicleDrivingTest, InTopGearTheCarTopsOutBelowItsSpeedClip) {
    CPhysicalVehicle* pkCar = MakeCar(DefaultCar());
    ASSERT_NE(pkCar, nullptr);
    const CVehicleControls kControls = Throttle(1.0f, 5);
    float fHighest = 0.0f;
    float fAt115 = 0.0f;
    // 120 outer passes of 60 frames each, with no settling phase first.
    for (int iSecond = 0; iSecond < 120; ++iSecond) {
        for (int i = 0; i < 60; ++i) {
            // The clip holds the speed the control step leaves to the world step.
            pkCar->ApplyControls(&kControls, kFrame);
            fHighest = std::max(fHighest, Speed(pkCar));
            m_kWorld.Simulate(kFrame);
        }
        // Recorded after the 115th pass; with the final reading it shows the speed has levelled
        // off, within 1 percent, over the last five passes.
        if (iSecond == 114) fAt115 = Speed(pkCar);
    }
    const float fAt120 = Speed(pkCar);
    EXPECT_GT(fAt120, 20.0f);
    EXPECT_LT(std::fabs(fAt120 - fAt115), 0.01f * fAt120);
    // Every sampled speed must stay under entry 1 of the clip speeds, with 1e-3 allowed for
    // rounding.
    EXPECT_LE(fHighest, pkCar->GetTransClipSpeed()[1] + 1e-3f);
}

TEST_F(VehicleDrivingTest, OnAnIcyFloorBrakesLockTheFrontAndThrottleSpinsTheDrivenWheels) {
    CPhysicalVehicle* pkBraking = MakeCar(DefaultCar());
    ASSERT_NE(pkBraking, nullptr);
    Drive(pkBraking, CVehicleControls(), 1.0f);
    const CVehicleControls kAccelerate = Throttle(1.0f, 2);
    // Accelerates until 20, giving up after 900 frames; the ASSERT then stops the test if the car
    // never got there.
    for (int i = 0; i < 900 && Speed(pkBraking) < 20.0f; ++i) Drive(pkBraking, kAccelerate, kFrame);
    ASSERT_GE(Speed(pkBraking), 20.0f);
    // The rays read the ground's friction afresh each step.
    m_pkFloorMaterial->SetFriction(0.05f);
    // Drive factor 0 takes the clutch out, as in the stop request test, and full brake acts on
    // wheels 0 and 1 only.
    CVehicleControls kBrake = Throttle(0.0f, 2);
    kBrake.m_fDriveFactor = 0.0f;
    kBrake.m_afBrake[0] = kBrake.m_afBrake[1] = 1.0f;
    Drive(pkBraking, kBrake, 0.5f);
    // Still above 10 after half a second, so the lock and the negative slip of the front wheels
    // are read while the car slides.
    ASSERT_GT(Speed(pkBraking), 10.0f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(pkBraking->GetCarSystem()->IsWheelLocked(i)) << i;
        EXPECT_LT(pkBraking->GetLongitudinalSlip(i), 0.0f) << i;
    }
    for (int i = 2; i < 4; ++i) EXPECT_FALSE(pkBraking->GetCarSystem()->IsWheelLocked(i)) << i;

    // The second car, 20000 along y, stands on the same floor, whose friction is still 0.05; full
    // throttle must give each of its four wheels positive slip.
    CPhysicalVehicle* pkCar = MakeCar(DefaultCar(), SgPoint3(0, 20000, 7));
    ASSERT_NE(pkCar, nullptr);
    Drive(pkCar, CVehicleControls(), 1.0f);
    Drive(pkCar, Throttle(1.0f, 2), 0.5f);
    for (int i = 0; i < 4; ++i) EXPECT_GT(pkCar->GetLongitudinalSlip(i), 0.0f) << i;
}

TEST_F(VehicleDrivingTest, TheStopRequestHoldsTheRearWheelsWhileTheFrontOnesRoll) {
    CPhysicalVehicle* pkCar = MakeCar(DefaultCar());
    ASSERT_NE(pkCar, nullptr);
    Drive(pkCar, CVehicleControls(), 1.0f);
    // Two seconds of full throttle in second gear get the car rolling before the stop request.
    Drive(pkCar, Throttle(1.0f, 2), 2.0f);
    // Clutch out: engine braking would stop the front wheels too.
    CVehicleControls kStop = Throttle(0.0f, 2);
    kStop.m_fDriveFactor = 0.0f;
    kStop.m_ucStopRequest = 1;
    Drive(pkCar, kStop, 0.25f);
    // Still above 2 after a quarter second, so the front wheels keep turning from rolling while
    // the rear spin must be exactly zero.
    ASSERT_GT(Speed(pkCar), 2.0f);
    for (int i : {2, 3}) EXPECT_EQ(pkCar->GetCarSystem()->GetWheelSpin(i), 0.0f) << i;
    for (int i : {0, 1}) EXPECT_GT(pkCar->GetCarSystem()->GetWheelSpin(i), 1.0f) << i;
}

TEST_F(VehicleDrivingTest, PositiveSteeringTurnsLeft) {
    CPhysicalVehicle* pkCar = MakeCar(DefaultCar());
    ASSERT_NE(pkCar, nullptr);
    Drive(pkCar, CVehicleControls(), 1.0f);
    Drive(pkCar, Throttle(1.0f, 2), 1.5f);
    CVehicleControls kTurn = Throttle(0.3f, 2);
    kTurn.m_fSteering = 0.3f;
    Drive(pkCar, kTurn, 1.0f);
    const PkBody* pkBody = pkCar->GetKitObject();
    // A positive yaw rate about z together with a drift to negative x marks a left turn for
    // steering of +0.3.
    EXPECT_GT(pkBody->GetAngularVelocity().z, 0.05f);
    EXPECT_LT(pkBody->GetPose().position.x, -0.1f);
    // The steering value reaches front wheel 0 unchanged and rear wheel 2 not at all.
    EXPECT_FLOAT_EQ(pkCar->GetCarSystem()->GetKitCar()->GetWheelSteering(0), 0.3f);
    EXPECT_EQ(pkCar->GetCarSystem()->GetKitCar()->GetWheelSteering(2), 0.0f);
    // Cornering gives the front wheels a slip angle; the flat curves keep the friction at
    // 0.5 x FWheelFricFactor and 0.5 x RWheelFricFactor.
    EXPECT_GT(pkCar->GetFrontSlipAngle(), 0.01f);
    EXPECT_FLOAT_EQ(pkCar->GetFrontFriction(), 2.0f);
    EXPECT_FLOAT_EQ(pkCar->GetCarSystem()->GetWheelFriction(1), 2.0f);
    // By the comment above these values imply a front factor of 4 and a rear factor of 6.5: 0.5 ×
    // 4 = 2 and 0.5 × 6.5 = 3.25.
    EXPECT_FLOAT_EQ(pkCar->GetCarSystem()->GetWheelFriction(3), 3.25f);
}

TEST_F(VehicleDrivingTest, AWheelsRotationTurnsAboutItsAxleWithItsSpin) {
    CPhysicalVehicle* pkCar = MakeCar(DefaultCar());
    ASSERT_NE(pkCar, nullptr);
    Drive(pkCar, CVehicleControls(), 1.0f);
    Drive(pkCar, Throttle(1.0f, 2), 0.3f);
    CWheelInfo* pkWheel = pkCar->GetWheelInfo(2);
    // Wheel 2's rolling angle after 0.3 s of throttle; above 0.2 its sine and cosine differ
    // clearly from 0 and 1.
    const float fAngle = pkCar->GetCarSystem()->GetWheelAngle(2);
    ASSERT_GT(fAngle, 0.2f);
    const SgMatrix3& kRotation = pkWheel->GetRotation();
    // The axle stays the body's x; the wheel's forward axis has rolled down by the angle.
    EXPECT_NEAR(kRotation.GetEntry(0, 0), 1.0f, 1e-3f);
    // Column 1 is the wheel's forward axis: its z part must be -sin(angle) and its y part
    // cos(angle), within 0.02.
    EXPECT_NEAR(kRotation.GetEntry(2, 1), -std::sin(fAngle), 0.02f);
    EXPECT_NEAR(kRotation.GetEntry(1, 1), std::cos(fAngle), 0.02f);
    // The angular speed is expected negative while the angle above grew positive.
    EXPECT_LT(pkWheel->GetAngularSpeed(), 0.0f);
}

TEST_F(VehicleDrivingTest, TwoIdenticalRunsAreBitIdentical) {
    std::vector<float> akRuns[2];
    for (std::vector<float>& kRun : akRuns) {
        // Shutting down and rebuilding the world before each run makes both runs start from the
        // same state.
        m_kWorld.Shutdown();
        BuildWorld(1.0f);
        CPhysicalVehicle* pkCar = MakeCar(DefaultCar());
        ASSERT_NE(pkCar, nullptr);
        CVehicleControls kControls = Throttle(1.0f, 2);
        for (int i = 0; i < 240; ++i) {
            // Steering switches to 0.2 after frame 120, so the second half of each run corners.
            kControls.m_fSteering = i > 120 ? 0.2f : 0.0f;
            Drive(pkCar, kControls, kFrame);
            const PkPose kPose = pkCar->GetKitObject()->GetPose();
            // Six floats per frame, 1440 per run: position, one rotation entry, engine revs and
            // wheel 0's slip.
            kRun.insert(kRun.end(), {kPose.position.x, kPose.position.y, kPose.position.z, kPose.rotation.m[0][1],
                                     pkCar->GetDriveTrain()->GetEngineRevs(), pkCar->GetLongitudinalSlip(0)});
        }
    }
    ASSERT_EQ(akRuns[0].size(), akRuns[1].size());
    // memcmp compares bits, which is stricter than float equality: +0 and -0 differ here, and
    // equal NaN bit patterns would pass.
    EXPECT_EQ(0, std::memcmp(akRuns[0].data(), akRuns[1].data(), akRuns[0].size() * sizeof(float)));
}

}  // namespace CPhysicalVehicleDrivingTestFile
