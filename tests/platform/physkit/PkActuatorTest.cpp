/*
 * Tests a force actuator fixed to a turned box. Each force is set in the box's own axes, and each
 * check reads back world velocity or spin after stepping. Every test builds a fresh scene, so no
 * state carries between them.
 */
#include <gtest/gtest.h>

#include "tests/platform/physkit/PkTestScene.h"

namespace {

// A box turned a quarter about x, so that its own +z force points along world -y.
struct ActuatedBox : OneBoxScene {
    PkForceActuator* actuator = nullptr;

    ActuatedBox() : OneBoxScene(PkPose(PkMat3::FromAxisAngle(PkVec3(1, 0, 0), 1.5707963f), PkVec3()), 2.0f, false) {
        actuator = static_cast<PkForceActuator*>(box->AddActuator(std::make_unique<PkForceActuator>(PkVec3())));
        actuator->SetForce(PkVec3(0, 0, 3));
    }
};

}  // namespace

TEST(PkForceActuator, ImpulseSumsOverEveryInternalStepHoweverTheCallsAreCut) {
    // One second is cut three ways: one call, twenty calls of 0.05 s, and four uneven calls that
    // add up to 1.0. Each cut must reach 60 internal steps and 3 / 2 x 1 = 1.5 m/s.
    const std::vector<float> cuts[] = {{1.0f}, std::vector<float>(20, 0.05f), {0.013f, 0.5f, 0.2f, 0.287f}};
    for (const auto& cut : cuts) {
        ActuatedBox scene;
        for (float dt : cut) scene.env.SimulateTimeStep(dt);
        ASSERT_EQ(scene.env.GetStepCount(), 60u);
        // 3 N for 60 steps of 1/60 s on 2 kg, along the body's own z (world -y).
        const PkVec3 v = scene.box->GetVelocity();
        EXPECT_NEAR(v.y, -1.5f, 1e-4f);
        EXPECT_NEAR(v.x, 0.0f, 1e-6f);
        EXPECT_NEAR(v.z, 0.0f, 1e-4f);
        EXPECT_NEAR(scene.box->GetAngularVelocity().Length(), 0.0f, 1e-5f);
    }
}

TEST(PkForceActuator, DoesNothingToASleepingBody) {
    ActuatedBox scene;
    scene.box->Freeze();
    const PkPose held = scene.box->GetPose();
    scene.env.SimulateUntil(1.0);
    EXPECT_EQ(scene.box->GetVelocity(), PkVec3());
    EXPECT_EQ(scene.box->GetPose().position, held.position);
}

TEST(PkForceActuator, AnOffCentreAnchorTurnsTheBody) {
    ActuatedBox scene;
    scene.actuator->SetForce(PkVec3());
    // A force along y at 0.5 along the body's x gives a torque about z, so the body turns even
    // though the centred actuator was zeroed.
    auto* edge = static_cast<PkForceActuator*>(scene.box->AddActuator(std::make_unique<PkForceActuator>(PkVec3(0.5f, 0, 0))));
    edge->SetForce(PkVec3(0, 1, 0));
    scene.env.SimulateUntil(0.1);
    EXPECT_GT(scene.box->GetRotationSpeed().Length(), 0.1f);
}
