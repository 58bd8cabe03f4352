/*
 * Tests nearest-hit ray casts between two points. A table of cases checks the body hit, the
 * distance from the start and the surface normal, with an optional ignored body. A second test
 * checks that phantoms and bodies with collision off are passed through.
 */
#include <gtest/gtest.h>

#include "tests/platform/physkit/PkTestScene.h"

TEST(PkRay, NearestHitAlongTheSegment) {
    FloorScene scene;
    PkBody* box = scene.AddBox(PkVec3(0, 0, 0.5f));
    PkBody* ball = scene.env.CreateBall(PkBodyTemplate(), 0.5f, PkPose(PkVec3(3, 0, 0.5f)));
    struct Case {
        const char* name;
        PkVec3 from, to;
        const PkBody* ignore;
        PkBody* body;  // null: no hit
        float distance;
        PkVec3 normal;
    };
    // The expected distances come from the start points: the box top at z 1 is 4 below z 5, the
    // floor 5 below, and the ball's near side at x 3.5 is 2.5 from x 6.
    const Case cases[] = {
        {"down onto the box top", {0, 0, 5}, {0, 0, -5}, nullptr, box, 4.0f, {0, 0, 1}},
        {"ignoring the box reaches the floor", {0, 0, 5}, {0, 0, -5}, box, scene.floor, 5.0f, {0, 0, 1}},
        {"sideways, the nearer of box and ball", {6, 0, 0.5f}, {-6, 0, 0.5f}, nullptr, ball, 2.5f, {1, 0, 0}},
        {"stopping short of the box", {0, 0, 5}, {0, 0, 1.5f}, nullptr, nullptr, 0, {}},
        {"no length", {0, 0, 5}, {0, 0, 5}, nullptr, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PkRayHit hit;
        const bool found = scene.env.CastRayNearest(c.from, c.to, &hit, c.ignore);
        // A hit must be found exactly when the case names a body.
        ASSERT_EQ(found, c.body != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.body, c.body);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // Normals are unit length, so a dot product of 1 means the same direction.
        EXPECT_NEAR(hit.normal.Dot(c.normal), 1.0f, 1e-4f);
    }
    box->SetCollisionEnabled(false);
    PkRayHit hit;
    ASSERT_TRUE(scene.env.CastRayNearest({0, 0, 5}, {0, 0, -5}, &hit));
    EXPECT_EQ(hit.body, scene.floor);
}

TEST(PkRay, PassesPhantomsAndBodiesWithCollisionOffOnItsWayToTheFirstSolid) {
    FloorScene scene;
    std::unique_ptr<PkSurface> volume = PkSurface::CreateBox(PkVec3(1, 1, 1));
    PkBodyTemplate fixed;
    fixed.fixed = true;
    PkBody* trigger = scene.env.CreatePolygon(fixed, *volume, PkPose(PkVec3(0, 0, 6)));
    ASSERT_NE(scene.env.MakePhantom(*trigger), nullptr);
    PkBody* ghost = scene.AddBox(PkVec3(0, 0, 3));
    ghost->SetCollisionEnabled(false);
    PkBody* box = scene.AddBox(PkVec3(0, 0, 0.5f));

    PkRayHit hit;
    ASSERT_TRUE(scene.env.CastRayNearest({0, 0, 10}, {0, 0, -5}, &hit));
    EXPECT_EQ(hit.body, box);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    // The segment ends at z 4, having crossed only the phantom, so there is nothing solid to hit.
    EXPECT_FALSE(scene.env.CastRayNearest({0, 0, 10}, {0, 0, 4}, &hit));
}
