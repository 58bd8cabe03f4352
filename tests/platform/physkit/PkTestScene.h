#pragma once
// Small scenes for the physics-kit tests.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/physkit/PkEnvironment.h"
#include "platform/physkit/PkMaterial.h"
#include "platform/physkit/PkSurface.h"

inline void ExpectNear(const PkVec3& a, const PkVec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Materials without bounce, so that a drop ends in one contact.
inline const PkMaterial& DeadMaterial() {
    static const PkMaterial material(0.8f, 0.0f);
    return material;
}

// An environment with a fixed floor whose top is the plane z = 0.
struct FloorScene {
    PkEnvironment env;
    std::unique_ptr<PkSurface> floorSurface = PkSurface::CreateBox(PkVec3(20, 20, 0.5f));
    std::unique_ptr<PkSurface> boxSurface = PkSurface::CreateBox(PkVec3(0.5f, 0.5f, 0.5f));
    PkBody* floor = nullptr;
    int floorClient = 0;

    FloorScene() {
        PkBodyTemplate t;
        t.fixed = true;
        t.material = &DeadMaterial();
        t.client = &floorClient;
        floor = env.CreatePolygon(t, *floorSurface, PkPose(PkVec3(0, 0, -0.5f)));
    }

    PkBody* AddBox(const PkVec3& position, void* client = nullptr) {
        PkBodyTemplate t;
        t.material = &DeadMaterial();
        t.client = client;
        return env.CreatePolygon(t, *boxSurface, PkPose(position));
    }

    void Run(double seconds, float dt = 1.0f / 60.0f) {
        const double end = env.GetTime() + seconds;
        while (env.GetTime() + 1e-9 < end) env.SimulateTimeStep(dt);
    }
};

// One unit box alone in an environment, with gravity unless told otherwise.
struct OneBoxScene {
    PkEnvironment env;
    std::unique_ptr<PkSurface> surface = PkSurface::CreateBox(PkVec3(0.5f, 0.5f, 0.5f));
    PkBody* box = nullptr;

    explicit OneBoxScene(const PkPose& pose, float mass = 1.0f, bool gravity = true) {
        if (!gravity) env.SetGravity(PkVec3());
        PkBodyTemplate t;
        t.mass = mass;
        box = env.CreatePolygon(t, *surface, pose);
    }
};

// Records every event a body's listener receives.
struct RecordingListener : PkCollisionListener {
    std::vector<PkCollisionEvent> collisions, begins, ends;
    void OnCollision(const PkCollisionEvent& e) override { collisions.push_back(e); }
    void OnContactBegin(const PkCollisionEvent& e) override { begins.push_back(e); }
    void OnContactEnd(const PkCollisionEvent& e) override { ends.push_back(e); }
};

struct SleepRecorder : PkObjectListener {
    int frozen = 0;
    int revived = 0;
    void OnObjectFrozen(PkBody&) override { ++frozen; }
    void OnObjectRevived(PkBody&) override { ++revived; }
};
