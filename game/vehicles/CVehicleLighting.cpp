#include "game/vehicles/CVehicleLighting.h"

void CVehicleLighting::CreateSun(const CVeskGameFrameInfo&, CVeskIniSection*) {}
