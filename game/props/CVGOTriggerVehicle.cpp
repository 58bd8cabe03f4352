/*
 * Narrows phantom contacts down to vehicles. On each enter or leave, the game object that owns the
 * physical object is looked up, and only a vehicle owner is passed on to the vehicle hooks. Those
 * hooks do nothing here, so subclasses choose the reaction. The type class only forwards its name
 * to the phantom type.
 */
#include "game/props/CVGOTriggerVehicle.h"

#include "game/physics/CPhysicalObject.h"
#include "game/vehicles/CVehicle.h"

CVGOTriggerVehicle::CVGOTriggerVehicle(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskGameObjectPhantom(kName, pkType) {}

CVGOTriggerVehicle::~CVGOTriggerVehicle() = default;

void CVGOTriggerVehicle::OnLevelCreated() {}

CVehicle* CVGOTriggerVehicle::VehicleOf(CPhysicalObject* pkObject) {
    // A null object gives null, and an owner that is not a vehicle fails the dynamic cast, which
    // also gives null.
    return pkObject ? dynamic_cast<CVehicle*>(static_cast<CVeskGameObject*>(pkObject->GetOwner())) : nullptr;
}

void CVGOTriggerVehicle::OnPhantomEnter(CPhysicalObject* pkOther, PkPhantom*) {
    if (CVehicle* pkVehicle = VehicleOf(pkOther)) OnVehicleEnter(pkVehicle);
}

void CVGOTriggerVehicle::OnPhantomLeave(CPhysicalObject* pkOther, PkPhantom*) {
    if (CVehicle* pkVehicle = VehicleOf(pkOther)) OnVehicleLeave(pkVehicle);
}

void CVGOTriggerVehicle::OnVehicleEnter(CVehicle*) {}

void CVGOTriggerVehicle::OnVehicleLeave(CVehicle*) {}

bool CVGOTriggerVehicle::IsVehicle(CVeskGameObject* pkObject) { return dynamic_cast<CVehicle*>(pkObject) != nullptr; }

CVGOTriggerVehicleType::CVGOTriggerVehicleType(const VeskString& kName) : CVeskGameObjectPhantomType(kName) {}

CVGOTriggerVehicleType::~CVGOTriggerVehicleType() = default;
