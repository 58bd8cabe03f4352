/*
 * Sets the four wheel slots at the corners of a 30-by-30 square, 2 units down, and copies the
 * current raycast option.
 */
#include "game/physics/CPhysicalVehicleTemplate.h"

#include "game/physics/CPhysicalGlobalOptions.h"

CPhysicalVehicleTemplate::CPhysicalVehicleTemplate()
    : m_akWheelPositions{SgPoint3(-15.0f, -2.0f, 15.0f), SgPoint3(15.0f, -2.0f, 15.0f), SgPoint3(-15.0f, -2.0f, -15.0f),
                         SgPoint3(15.0f, -2.0f, -15.0f)},
      m_bRayCast(CPhysicalGlobalOptions::GetOrCreate()->m_bRayCastCars) {}
