#pragma once
// A collision surface that any number of bodies share: a box, the convex hull of points, or a soup
// of triangles. The surface must outlive every body made over it.
#include <cstddef>
#include <memory>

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
