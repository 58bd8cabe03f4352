/*
 * Lets a prop trigger fire only when the entering object maps to a vehicle whose player flag is
 * set.
 */
#include "game/props/CAppTriggerInformant.h"

#include "game/props/CVGOTriggerVehicle.h"
#include "game/vehicles/CVehicle.h"

CAppTriggerInformant::~CAppTriggerInformant() = default;

bool CAppTriggerInformant::ShouldFire(CVeskGameObjectTrigger*, CPhysicalObject* pkEntering) {
    const CVehicle* pkVehicle = CVGOTriggerVehicle::VehicleOf(pkEntering);
    return pkVehicle && pkVehicle->m_bPlayer;
}
