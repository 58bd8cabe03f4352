/*
 * Tests collision events, the pair filter and elasticity. A RecordingListener set on one body
 * collects that body's impact, begin and end events, with that body first in each event. The
 * filter is asked about each live pair at each internal step; once it refuses, the pair loses its
 * contact on the next step. The last helpers measure how fast a cube rebounds, as a box and as a
 * hull, over several steps, heights and elasticities.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/platform/physkit/PkTestScene.h"

TEST(PkCollisionEvents, ABoxDroppedOnAFloorGivesOneImpactWithItsSpeedAndNormal) {
    FloorScene scene;
    PkBody* box = scene.AddBox(PkVec3(0, 0, 0.5f + 1.25f));
    RecordingListener listener;
    box->SetCollisionListener(&listener);
    // Three seconds lets the box fall and come to rest; its lasting contact must still give only
    // one impact.
    scene.Run(3.0);

    ASSERT_EQ(listener.collisions.size(), 1u);
    EXPECT_EQ(listener.begins.size(), 1u);
    EXPECT_EQ(listener.ends.size(), 0u);
    const PkCollisionEvent& e = listener.collisions[0];
    EXPECT_EQ(e.first, box);
    EXPECT_EQ(e.second, scene.floor);
    EXPECT_NEAR(e.normal.z, 1.0f, 1e-4f);
    // Falling 1.25 m gives about sqrt(2 g h) = 4.95 m/s, towards the floor.
    EXPECT_NEAR(e.relativeVelocity.z, -std::sqrt(2.0f * 9.81f * 1.25f), 0.15f);
    // The contact point lies on the floor's top face at z = 0.
    EXPECT_NEAR(e.point.z, 0.0f, 0.05f);
    EXPECT_NEAR(e.timeSinceLastCollision, 0.5f, 0.05f);  // first impact: time since creation
    // At rest, the box's centre sits half its side, 0.5, above the floor top.
    EXPECT_NEAR(box->GetPose().position.z, 0.5f, 0.02f);
}

TEST(PkCollisionEvents, PushedAgainstAWallThenPulledAwayGivesOneImpactOneBeginOneEnd) {
    PkEnvironment env;
    env.SetGravity(PkVec3());
    auto wallSurface = PkSurface::CreateBox(PkVec3(0.5f, 5, 5));
    auto boxSurface = PkSurface::CreateBox(PkVec3(0.5f, 0.5f, 0.5f));
    PkBodyTemplate w;
    w.fixed = true;
    w.material = &DeadMaterial();
    PkBody* wall = env.CreatePolygon(w, *wallSurface, PkPose(PkVec3(2, 0, 0)));
    PkBodyTemplate t;
    t.material = &DeadMaterial();
    PkBody* box = env.CreatePolygon(t, *boxSurface, PkPose());
    auto* push = static_cast<PkForceActuator*>(box->AddActuator(std::make_unique<PkForceActuator>(PkVec3())));
    RecordingListener listener;
    box->SetCollisionListener(&listener);

    push->SetForce(PkVec3(5, 0, 0));
    while (listener.begins.empty() && env.GetTime() < 5.0) env.SimulateTimeStep(0.02f);
    ASSERT_EQ(listener.begins.size(), 1u);
    for (int i = 0; i < 50; ++i) env.SimulateTimeStep(0.02f);  // pressed for a second
    EXPECT_EQ(listener.ends.size(), 0u);
    // A pull of -20 N outweighs the earlier 5 N push, so the box leaves the wall and an end event
    // must follow.
    push->SetForce(PkVec3(-20, 0, 0));
    for (int i = 0; i < 50; ++i) env.SimulateTimeStep(0.02f);

    EXPECT_EQ(listener.collisions.size(), 1u);
    EXPECT_EQ(listener.begins.size(), 1u);
    ASSERT_EQ(listener.ends.size(), 1u);
    EXPECT_EQ(listener.ends[0].second, wall);
    // The end event's normal points at the listener's box, which lies on the wall's -x side.
    EXPECT_NEAR(listener.ends[0].normal.x, -1.0f, 1e-4f);
    EXPECT_LT(box->GetPose().position.x, 0.0f);
}

TEST(PkCollisionEvents, EachListeningBodyIsFirstInItsOwnEvent) {
    PkEnvironment env;
    env.SetGravity(PkVec3());
    PkBodyTemplate t;
    t.material = &DeadMaterial();
    PkBody* left = env.CreateBall(t, 0.5f, PkPose(PkVec3(-1, 0, 0)));
    PkBody* right = env.CreateBall(t, 0.5f, PkPose(PkVec3(1, 0, 0)));
    // The closing speed is 2 - (-1) = 3 m/s, which shows up as the relative velocities checked
    // below.
    left->SetVelocity(PkVec3(2, 0, 0), PkVec3());
    right->SetVelocity(PkVec3(-1, 0, 0), PkVec3());
    RecordingListener leftEvents, rightEvents;
    left->SetCollisionListener(&leftEvents);
    right->SetCollisionListener(&rightEvents);
    env.SimulateUntil(1.0);

    ASSERT_EQ(leftEvents.collisions.size(), 1u);
    ASSERT_EQ(rightEvents.collisions.size(), 1u);
    const PkCollisionEvent& l = leftEvents.collisions[0];
    const PkCollisionEvent& r = rightEvents.collisions[0];
    EXPECT_EQ(l.first, left);
    EXPECT_EQ(l.second, right);
    EXPECT_EQ(r.first, right);
    EXPECT_EQ(r.second, left);
    // Normals point at the listener's own body; relative velocities are its own minus the other's.
    EXPECT_NEAR(l.normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(r.normal.x, 1.0f, 1e-4f);
    EXPECT_NEAR(l.relativeVelocity.x, 3.0f, 1e-4f);
    EXPECT_NEAR(r.relativeVelocity.x, -3.0f, 1e-4f);
    EXPECT_EQ(leftEvents.begins.size(), 1u);
    EXPECT_EQ(rightEvents.begins.size(), 1u);
}

TEST(PkCollisionEvents, TimeSinceLastCollisionCountsFromThePairsPreviousImpact) {
    FloorScene scene;
    // Elasticity 1.0, on both the ball and the rebuilt floor, so the bounces keep their height.
    const PkMaterial bouncy(0.5f, 1.0f);
    PkBodyTemplate t;
    t.material = &bouncy;
    // The floor's elasticity is 0 in the other tests; a bouncing ball needs one of its own here.
    scene.env.DeleteBody(scene.floor);
    PkBodyTemplate f;
    f.fixed = true;
    f.material = &bouncy;
    scene.env.CreatePolygon(f, *scene.floorSurface, PkPose(PkVec3(0, 0, -0.5f)));
    PkBody* ball = scene.env.CreateBall(t, 0.25f, PkPose(PkVec3(0, 0, 1.25f)));
    struct TimedListener : RecordingListener {
        std::vector<double> times;
        void OnCollision(const PkCollisionEvent& e) override {
            RecordingListener::OnCollision(e);
            // Records the simulated time of each impact so that the gaps can be compared with
            // timeSinceLastCollision.
            times.push_back(e.first->GetEnvironment().GetSimulatedTime());
        }
    } listener;
    ball->SetCollisionListener(&listener);
    scene.Run(2.5);

    ASSERT_GE(listener.collisions.size(), 2u);
    // Each bounce separates the ball from the floor, so each impact also begins a new contact.
    EXPECT_EQ(listener.collisions.size(), listener.begins.size());  // every bounce is a new impact
    // With full elasticity each bounce takes about 2 sqrt(2 h / g) = 0.9 s.
    EXPECT_NEAR(listener.times[1] - listener.times[0], 0.9, 0.1);
    // The 0.9 s comes from a drop of 1.0: the centre starts at 1.25 and touches at radius 0.25,
    // and 2 sqrt(2 x 1.0 / 9.81) is about 0.90. Each later impact's timeSinceLastCollision must
    // equal the gap between the times heard.
    for (size_t i = 1; i < listener.collisions.size(); ++i) {
        EXPECT_NEAR(listener.collisions[i].timeSinceLastCollision, listener.times[i] - listener.times[i - 1], 1e-5);
    }
}

namespace {

// Counts CheckPair calls and returns a settable answer, so a test can change the verdict during a
// run.
struct CountingFilter : PkCollisionFilter {
    int asked = 0;
    bool answer = true;
    bool CheckPair(PkBody&, PkBody&) override {
        ++asked;
        return answer;
    }
};

// Turns its filter's answer to "refuse" at the first impact it hears of.
struct FlipOnImpact : RecordingListener {
    CountingFilter* filter = nullptr;
    void OnCollision(const PkCollisionEvent& e) override {
        RecordingListener::OnCollision(e);
        // From the next query on, the filter refuses the pair.
        filter->answer = false;
    }
};

// A floor and a box above it, both with clients, under a counting filter.
struct FilteredScene : FloorScene {
    CountingFilter filter;
    int client = 0;
    PkBody* box = nullptr;

    // The filter is installed before the box is added, and the box gets a client, so its pair with
    // the floor goes to the filter.
    explicit FilteredScene(float boxHeight) {
        env.SetCollisionFilter(&filter);
        box = AddBox(PkVec3(0, 0, boxHeight), &client);
    }
};

}  // namespace

TEST(PkCollisionFilter, IsAskedForEveryLivePairAtEveryInternalStep) {
    FilteredScene scene(0.5f);
    PkBody* box = scene.box;
    CountingFilter& filter = scene.filter;
    scene.Run(0.5);
    ASSERT_EQ(box->GetMovementState(), PkMovementState::Simulated);
    // The box starts resting on the floor, so the pair is live in each of the 0.5 x 60 = 30
    // internal steps and the filter is asked 30 times.
    EXPECT_EQ(filter.asked, 30);
}

TEST(PkCollisionFilter, AnAnswerFlippedAfterTheFirstImpactLetsTheBodiesPassAtOnce) {
    FilteredScene scene(1.0f);
    PkBody* box = scene.box;
    FlipOnImpact listener;
    listener.filter = &scene.filter;
    box->SetCollisionListener(&listener);
    while (listener.collisions.empty() && scene.env.GetTime() < 3.0) scene.env.SimulateTimeStep(1.0f / 60.0f);
    ASSERT_EQ(listener.collisions.size(), 1u);
    EXPECT_TRUE(listener.ends.empty());

    scene.env.SimulateTimeStep(1.0f / 60.0f);
    EXPECT_EQ(listener.ends.size(), 1u);  // the refused pair loses its contact in the next step
    scene.Run(1.0);
    EXPECT_LT(box->GetPose().position.z, -1.0f);  // through the floor (top at 0, bottom at -1)
}

TEST(PkCollisionFilter, BuiltInRefusals) {
    struct Case {
        const char* name;
        bool installFilter;
        bool clearClient;
        bool collisionOff;
        bool fallsThrough;
        bool filterAsked;
    };
    // Without a filter a pair collides even with no client. With a filter, a cleared client or
    // switched-off collision refuses the pair without asking the filter.
    const Case cases[] = {
        {"no filter, no client: collides", false, true, false, false, false},
        {"filter, client set: collides", true, false, false, false, true},
        {"filter, client cleared: refused unasked", true, true, false, true, false},
        {"collision switched off: refused unasked", true, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FloorScene scene;
        CountingFilter filter;
        if (c.installFilter) scene.env.SetCollisionFilter(&filter);
        int client = 0;
        PkBody* box = scene.AddBox(PkVec3(0, 0, 0.6f), &client);
        if (c.clearClient) box->SetClient(nullptr);
        if (c.collisionOff) box->SetCollisionEnabled(false);
        scene.Run(1.0);
        // The floor spans z from -1 to 0, so falling below -1 means the box passed fully through
        // it.
        EXPECT_EQ(box->GetPose().position.z < -1.0f, c.fallsThrough);
        EXPECT_EQ(filter.asked > 0, c.filterAsked);
    }
}

TEST(PkCollisionEvents, ABodyDeletedByAListenerGoesAfterTheStep) {
    FloorScene scene;
    PkBody* box = scene.AddBox(PkVec3(0, 0, 1.0f));
    struct Deleter : PkCollisionListener {
        // The listener deletes its own body from inside the callback.
        void OnCollision(const PkCollisionEvent& e) override { e.first->GetEnvironment().DeleteBody(e.first); }
    } deleter;
    box->SetCollisionListener(&deleter);
    scene.Run(1.0);
    // Only the floor remains once the step that reported the impact has finished.
    EXPECT_EQ(scene.env.GetBodyCount(), 1u);
}

namespace {

// A unit cube, half its side below its origin, as Bullet's own box and as a convex hull; the
// hull meets the floor through contacts found before the surfaces touch.
std::unique_ptr<PkSurface> UnitCube(bool hull) {
    if (!hull) return PkSurface::CreateBox(PkVec3(0.5f, 0.5f, 0.5f));
    std::vector<PkVec3> corners;
    for (float x : {-0.5f, 0.5f}) {
        for (float y : {-0.5f, 0.5f}) {
            for (float z : {-0.5f, 0.5f}) corners.push_back(PkVec3(x, y, z));
        }
    }
    return PkSurface::CreateHull(corners.data(), corners.size());
}

// Drops the cube, its bottom height above a floor, both of the elasticity, stepping at step; the
// fastest it rises after the bounce over the fastest it fell before it.
float ReboundRatio(bool hull, float height, float step, float elasticity) {
    // The environment is built with the given internal step length, so each call below is exactly
    // one step.
    PkEnvironment env(step);
    const PkMaterial material(0.5f, elasticity);
    std::unique_ptr<PkSurface> floorSurface = PkSurface::CreateBox(PkVec3(20, 20, 0.5f));
    std::unique_ptr<PkSurface> cube = UnitCube(hull);
    PkBodyTemplate fixed;
    fixed.fixed = true;
    fixed.material = &material;
    env.CreatePolygon(fixed, *floorSurface, PkPose(PkVec3(0, 0, -0.5f)));
    PkBodyTemplate t;
    t.material = &material;
    PkBody* body = env.CreatePolygon(t, *cube, PkPose(PkVec3(0, 0, 0.5f + height)));
    float falling = 0.0f;
    float rising = 0.0f;
    // Three seconds of steps; a step of 1/120 gives 360 iterations.
    for (int i = 0; i < static_cast<int>(3.0f / step); ++i) {
        env.SimulateTimeStep(step);
        const float vz = body->GetVelocity().z;
        // Until the body first moves up, falling keeps the largest downward speed. Rising then
        // follows the upward speed while it grows, and the loop stops at the first step where it
        // shrinks, so rising is the peak rebound speed. If the body never moves up, rising stays 0
        // and the ratio is 0.
        if (rising == 0.0f) falling = std::max(falling, -vz);
        if (vz >= rising) {
            rising = vz;
        } else if (rising > 0.0f) {
            break;
        }
    }
    return rising / falling;
}

}  // namespace

TEST(PkElasticity, ABodyReboundsFromAFloorAtItsElasticityTimesItsImpactSpeed) {
    for (bool hull : {false, true}) {
        for (float step : {1.0f / 60.0f, 1.0f / 120.0f}) {
            for (float height : {0.5f, 1.0f, 2.0f}) {
                for (float elasticity : {0.0f, 0.5f, 0.9f}) {
                    SCOPED_TRACE(std::string(hull ? "hull" : "box") + ", step " + std::to_string(step) + ", height " +
                                 std::to_string(height) + ", elasticity " + std::to_string(elasticity));
                    // That is 2 x 2 x 3 x 3 = 36 combinations, and each ratio must lie within 0.05
                    // of its elasticity.
                    EXPECT_NEAR(ReboundRatio(hull, height, step, elasticity), elasticity, 0.05f);
                }
            }
        }
    }
}
