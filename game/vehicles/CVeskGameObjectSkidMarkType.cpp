/*
 * Out-of-line default destructor of the skid mark type.
 */
#include "game/vehicles/CVeskGameObjectSkidMarkType.h"

CVeskGameObjectSkidMarkType::~CVeskGameObjectSkidMarkType() = default;
