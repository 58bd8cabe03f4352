#include "game/physics/CPhysicalGeometry.h"

CPhysicalGeometry::~CPhysicalGeometry() = default;
