/*
 * Holds only the material class's out-of-line default destructor.
 */
#include "game/physics/CPhysicalMaterial.h"

CPhysicalMaterial::~CPhysicalMaterial() = default;
