/*
 * Builds collision surfaces of three kinds (box, convex hull, triangle soup) and turns them into
 * bytes and back. Each Create checks its input and computes mass properties. It keeps the source
 * vectors for Save and builds the Bullet shapes it owns in `shapes`, recording one shape and
 * offset for movable bodies and one for fixed bodies. Load checks every header field and the exact
 * size, then rebuilds through the same Create functions, so a loaded surface passes the same
 * checks as one made directly.
 */
#include "platform/physkit/PkSurface.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <cmath>
#include <cstring>

#include "platform/physkit/PkConvexHull.h"
#include "platform/physkit/internal/PkBodyImpl.h"
#include "platform/physkit/internal/PkSurfaceImpl.h"

namespace {

// Bullet's rounded margin of convex shapes; the default (0.04) would let hulls float visibly above
// what they rest on at the kit's sizes.
constexpr float kConvexMargin = 0.01f;

constexpr uint8_t kMagic[4] = {'P', 'K', 'S', 'F'};
constexpr uint32_t kVersion = 1;
// The size is stored in the upper 24 bits of a word, so it must fit in 24 bits.
constexpr size_t kMaxStoredSize = (size_t{1} << 24) - 1;

// Writes the least significant byte first, whatever the host's byte order.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Bit copy, so any float value comes back exactly as written.
void PutF32(std::vector<uint8_t>& out, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    PutU32(out, bits);
}

uint32_t GetU32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

float GetF32(const uint8_t* p) {
    const uint32_t bits = GetU32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Vectors stored per item: a box is one item of two vectors, a hull point one, a soup triangle three.
size_t VectorsPerItem(PkSurface::Kind kind) {
    // Unknown kinds give 0; Load rejects them before calling this.
    switch (kind) {
        case PkSurface::Kind::Box:
            return 2;
        case PkSurface::Kind::Hull:
            return 1;
        case PkSurface::Kind::Soup:
            return 3;
    }
    return 0;
}

}  // namespace

PkSurface::PkSurface() : m_impl(std::make_unique<PkSurfaceImpl>()) {}
PkSurface::~PkSurface() = default;

PkSurface::Kind PkSurface::GetKind() const { return m_impl->kind; }
const PkMassProperties& PkSurface::GetMassProperties() const { return m_impl->mass; }

std::unique_ptr<PkSurface> PkSurface::CreateBox(const PkVec3& halfExtents, const PkVec3& centre) {
    // The negated comparison also rejects NaN extents, and a sum that is not finite catches
    // infinities in any component.
    if (!(halfExtents.x > 0.0f && halfExtents.y > 0.0f && halfExtents.z > 0.0f) ||
        !std::isfinite(halfExtents.x + halfExtents.y + halfExtents.z + centre.x + centre.y + centre.z)) {
        return nullptr;
    }
    std::unique_ptr<PkSurface> surface(new PkSurface());
    PkSurfaceImpl& s = *surface->m_impl;
    s.kind = Kind::Box;
    s.mass = PkMassProperties::SolidBox(halfExtents, centre);
    s.source = {halfExtents, centre};
    s.shapes.push_back(std::make_unique<btBoxShape>(PkToBt(halfExtents)));
    // The box shape is centred at the origin; the centre goes in as an offset for both movable and
    // fixed bodies.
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
    s.source = hp;
    auto shape = std::make_unique<btConvexHullShape>();
    // Points are stored relative to the mass centre, so a body's origin lies on it.
    for (const PkVec3& p : hp) shape->addPoint(PkToBt(p - s.mass.centre), false);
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
        // Drops degenerate and non-finite triangles, e.g. (0,0,0), (1,0,0), (2,0,0) with area 0.
        if (!std::isfinite(doubleArea) || doubleArea <= 0.0f) continue;
        kept.insert(kept.end(), {a, b, c});
    }
    if (kept.empty()) return nullptr;
    const size_t count = kept.size() / 3;
    // Kept corners are not shared, so the indices simply run 0 to 3·count − 1.
    std::vector<uint32_t> indices(kept.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint32_t>(i);

    std::unique_ptr<PkSurface> surface(new PkSurface());
    PkSurfaceImpl& s = *surface->m_impl;
    s.kind = Kind::Soup;
    s.mass = PkMassProperties::Shell(kept.data(), indices.data(), count);

    // Keeps the triangles in surface coordinates for the fixed-body shape below.
    s.mesh = std::make_unique<btTriangleMesh>(true, false);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(count));
    const PkVec3 c = s.mass.centre;
    for (size_t t = 0; t < count; ++t) {
        const PkVec3* p = &kept[3 * t];
        s.mesh->addTriangle(PkToBt(p[0]), PkToBt(p[1]), PkToBt(p[2]), false);
        // Movable pieces are shifted so that the compound's origin is the mass centre.
        auto piece = std::make_unique<btTriangleShape>(PkToBt(p[0] - c), PkToBt(p[1] - c), PkToBt(p[2] - c));
        piece->setMargin(kConvexMargin);
        btTransform identity;
        identity.setIdentity();
        compound->addChildShape(identity, piece.get());
        s.shapes.push_back(std::move(piece));
    }
    s.movable = {compound.get(), c};
    s.shapes.push_back(std::move(compound));
    // Added after the compound, so shapes.back() is this mesh shape and the fixed offset is zero.
    s.shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(s.mesh.get(), true));
    s.fixed = {s.shapes.back().get(), PkVec3()};
    s.source = std::move(kept);
    return surface;
}

