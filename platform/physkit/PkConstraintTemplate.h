#pragma once
// A local constraint ties one body to the world at an anchor point. Each of the three translation
// axes and the three rotation axes (the body's own axes at the time the constraint is made) is
// fixed, free or limited to a range.
#include "platform/physkit/PkVec3.h"

enum class PkAxisMode { Fixed, Free, Limited };

struct PkConstraintAxis {
    PkAxisMode mode = PkAxisMode::Fixed;
    // Range of a limited axis: length for translation, radians for rotation. A rotation range about
    // the second axis is kept within -pi/2 .. pi/2.
    float low = 0.0f;
    float high = 0.0f;
};

struct PkConstraintTemplate {
    // In the body's own axes, relative to its origin.
    PkVec3 anchor;
    PkConstraintAxis translation[3];
    PkConstraintAxis rotation[3];
    // The constraint breaks (and stays broken) once it must hold a force above this; 0 never breaks.
    float breakForce = 0.0f;
};
