/*
 * UpdateWheels ignores every argument and reports zero wheels holding skid marks.
 */
#include "game/vehicles/CVehicleEffect.h"

CVehicleEffect::CVehicleEffect() = default;

CVehicleEffect::~CVehicleEffect() = default;

int CVehicleEffect::UpdateWheels(const CVeskGameFrameInfo&, CVehicle*, int, const CVehicleTireSettings&) { return 0; }
