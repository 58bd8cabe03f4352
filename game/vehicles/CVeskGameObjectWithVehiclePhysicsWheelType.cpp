/*
 * The "VEHICLEwheel" type: it creates a plain wheel object for each scene node it is given.
 */
#include "game/vehicles/CVeskGameObjectWithVehiclePhysicsWheelType.h"

#include "game/vehicles/CVeskGameObjectWithVehiclePhysicsWheel.h"

CVeskGameObjectWithVehiclePhysicsWheelType::CVeskGameObjectWithVehiclePhysicsWheelType()
    : CVeskGameObjectType("VEHICLEwheel") {}

CVeskGameObjectWithVehiclePhysicsWheelType::~CVeskGameObjectWithVehiclePhysicsWheelType() = default;

CVeskGameObject* CVeskGameObjectWithVehiclePhysicsWheelType::NewInstance(const VeskString& kName) {
    return new CVeskGameObjectWithVehiclePhysicsWheel(kName, this);
}

CVeskGameObject* CVeskGameObjectWithVehiclePhysicsWheelType::CreateObject(CVeskGameObjectDescription kDescription) {
    // The object is bound to the description's node without visibility and named by the "%s%d"
    // pattern. It is made inactive at once, so it never takes part in updates.
    CVeskGameObject* pkObject = NewInstanceForNode(kDescription.m_spNode, CVeskGameObject::VIZ_NONE, "%s%d");
    if (pkObject) pkObject->SetActive(false);
    return pkObject;
}
