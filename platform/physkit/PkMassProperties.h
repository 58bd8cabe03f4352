#pragma once
// Mass centre and inertia of a shape of uniform density, in the shape's own axes.
#include <cstddef>
#include <cstdint>

#include "platform/physkit/PkVec3.h"

struct PkMassProperties {
    // Volume of a solid, area of a shell.
    float measure = 0.0f;
    PkVec3 centre;
    // Diagonal of the inertia tensor about the centre for a mass of 1. The simulation keeps only a
    // diagonal tensor in the body's own axes, so products of inertia of shapes not aligned with
    // their axes are dropped.
    PkVec3 unitInertia;

    static PkMassProperties SolidBox(const PkVec3& halfExtents, const PkVec3& centre);
    static PkMassProperties SolidBall(float radius);
    // A closed surface whose triangles wind counter-clockwise seen from outside.
    static PkMassProperties SolidMesh(const PkVec3* points, const uint32_t* indices, size_t triangleCount);
    // Triangles as a thin shell of uniform area density (a soup has no inside).
    static PkMassProperties Shell(const PkVec3* points, const uint32_t* indices, size_t triangleCount);
};
