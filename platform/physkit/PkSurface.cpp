#include "platform/physkit/PkSurface.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <cmath>

#include "platform/physkit/PkConvexHull.h"
#include "platform/physkit/internal/PkSurfaceImpl.h"

namespace {

// Bullet's rounded margin of convex shapes; the default (0.04) would let hulls float visibly above
// what they rest on at the kit's sizes.
constexpr float kConvexMargin = 0.01f;

btVector3 ToBt(const PkVec3& v) { return btVector3(v.x, v.y, v.z); }

}  // namespace

PkSurface::PkSurface() : m_impl(std::make_unique<PkSurfaceImpl>()) {}
PkSurface::~PkSurface() = default;

PkSurface::Kind PkSurface::GetKind() const { return m_impl->kind; }
const PkMassProperties& PkSurface::GetMassProperties() const { return m_impl->mass; }

std::unique_ptr<PkSurface> PkSurface::CreateBox(const PkVec3& halfExtents, const PkVec3& centre) {
    if (!(halfExtents.x > 0.0f && halfExtents.y > 0.0f && halfExtents.z > 0.0f) ||
        !std::isfinite(halfExtents.x + halfExtents.y + halfExtents.z + centre.x + centre.y + centre.z)) {
        return nullptr;
    }
    std::unique_ptr<PkSurface> surface(new PkSurface());
    PkSurfaceImpl& s = *surface->m_impl;
    s.kind = Kind::Box;
    s.mass = PkMassProperties::SolidBox(halfExtents, centre);
    s.shapes.push_back(std::make_unique<btBoxShape>(ToBt(halfExtents)));
    s.movable = {s.shapes.back().get(), centre};
    s.fixed = s.movable;
    return surface;
}

std::unique_ptr<PkSurface> PkSurface::CreateHull(const PkVec3* points, size_t count) {
    PkConvexHull hull;
    if (!hull.Compute(points, count)) return nullptr;
    const auto& hp = hull.GetPoints();
    const auto& tri = hull.GetTriangles();

    std::unique_ptr<PkSurface> surface(new PkSurface());
    PkSurfaceImpl& s = *surface->m_impl;
    s.kind = Kind::Hull;
    s.mass = PkMassProperties::SolidMesh(hp.data(), tri.data(), hull.GetTriangleCount());
    auto shape = std::make_unique<btConvexHullShape>();
    for (const PkVec3& p : hp) shape->addPoint(ToBt(p - s.mass.centre), false);
    shape->recalcLocalAabb();
    shape->setMargin(kConvexMargin);
    s.movable = {shape.get(), s.mass.centre};
    s.fixed = s.movable;
    s.shapes.push_back(std::move(shape));
    return surface;
}

std::unique_ptr<PkSurface> PkSurface::CreateSoup(const PkVec3* corners, size_t triangleCount) {
    if (!corners) return nullptr;
    std::vector<PkVec3> kept;
    for (size_t t = 0; t < triangleCount; ++t) {
        const PkVec3& a = corners[3 * t];
        const PkVec3& b = corners[3 * t + 1];
        const PkVec3& c = corners[3 * t + 2];
        const float doubleArea = (b - a).Cross(c - a).Length();
        if (!std::isfinite(doubleArea) || doubleArea <= 0.0f) continue;
        kept.insert(kept.end(), {a, b, c});
    }
    if (kept.empty()) return nullptr;
    const size_t count = kept.size() / 3;
    std::vector<uint32_t> indices(kept.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint32_t>(i);

    std::unique_ptr<PkSurface> surface(new PkSurface());
    PkSurfaceImpl& s = *surface->m_impl;
    s.kind = Kind::Soup;
    s.mass = PkMassProperties::Shell(kept.data(), indices.data(), count);

    s.mesh = std::make_unique<btTriangleMesh>(true, false);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(count));
    const PkVec3 c = s.mass.centre;
    for (size_t t = 0; t < count; ++t) {
        const PkVec3* p = &kept[3 * t];
        s.mesh->addTriangle(ToBt(p[0]), ToBt(p[1]), ToBt(p[2]), false);
        auto piece = std::make_unique<btTriangleShape>(ToBt(p[0] - c), ToBt(p[1] - c), ToBt(p[2] - c));
        piece->setMargin(kConvexMargin);
        btTransform identity;
        identity.setIdentity();
        compound->addChildShape(identity, piece.get());
        s.shapes.push_back(std::move(piece));
    }
    s.movable = {compound.get(), c};
    s.shapes.push_back(std::move(compound));
    s.shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(s.mesh.get(), true));
    s.fixed = {s.shapes.back().get(), PkVec3()};
    return surface;
}