std::vector<uint8_t> PkSurface::Save() const {
    const PkSurfaceImpl& s = *m_impl;
    // 32 header bytes plus 12 per vector: a hull of 8 points is 128 bytes.
    const size_t size = kHeaderSize + s.source.size() * 12;
    if (size > kMaxStoredSize) return {};
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    out.reserve(size);
    PutU32(out, kVersion);
    PutU32(out, static_cast<uint32_t>(s.kind));
    // The item count: 1 for a box, the point count for a hull, the triangle count for a soup.
    PutU32(out, static_cast<uint32_t>(s.source.size() / VectorsPerItem(s.kind)));
    // Zeroes the 12 reserved bytes between the count and the size word.
    out.resize(kSizeWordOffset, 0);
    PutU32(out, static_cast<uint32_t>(size) << 8);
    for (const PkVec3& v : s.source) {
        PutF32(out, v.x);
        PutF32(out, v.y);
        PutF32(out, v.z);
    }
    return out;
}

std::unique_ptr<PkSurface> PkSurface::Load(const uint8_t* data, size_t size) {
    if (!data || size < kHeaderSize || size > kMaxStoredSize) return nullptr;
    if (std::memcmp(data, kMagic, 4) != 0 || GetU32(data + 4) != kVersion) return nullptr;
    const uint32_t kindValue = GetU32(data + 8);
    if (kindValue > static_cast<uint32_t>(Kind::Soup)) return nullptr;
    const Kind kind = static_cast<Kind>(kindValue);
    const size_t count = GetU32(data + 12);
    const uint32_t sizeWord = GetU32(data + kSizeWordOffset);
    // The low byte must be zero and the upper 24 bits must equal the block's size.
    if ((sizeWord & 0xffu) != 0 || (sizeWord >> 8) != size) return nullptr;
    // The size is below 2^24, so this product cannot overflow once the count is bounded by it.
    const size_t vectors = count * VectorsPerItem(kind);
    // The count must make the size exact; a hull of 8 points needs exactly 128 bytes.
    if (count > size || kHeaderSize + vectors * 12 != size) return nullptr;
    // A box needs exactly its two vectors.
    if (kind == Kind::Box && count != 1) return nullptr;

    std::vector<PkVec3> v(vectors);
    const uint8_t* p = data + kHeaderSize;
    for (PkVec3& item : v) {
        item = PkVec3(GetF32(p), GetF32(p + 4), GetF32(p + 8));
        p += 12;
    }
    // The Create functions check the values again, so non-finite or degenerate data still gives
    // null.
    switch (kind) {
        case Kind::Box:
            return CreateBox(v[0], v[1]);
        case Kind::Hull:
            return CreateHull(v.data(), v.size());
        case Kind::Soup:
            return CreateSoup(v.data(), count);
    }
    return nullptr;
}
