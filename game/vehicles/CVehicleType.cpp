#include "game/vehicles/CVehicleType.h"

VeskString CVehicleType::GetPhysicsTemplateName(const char*, int) { return VeskString(""); }
