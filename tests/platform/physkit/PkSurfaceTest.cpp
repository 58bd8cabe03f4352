/*
 * Tests surfaces of three kinds: box, convex hull and triangle soup. It checks their mass centre,
 * measure and unit inertia, and that bodies made from soups rest in a scene. It also checks that
 * each kind survives a save and load round trip unchanged, and that Load refuses each named kind
 * of damaged byte buffer.
 */
#include <gtest/gtest.h>

#include "platform/physkit/PkMassProperties.h"
#include "tests/platform/physkit/PkTestScene.h"

namespace {

// Two triangles sharing the diagonal from (-half, -half) to (half, half), making a square of side
// 2·half at height z. With half = 2 the area is 16.
std::vector<PkVec3> Square(float half, float z) {
    return {{-half, -half, z}, {half, -half, z}, {half, half, z}, {-half, -half, z}, {half, half, z}, {-half, half, z}};
}

}  // namespace

TEST(PkSurfaceMass, EachKindHasItsOwnCentreAndInertia) {
    // The tetrahedron's volume is 4·4·4/6 = 64/6, and its centroid is the mean of the four
    // corners, (1, 1, 1).
    const PkVec3 tetra[] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 4}};
    auto hull = PkSurface::CreateHull(tetra, 4);
    ASSERT_TRUE(hull);
    EXPECT_EQ(hull->GetKind(), PkSurface::Kind::Hull);
    ExpectNear(hull->GetMassProperties().centre, PkVec3(1, 1, 1), 1e-5f);  // solid centroid
    EXPECT_NEAR(hull->GetMassProperties().measure, 64.0f / 6.0f, 1e-4f);

    // The box has half extents 1, 2 and 3 (sides 2, 4, 6) and is centred at (0, 0, 7). Its unit
    // inertia is (b² + c²)/12 per axis, e.g. (16 + 36)/12 about x.
    auto box = PkSurface::CreateBox(PkVec3(1, 2, 3), PkVec3(0, 0, 7));
    EXPECT_EQ(box->GetKind(), PkSurface::Kind::Box);
    ExpectNear(box->GetMassProperties().centre, PkVec3(0, 0, 7), 0.0f);
    ExpectNear(box->GetMassProperties().unitInertia, PkVec3((16 + 36) / 12.0f, (4 + 36) / 12.0f, (4 + 16) / 12.0f), 1e-5f);

    // A large square at z = 0 and a small one at z = 3: the area-weighted centroid leans to the large.
    std::vector<PkVec3> soup = Square(2, 0);
    for (const PkVec3& p : Square(1, 3)) soup.push_back(p);
    // The three points lie on one line, so the triangle has zero area.
    soup.insert(soup.end(), {{0, 0, 9}, {1, 1, 9}, {2, 2, 9}});  // zero area: dropped
    auto shell = PkSurface::CreateSoup(soup.data(), soup.size() / 3);
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->GetKind(), PkSurface::Kind::Soup);
    // The measure of a soup is its area: 16 + 4 = 20. The centroid height is (16·0 + 4·3)/20 =
    // 0.6.
    ExpectNear(shell->GetMassProperties().centre, PkVec3(0, 0, 3.0f * 4.0f / 20.0f), 1e-5f);
    EXPECT_NEAR(shell->GetMassProperties().measure, 20.0f, 1e-5f);

    const PkVec3 flat[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    // One collinear triangle leaves no area for a soup, and three collinear points give no volume
    // for a hull, so both are refused.
    EXPECT_EQ(PkSurface::CreateSoup(flat, 1), nullptr);
    EXPECT_EQ(PkSurface::CreateHull(flat, 3), nullptr);
}

TEST(PkSurfaceSoup, ABallRestsOnATriangleSoupFloor) {
    PkEnvironment env;
    const std::vector<PkVec3> square = Square(10, 0);
    // The floor is a 20 by 20 square of two triangles at z = 0.
    auto floor = PkSurface::CreateSoup(square.data(), 2);
    PkBodyTemplate f;
    f.fixed = true;
    env.CreatePolygon(f, *floor, PkPose());
    PkBodyTemplate t;
    t.material = &DeadMaterial();
    PkBody* ball = env.CreateBall(t, 0.5f, PkPose(PkVec3(0.3f, -0.2f, 2)));
    env.SimulateUntil(3.0);
    // A ball of radius 0.5 at rest has its centre 0.5 above the floor.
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
    // The tray's origin is its bottom face, placed at z = 1.
    PkBody* body = scene.env.CreatePolygon(t, *tray, PkPose(PkVec3(0, 0, 1)));
    // Five faces of area 4: the centroid sits at 0.8 above the bottom.
    ExpectNear(body->GetMassCentre(), PkVec3(0, 0, 0.8f), 1e-5f);
    // A ball dropped inside stays inside the tray.
    PkBody* ball = scene.env.CreateBall(t, 0.3f, PkPose(PkVec3(0.2f, 0, 2.5f)));
    scene.Run(3.0);
    // The tray falls until its bottom rests on the floor top at z = 0.
    EXPECT_NEAR(body->GetPose().position.z, 0.0f, 0.05f);
    // The ball rests on the tray's zero-thickness bottom, so its centre is at its radius, 0.3.
    EXPECT_NEAR(ball->GetPose().position.z, 0.3f, 0.06f);
    // Staying within |x| < 1 keeps the ball inside the walls at x = ±1.
    EXPECT_LT(std::fabs(ball->GetPose().position.x), 1.0f);
}

