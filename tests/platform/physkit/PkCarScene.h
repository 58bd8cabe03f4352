/*
 * Builds a fixed floor and raycast cars standing on it for the car tests, shaped by options chosen
 * before construction. The constructor makes the floor; AddCar creates a body at the suspension's
 * rest height and hands the environment a car built by Template from that body. Run advances in
 * whole 1/60 s steps. Bodies point at the scene's own material members.
 */
#pragma once
// Kit cars on a flat floor for the car tests: 1500 kg bodies with wheels of radius 0.55 at
// (+-0.8, +-1.5), springs 80000, damping 8000 / 6400.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/physkit/PkEnvironment.h"
#include "platform/physkit/PkMaterial.h"
#include "platform/physkit/PkRaycastCar.h"
#include "platform/physkit/PkSurface.h"
#include "tests/platform/physkit/PkTestScene.h"

struct CarSceneOptions {
    float floorFriction = 1.0f;
    float extraForce = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    float antiRoll = 0.0f;
    float wheelFriction = 1.0f;
    // Negative means unset; Template checks only frontFriction, so rearFriction is used only once
    // frontFriction is zero or more.
    float frontFriction = -1.0f;  // when set, the front and rear wheels' frictions apart
    float rearFriction = -1.0f;
    float maxSpin = 1000.0f;
};

struct CarScene {
    static constexpr float kMass = 1500.0f;
    static constexpr float kRadius = 0.55f;
    static constexpr float kTravel = 0.25f;

    PkEnvironment env;
    PkMaterial floorMaterial;
    PkMaterial bodyMaterial{0.5f, 0.0f};
    std::unique_ptr<PkSurface> floorSurface = PkSurface::CreateBox(PkVec3(200, 200, 0.5f));
    std::unique_ptr<PkSurface> bodySurface = PkSurface::CreateBox(PkVec3(0.9f, 2.0f, 0.3f));
    PkBody* floor = nullptr;
    CarSceneOptions options;

    explicit CarScene(const CarSceneOptions& o = CarSceneOptions()) : floorMaterial(o.floorFriction, 0.0f), options(o) {
        PkBodyTemplate t;
        t.fixed = true;
        t.material = &floorMaterial;
        floor = env.CreatePolygon(t, *floorSurface, PkPose(PkVec3(0, 0, -0.5f)));
    }

    // Height of the body's origin when the springs carry weight plus extra force.
    float RestHeight() const {
        // Each wheel carries a quarter of the load: 1500 x 9.81 / 4 = 3678.75 N compresses an
        // 80000 spring by 0.046, so the rest height is 0.55 + 0.25 - 0.046, about 0.754.
        const float load = (kMass * 9.81f + options.extraForce) / 4.0f;
        return kRadius + kTravel - load / 80000.0f;
    }

    PkCarTemplate Template(PkBody* body) const {
        PkCarTemplate c;
        c.wheelCount = 4;
        c.body = body;
        // The index order is front left, front right, rear left, rear right: the car heads along
        // +y, so the wheels at y = 1.5 (indices below 2) are the front ones.
        const float x[4] = {-0.8f, 0.8f, -0.8f, 0.8f};
        const float y[4] = {1.5f, 1.5f, -1.5f, -1.5f};
        for (int i = 0; i < 4; ++i) {
            PkCarWheelTemplate& w = c.wheels[i];
            w.hardPoint = PkVec3(x[i], y[i], 0.0f);
            w.radius = kRadius;
            w.springConstant = 80000.0f;
            w.relaxationDamping = 8000.0f;
            w.compressionDamping = 6400.0f;
            w.friction = options.wheelFriction;
            if (options.frontFriction >= 0.0f) w.friction = i < 2 ? options.frontFriction : options.rearFriction;
        }
        c.antiRoll[0] = c.antiRoll[1] = options.antiRoll;
        c.maxSpin[0] = c.maxSpin[1] = options.maxSpin;
        c.extraForce = options.extraForce;
        c.suspensionTravel = kTravel;
        return c;
    }

    PkBody* AddBody(const PkPose& pose) {
        PkBodyTemplate t;
        t.mass = kMass;
        t.material = &bodyMaterial;
        t.linearDamping = options.linearDamping;
        t.angularDamping = options.angularDamping;
        return env.CreatePolygon(t, *bodySurface, pose);
    }

    // A car standing at rest height over (x, y), heading along +y.
    PkRaycastCar* AddCar(float x = 0.0f, float y = 0.0f, float heightAboveRest = 0.0f) {
        PkBody* body = AddBody(PkPose(PkVec3(x, y, RestHeight() + heightAboveRest)));
        // The car gets its body through Template; env.AddCar takes ownership of the car, and its
        // base pointer is cast back to PkRaycastCar.
        return static_cast<PkRaycastCar*>(env.AddCar(std::make_unique<PkRaycastCar>(env, Template(body))));
    }

    void Run(double seconds) {
        // Rounds to the nearest whole step, so 0.5 s is 30 steps; a duration that is not a
        // multiple of 1/60 s is rounded, not carried over.
        const int steps = static_cast<int>(std::lround(seconds * 60.0));
        for (int i = 0; i < steps; ++i) env.SimulateTimeStep(1.0f / 60.0f);
    }
};

// Forward velocity given to a car's body with its wheels spinning to match.
inline void Roll(PkRaycastCar& car, float speed) {
    PkBody& body = car.GetBody();
    // Column 1 is the body's own y axis, its heading, so the speed is set along it and any spin is
    // cleared.
    body.SetVelocity(body.GetPose().rotation.Column(1) * speed, PkVec3());
}
