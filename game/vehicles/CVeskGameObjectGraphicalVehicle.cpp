/*
 * The visible part of a car, with a list of colour sets, an owner handle and a level-of-detail
 * record that is created with each instance.
 */
#include "game/vehicles/CVeskGameObjectGraphicalVehicle.h"

CVeskGameObjectGraphicalVehicle::CVeskGameObjectGraphicalVehicle(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskGameObject(kName, pkType), m_spLODInfo(new CVeskVehicleLODInfo), m_kIniFileName("") {}

CVeskGameObjectGraphicalVehicle::~CVeskGameObjectGraphicalVehicle() = default;

bool CVeskGameObjectGraphicalVehicle::SelectColorSet(int iIndex) {
    // The selected index stays unchanged on failure. An empty set list rejects every index.
    if (!m_bColorSetsEnabled || iIndex < 0 || iIndex >= GetColorSetCount()) return false;
    m_iColorSet = iIndex;
    return true;
}

CVeskGameObject* CVeskGameObjectGraphicalVehicle::GetOwnerVehicle() const {
    // The owner is held through an object handle and cast back to a game object.
    return static_cast<CVeskGameObject*>(m_kOwner.Get());
}

void CVeskGameObjectGraphicalVehicle::SetOwnerVehicle(CVeskGameObject* pkVehicle) { m_kOwner = pkVehicle; }
