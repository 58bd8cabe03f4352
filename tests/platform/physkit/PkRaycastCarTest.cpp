/*
 * Tests the raycast car, a body carried on wheels whose suspension rays find the ground each step,
 * built through a car scene helper. The tests drive it with wheel torques, locks, steering and
 * tilted gravity, then read body motion and per-wheel state (spin, spring length, contact, ground
 * body, friction). They check resting load, grip and braking limits, steering geometry, anti-roll
 * forces, the ray-cast hook, sleeping and waking, reset and ownership. The last test requires two
 * identical runs to match bit for bit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/platform/physkit/PkCarScene.h"

namespace {

constexpr float kG = 9.81f;
// Radians per degree, pi over 180.
constexpr float kDegree = 0.017453293f;

// asin of the z part of the body's y axis gives its tilt from horizontal; the clamp keeps rounding
// from pushing asin past ±1.
float Pitch(const PkBody& body) { return std::asin(std::clamp(body.GetPose().rotation.Column(1).z, -1.0f, 1.0f)); }
float Roll(const PkBody& body) { return std::asin(std::clamp(body.GetPose().rotation.Column(0).z, -1.0f, 1.0f)); }

// The drop test compares this sum with the total downward force the car carries.
float SumOfContacts(const PkCar& car) {
    float sum = 0.0f;
    for (int i = 0; i < car.GetWheelCount(); ++i) sum += car.GetContactValue(i);
    return sum;
}

TEST(RaycastCar, DroppedCarSettlesLevelCarryingWeightAndExtraForce) {
    CarSceneOptions o;
    // An extra downward force worth 1.5 weights, so the wheels carry 2.5 weights in all.
    o.extraForce = 1.5f * CarScene::kMass * kG;
    CarScene scene(o);
    PkRaycastCar* car = scene.AddCar(0, 0, 0.3f);
    ASSERT_NE(car, nullptr);
    scene.Run(3.0);
    const PkBody& body = car->GetBody();
    EXPECT_LT(std::fabs(Pitch(body)), 0.2f * kDegree);
    EXPECT_LT(std::fabs(Roll(body)), 0.2f * kDegree);
    EXPECT_LT(std::fabs(body.GetVelocity().z), 0.01f);
    const float carried = CarScene::kMass * kG + o.extraForce;
    EXPECT_NEAR(SumOfContacts(*car), carried, carried * 0.01f);
    EXPECT_NEAR(body.GetPose().position.z, scene.RestHeight(), 0.005f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(car->IsInContact(i));
        ExpectNear(car->GetContactNormal(i), PkVec3(0, 0, 1), 2e-3f);
        EXPECT_EQ(car->GetGroundBody(i), scene.floor);
        EXPECT_FLOAT_EQ(car->GetGroundFriction(i), 1.0f);
        // Each ray reaches the full suspension travel plus the wheel radius.
        EXPECT_FLOAT_EQ(car->GetRayLength(i), CarScene::kTravel + CarScene::kRadius);
    }
}

TEST(RaycastCar, FreeWheelsRollWithTheGround) {
    CarScene scene;
    PkRaycastCar* car = scene.AddCar();
    ASSERT_NE(car, nullptr);
    // This two-argument call is not the local Roll above, which takes only a body.
    Roll(*car, 10.0f);
    scene.Run(1.0);
    const float speed = car->GetBodySpeed();
    EXPECT_GT(speed, 9.0f);
    // Free rolling: spin times radius must match ground speed within 1 %.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(car->GetWheelSpin(i) * CarScene::kRadius, speed, speed * 0.01f) << i;
    // The angle turns on with the spin and stays within one turn.
    const float before = car->GetWheelAngle(0);
    scene.Run(1.0 / 60.0);
    // Adding 2π before the fmod keeps a wrap past 2π positive; e.g. from 6.2 to 0.1 gives (0.1 -
    // 6.2 + 6.283) = 0.183.
    const float turned = std::fmod(car->GetWheelAngle(0) - before + 6.2831853f, 6.2831853f);
    EXPECT_NEAR(turned, car->GetWheelSpin(0) / 60.0f, 1e-3f);
    EXPECT_GE(car->GetWheelAngle(0), 0.0f);
    EXPECT_LT(car->GetWheelAngle(0), 6.2831853f);
}

TEST(RaycastCar, RearTorqueBelowGripAcceleratesAtTwoTorquesOverRadiusAndMass) {
    CarScene scene;
    PkRaycastCar* car = scene.AddCar();
    ASSERT_NE(car, nullptr);
    scene.Run(0.5);
    const float torque = 200.0f;
    car->SetWheelTorque(2, torque);
    car->SetWheelTorque(3, torque);
    car->CommitTorques();
    scene.Run(0.5);
    const float v0 = car->GetBodySpeed();
    scene.Run(2.0);
    const float acceleration = (car->GetBodySpeed() - v0) / 2.0f;
    // Each driven wheel pushes with torque over radius, so two wheels give a = 2T / (r · m).
    const float expected = 2.0f * torque / (CarScene::kRadius * CarScene::kMass);
    EXPECT_NEAR(acceleration, expected, expected * 0.05f);
    // Below grip, the driven wheels still roll without slip.
    EXPECT_NEAR(car->GetWheelSpin(2) * CarScene::kRadius, car->GetBodySpeed(), 0.02f);
}

TEST(RaycastCar, TorqueBeyondGripSpinsTheWheels) {
    CarSceneOptions o;
    o.floorFriction = 0.05f;
    CarScene scene(o);
    PkRaycastCar* car = scene.AddCar();
    ASSERT_NE(car, nullptr);
    scene.Run(0.5);
    car->SetWheelTorque(2, 200.0f);
    car->SetWheelTorque(3, 200.0f);
    car->CommitTorques();
    scene.Run(1.0);
    const float speed = car->GetBodySpeed();
    EXPECT_GT(car->GetWheelSpin(2) * CarScene::kRadius, speed + 5.0f);
    EXPECT_GT(speed, 0.0f);
    // The grip limit still pushes: friction x load x the kit's scale.
    const float grip = 0.05f * PkRaycastCar::kFrictionScale * CarScene::kMass * kG / 2.0f;
    EXPECT_NEAR(speed, grip / CarScene::kMass * 1.0f, grip / CarScene::kMass * 0.15f);
}

TEST(RaycastCar, LockedCarSlidesAtItsFrictionLimit) {
    CarScene scene;
    PkRaycastCar* car = scene.AddCar();
    ASSERT_NE(car, nullptr);
    scene.Run(0.5);
    Roll(*car, 10.0f);
    for (int i = 0; i < 4; ++i) car->LockWheel(i);
    scene.Run(0.25);
    const float v0 = car->GetBodySpeed();
    scene.Run(1.0);
    const float deceleration = v0 - car->GetBodySpeed();
    // With all four wheels locked, the expected deceleration is the kit's friction scale times g,
    // within 10 %.
    const float expected = PkRaycastCar::kFrictionScale * kG;
    EXPECT_NEAR(deceleration, expected, expected * 0.1f);
    // Locked wheels must report exactly zero spin.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(car->GetWheelSpin(i), 0.0f);
    // Unlocked, the wheels take up the ground's speed again.
    for (int i = 0; i < 4; ++i) car->UnlockWheel(i);
    scene.Run(0.25);
    EXPECT_NEAR(car->GetWheelSpin(0) * CarScene::kRadius, car->GetBodySpeed(), 0.05f);
}

// A car held by locked wheels on a 10 % slope stands still, with or without the game's extra
// downward force: that force is pushed into the body once, and the tyres hold it once.
TEST(RaycastCar, LockedWheelsHoldTheCarStillOnATenPercentSlope) {
    // atan(0.1) is about 0.0997 rad, a 10 % grade.
    const float slope = std::atan(0.1f);
    const struct {
        const char* name;
        float extraWeights;
        bool frontLocked;
    } cases[] = {
        {"handbrake (rear wheels)", 0.0f, false},
        {"handbrake with extra force", 1.5f, false},
        {"all four with extra force", 1.5f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CarSceneOptions o;
        o.extraForce = c.extraWeights * CarScene::kMass * kG;
        // Grip enough for the rear wheels alone to hold the car: they carry about half its load.
        o.wheelFriction = 2.0f;
        CarScene scene(o);
        // Heading up the slope: gravity leans towards -y.
        scene.env.SetGravity(PkVec3(0.0f, -kG * std::sin(slope), -kG * std::cos(slope)));
        PkRaycastCar* car = scene.AddCar();
        ASSERT_NE(car, nullptr);
        // A start of 0 locks all four wheels; a start of 2 locks only wheels 2 and 3, the rear
        // pair.
        for (int i = c.frontLocked ? 0 : 2; i < 4; ++i) car->LockWheel(i);
        scene.Run(1.0);
        const PkVec3 start = car->GetBody().GetPose().position;
        scene.Run(5.0);
        const PkVec3 moved = car->GetBody().GetPose().position - start;
        // After 1 s to settle, the car may move less than 1 cm in the next 5 s.
        EXPECT_LT(std::fabs(moved.y), 0.01f) << moved.y;
        EXPECT_LT(moved.Length(), 0.01f);
    }
}

TEST(RaycastCar, BrakeStopsAWheelButNeverTurnsItBack) {
    CarScene scene;
    PkRaycastCar* car = scene.AddCar();
    ASSERT_NE(car, nullptr);
    scene.Run(0.5);
    Roll(*car, 5.0f);
    scene.Run(0.25);
    // As the game brakes: a torque far beyond grip against the wheel's spin.
    int reversed = 0;
    for (int step = 0; step < 240; ++step) {
        float before[4];
        for (int i = 0; i < 4; ++i) {
            before[i] = car->GetWheelSpin(i);
            // A torque of 1e6 against the spin's sign, or none once the wheel has stopped.
            car->SetWheelTorque(i, before[i] > 0.0f ? -1e6f : (before[i] < 0.0f ? 1e6f : 0.0f));
        }
        car->CommitTorques();
        scene.Run(1.0 / 60.0);
        // A negative product means a wheel's spin changed sign within one step; this is counted
        // over all wheels and 240 steps.
        for (int i = 0; i < 4; ++i) reversed += before[i] * car->GetWheelSpin(i) < 0.0f ? 1 : 0;
    }
    EXPECT_EQ(reversed, 0);
    EXPECT_LT(std::fabs(car->GetBodySpeed()), 0.05f);

    // In the air as well: a strong brake stops the wheel within the step.
    CarScene air;
    // At height 50 the wheels find no ground, so only the brake acts on the spin.
    PkRaycastCar* flying = air.AddCar(0, 0, 50.0f);
    ASSERT_NE(flying, nullptr);
    flying->SetWheelTorque(0, 50.0f);
    flying->CommitTorques();
    air.Run(0.2);
    ASSERT_GT(flying->GetWheelSpin(0), 1.0f);
    flying->SetWheelTorque(0, -1e6f);
    flying->CommitTorques();
    air.Run(1.0 / 60.0);
    // The brake must stop the wheel at exactly zero, not push it backwards.
    EXPECT_EQ(flying->GetWheelSpin(0), 0.0f);
}

TEST(RaycastCar, SpinStaysUnderTheAxleLimit) {
    CarSceneOptions o;
    o.maxSpin = 20.0f;
    CarScene scene(o);
    PkRaycastCar* car = scene.AddCar(0, 0, 50.0f);
    ASSERT_NE(car, nullptr);
    car->SetWheelTorque(0, 1e5f);
    car->SetWheelTorque(3, -1e5f);
    car->CommitTorques();
    scene.Run(0.5);
    // Huge torques in both directions must clamp exactly at +20 and -20.
    EXPECT_FLOAT_EQ(car->GetWheelSpin(0), 20.0f);
    EXPECT_FLOAT_EQ(car->GetWheelSpin(3), -20.0f);
    EXPECT_FALSE(car->IsInContact(0));
}

TEST(RaycastCar, SteeredCarTracesTheWheelbaseCircle) {
    CarScene scene;
    PkRaycastCar* car = scene.AddCar();
    ASSERT_NE(car, nullptr);
    scene.Run(0.5);
    car->SetSteering(0.3f);
    // Wheel 1 takes the full steering angle and wheel 2 takes none.
    EXPECT_FLOAT_EQ(car->GetWheelSteering(1), 0.3f);
    EXPECT_FLOAT_EQ(car->GetWheelSteering(2), 0.0f);
    Roll(*car, 3.0f);
    scene.Run(2.0);
    const PkBody& body = car->GetBody();
    const float speed = body.GetVelocity().Length();
    const float yawRate = body.GetAngularVelocity().z;
    ASSERT_GT(yawRate, 0.0f);  // positive steering turns left
    const float expected = 3.0f / std::tan(0.3f);
    // Turn radius is speed over yaw rate; the expected value is 3 / tan(0.3) ≈ 9.7, within 15 %.
    EXPECT_NEAR(speed / yawRate, expected, expected * 0.15f);
}

TEST(RaycastCar, DefaultCarHoldsBetweenPointEightAndOnePointThreeGSideways) {
    CarSceneOptions o;
    o.extraForce = 1.5f * CarScene::kMass * kG;
    o.frontFriction = 2.0f;
    o.rearFriction = 3.25f;
    o.antiRoll = 75000.0f;
    CarScene scene(o);
    PkRaycastCar* car = scene.AddCar();
    ASSERT_NE(car, nullptr);
    scene.Run(0.5);
    PkBody& body = car->GetBody();
    // 8 m/s along x is sideways to the car, which points along y (its front wheels sit at y +
    // 1.5).
    body.SetVelocity(PkVec3(8.0f, 0, 0), PkVec3());
    scene.Run(0.1);
    const float v0 = body.GetVelocity().x;
    scene.Run(0.4);
    // Sideways speed lost per second, in g; e.g. losing 3.5 m/s in 0.4 s gives 3.5 / 0.4 / 9.81 ≈
    // 0.89.
    const float grip = (v0 - body.GetVelocity().x) / 0.4f / kG;
    EXPECT_GE(grip, 0.8f);
    EXPECT_LE(grip, 1.3f);
}

TEST(RaycastCar, NoContactAndNoFrictionOverAGap) {
    CarScene scene;
    PkRaycastCar* car = scene.AddCar(0, 0, 20.0f);
    ASSERT_NE(car, nullptr);
    scene.Run(1.0 / 60.0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(car->IsInContact(i));
        EXPECT_EQ(car->GetContactValue(i), 0.0f);
        EXPECT_EQ(car->GetGroundFriction(i), 0.0f);
        EXPECT_EQ(car->GetGroundBody(i), nullptr);
        EXPECT_EQ(car->GetContactNormal(i), PkVec3());
        // With no ground found, each spring stands at its full travel.
        EXPECT_FLOAT_EQ(car->GetSpringLength(i), CarScene::kTravel);
    }
}

TEST(RaycastCar, FrontWheelsOverTheFloorsEdgeFindNothing) {
    CarScene scene;
    // The floor ends at y = 200: the front wheels (y + 1.5) hang over the edge, the rear ones not.
    PkRaycastCar* car = scene.AddCar(0, 200.0f);
    ASSERT_NE(car, nullptr);
    scene.Run(1.0 / 60.0);
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        EXPECT_EQ(car->IsInContact(i), !front) << i;
        // Wheels that find no ground must report zero friction.
        EXPECT_EQ(car->GetGroundFriction(i), front ? 0.0f : 1.0f) << i;
    }
}

TEST(RaycastCar, RaysPassPhantomsAndTheCarsOwnBody) {
    CarScene scene;
    auto slab = PkSurface::CreateBox(PkVec3(3, 3, 0.05f));
    PkBodyTemplate t;
    t.fixed = true;
    // A thin slab spanning z 0.25 to 0.35 under the car, in the path of its rays.
    PkBody* phantomBody = scene.env.CreatePolygon(t, *slab, PkPose(PkVec3(0, 0, 0.3f)));
    ASSERT_NE(scene.env.MakePhantom(*phantomBody), nullptr);
    // The hard points lie inside the car's own box.
    PkRaycastCar* car = scene.AddCar();
    ASSERT_NE(car, nullptr);
    scene.Run(1.0);
    // The rays must pass the phantom slab and the car's own box to reach the floor.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(car->GetGroundBody(i), scene.floor);
    EXPECT_NEAR(car->GetBody().GetPose().position.z, scene.RestHeight(), 0.01f);
}

TEST(RaycastCar, AntiRollAddsTheCompressionDifference) {
    float difference[2] = {};
    float compression[2] = {};
    for (int k = 0; k < 2; ++k) {
        CarSceneOptions o;
        o.antiRoll = k == 0 ? 0.0f : 75000.0f;
        CarScene scene(o);
        const PkMat3 rolled = PkMat3::FromAxisAngle(PkVec3(0, 1, 0), -1.0f * kDegree);
        PkBody* body = scene.AddBody(PkPose(rolled, PkVec3(0, 0, scene.RestHeight())));
        auto* car = static_cast<PkRaycastCar*>(
            scene.env.AddCar(std::make_unique<PkRaycastCar>(scene.env, scene.Template(body))));
        ASSERT_NE(car, nullptr);
        scene.Run(1.0 / 60.0);
        difference[k] = car->GetContactValue(1) - car->GetContactValue(0);
        compression[k] = car->GetSpringLength(1) - car->GetSpringLength(0);
    }
    ASSERT_GT(compression[0], 0.02f);  // the right side rides higher
    // Zero speeds at the first step: only springs and the anti-roll bar act.
    EXPECT_NEAR(difference[0], -80000.0f * compression[0], 50.0f);
    EXPECT_NEAR(difference[1], -(80000.0f + 2.0f * 75000.0f) * compression[1], 50.0f);
}

TEST(RaycastCar, CastRaysHookDecidesTheGround) {
    // A car whose rays always find ground 0.6 below the hard points, though nothing is there.
    struct FakeGroundCar : PkRaycastCar {
        using PkRaycastCar::PkRaycastCar;
        int calls = 0;
        // Replaces the real ray casts: every ray reports a hit 0.6 along its direction, with an
        // upward normal and friction 0.7.
        void CastRays(const PkCarRay* rays, PkCarRayHit* hits, int count) override {
            ++calls;
            for (int i = 0; i < count; ++i) {
                hits[i].hit = true;
                hits[i].distance = 0.6f;
                hits[i].point = rays[i].start + rays[i].direction * 0.6f;
                hits[i].normal = PkVec3(0, 0, 1);
                hits[i].friction = 0.7f;
            }
        }
    };
    CarScene scene;
    PkBody* body = scene.AddBody(PkPose(PkVec3(0, 0, 50.0f)));
    auto* car = static_cast<FakeGroundCar*>(
        scene.env.AddCar(std::make_unique<FakeGroundCar>(scene.env, scene.Template(body))));
    ASSERT_NE(car, nullptr);
    scene.Run(1.0 / 60.0);
    // One step makes exactly one call, with the rays of all four wheels in it.
    EXPECT_EQ(car->calls, 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(car->IsInContact(i));
        EXPECT_FLOAT_EQ(car->GetSpringLength(i), 0.05f);
        EXPECT_FLOAT_EQ(car->GetGroundFriction(i), 0.7f);
        ExpectNear(car->GetLastRay(i).direction, PkVec3(0, 0, -1), 1e-6f);
    }
}

TEST(RaycastCar, SleepingCarWakesOnInputAndRunsOnlyAwake) {
    CarScene scene;
    PkRaycastCar* car = scene.AddCar();
    ASSERT_NE(car, nullptr);
    scene.Run(5.0);
    PkBody& body = car->GetBody();
    ASSERT_EQ(body.GetMovementState(), PkMovementState::Frozen);
    // A torque set but not committed is no input yet.
    car->SetWheelTorque(2, 100.0f);
    EXPECT_EQ(body.GetMovementState(), PkMovementState::Frozen);
    car->CommitTorques();
    EXPECT_EQ(body.GetMovementState(), PkMovementState::Simulated);
    scene.Run(0.5);
    EXPECT_GT(car->GetBodySpeed(), 0.01f);

    car->SetWheelTorque(2, 0.0f);
    car->CommitTorques();
    body.Freeze();
    const float spin = car->GetWheelSpin(2);
    scene.Run(0.5);
    // A frozen body keeps its car from running, so the spin stays unchanged.
    EXPECT_EQ(car->GetWheelSpin(2), spin);  // frozen: the car did not run
    car->SetSteering(0.1f);
    // Steering and locking a wheel wake the body directly, with no commit.
    EXPECT_EQ(body.GetMovementState(), PkMovementState::Simulated);
    body.Freeze();
    car->LockWheel(3);
    EXPECT_EQ(body.GetMovementState(), PkMovementState::Simulated);
}

TEST(RaycastCar, ResetAfterATeleportStartsFromTheStaticLoad) {
    CarScene scene;
    PkRaycastCar* car = scene.AddCar();
    ASSERT_NE(car, nullptr);
    Roll(*car, 5.0f);
    scene.Run(0.5);
    ASSERT_GT(car->GetWheelSpin(0), 1.0f);
    // Sets a static load of 0.1 per wheel, which Reset then uses.
    for (int i = 0; i < 4; ++i) car->SetStaticLoad(i, 0.1f);
    EXPECT_FLOAT_EQ(car->GetStaticLoad(2), 0.1f);
    car->GetBody().Beam(PkPose(PkVec3(50, 50, 5)));
    // Reset clears spin and contact, and sets each spring to its travel minus the static load.
    car->Reset();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(car->GetWheelSpin(i), 0.0f);
        EXPECT_FLOAT_EQ(car->GetSpringLength(i), CarScene::kTravel - 0.1f);
        EXPECT_FALSE(car->IsInContact(i));
        EXPECT_EQ(car->GetGroundBody(i), nullptr);
    }
}

TEST(RaycastCar, EnvironmentOwnsCarsAndDropsThemWithTheirBody) {
    CarScene scene;
    PkRaycastCar* car = scene.AddCar();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(scene.env.GetCarCount(), 1u);
    // One car per body; a car without a body or with a bad wheel is refused.
    EXPECT_EQ(scene.env.AddCar(std::make_unique<PkRaycastCar>(scene.env, scene.Template(&car->GetBody()))), nullptr);
    EXPECT_EQ(scene.env.AddCar(std::make_unique<PkRaycastCar>(scene.env, scene.Template(nullptr))), nullptr);
    PkCarTemplate bad = scene.Template(scene.AddBody(PkPose(PkVec3(10, 0, 1))));
    bad.wheels[3].radius = 0.0f;
    EXPECT_EQ(scene.env.AddCar(std::make_unique<PkRaycastCar>(scene.env, bad)), nullptr);
    EXPECT_EQ(scene.env.AddCar(nullptr), nullptr);
    scene.env.DeleteBody(&car->GetBody());
    EXPECT_EQ(scene.env.GetCarCount(), 0u);
    // The run must go on with the car dropped along with its body.
    scene.Run(0.1);
}

// Everything a run leaves, bit for bit.
std::vector<float> DriveTenSeconds() {
    CarSceneOptions o;
    o.extraForce = 1.5f * CarScene::kMass * kG;
    o.antiRoll = 75000.0f;
    CarScene scene(o);
    PkRaycastCar* a = scene.AddCar(0, 0, 0.2f);
    PkRaycastCar* b = scene.AddCar(4, 0, 0.1f);
    std::vector<float> trace;
    // 600 steps of 1/60 s; each step adds six values per car, so the trace holds 600 × 2 × 6 =
    // 7200 floats.
    for (int step = 0; step < 600; ++step) {
        const float t = static_cast<float>(step) / 60.0f;
        a->SetSteering(0.3f * std::sin(t));
        b->SetSteering(-0.2f * std::sin(0.7f * t));
        for (int i = 2; i < 4; ++i) {
            // Car a drives forward for 5 s, then brakes for 5 s.
            a->SetWheelTorque(i, step < 300 ? 400.0f : -800.0f);
            b->SetWheelTorque(i, 300.0f);
        }
        a->CommitTorques();
        b->CommitTorques();
        scene.env.SimulateTimeStep(1.0f / 60.0f);
        for (PkRaycastCar* car : {a, b}) {
            const PkPose p = car->GetBody().GetPose();
            trace.insert(trace.end(), {p.position.x, p.position.y, p.position.z, p.rotation.m[0][1], car->GetWheelSpin(2),
                                       car->GetContactValue(0)});
        }
    }
    return trace;
}

TEST(RaycastCar, TwoIdenticalRunsAreBitIdentical) {
    const std::vector<float> first = DriveTenSeconds();
    const std::vector<float> second = DriveTenSeconds();
    ASSERT_EQ(first.size(), second.size());
    // memcmp compares raw bits, so even a -0 against a 0 would count as a difference.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

}  // namespace
