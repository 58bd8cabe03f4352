#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/physkit/PkTestScene.h"

namespace {

struct HangingBox : OneBoxScene {
    HangingBox() : OneBoxScene(PkPose(PkVec3(0, 0, 5))) {}
};

}  // namespace

TEST(PkConstraint, HoldsItsFixedAxesUntilTheBreakForceIsExceeded) {
    struct Case {
        const char* name;
        float breakForce;
        bool breaks;
    };
    // The box weighs 9.81 N.
    const Case cases[] = {{"never breaks", 0.0f, false}, {"strong enough", 50.0f, false}, {"too weak", 5.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HangingBox scene;
        PkConstraintTemplate t;
        t.anchor = PkVec3(0, 0, 0.5f);
        t.breakForce = c.breakForce;
        PkConstraint* constraint = scene.env.CreateConstraint(*scene.box, t);
        ASSERT_NE(constraint, nullptr);
        scene.env.SimulateUntil(1.0);
        EXPECT_EQ(constraint->IsBroken(), c.breaks);
        EXPECT_EQ(scene.box->GetPose().position.z < 4.0f, c.breaks);
        if (!c.breaks) {
            EXPECT_NEAR(scene.box->GetPose().position.z, 5.0f, 0.01f);
        }
    }
}

TEST(PkConstraint, TheBreakForceFollowsAChangeOfStepLength) {
    // Held at 20 N against a weight of 9.81 N: a step ten times longer must not make it an impulse
    // ten times smaller.
    HangingBox scene;
    PkConstraintTemplate t;
    t.breakForce = 20.0f;
    PkConstraint* constraint = scene.env.CreateConstraint(*scene.box, t);
    ASSERT_TRUE(scene.env.SetInternalStep(1.0f / 6.0f));
    scene.env.SimulateUntil(2.0);
    EXPECT_FALSE(constraint->IsBroken());
}

TEST(PkConstraint, ALimitedRotationSwingsNoFurtherThanItsRange) {
    HangingBox scene;
    PkConstraintTemplate t;
    t.anchor = PkVec3(0, 0.5f, 0);  // hinge along the box's +y edge line
    t.rotation[0] = {PkAxisMode::Limited, -0.5f, 0.5f};
    scene.env.CreateConstraint(*scene.box, t);
    scene.env.SimulateUntil(2.0);
    // Gravity swings the box's centre down about the hinge's x axis, as far as the limit lets it.
    const PkVec3 up = scene.box->GetPose().rotation.Column(2);
    const float angle = std::atan2(-up.y, up.z);
    EXPECT_GT(std::fabs(angle), 0.3f);
    EXPECT_LT(std::fabs(angle), 0.55f);
    // The anchor itself does not move.
    const PkVec3 anchor = scene.box->GetPose().ToWorld(t.anchor);
    EXPECT_NEAR(anchor.y, 0.5f, 0.01f);
    EXPECT_NEAR(anchor.z, 5.0f, 0.01f);
}

TEST(PkConstraint, GoesWithItsBody) {
    HangingBox scene;
    PkConstraintTemplate t;
    scene.env.CreateConstraint(*scene.box, t);
    scene.env.DeleteBody(scene.box);
    scene.env.SimulateUntil(0.1);
    EXPECT_EQ(scene.env.GetBodyCount(), 0u);
}
