#pragma once
// A car model's settings files. For now it answers only the name of a model's physics template,
// and answers it empty, as for a car file without a physics section; reading the car files comes
// with the vehicle types' own work.
#include "Libraries/vesksupport2/VeskString.h"

class CVehicleType {
public:
    CVehicleType() = delete;

    // The physics template named in the car's file "<model>_<variant>.ini"; empty without one.
    static VeskString GetPhysicsTemplateName(const char* pcModelName, int iVariant);
};
