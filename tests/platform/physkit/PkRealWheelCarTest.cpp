/*
 * Tests a car whose wheels are separate ball bodies. The scene builds the car on four 150 kg
 * balls. The checks are that the balls carry the weight, that committed wheel torques drive the
 * car with rolling wheels, that locks stop the spin, and that steering yaws it. It also checks
 * that the environment refuses a template left without wheel bodies and drops the car once one
 * wheel body is deleted.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physkit/PkRealWheelCar.h"
#include "tests/platform/physkit/PkCarScene.h"

namespace {

// The kit car of the raycast tests on four ball wheels of 150 kg.
struct RealWheelScene : CarScene {
    PkMaterial wheelMaterial{1.0f, 0.0f};
    PkRealWheelCar* car = nullptr;
    PkBody* wheels[4] = {};

    RealWheelScene() {
        PkBody* body = AddBody(PkPose(PkVec3(0, 0, 0.65f)));
        PkCarTemplate c = Template(body);
        for (int i = 0; i < 4; ++i) {
            PkBodyTemplate t;
            t.mass = 150.0f;
            t.material = &wheelMaterial;
            // The ball is placed at the wheel's hard point, raised by the body's start height of
            // 0.65 and lowered by 0.1.
            const PkVec3 p = c.wheels[i].hardPoint + PkVec3(0, 0, 0.65f - 0.1f);
            wheels[i] = env.CreateBall(t, kRadius, PkPose(p));
            c.wheels[i].wheelBody = wheels[i];
        }
        // AddCar takes ownership and returns the stored car as its base type, or null on refusal
        // as the second test shows. The cast recovers the real-wheel type.
        car = static_cast<PkRealWheelCar*>(env.AddCar(std::make_unique<PkRealWheelCar>(env, c)));
    }
};

TEST(RealWheelCar, WheelTorquesDriveItAndLocksHoldTheWheels) {
    RealWheelScene scene;
    ASSERT_NE(scene.car, nullptr);
    PkRealWheelCar& car = *scene.car;
    scene.Run(1.0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(car.IsInContact(i)) << i;
        ExpectNear(car.GetContactNormal(i), PkVec3(0, 0, 1), 0.05f);
    }
    // The wheels carry body and wheels.
    float carried = 0.0f;
    for (int i = 0; i < 4; ++i) carried += car.GetContactValue(i);
    // The expected load is the body mass plus four wheels of 150 kg (600 kg), times 9.81, within
    // 10 %.
    EXPECT_NEAR(carried, (CarScene::kMass + 600.0f) * 9.81f, 0.1f * (CarScene::kMass + 600.0f) * 9.81f);

    car.SetWheelTorque(2, 600.0f);
    car.SetWheelTorque(3, 600.0f);
    // Both rear torques are set first and then applied together through CommitTorques.
    car.CommitTorques();
    scene.Run(2.0);
    const float speed = car.GetBodySpeed();
    EXPECT_GT(speed, 0.5f);
    // Rolling without slip means spin times radius matches body speed within 10 %, both on driven
    // wheel 2 and on free front wheel 0.
    EXPECT_NEAR(car.GetWheelSpin(2) * CarScene::kRadius, speed, 0.1f * speed);
    EXPECT_NEAR(car.GetWheelSpin(0) * CarScene::kRadius, speed, 0.1f * speed);
    // The reported wheel angle stays within [0, 2π).
    EXPECT_GE(car.GetWheelAngle(0), 0.0f);
    EXPECT_LT(car.GetWheelAngle(0), 6.2831853f);

    car.SetWheelTorque(2, 0.0f);
    car.SetWheelTorque(3, 0.0f);
    car.CommitTorques();
    // Drive torque is zeroed and committed before the locks, so the locks only have to hold the
    // wheels.
    for (int i = 0; i < 4; ++i) car.LockWheel(i);
    scene.Run(1.0);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(car.GetWheelSpin(i), 0.0f, 0.05f) << i;
    // Locked wheels slide, so within one second the car must lose more than half its speed.
    EXPECT_LT(car.GetBodySpeed(), speed * 0.5f);
}

TEST(RealWheelCar, SteeringTurnsItAndTheCarGoesWithAWheel) {
    RealWheelScene scene;
    ASSERT_NE(scene.car, nullptr);
    scene.Run(0.5);
    scene.car->SetSteering(0.3f);
    scene.car->SetWheelTorque(2, 400.0f);
    scene.car->SetWheelTorque(3, 400.0f);
    scene.car->CommitTorques();
    scene.Run(2.0);
    // A positive yaw rate about z counts as turning left.
    EXPECT_GT(scene.car->GetBody().GetAngularVelocity().z, 0.02f);  // to the left

    // A car refuses wheels it cannot use, and goes when a wheel body goes.
    PkCarTemplate noWheels = scene.Template(scene.AddBody(PkPose(PkVec3(20, 0, 1))));
    EXPECT_EQ(scene.env.AddCar(std::make_unique<PkRealWheelCar>(scene.env, noWheels)), nullptr);
    // The refused car is not counted, so only the scene's car remains.
    EXPECT_EQ(scene.env.GetCarCount(), 1u);
    scene.env.DeleteBody(scene.wheels[1]);
    // Deleting one wheel body removes the whole car. The run afterwards checks that stepping goes
    // on without it.
    EXPECT_EQ(scene.env.GetCarCount(), 0u);
    scene.Run(0.2);
}

}  // namespace
