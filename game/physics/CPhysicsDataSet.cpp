#include "game/physics/CPhysicsDataSet.h"

void CPhysicsDataSet::Release() {}
