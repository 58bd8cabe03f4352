#pragma once
// The nearest hit of a segment cast through an environment.
#include "platform/physkit/PkVec3.h"

class PkBody;

struct PkRayHit {
    PkBody* body = nullptr;
    // Distance from the segment's start to the hit.
    float distance = 0.0f;
    PkVec3 point;
    // Unit surface normal at the hit, facing the segment's start.
    PkVec3 normal;
};
