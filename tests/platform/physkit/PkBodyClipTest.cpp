#include <gtest/gtest.h>

#include "tests/platform/physkit/PkTestScene.h"

namespace {

TEST(RotationClipping, HoldsSpeedAndChangePerAxisInBodyAxes) {
    // Turned a quarter about z, so that body axes and world axes differ.
    const PkMat3 quarter = PkMat3::FromAxisAngle(PkVec3(0, 0, 1), 1.5707963f);
    OneBoxScene scene(PkPose(quarter, PkVec3()), 1.0f, false);
    PkBody& box = *scene.box;
    ASSERT_TRUE(box.SetRotationClipping(PkVec3(10, 10, 10), PkVec3(0.45f, 0.45f, 0.0825f)));
    EXPECT_TRUE(box.HasRotationClipping());

    // Speed: about the body's z (world z) at 20 rad/s, held to 10.
    box.SetVelocity(PkVec3(), PkVec3(0, 0, 20));
    scene.env.SimulateTimeStep(1.0f / 60.0f);
    EXPECT_NEAR(box.GetAngularVelocity().z, 10.0f, 1e-4f);

    // Change: a sudden spin about the body's x (world y) grows by at most 0.45 per 1/60 s step,
    // and by half that with steps of 1/120 s.
    for (const float step : {1.0f / 60.0f, 1.0f / 120.0f}) {
        ASSERT_TRUE(scene.env.SetInternalStep(step));
        box.Beam(PkPose(quarter, PkVec3()));
        scene.env.SimulateTimeStep(step);
        box.AddVelocity(PkVec3(), PkVec3(0, 5, 0));
        scene.env.SimulateTimeStep(step);
        const PkVec3 local = box.GetPose().rotation.Transposed() * box.GetAngularVelocity();
        ExpectNear(local, PkVec3(0.45f * step * 60.0f, 0, 0), 1e-3f);
    }

    box.ClearRotationClipping();
    box.SetVelocity(PkVec3(), PkVec3(0, 0, 20));
    scene.env.SimulateTimeStep(scene.env.GetInternalStep());
    EXPECT_NEAR(box.GetAngularVelocity().z, 20.0f, 1e-3f);
    EXPECT_FALSE(box.SetRotationClipping(PkVec3(-1, 1, 1), PkVec3(1, 1, 1)));
    EXPECT_FALSE(box.HasRotationClipping());
}

TEST(BodyInertia, PerAxisFactorsAndValuesShapeTheTurn) {
    PkEnvironment env;
    env.SetGravity(PkVec3());
    auto surface = PkSurface::CreateBox(PkVec3(0.5f, 0.5f, 0.5f));
    PkBodyTemplate t;
    t.mass = 6.0f;  // unit cube: inertia 1 about each axis
    t.inertiaAxisFactors = PkVec3(1.0f, 1.8f, 1.7f);
    PkBody* body = env.CreatePolygon(t, *surface, PkPose());
    ASSERT_NE(body, nullptr);
    ExpectNear(body->GetInertia(), PkVec3(1.0f, 1.8f, 1.7f), 1e-5f);

    EXPECT_FALSE(body->SetInertia(PkVec3(1, 0, 1)));
    ASSERT_TRUE(body->SetInertia(PkVec3(2, 4, 8)));
    ExpectNear(body->GetInertia(), PkVec3(2, 4, 8), 1e-6f);
    // A unit angular impulse about each axis gives 1 / inertia.
    body->ApplyAngularImpulse(PkVec3(1, 1, 1));
    ExpectNear(body->GetAngularVelocity(), PkVec3(0.5f, 0.25f, 0.125f), 1e-6f);
}

}  // namespace
