/*
 * Tests phantoms: bodies made into trigger volumes that tell listeners of bodies entering and
 * leaving without pushing them. PhantomRecorder logs each callback in order, so a test can compare
 * the whole event sequence. The scene structs list RecorderHolder as their first base, so by C++
 * base order the recorder is built before the environment and destroyed after it. Cases cover
 * falling and sliding bodies, a phantom moved onto a sleeping box, deletion of bodies and of the
 * phantom, and listeners that delete bodies while being called.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/physkit/PkTestScene.h"

namespace {

struct PhantomRecorder : PkPhantomListener {
    std::vector<std::string> log;
    std::vector<PkBody*> entered, left;
    int deleted = 0;
    void OnObjectEntered(PkPhantom&, PkBody& object) override {
        entered.push_back(&object);
        log.push_back("entered");
    }
    void OnObjectLeft(PkPhantom&, PkBody& object) override {
        left.push_back(&object);
        log.push_back("left");
    }
    void OnPhantomDeleted(PkPhantom&) override {
        ++deleted;
        log.push_back("deleted");
    }
};

// Outlives the environment, which tells it of the phantom's end.
struct RecorderHolder {
    PhantomRecorder recorder;
};

// A trigger volume 2 units wide around the origin, above the floor.
struct PhantomScene : RecorderHolder, FloorScene {
    std::unique_ptr<PkSurface> volume = PkSurface::CreateBox(PkVec3(1, 1, 1));
    PkBody* trigger = nullptr;
    PkPhantom* phantom = nullptr;
    // Only the address matters: it is the client pointer of the trigger body.
    int triggerClient = 0;

    PhantomScene() {
        PkBodyTemplate t;
        t.fixed = true;
        t.client = &triggerClient;
        trigger = env.CreatePolygon(t, *volume, PkPose(PkVec3(0, 0, 3)));
        phantom = env.MakePhantom(*trigger);
        phantom->AddListener(&recorder);
    }
};

}  // namespace

TEST(PkPhantom, ReportsABodyFallingThroughAsEnteredThenLeftWithoutTouchingIt) {
    PhantomScene scene;
    ASSERT_NE(scene.phantom, nullptr);
    // Asking again for the same body must return the phantom already made, not a second one.
    EXPECT_EQ(scene.env.MakePhantom(*scene.trigger), scene.phantom);
    EXPECT_EQ(&scene.phantom->GetBody(), scene.trigger);
    // The phantom's box spans z 2 to 4, so a ball of radius 0.25 dropped from z 6 falls right
    // through it to the floor.
    PkBody* ball = scene.env.CreateBall(PkBodyTemplate(), 0.25f, PkPose(PkVec3(0.3f, 0, 6)));
    RecordingListener contacts;
    ball->SetCollisionListener(&contacts);
    scene.Run(2.0);

    // Exactly one entry and one leave, in that order, for a single pass.
    EXPECT_EQ(scene.recorder.log, (std::vector<std::string>{"entered", "left"}));
    ASSERT_EQ(scene.recorder.entered.size(), 1u);
    EXPECT_EQ(scene.recorder.entered[0], ball);
    EXPECT_EQ(scene.recorder.left[0], ball);
    // The phantom pushed nothing: the ball fell through it onto the floor, and only the floor
    // shows up among the ball's contacts.
    EXPECT_NEAR(ball->GetPose().position.z, 0.25f, 0.02f);
    ASSERT_EQ(contacts.begins.size(), 1u);
    EXPECT_EQ(contacts.begins[0].second, scene.floor);
    // Becoming a phantom leaves the body fixed.
    EXPECT_EQ(scene.trigger->GetMovementState(), PkMovementState::Fixed);
}

namespace {

// No gravity: a box slides at a steady speed along x through a phantom 2 units wide; the two
// overlap while the box's centre is within 1.5 of the phantom's.
struct PassingBoxScene : RecorderHolder {
    PkEnvironment env;
    std::unique_ptr<PkSurface> volume = PkSurface::CreateBox(PkVec3(1, 1, 1));
    std::unique_ptr<PkSurface> boxSurface = PkSurface::CreateBox(PkVec3(0.5f, 0.5f, 0.5f));
    PkBody* box = nullptr;
    int triggerClient = 0;
    int boxClient = 0;

    explicit PassingBoxScene(float speed) {
        env.SetGravity(PkVec3());
        PkBodyTemplate fixed;
        fixed.fixed = true;
        fixed.client = &triggerClient;
        PkBody* trigger = env.CreatePolygon(fixed, *volume, PkPose(PkVec3(0, 0, 0)));
        env.MakePhantom(*trigger)->AddListener(&recorder);
        PkBodyTemplate moving;
        moving.client = &boxClient;
        box = env.CreatePolygon(moving, *boxSurface, PkPose(PkVec3(-3, 0, 0)));
        box->SetVelocity(PkVec3(speed, 0, 0), PkVec3());
    }
};

}  // namespace

TEST(PkPhantom, ABodyPassingThroughIsReportedEnteringAndLeavingWithinTwoStepsOfTheOverlap) {
    constexpr float kStep = 1.0f / 60.0f;
    // One plus a half: the phantom's half width plus the box's half width, so overlap starts at
    // centre x -1.5 and ends at +1.5.
    constexpr float kReach = 1.5f;
    for (float speed : {0.5f, 2.0f, 4.0f}) {
        SCOPED_TRACE("speed " + std::to_string(speed));
        PassingBoxScene scene(speed);
        float enteredAt = 0.0f;
        float leftAt = 0.0f;
        // The bound covers 8 units of travel; e.g. at speed 2 it is 8 / 2 / (1/60) = 240 steps,
        // taking the box from x -3 to +5, past +1.5. The loop also stops as soon as a leave is
        // logged.
        for (int step = 0; step < static_cast<int>(8.0f / speed / kStep) && scene.recorder.left.empty(); ++step) {
            scene.env.SimulateTimeStep(kStep);
            const float x = scene.box->GetPose().position.x;
            // Zero serves as "not yet recorded"; this works because the box starts at -3 and
            // enters near -1.5.
            if (enteredAt == 0.0f && !scene.recorder.entered.empty()) enteredAt = x;
            if (!scene.recorder.left.empty()) leftAt = x;
        }
        ASSERT_EQ(scene.recorder.log, (std::vector<std::string>{"entered", "left"}));
        EXPECT_GE(enteredAt, -kReach);
        // Reports may come up to two steps late; e.g. at speed 4 the box moves about 0.067 per
        // step, so enteredAt must lie in [-1.5, -1.367).
        EXPECT_LT(enteredAt, -kReach + 2.0f * speed * kStep);
        EXPECT_GE(leftAt, kReach);
        EXPECT_LT(leftAt, kReach + 2.0f * speed * kStep);
    }
}

TEST(PkPhantom, AMovedPhantomFindsASleepingBodyWithoutWakingIt) {
    PhantomScene scene;
    PkBody* box = scene.AddBox(PkVec3(5, 0, 0.5f));
    scene.Run(4.0);
    // The box must have gone to sleep, and nothing may have been logged, before the phantom moves.
    ASSERT_EQ(box->GetMovementState(), PkMovementState::Frozen);
    ASSERT_TRUE(scene.recorder.log.empty());

    // Beam moves the phantom directly; centred at z 0.8 it spans z -0.2 to 1.8, overlapping the
    // box resting at z 0 to 1.
    scene.trigger->Beam(PkPose(PkVec3(5, 0, 0.8f)));
    scene.Run(0.1);
    EXPECT_EQ(scene.recorder.log, (std::vector<std::string>{"entered"}));
    // Finding the sleeping box must not wake it.
    EXPECT_EQ(box->GetMovementState(), PkMovementState::Frozen);

    // At z 6 the phantom spans z 5 to 7, clear of the box, so the box must be reported as left.
    scene.trigger->Beam(PkPose(PkVec3(5, 0, 6)));
    scene.Run(0.1);
    EXPECT_EQ(scene.recorder.log, (std::vector<std::string>{"entered", "left"}));
}

TEST(PkPhantom, DeletionsReportLeftAndDeletedAndThenNothingMore) {
    PhantomScene scene;
    PkBody* inside = scene.env.CreateBall(PkBodyTemplate(), 0.25f, PkPose(PkVec3(0, 0, 3)));
    PkBody* alsoInside = scene.env.CreateBall(PkBodyTemplate(), 0.25f, PkPose(PkVec3(0.5f, 0, 3)));
    // Frozen so both stay where placed, inside the phantom, during the step.
    inside->Freeze();
    alsoInside->Freeze();
    // One step must be enough for both to be reported as entered.
    scene.env.SimulateTimeStep(1.0f / 60.0f);
    ASSERT_EQ(scene.recorder.entered.size(), 2u);

    scene.env.DeleteBody(inside);
    // Deleting a body outside a step reports its leave at once.
    ASSERT_EQ(scene.recorder.left.size(), 1u);
    EXPECT_EQ(scene.recorder.left[0], inside);

    // A deleted phantom lets go of what is still in it, then says it is going.
    scene.env.DeleteBody(scene.trigger);
    EXPECT_EQ(scene.recorder.deleted, 1);
    EXPECT_EQ(scene.recorder.log,
              (std::vector<std::string>{"entered", "entered", "left", "left", "deleted"}));
    EXPECT_EQ(scene.recorder.left[1], alsoInside);
    // The ball falls again, but the phantom is gone, so nothing more may be logged.
    alsoInside->Revive();
    scene.Run(1.0);
    EXPECT_EQ(scene.recorder.log.size(), 5u);
}

TEST(PkPhantom, ListenersHearOfTheEnvironmentsEnd) {
    PhantomRecorder recorder;
    {
        PhantomScene scene;
        scene.phantom->AddListener(&recorder);
        // The same listener added twice must still hear of the deletion only once.
        scene.phantom->AddListener(&recorder);
    }
    EXPECT_EQ(recorder.deleted, 1);
}

namespace {

// A box resting on the floor, the floor listening.
struct RestingBoxScene : FloorScene {
    PkBody* box = AddBox(PkVec3(0, 0, 0.5f));
    RecordingListener floorEvents;

    RestingBoxScene() {
        floor->SetCollisionListener(&floorEvents);
        // Runs 0.2 s so the floor contact has begun before each test starts.
        Run(0.2);
    }
};

}  // namespace

TEST(PkContactEnd, ADeletedPartnerEndsTheContact) {
    RestingBoxScene scene;
    RecordingListener& floorEvents = scene.floorEvents;
    PkBody* box = scene.box;
    ASSERT_EQ(floorEvents.begins.size(), 1u);
    scene.env.DeleteBody(box);
    ASSERT_EQ(floorEvents.ends.size(), 1u);
    // The end is reported to the floor's listener with the floor first and the deleted box second.
    EXPECT_EQ(floorEvents.ends[0].first, scene.floor);
    EXPECT_EQ(floorEvents.ends[0].second, box);
}

TEST(PkPhantom, ABodyMadeAPhantomEndsTheContactsItHad) {
    RestingBoxScene scene;
    RecordingListener& floorEvents = scene.floorEvents;
    PkBody* box = scene.box;
    ASSERT_EQ(floorEvents.begins.size(), 1u);
    // Making the box a phantom ends its floor contact at once and fixes it, so it stays at z 0.5
    // instead of falling.
    ASSERT_NE(scene.env.MakePhantom(*box), nullptr);
    EXPECT_EQ(floorEvents.ends.size(), 1u);
    EXPECT_EQ(box->GetMovementState(), PkMovementState::Fixed);
    scene.Run(0.5);
    EXPECT_EQ(floorEvents.begins.size(), 1u);  // fixed against fixed: never met again
    EXPECT_NEAR(box->GetPose().position.z, 0.5f, 0.01f);
}

namespace {

// On its first entry deletes the phantom's body and the body that entered, and takes a second
// listener off the phantom.
struct DeletingRecorder : PhantomRecorder {
    PkEnvironment* env = nullptr;
    PkPhantomListener* other = nullptr;
    void OnObjectEntered(PkPhantom& phantom, PkBody& object) override {
        PhantomRecorder::OnObjectEntered(phantom, object);
        // Acts only on the first entry; later entries are just recorded.
        if (entered.size() != 1) return;
        // The order is: take the other listener off, delete the phantom's body, then delete the
        // entering body, all from inside the callback.
        phantom.RemoveListener(other);
        env->DeleteBody(&phantom.GetBody());
        env->DeleteBody(&object);
    }
};

}  // namespace

TEST(PkPhantom, AListenerMayDeleteBodiesAndListenersWhileItIsCalled) {
    // Both listeners are declared before the scene, so they outlive its environment.
    DeletingRecorder deleting;
    PhantomRecorder removed;
    FloorScene scene;
    std::unique_ptr<PkSurface> volume = PkSurface::CreateBox(PkVec3(1, 1, 1));
    PkBodyTemplate fixed;
    fixed.fixed = true;
    PkBody* trigger = scene.env.CreatePolygon(fixed, *volume, PkPose(PkVec3(0, 0, 3)));
    PkPhantom* phantom = scene.env.MakePhantom(*trigger);
    deleting.env = &scene.env;
    deleting.other = &removed;
    phantom->AddListener(&deleting);
    phantom->AddListener(&removed);
    PkBody* first = scene.env.CreateBall(PkBodyTemplate(), 0.25f, PkPose(PkVec3(0, 0, 3)));
    PkBody* second = scene.env.CreateBall(PkBodyTemplate(), 0.25f, PkPose(PkVec3(0.5f, 0, 3)));
    first->Freeze();
    second->Freeze();
    // Counted after both balls exist, so the two deletions must lower it by exactly 2.
    const size_t bodies = scene.env.GetBodyCount();

    scene.env.SimulateTimeStep(1.0f / 60.0f);
    // The deletions wait for the step: the second body is still reported, then the phantom lets go
    // of both and goes.
    EXPECT_EQ(deleting.log, (std::vector<std::string>{"entered", "entered", "left", "left", "deleted"}));
    // The removed listener was taken off in the first callback, before it could hear anything.
    EXPECT_TRUE(removed.log.empty());
    EXPECT_EQ(scene.env.GetBodyCount(), bodies - 2);
    second->Revive();
    scene.Run(0.5);
    // With the phantom gone, the revived ball's fall must add nothing to the log.
    EXPECT_EQ(deleting.log.size(), 5u);
}