namespace {

std::vector<std::unique_ptr<PkSurface>> OneOfEachKind() {
    std::vector<std::unique_ptr<PkSurface>> surfaces;
    surfaces.push_back(PkSurface::CreateBox(PkVec3(1, 2, 3), PkVec3(0.5f, 0, -1)));
    // The fifth point lies inside the tetrahedron, so the hull keeps only the four corners. The
    // damage cases rely on that count of 4.
    const PkVec3 tetra[] = {{0, 0, 0}, {4, 0, 0}, {0.1f, 0.1f, 0.1f}, {0, 4, 0}, {0, 0, 4}};
    surfaces.push_back(PkSurface::CreateHull(tetra, 5));
    const std::vector<PkVec3> square = Square(3, 1);
    surfaces.push_back(PkSurface::CreateSoup(square.data(), 2));
    return surfaces;
}

// Writes v little-endian into the four bytes at offset.
void PutU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

TEST(PkSurfaceStorage, EachKindSavesAndLoadsToTheSameSurface) {
    for (const auto& surface : OneOfEachKind()) {
        ASSERT_TRUE(surface);
        SCOPED_TRACE(static_cast<int>(surface->GetKind()));
        const std::vector<uint8_t> bytes = surface->Save();
        ASSERT_GE(bytes.size(), PkSurface::kHeaderSize);
        // The size word scene files read: the byte size in the upper 24 bits.
        const uint32_t word = bytes[28] | (bytes[29] << 8) | (bytes[30] << 16) | (uint32_t{bytes[31]} << 24);
        EXPECT_EQ(word >> 8, bytes.size());
        EXPECT_EQ(word & 0xffu, 0u);

        auto loaded = PkSurface::Load(bytes.data(), bytes.size());
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetKind(), surface->GetKind());
        // Re-saving the loaded surface must give identical bytes.
        EXPECT_EQ(loaded->Save(), bytes);
        // Zero tolerance: loaded mass properties must match the original exactly.
        ExpectNear(loaded->GetMassProperties().centre, surface->GetMassProperties().centre, 0.0f);
        ExpectNear(loaded->GetMassProperties().unitInertia, surface->GetMassProperties().unitInertia, 0.0f);
    }
}

TEST(DamagedSurfaceBytes, NamedDamageIsRefused) {
    const auto surfaces = OneOfEachKind();
    const std::vector<uint8_t> hull = surfaces[1]->Save();
    const std::vector<uint8_t> box = surfaces[0]->Save();
    struct Damage {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Damage> cases;
    // Each case copies a valid buffer, applies one change and is kept under its name.
    auto with = [&](const char* name, std::vector<uint8_t> bytes, auto change) {
        change(bytes);
        cases.push_back({name, std::move(bytes)});
    };
    with("empty", {}, [](auto&) {});
    with("header cut short", hull, [](auto& b) { b.resize(20); });
    with("last byte missing", hull, [](auto& b) { b.pop_back(); });
    with("wrong magic", hull, [](auto& b) { b[0] = 'X'; });
    // Header words as these cases use them: version at 4, kind at 8, count at 12, size word at 28.
    // Points start at 32, 12 bytes each.
    with("wrong version", hull, [](auto& b) { PutU32(b, 4, 2); });
    with("unknown kind", hull, [](auto& b) { PutU32(b, 8, 3); });
    with("count too large", hull, [](auto& b) { PutU32(b, 12, 0xffffffffu); });
    with("count one short", hull, [](auto& b) { PutU32(b, 12, 3); });
    // The size word is shifted into the upper 24 bits but claims 12 bytes more than are present.
    with("size word disagrees", hull, [](auto& b) { PutU32(b, 28, static_cast<uint32_t>(b.size() + 12) << 8); });
    with("size word low bits set", hull, [](auto& b) { b[28] = 1; });
    // The count says two boxes, and 24 zero bytes and a matching size word are added, so only the
    // count itself is wrong.
    with("two boxes", box, [](auto& b) {
        PutU32(b, 12, 2);
        b.resize(b.size() + 24, 0);
        PutU32(b, 28, static_cast<uint32_t>(b.size()) << 8);
    });
    // Writes a not-a-number pattern into the first point's x at offset 32.
    with("a coordinate that is not a number", hull, [](auto& b) { PutU32(b, 32, 0x7fc00000u); });
    with("hull points on one plane", hull, [](auto& b) {
        // Offset 32 + 12p + 8 is the z of point p.
        for (size_t p = 0; p < 4; ++p) PutU32(b, 32 + 12 * p + 8, 0);  // every z = 0
    });
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(PkSurface::Load(d.bytes.data(), d.bytes.size()), nullptr);
    }
    // A null pointer is refused even with a nonzero size.
    EXPECT_EQ(PkSurface::Load(nullptr, 64), nullptr);
}
