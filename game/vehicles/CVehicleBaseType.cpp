/*
 * A base vehicle type that makes nothing itself: NewInstance returns null for any name.
 */
#include "game/vehicles/CVehicleBaseType.h"

CVehicleBaseType::CVehicleBaseType(const VeskString& kName) : CRaceGameObjectEntityType(kName) {}

CVehicleBaseType::~CVehicleBaseType() = default;

CVeskGameObject* CVehicleBaseType::NewInstance(const VeskString&) { return nullptr; }
