#pragma once
// A collision surface that any number of bodies share: a box, the convex hull of points, or a soup
// of triangles. The surface must outlive every body made over it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physkit/PkMassProperties.h"

struct PkSurfaceImpl;

class PkSurface {
public:
    enum class Kind { Box, Hull, Soup };

    // A box with the given half extents around `centre` (the surface's own axes).
    static std::unique_ptr<PkSurface> CreateBox(const PkVec3& halfExtents, const PkVec3& centre = PkVec3());
    // The convex hull of the points; null when they span no volume (see PkConvexHull).
    static std::unique_ptr<PkSurface> CreateHull(const PkVec3* points, size_t count);
    // Triangles given as three corners each. Fixed bodies collide with the triangles themselves;
    // movable bodies get a compound of one thin convex piece per triangle, so concave movable shapes
    // work. Triangles of zero area are dropped; null when none is left.
    static std::unique_ptr<PkSurface> CreateSoup(const PkVec3* corners, size_t triangleCount);

    // The surface as bytes, to store in files and make again with Load. Layout, little-endian: the
    // magic "PKSF", version 1, kind (0 box, 1 hull, 2 soup), item count, 12 reserved bytes, then at
    // byte 28 the whole size in bytes shifted left by 8 (its upper 24 bits hold the size, so a
    // surface stays under 16 MiB), then the floats: box half extents and centre; hull points; soup
    // corners. Empty when the surface is too large to store.
    std::vector<uint8_t> Save() const;
    // Null for anything Save could not have written: a short or oversized block, a wrong magic,
    // version, kind, size word or count, or values the Create functions refuse.
    static std::unique_ptr<PkSurface> Load(const uint8_t* data, size_t size);
    static constexpr size_t kSizeWordOffset = 28;
    static constexpr size_t kHeaderSize = 32;

    ~PkSurface();
    PkSurface(const PkSurface&) = delete;
    PkSurface& operator=(const PkSurface&) = delete;

    Kind GetKind() const;
    // The surface's own mass centre (solid centroid of a box or hull, area-weighted centroid of a
    // soup) and unit-mass inertia about it; bodies use them unless their template says otherwise.
    const PkMassProperties& GetMassProperties() const;

private:
    friend class PkEnvironment;
    PkSurface();
    std::unique_ptr<PkSurfaceImpl> m_impl;
};
