/*
 * Tests PkEnvironment's time stepping. SimulateTimeStep and SimulateUntil both advance in whole
 * internal steps, 1/60 s unless changed, carrying any remainder into later calls, and GetStepCount
 * counts those steps. Other tests check that invalid durations are ignored, that a new step length
 * keeps the time reached, and that two identical runs give byte-identical poses.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/physkit/PkTestScene.h"

namespace {

PkBody* AddFreeBall(PkEnvironment& env, float z) {
    PkBodyTemplate t;
    return env.CreateBall(t, 0.5f, PkPose(PkVec3(0, 0, z)));
}

}  // namespace

TEST(PkEnvironmentTime, FreeFallFollowsTheDiscreteIntegratorWhateverTheCallLength) {
    PkEnvironment env;
    PkBody* ball = AddFreeBall(env, 100.0f);
    // 20 calls of 0.05 s make one second, which is 60 internal steps.
    for (int i = 0; i < 20; ++i) env.SimulateTimeStep(0.05f);

    ASSERT_EQ(env.GetStepCount(), 60u);
    // Velocity first, then position: after n steps of h the drop is g h^2 n (n + 1) / 2, which is
    // 4.987 m for one second, not the continuous 4.905 m.
    const double h = 1.0 / 60.0, n = 60.0;
    const double expected = 9.81 * h * h * n * (n + 1.0) / 2.0;
    const double drop = 100.0 - ball->GetPose().position.z;
    EXPECT_NEAR(drop, expected, expected * 0.001);
    EXPECT_NEAR(ball->GetVelocity().z, -9.81, 9.81 * 0.001);
}

TEST(PkEnvironmentTime, StepsCarryTheRemainderAndSimulateUntilTakesAbsoluteTime) {
    struct Case {
        const char* name;
        std::vector<double> untilTimes;  // negative: a SimulateTimeStep of that length
        uint64_t steps;
    };
    // 2.75 x 60 = 165 steps. Ten calls of 0.01 s make 0.1 s, or 6 steps. Three calls of 0.007 s
    // make 0.021 s, which passes 1/60 once and carries the rest. 0.5 s followed by until 1.0
    // totals 60.
    const Case cases[] = {
        {"until 2.75 s from 0", {2.75}, 165},
        {"until an earlier time does nothing", {2.75, 1.0}, 165},
        {"ten calls of 0.01 s", std::vector<double>(10, -0.01), 6},
        {"one call of 0.5 s", {-0.5}, 30},
        {"three calls of 0.007 s carry into one step", {-0.007, -0.007, -0.007}, 1},
        {"step then until", {-0.5, 1.0}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PkEnvironment env;
        AddFreeBall(env, 0.0f);
        for (double t : c.untilTimes) {
            if (t < 0) {
                env.SimulateTimeStep(static_cast<float>(-t));
            } else {
                env.SimulateUntil(t);
            }
        }
        EXPECT_EQ(env.GetStepCount(), c.steps);
    }
}

TEST(PkEnvironmentTime, NonsenseDurationsAreIgnored) {
    PkEnvironment env;
    // Negative, zero and NaN durations, and an infinite target, must each leave both the step
    // count and the time at zero.
    env.SimulateTimeStep(-1.0f);
    env.SimulateTimeStep(0.0f);
    env.SimulateTimeStep(std::numeric_limits<float>::quiet_NaN());
    env.SimulateUntil(std::numeric_limits<double>::infinity());
    EXPECT_EQ(env.GetStepCount(), 0u);
    EXPECT_EQ(env.GetTime(), 0.0);
    EXPECT_FALSE(env.SetInternalStep(0.0f));
}

TEST(PkEnvironmentTime, ANewStepLengthKeepsTheTimeReached) {
    PkEnvironment env;
    env.SimulateTimeStep(0.5f);  // 30 steps of 1/60
    // 0.5 s at 1/60 is 30 steps; the remaining 0.5 s at 0.1 adds 5, for 35.
    ASSERT_TRUE(env.SetInternalStep(0.1f));
    env.SimulateUntil(1.0);
    EXPECT_EQ(env.GetStepCount(), 35u);
    EXPECT_NEAR(env.GetSimulatedTime(), 1.0, 1e-6);
}

namespace {

// A small busy scene: boxes stacked on a floor, a hull tumbling onto them, a ball rolling in.
std::vector<PkPose> RunBusyScene() {
    FloorScene scene;
    const PkVec3 tetra[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    auto hull = PkSurface::CreateHull(tetra, 4);
    std::vector<PkBody*> bodies;
    // The boxes are spaced 1.05 apart upward and shifted 0.1 along x, so the stack is not exactly
    // aligned.
    for (int i = 0; i < 3; ++i) bodies.push_back(scene.AddBox(PkVec3(0.1f * i, 0, 0.5f + 1.05f * i)));
    PkBodyTemplate t;
    bodies.push_back(scene.env.CreatePolygon(t, *hull, PkPose(PkMat3::FromAxisAngle(PkVec3(1, 0, 0), 0.3f),
                                                             PkVec3(0.2f, 0.1f, 5.0f))));
    PkBody* ball = scene.env.CreateBall(t, 0.3f, PkPose(PkVec3(-3, 0, 0.3f)));
    ball->SetVelocity(PkVec3(4, 0.2f, 0), PkVec3());
    bodies.push_back(ball);
    // 40 x 0.033 = 1.32 s, not a multiple of 1/60, so remainders are carried between calls.
    for (int i = 0; i < 40; ++i) scene.env.SimulateTimeStep(0.033f);
    std::vector<PkPose> poses;
    for (PkBody* b : bodies) poses.push_back(b->GetPose());
    return poses;
}

}  // namespace

TEST(PkEnvironmentDeterminism, TwoIdenticalRunsGiveBitIdenticalPoses) {
    const std::vector<PkPose> first = RunBusyScene();
    const std::vector<PkPose> second = RunBusyScene();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // Poses are compared byte by byte, so each float must match to the last bit.
        EXPECT_EQ(std::memcmp(&first[i], &second[i], sizeof(PkPose)), 0) << "body " << i;
    }
    // The scene did move.
    EXPECT_NE(first[3].position.z, 5.0f);
}
