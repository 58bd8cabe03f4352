/*
 * Tests sleeping bodies through a SleepRecorder, which counts frozen and revived events. A box
 * resting on the fixed floor freezes once, and a push revives it within one step. A box frozen by
 * hand in mid air keeps its exact pose without falling until a thrown ball wakes it, after which
 * it falls and moves away.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/physkit/PkTestScene.h"

TEST(PkSleep, ARestingBoxIsReportedFrozenOnceAndRevivedOnceByAPush) {
    FloorScene scene;
    PkBody* box = scene.AddBox(PkVec3(0, 0, 0.5f));
    SleepRecorder sleep;
    box->SetObjectListener(&sleep);
    // The floor is fixed, so it reports Fixed rather than Frozen.
    EXPECT_EQ(scene.floor->GetMovementState(), PkMovementState::Fixed);
    scene.Run(4.0);
    EXPECT_EQ(sleep.frozen, 1);
    EXPECT_EQ(sleep.revived, 0);
    EXPECT_EQ(box->GetMovementState(), PkMovementState::Frozen);

    box->Push(PkVec3(0, 0, 0.5f), PkVec3(0.5f, 0, 0));
    // A single 60 Hz step is enough for the push to revive the box.
    scene.env.SimulateTimeStep(1.0f / 60.0f);
    EXPECT_EQ(sleep.frozen, 1);
    EXPECT_EQ(sleep.revived, 1);
    EXPECT_EQ(box->GetMovementState(), PkMovementState::Simulated);
}

TEST(PkSleep, ABoxFrozenInMidAirHoldsItsPoseUntilABallHitsIt) {
    PkEnvironment env;
    auto boxSurface = PkSurface::CreateBox(PkVec3(0.5f, 0.5f, 0.5f));
    PkBodyTemplate t;
    PkBody* box = env.CreatePolygon(t, *boxSurface, PkPose(PkVec3(0, 0, 5)));
    SleepRecorder sleep;
    box->SetObjectListener(&sleep);
    box->Freeze();
    const PkPose held = box->GetPose();
    env.SimulateUntil(2.0);
    const PkPose after = box->GetPose();
    // The poses are compared bitwise, so even a rounding drift while frozen fails the check.
    EXPECT_EQ(std::memcmp(&held, &after, sizeof(PkPose)), 0);
    EXPECT_EQ(sleep.frozen, 1);
    EXPECT_EQ(box->GetMovementState(), PkMovementState::Frozen);

    PkBody* ball = env.CreateBall(t, 0.25f, PkPose(PkVec3(-2, 0, 5)));
    // The ball's edge starts 1.25 from the box's face at 12 per second, so it hits in about 0.1 s.
    ball->SetVelocity(PkVec3(12, 0, 0), PkVec3());
    env.SimulateUntil(3.0);
    EXPECT_EQ(sleep.revived, 1);
    EXPECT_EQ(box->GetMovementState(), PkMovementState::Simulated);
    // Once awake, the box falls under gravity from z = 5 and is knocked towards +x.
    EXPECT_LT(box->GetPose().position.z, 4.0f);
    EXPECT_GT(box->GetPose().position.x, 0.1f);
}
