/*
 * Registers the car record's three columns in order and keeps each property's pointer for the
 * getters.
 */
#include "game/database/CFDCars.h"

CFDCars::CFDCars() {
    m_pkTextIdName = Add<CFixedPropIntType>("TextIdName");
    m_pkVehicleName = Add<CFixedPropStringType>("VehicleName");
    m_pkLocked = Add<CFixedPropIntType>("Locked");
}

CFDCars::~CFDCars() = default;

CCars::~CCars() = default;
