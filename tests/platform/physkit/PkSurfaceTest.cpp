#include <gtest/gtest.h>

#include "platform/physkit/PkMassProperties.h"
#include "tests/platform/physkit/PkTestScene.h"

namespace {

std::vector<PkVec3> Square(float half, float z) {
    return {{-half, -half, z}, {half, -half, z}, {half, half, z}, {-half, -half, z}, {half, half, z}, {-half, half, z}};
}

}  // namespace

TEST(PkSurfaceMass, EachKindHasItsOwnCentreAndInertia) {
    const PkVec3 tetra[] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 4}};
    auto hull = PkSurface::CreateHull(tetra, 4);
    ASSERT_TRUE(hull);
    EXPECT_EQ(hull->GetKind(), PkSurface::Kind::Hull);
    ExpectNear(hull->GetMassProperties().centre, PkVec3(1, 1, 1), 1e-5f);  // solid centroid
    EXPECT_NEAR(hull->GetMassProperties().measure, 64.0f / 6.0f, 1e-4f);

    auto box = PkSurface::CreateBox(PkVec3(1, 2, 3), PkVec3(0, 0, 7));
    EXPECT_EQ(box->GetKind(), PkSurface::Kind::Box);
    ExpectNear(box->GetMassProperties().centre, PkVec3(0, 0, 7), 0.0f);
    ExpectNear(box->GetMassProperties().unitInertia, PkVec3((16 + 36) / 12.0f, (4 + 36) / 12.0f, (4 + 16) / 12.0f), 1e-5f);

    // A large square at z = 0 and a small one at z = 3: the area-weighted centroid leans to the large.
    std::vector<PkVec3> soup = Square(2, 0);
    for (const PkVec3& p : Square(1, 3)) soup.push_back(p);
    soup.insert(soup.end(), {{0, 0, 9}, {1, 1, 9}, {2, 2, 9}});  // zero area: dropped
    auto shell = PkSurface::CreateSoup(soup.data(), soup.size() / 3);
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->GetKind(), PkSurface::Kind::Soup);
    ExpectNear(shell->GetMassProperties().centre, PkVec3(0, 0, 3.0f * 4.0f / 20.0f), 1e-5f);
    EXPECT_NEAR(shell->GetMassProperties().measure, 20.0f, 1e-5f);

    const PkVec3 flat[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_EQ(PkSurface::CreateSoup(flat, 1), nullptr);
    EXPECT_EQ(PkSurface::CreateHull(flat, 3), nullptr);
}

TEST(PkSurfaceSoup, ABallRestsOnATriangleSoupFloor) {
    PkEnvironment env;
    const std::vector<PkVec3> square = Square(10, 0);
    auto floor = PkSurface::CreateSoup(square.data(), 2);
    PkBodyTemplate f;
    f.fixed = true;
    env.CreatePolygon(f, *floor, PkPose());
    PkBodyTemplate t;
    t.material = &DeadMaterial();
    PkBody* ball = env.CreateBall(t, 0.5f, PkPose(PkVec3(0.3f, -0.2f, 2)));
    env.SimulateUntil(3.0);
    EXPECT_NEAR(ball->GetPose().position.z, 0.5f, 0.02f);
    EXPECT_LT(ball->GetVelocity().Length(), 0.05f);
}

TEST(PkSurfaceSoup, AMovableConcaveSoupFallsAsOneBodyAndRests) {
    FloorScene scene;
    // An open box (five faces of a 2-unit cube): concave, hollow side up.
    std::vector<PkVec3> walls;
    auto quad = [&](PkVec3 a, PkVec3 b, PkVec3 c, PkVec3 d) { walls.insert(walls.end(), {a, b, c, a, c, d}); };
    quad({-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0});
    quad({-1, -1, 0}, {-1, -1, 2}, {1, -1, 2}, {1, -1, 0});
    quad({-1, 1, 0}, {1, 1, 0}, {1, 1, 2}, {-1, 1, 2});
    quad({-1, -1, 0}, {-1, 1, 0}, {-1, 1, 2}, {-1, -1, 2});
    quad({1, -1, 0}, {1, -1, 2}, {1, 1, 2}, {1, 1, 0});
    auto tray = PkSurface::CreateSoup(walls.data(), walls.size() / 3);
    ASSERT_TRUE(tray);
    PkBodyTemplate t;
    t.material = &DeadMaterial();
    PkBody* body = scene.env.CreatePolygon(t, *tray, PkPose(PkVec3(0, 0, 1)));
    // Five faces of area 4: the centroid sits at 0.8 above the bottom.
    ExpectNear(body->GetMassCentre(), PkVec3(0, 0, 0.8f), 1e-5f);
    // A ball dropped inside stays inside the tray.
    PkBody* ball = scene.env.CreateBall(t, 0.3f, PkPose(PkVec3(0.2f, 0, 2.5f)));
    scene.Run(3.0);
    EXPECT_NEAR(body->GetPose().position.z, 0.0f, 0.05f);
    EXPECT_NEAR(ball->GetPose().position.z, 0.3f, 0.06f);
    EXPECT_LT(std::fabs(ball->GetPose().position.x), 1.0f);
}
