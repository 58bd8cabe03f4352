/*
 * Tests body setup and motion: where the mass centre lies against the pose origin, converting
 * poses between the two, the sign rules of GetRotationSpeed, Beam, off-centre pushes, damping,
 * combined friction, and refusing invalid values. Each test builds its own environment, most with
 * gravity off so that only the velocities they set act.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/physkit/PkTestScene.h"

namespace {

// A 2-unit cube whose origin is one corner, so its centroid lies at (1, 1, 1) of its own axes.
std::unique_ptr<PkSurface> CornerCube() {
    std::vector<PkVec3> points;
    // Bits 0, 1 and 2 of i pick x, y and z, so the eight values of i give each corner of the
    // 2-unit cube once; i = 5 gives (2, 0, 2).
    for (int i = 0; i < 8; ++i) points.emplace_back(2.0f * (i & 1), 2.0f * ((i >> 1) & 1), 2.0f * ((i >> 2) & 1));
    return PkSurface::CreateHull(points.data(), points.size());
}

}  // namespace

TEST(PkBodyMassCentre, HullTurnsAboutItsCentroidWhilePoseReportsTheOrigin) {
    PkEnvironment env;
    env.SetGravity(PkVec3());
    auto cube = CornerCube();
    ASSERT_TRUE(cube);
    ExpectNear(cube->GetMassProperties().centre, PkVec3(1, 1, 1), 1e-5f);

    PkBodyTemplate t;
    t.mass = 3.0f;
    PkBody* body = env.CreatePolygon(t, *cube, PkPose(PkVec3(5, 0, 0)));
    // The mass centre is read in the body's own axes, so it stays (1, 1, 1) although the body sits
    // at (5, 0, 0); inertia then scales by mass 3, giving 3 x 2/3 = 2.
    ExpectNear(body->GetMassCentre(), PkVec3(1, 1, 1), 1e-5f);
    // Unit-mass inertia of a cube of side 2 is 2/3 about each axis.
    ExpectNear(body->GetInertia(), PkVec3(2.0f, 2.0f, 2.0f), 1e-4f);
    // The pose reports the origin where the template placed it, not the centroid at (6, 1, 1).
    ExpectNear(body->GetPose().position, PkVec3(5, 0, 0), 1e-6f);

    const float spin = 1.5707963f;  // a quarter turn per second about +z
    body->SetVelocity(PkVec3(), PkVec3(0, 0, spin));
    env.SimulateUntil(1.0);

    // The centroid stays at (6, 1, 1); the corner origin swings about it.
    ExpectNear(body->GetMassCentrePose().position, PkVec3(6, 1, 1), 1e-4f);
    const PkMat3 turned = PkMat3::FromAxisAngle(PkVec3(0, 0, 1), spin);
    // A quarter turn about z maps (1, 1, 1) to (-1, 1, 1), so the origin lands at (6, 1, 1) - (-1,
    // 1, 1) = (7, 0, 0), which the next check states directly.
    const PkVec3 origin = PkVec3(6, 1, 1) - turned * PkVec3(1, 1, 1);
    ExpectNear(body->GetPose().position, origin, 2e-3f);
    ExpectNear(body->GetPose().position, PkVec3(7, 0, 0), 2e-3f);
    // The velocity read is the centroid's (at rest), not the moving origin's.
    ExpectNear(body->GetVelocity(), PkVec3(), 1e-5f);
    ExpectNear(body->GetAngularVelocity(), PkVec3(0, 0, spin), 1e-4f);
}

TEST(PkBodyMassCentre, ATemplateMassCentreReplacesTheSurfacesAndConversionsRoundTrip) {
    PkEnvironment env;
    auto cube = CornerCube();
    PkBodyTemplate t;
    t.hasMassCentre = true;
    t.massCentre = PkVec3(1, 1, 0.25f);
    const PkPose pose(PkMat3::FromAxisAngle(PkVec3(0, 1, 0), 0.7f), PkVec3(1, 2, 3));
    PkBody* body = env.CreatePolygon(t, *cube, pose);
    // Zero tolerance: the template's mass centre is taken exactly as given, not recomputed from
    // the surface, whose centroid is (1, 1, 1).
    ExpectNear(body->GetMassCentre(), PkVec3(1, 1, 0.25f), 0.0f);
    ExpectNear(body->GetPose().position, pose.position, 1e-5f);
    ExpectNear(body->GetMassCentrePose().position, pose.ToWorld(PkVec3(1, 1, 0.25f)), 1e-5f);
    // Converting the origin pose to the mass-centre pose and back must return the original origin
    // position.
    const PkPose back = body->MassCentrePoseToOrigin(body->OriginPoseToMassCentre(pose));
    ExpectNear(back.position, pose.position, 1e-5f);
}

TEST(PkBodyRotationSpeed, ComesAboutOwnPlusXMinusYPlusZ) {
    struct Case {
        const char* name;
        PkMat3 rotation;
        PkVec3 worldSpin;
        PkVec3 expected;
    };
    // Each case sets a world angular velocity and reads GetRotationSpeed, which reports it in the
    // body's own axes with the second component's sign flipped.
    const Case cases[] = {
        {"spin about +y reads a negative second component", PkMat3(), PkVec3(0, 2, 0), PkVec3(0, -2, 0)},
        {"x and z keep their signs", PkMat3(), PkVec3(1, 0, 3), PkVec3(1, 0, 3)},
        // Turned a quarter about z, the body's own +x is world +y.
        {"own axes, not world axes", PkMat3::FromAxisAngle(PkVec3(0, 0, 1), 1.5707963f), PkVec3(0, 2, 0),
         PkVec3(2, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PkEnvironment env;
        env.SetGravity(PkVec3());
        PkBodyTemplate t;
        PkBody* ball = env.CreateBall(t, 0.5f, PkPose(c.rotation, PkVec3()));
        ball->SetVelocity(PkVec3(), c.worldSpin);
        ExpectNear(ball->GetRotationSpeed(), c.expected, 1e-5f);
    }
}

TEST(PkBodyBeam, PlacesTheOriginAndZeroesBothVelocities) {
    PkEnvironment env;
    auto cube = CornerCube();
    PkBodyTemplate t;
    PkBody* body = env.CreatePolygon(t, *cube, PkPose(PkVec3(0, 0, 10)));
    body->SetVelocity(PkVec3(3, 0, 1), PkVec3(0, 1, 0));
    // The body is moved and spun first, so Beam has real velocities to clear rather than zeros.
    env.SimulateUntil(0.5);

    const PkPose target(PkMat3::FromAxisAngle(PkVec3(1, 0, 0), 0.4f), PkVec3(-2, 4, 1));
    body->Beam(target);
    ExpectNear(body->GetVelocity(), PkVec3(), 0.0f);
    ExpectNear(body->GetAngularVelocity(), PkVec3(), 0.0f);
    ExpectNear(body->GetPose().position, target.position, 1e-5f);
    // The rotation check compares the body's own y axis with the target's.
    ExpectNear(body->GetPose().rotation.Column(1), target.rotation.Column(1), 1e-6f);
}

TEST(PkBodyPush, AnImpulseOffTheCentreAddsSpinAndWakesTheBody) {
    PkEnvironment env;
    env.SetGravity(PkVec3());
    PkBodyTemplate t;
    t.mass = 2.0f;
    t.startFrozen = true;
    PkBody* ball = env.CreateBall(t, 1.0f, PkPose());
    ASSERT_EQ(ball->GetMovementState(), PkMovementState::Frozen);
    // Push must wake the frozen body and apply the impulse at once; 4 N s on 2 kg gives the 2 m/s
    // checked next.
    ball->Push(PkVec3(0, 1, 0), PkVec3(4, 0, 0));
    EXPECT_EQ(ball->GetMovementState(), PkMovementState::Simulated);
    ExpectNear(ball->GetVelocity(), PkVec3(2, 0, 0), 1e-6f);
    // r x J = (0, 1, 0) x (4, 0, 0) = (0, 0, -4); ball inertia 0.4 m r^2 = 0.8.
    ExpectNear(ball->GetAngularVelocity(), PkVec3(0, 0, -5), 1e-5f);
}

TEST(PkBodyDamping, LosesTheGivenFractionOfSpeedPerSecond) {
    PkEnvironment env;
    env.SetGravity(PkVec3());
    PkBodyTemplate t;
    t.linearDamping = 0.5f;
    PkBody* ball = env.CreateBall(t, 0.5f, PkPose());
    ball->SetVelocity(PkVec3(10, 0, 0), PkVec3());
    // Damping 0.5 removes half the speed per second, so 10 m/s falls to about 5 after one
    // simulated second.
    env.SimulateUntil(1.0);
    EXPECT_NEAR(ball->GetVelocity().x, 5.0f, 0.01f);
}

TEST(PkBodyMaterial, FrictionCombinesAsTheGeometricMean) {
    FloorScene scene;
    const PkMaterial floorMaterial(1.0f, 0.0f);
    const PkMaterial slider(0.25f, 0.0f);
    // The scene's floor is deleted and rebuilt with friction 1.0 so that the combined friction is
    // known.
    scene.env.DeleteBody(scene.floor);
    PkBodyTemplate f;
    f.fixed = true;
    f.material = &floorMaterial;
    scene.env.CreatePolygon(f, *scene.floorSurface, PkPose(PkVec3(0, 0, -0.5f)));
    PkBodyTemplate t;
    t.material = &slider;
    PkBody* box = scene.env.CreatePolygon(t, *scene.boxSurface, PkPose(PkVec3(0, 0, 0.5f)));
    EXPECT_EQ(box->GetMaterial(), &slider);
    scene.Run(0.1);
    // The box first settles for 0.1 s so it rests on the floor before it is given its sliding
    // speed.
    box->SetVelocity(PkVec3(5, 0, 0), PkVec3());
    scene.Run(0.5);
    // sqrt(0.25 x 1.0) = 0.5: the box slows by 0.5 g.
    EXPECT_NEAR(box->GetVelocity().x, 5.0f - 0.5f * 9.81f * 0.5f, 0.15f);
}

TEST(PkBodyCreation, InvalidValuesAreRefused) {
    PkEnvironment env;
    auto box = PkSurface::CreateBox(PkVec3(1, 1, 1));
    PkBodyTemplate t;
    // A zero or NaN radius must give nullptr.
    EXPECT_EQ(env.CreateBall(t, 0.0f, PkPose()), nullptr);
    EXPECT_EQ(env.CreateBall(t, std::nanf(""), PkPose()), nullptr);
    t.mass = 0.0f;
    EXPECT_EQ(env.CreatePolygon(t, *box, PkPose()), nullptr);
    t.mass = 1.0f;
    EXPECT_EQ(env.CreatePolygon(t, *box, PkPose(PkVec3(std::nanf(""), 0, 0))), nullptr);
    EXPECT_EQ(PkSurface::CreateBox(PkVec3(1, 0, 1)), nullptr);
    // None of the refused calls may leave a body in the environment.
    EXPECT_EQ(env.GetBodyCount(), 0u);
}
