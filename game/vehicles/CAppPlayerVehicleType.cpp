/*
 * Makes race cars. NewInstance builds a CAppPlayerVehicle for this type, and CreatePlayerVehicle
 * finds the level's "PlayerVehicle" type by name and builds through it.
 */
#include "game/vehicles/CAppPlayerVehicleType.h"

#include "game/objects/CVeskGameLevel.h"
#include "game/vehicles/CAppPlayerVehicle.h"

CAppPlayerVehicleType::~CAppPlayerVehicleType() = default;

CVeskGameObject* CAppPlayerVehicleType::NewInstance(const VeskString& kName) { return new CAppPlayerVehicle(kName, this); }

CAppPlayerVehicle* CAppPlayerVehicleType::CreatePlayerVehicle(CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext) {
    auto* pkType = kContext.m_pkLevel ? dynamic_cast<CAppPlayerVehicleType*>(
                                            kContext.m_pkLevel->FindObjectType(VeskString(TYPE_NAME)))
                                      : nullptr;
    // The cast holds because this type's NewInstance only makes CAppPlayerVehicle objects.
    return pkType ? static_cast<CAppPlayerVehicle*>(pkType->CreateVehicle(kArgs, kContext)) : nullptr;
}
