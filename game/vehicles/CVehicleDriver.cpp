/*
 * Stores the driven vehicle as an object reference and casts it back to CVehicle when read;
 * construction and destruction add nothing to the base game object.
 */
#include "game/vehicles/CVehicleDriver.h"

#include "game/vehicles/CVehicle.h"

CVehicleDriver::CVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType) : CVeskGameObject(kName, pkType) {}

CVehicleDriver::~CVehicleDriver() = default;

CVehicle* CVehicleDriver::GetVehicle() const { return static_cast<CVehicle*>(m_kVehicle.Get()); }

void CVehicleDriver::SetVehicle(CVehicle* pkVehicle) { m_kVehicle = CVeskObjectRef(pkVehicle); }
