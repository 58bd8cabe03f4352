#pragma once
// Inside of PkSurface; only the kit's own sources include it.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physkit/PkSurface.h"

// Bullet keeps a body's origin at its mass centre, so every shape is stored centred on an offset
// that the body's mass centre is compared with: when they differ, the body wraps the shape in a
// compound that moves it.
struct PkSurfaceShape {
    btCollisionShape* shape = nullptr;
    // Where the shape's own origin lies in the surface's axes.
    PkVec3 offset;
};

struct PkSurfaceImpl {
    PkSurface::Kind kind = PkSurface::Kind::Box;
    PkMassProperties mass;
    // What the surface was made from, for saving: box half extents and centre, hull points, or
    // soup corners.
    std::vector<PkVec3> source;
    PkSurfaceShape movable;
    PkSurfaceShape fixed;
    // The mesh outlives the shapes that read it.
    std::unique_ptr<btTriangleMesh> mesh;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
};
