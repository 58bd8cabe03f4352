#pragma once
// Creation values of a body.
#include "platform/physkit/PkVec3.h"

class PkMaterial;

struct PkBodyTemplate {
    // Null takes the kit's default material (friction 0.5, elasticity 0.3). Not owned; it must
    // outlive the body, which reports it as its material.
    const PkMaterial* material = nullptr;
    float mass = 1.0f;
    // Scales the inertia computed from the shape.
    float inertiaFactor = 1.0f;
    // Further per-axis scales of that inertia (the body's own x, y and z).
    PkVec3 inertiaAxisFactors{1.0f, 1.0f, 1.0f};
    // Fraction of the linear and angular speed lost per second of simulation (0 to 1).
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    // A fixed body never moves; its mass is ignored.
    bool fixed = false;
    // When set, `massCentre` (in the body's own axes, relative to its origin) replaces the shape's
    // own mass centre. The inertia stays the shape's own, taken about the new point unchanged.
    bool hasMassCentre = false;
    PkVec3 massCentre;
    bool collisionEnabled = true;
    // A body that starts frozen stays put until it is revived, woken or hit.
    bool startFrozen = false;
    void* client = nullptr;
};
