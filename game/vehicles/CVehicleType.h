#pragma once
// A car model's settings files. For now it answers the name of a model's physics template; reading
// the rest of the car files comes with the vehicle types' own work.
#include "Libraries/vesksupport2/VeskString.h"

class CVehicleType {
public:
    CVehicleType() = delete;

    // Key "physicstemplatename" of section "physics" of the car's file "<model>_<variant>.ini"
    // (written empty when missing); false, the name left alone, when the file has no such section.
    static bool GetPhysicsTemplateName(const char* pcModelName, int iVariant, VeskString& kName);
    // The same name, empty without the section.
    static VeskString GetPhysicsTemplateName(const char* pcModelName, int iVariant);
};
