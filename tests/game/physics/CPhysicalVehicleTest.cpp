/*
 * Builds cars from templates in the shared vehicle scene and checks construction, speed and clip
 * limits, wheel setup, static suspension loads, ray hits and teleporting. Raycast cars get a ray
 * controller as their kit car and one raycast wheel info per wheel, and add only their body to the
 * world. Real-wheel cars, chosen by clearing the global m_bRayCastCars option, add one world body
 * per wheel, and the vehicle disables and removes these together with itself. Results are read
 * back through the vehicle, its car system and the kit car.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/physics/CPhysicalCollision.h"
#include "game/physics/CPhysicalKitCarSystem.h"
#include "game/physics/CPhysicalRayController.h"
#include "game/physics/CRayCastWheelInfo.h"
#include "game/physics/CRealWheelInfo.h"
#include "platform/physkit/PkBody.h"
#include "platform/physkit/PkCar.h"
#include "platform/physkit/PkEnvironment.h"
#include "tests/game/physics/PhysicalVehicleScene.h"

namespace {

using PhysicalVehicleTest = VehicleWorldTest;

}  // namespace

TEST_F(PhysicalVehicleTest, ARaycastCarIsBuiltWithItsWheelsCarSystemDriveTrainAndPushActuator) {
    CPhysicalVehicleTemplate kTemplate = DefaultCar();
    // The low steer angle of 0 comes back as 1 below, while the high angle of 0.7 is kept.
    kTemplate.m_fMaxSteerAngleLo = 0.0f;
    kTemplate.m_fMaxSteerAngleHi = 0.7f;
    CPhysicalVehicle* pkCar = MakeCar(kTemplate);
    ASSERT_NE(pkCar, nullptr);
    EXPECT_TRUE(pkCar->IsRayCast());
    // A count of 2: the car's body next to the scene's one object, and one car in the environment.
    EXPECT_EQ(m_kWorld.GetObjectCount(), 2);
    EXPECT_EQ(m_kWorld.GetEnvironment()->GetCarCount(), 1u);
    ASSERT_NE(pkCar->GetCarSystem(), nullptr);
    PkCar* pkKitCar = pkCar->GetCarSystem()->GetKitCar();
    ASSERT_NE(dynamic_cast<CPhysicalRayController*>(pkKitCar), nullptr);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(dynamic_cast<CRayCastWheelInfo*>(pkCar->GetWheelInfo(i)), nullptr);
        EXPECT_FLOAT_EQ(pkKitCar->GetWheelRadius(i), 0.55f);
        // Every raycast wheel has all 32 flag bits set.
        EXPECT_EQ(pkCar->GetWheelInfo(i)->GetFlags(), 0xFFFFFFFFu);
    }
    EXPECT_FLOAT_EQ(pkCar->GetAverageWheelRadius(), 0.55f);
    EXPECT_FLOAT_EQ(pkCar->GetWheelInfo(0)->GetMass(), 75.0f);
    // -75 is the reverse limit the default car ends up with; the speed-limit test below sees it
    // again when the template asks for a reverse limit of 0.
    EXPECT_FLOAT_EQ(pkCar->GetMaxReverseSpeed(), -75.0f);
    EXPECT_FLOAT_EQ(pkCar->m_fMaxSteerAngleLo, 1.0f);
    EXPECT_FLOAT_EQ(pkCar->m_fMaxSteerAngleHi, 0.7f);
    ASSERT_NE(pkCar->GetDriveTrain(), nullptr);
    EXPECT_EQ(pkCar->GetDriveTrain()->GetGearCount(), 6);
    // The push acts ahead of the body's origin by the mass centre's forward shift.
    CPhysicalActuatorForce* pkPush = pkCar->GetPushActuator();
    ASSERT_NE(pkPush, nullptr);
    // The push actuator is also force actuator 0.
    EXPECT_EQ(pkPush, pkCar->GetForceActuator(0));
    EXPECT_FLOAT_EQ(pkPush->GetAnchor().x, 0.0f);
    EXPECT_FLOAT_EQ(pkPush->GetAnchor().y, 0.15f);
    EXPECT_FLOAT_EQ(pkPush->GetAnchor().z, 0.0f);
    EXPECT_TRUE(pkCar->GetKitObject()->HasRotationClipping());
}

TEST_F(PhysicalVehicleTest, SpeedLimitsFollowTheTuningAndTheWheels) {
    struct Case {
        float fMaxSpeed;
        float fMaxRevSpeed;
        float fForward;
        float fReverse;
    };
    // The first case is kept as given; in the second, 900 is capped at 848.23 and a reverse limit
    // of 0 falls back to -75.
    for (const Case& kCase : {Case{300.0f, -40.0f, 300.0f, -40.0f}, Case{900.0f, 0.0f, 848.23f, -75.0f}}) {
        CPhysicalVehicleTemplate kTemplate = DefaultCar();
        kTemplate.m_fMaxSpeed = kCase.fMaxSpeed;
        kTemplate.m_fMaxRevSpeed = kCase.fMaxRevSpeed;
        CPhysicalVehicle* pkCar = MakeCar(kTemplate);
        ASSERT_NE(pkCar, nullptr);
        EXPECT_FLOAT_EQ(pkCar->GetMaxForwardSpeed(), kCase.fForward) << kCase.fMaxSpeed;
        EXPECT_FLOAT_EQ(pkCar->GetMaxReverseSpeed(), kCase.fReverse) << kCase.fMaxSpeed;
    }
}

TEST_F(PhysicalVehicleTest, ClipValuesAreKeptOnlyWhenAllSixAreGiven) {
    CPhysicalVehicleTemplate kPartial = DefaultCar();
    // One clip speed out of six is not enough: every speed and acceleration of this car falls back
    // to the defaults checked below.
    kPartial.m_afTransClipSpeed[0] = 100.0f;
    CPhysicalVehicle* pkDefaulted = MakeCar(kPartial);
    CPhysicalVehicleTemplate kFull = DefaultCar();
    for (int k = 0; k < 3; ++k) {
        kFull.m_afTransClipSpeed[k] = 50.0f + static_cast<float>(k);
        kFull.m_afTransClipAccel[k] = 5.0f + static_cast<float>(k);
    }
    // At x 100, apart from the first car.
    CPhysicalVehicle* pkKept = MakeCar(kFull, SgPoint3(100, 0, 7));
    ASSERT_TRUE(pkDefaulted && pkKept);
    // Defaults for a car without a full set: speeds 80, 80 and 30, accelerations 12.5, 12.5 and
    // 10.
    const float afSpeed[3] = {80.0f, 80.0f, 30.0f};
    const float afAccel[3] = {12.5f, 12.5f, 10.0f};
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(pkDefaulted->GetTransClipSpeed()[k], afSpeed[k]);
        EXPECT_FLOAT_EQ(pkDefaulted->GetTransClipAccel()[k], afAccel[k]);
        EXPECT_FLOAT_EQ(pkKept->GetTransClipSpeed()[k], 50.0f + static_cast<float>(k));
        EXPECT_FLOAT_EQ(pkKept->GetTransClipAccel()[k], 5.0f + static_cast<float>(k));
    }
}

TEST_F(PhysicalVehicleTest, RealWheelCarsGetFourWheelBodiesThatTheWheelFlagsReach) {
    // Ray casting is off globally here, and DefaultCar's template is non-raycast as well.
    CPhysicalGlobalOptions::GetOrCreate()->m_bRayCastCars = false;
    CPhysicalVehicleTemplate kTemplate = DefaultCar();
    EXPECT_FALSE(kTemplate.m_bRayCast);
    for (int i = 0; i < 4; ++i) kTemplate.m_akWheelTemplates[i].SetCollisionGroup(2);
    CPhysicalVehicle* pkCar = MakeCar(kTemplate);
    ASSERT_NE(pkCar, nullptr);
    EXPECT_FALSE(pkCar->IsRayCast());
    // Six objects: the raycast case's two plus one body per wheel; the loop below finds four of
    // them to be CRealObject.
    EXPECT_EQ(m_kWorld.GetObjectCount(), 6);
    int iRealObjects = 0;
    for (int i = 0; i < m_kWorld.GetObjectCount(); ++i) {
        if (dynamic_cast<CRealObject*>(m_kWorld.GetObject(i))) ++iRealObjects;
    }
    EXPECT_EQ(iRealObjects, 4);
    // Ball radius 0.55 allows 0.55 x 565.4867 - 5 km/h.
    EXPECT_NEAR(pkCar->GetWheelLimitedSpeed(), 306.0177f, 1e-3f);
    // The forward limit equals the wheel-limited speed here.
    EXPECT_NEAR(pkCar->GetMaxForwardSpeed(), 306.0177f, 1e-3f);
    pkCar->GetWheelInfo(2)->SetFlags(0x10);
    // The world's 0x800 is joined with each wheel's own bits: wheel 2's 0x10 gives 0x810, and the
    // other wheels come out as 0x802.
    m_kWorld.SetWheelFlags(0x800);
    for (int i = 0; i < 4; ++i) {
        auto* pkWheel = dynamic_cast<CRealWheelInfo*>(pkCar->GetWheelInfo(i));
        ASSERT_NE(pkWheel, nullptr);
        EXPECT_EQ(pkWheel->GetWheelBody(), pkCar->GetWheelBody(i));
        EXPECT_EQ(pkWheel->GetFlags(), i == 2 ? 0x810u : 0x802u) << i;
        // Each real wheel reports mass 150, against 75 for a raycast wheel.
        EXPECT_FLOAT_EQ(pkWheel->GetMass(), 150.0f);
    }
    // Disabling the car takes its wheels along.
    pkCar->SetEnabled(false);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(pkCar->GetWheelBody(i)->IsEnabled());
    // A vehicle removed during the game takes its wheel bodies out of the world.
    delete pkCar;
    // Only the scene's own object remains, and the environment counts no car.
    EXPECT_EQ(m_kWorld.GetObjectCount(), 1);
    EXPECT_EQ(m_kWorld.GetEnvironment()->GetCarCount(), 0u);
    // One more step must run with the car and its wheel bodies gone.
    m_kWorld.Simulate(kFrame);
}

TEST_F(PhysicalVehicleTest, ATwoWheeledRealWheelCarTakesTheFrontAndRearTemplates) {
    CPhysicalGlobalOptions::GetOrCreate()->m_bRayCastCars = false;
    CPhysicalVehicleTemplate kTemplate = DefaultCar();
    // With two wheels, index 0 takes the front template and index 1 takes template 2, the rear;
    // template 1's radius of 9 is never used.
    kTemplate.m_iWheelCount = 2;
    kTemplate.m_akWheelTemplates[0].m_fBallRadius = 4.0f;
    kTemplate.m_akWheelTemplates[1].m_fBallRadius = 9.0f;
    kTemplate.m_akWheelTemplates[2].m_fBallRadius = 6.0f;
    kTemplate.m_akWheelPositions[0] = SgPoint3(0, 15, 0);
    kTemplate.m_akWheelPositions[1] = SgPoint3(0, -15, 0);
    CPhysicalVehicle* pkCar = MakeCar(kTemplate);
    ASSERT_NE(pkCar, nullptr);
    // Four objects: the scene's one, the car's body and two wheel bodies.
    EXPECT_EQ(m_kWorld.GetObjectCount(), 4);
    // Here each radius is a tenth of the ball radius used: 4 gives 0.4 and 6 gives 0.6.
    EXPECT_FLOAT_EQ(pkCar->GetWheelInfo(0)->GetRadius(), 0.4f);
    EXPECT_FLOAT_EQ(pkCar->GetWheelInfo(1)->GetRadius(), 0.6f);
    // Slots past the wheel count hold no wheel info.
    EXPECT_EQ(pkCar->GetWheelInfo(2), nullptr);
}

TEST_F(PhysicalVehicleTest, StaticLoadsOfTwoWheelsUseBothAndSkipAZeroSpring) {
    // Four wheels: front wheels -0.5 g (CMy + y2) / (k1 L), rear 0.5 g (CMy + y0) / (k3 L).
    CPhysicalVehicleTemplate kFour = DefaultCar();
    kFour.m_kMassCentreShift = SgPoint3(0, 2.0f, -1.0f);
    CPhysicalVehicle* pkFour = MakeCar(kFour);
    ASSERT_NE(pkFour, nullptr);
    const PkCar* pkKit = pkFour->GetCarSystem()->GetKitCar();
    const float fL = -3.0f;
    // Worked through: -0.5 × -9.81 × 0.5 / (80000 × -3) ≈ -1.02e-5 for front wheel 0, and 0.5 ×
    // -9.81 × 3.5 / (80000 × -3) ≈ 7.15e-5 for rear wheel 3.
    EXPECT_FLOAT_EQ(pkKit->GetStaticLoad(0), -0.5f * -9.81f * (2.0f - 1.5f) / (80000.0f * fL));
    EXPECT_FLOAT_EQ(pkKit->GetStaticLoad(3), 0.5f * -9.81f * (2.0f + 1.5f) / (80000.0f * fL));

    CPhysicalVehicleTemplate kTwo = DefaultCar();
    kTwo.m_iWheelCount = 2;
    kTwo.m_kMassCentreShift = SgPoint3(0, 2.0f, -1.0f);
    kTwo.m_akWheelPositions[0] = SgPoint3(0, 15, 0);
    kTwo.m_akWheelPositions[1] = SgPoint3(0, -15, 0);
    // The two-wheeled car's rear load uses wheel 1's spring of 90000; springs 2 and 3 are zero and
    // do not enter it.
    kTwo.m_afSpringConst[1] = 90000.0f;
    kTwo.m_afSpringConst[2] = kTwo.m_afSpringConst[3] = 0.0f;
    CPhysicalVehicle* pkTwo = MakeCar(kTwo, SgPoint3(100, 0, 7));
    ASSERT_NE(pkTwo, nullptr);
    const PkCar* pkKitTwo = pkTwo->GetCarSystem()->GetKitCar();
    EXPECT_FLOAT_EQ(pkKitTwo->GetStaticLoad(0), -0.5f * -9.81f * (2.0f - 1.5f) / (80000.0f * fL));
    EXPECT_FLOAT_EQ(pkKitTwo->GetStaticLoad(1), 0.5f * -9.81f * (2.0f + 1.5f) / (90000.0f * fL));

    CPhysicalVehicleTemplate kLoose = kTwo;
    // A zero spring on wheel 0 gives that wheel a load of exactly 0 instead of a division by zero,
    // and wheel 1's load stays finite.
    kLoose.m_afSpringConst[0] = 0.0f;
    CPhysicalVehicle* pkLoose = MakeCar(kLoose, SgPoint3(200, 0, 7));
    ASSERT_NE(pkLoose, nullptr);
    EXPECT_EQ(pkLoose->GetCarSystem()->GetKitCar()->GetStaticLoad(0), 0.0f);
    EXPECT_TRUE(std::isfinite(pkLoose->GetCarSystem()->GetKitCar()->GetStaticLoad(1)));
}

TEST_F(PhysicalVehicleTest, AWheelWhoseRayHitsNothingHasNoContactAndNoGroundFriction) {
    // Over the floor's edge: the left wheels stand on it, the right ones are past it.
    CPhysicalVehicle* pkCar = MakeCar(DefaultCar(), SgPoint3(10000, 0, 7));
    ASSERT_NE(pkCar, nullptr);
    // Ten world steps run the rays before contacts are read.
    for (int i = 0; i < 10; ++i) m_kWorld.Simulate(kFrame);
    auto* pkController = dynamic_cast<CPhysicalRayController*>(pkCar->GetCarSystem()->GetKitCar());
    ASSERT_NE(pkController, nullptr);
    for (int i : {0, 2}) {
        EXPECT_TRUE(pkCar->GetWheelInfo(i)->IsInContact()) << i;
        // The wheels over the floor see a ground friction of 1.0 and the floor as their hit
        // object.
        EXPECT_FLOAT_EQ(pkController->GetGroundFriction(i), 1.0f);
        EXPECT_EQ(pkController->GetHitObject(i), m_pkFloor);
    }
    for (int i : {1, 3}) {
        EXPECT_FALSE(pkCar->GetWheelInfo(i)->IsInContact()) << i;
        EXPECT_EQ(pkController->GetGroundFriction(i), 0.0f);
        EXPECT_EQ(pkController->GetHitObject(i), nullptr);
        // A wheel past the edge has no contact, zero friction, and neither a hit object nor a hit
        // core.
        EXPECT_EQ(pkController->GetHitCore(i), nullptr);
    }
    // ResetHits clears the stored hits, including those of wheels that had one.
    pkController->ResetHits();
    EXPECT_EQ(pkController->GetHitObject(0), nullptr);
}

TEST_F(PhysicalVehicleTest, SetTransformStopsTheCarAndPlacesItsWheels) {
    CPhysicalVehicle* pkCar = MakeCar(DefaultCar());
    ASSERT_NE(pkCar, nullptr);
    CVehicleControls kControls;
    kControls.m_fThrottle = 1.0f;
    kControls.m_iGear = 2;
    Drive(pkCar, kControls, 2.0f);
    // The car must be moving before the transform is set, so that the reset to zero can be seen.
    ASSERT_GT(pkCar->GetCarSystem()->GetBodySpeed(), 5.0f);
    SgMatrix3 kRotation;
    kRotation.FromEulerAnglesZXY(1.0f, 0.0f, 0.0f);
    // SetTransform zeroes the car system's speed, both body velocities and every wheel's spin, as
    // checked below.
    pkCar->SetTransform(SgPoint3(50, 60, 7), kRotation);
    EXPECT_FLOAT_EQ(pkCar->GetCarSystem()->GetBodySpeed(), 0.0f);
    const PkBody* pkBody = pkCar->GetKitObject();
    EXPECT_EQ(pkBody->GetVelocity(), PkVec3());
    EXPECT_EQ(pkBody->GetAngularVelocity(), PkVec3());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pkCar->GetCarSystem()->GetWheelSpin(i), 0.0f);
        // Hard point moved down the relaxed suspension.
        const SgPoint3 kExpected = kRotation * SgPoint3(i % 2 ? 8.0f : -8.0f, i < 2 ? 15.0f : -15.0f, -2.5f) +
                                   SgPoint3(50, 60, 7);
        const SgPoint3& kPosition = pkCar->GetWheelInfo(i)->GetPosition();
        EXPECT_NEAR(kPosition.x, kExpected.x, 0.05f) << i;
        EXPECT_NEAR(kPosition.y, kExpected.y, 0.05f) << i;
        EXPECT_NEAR(kPosition.z, kExpected.z, 0.05f) << i;
    }
}
