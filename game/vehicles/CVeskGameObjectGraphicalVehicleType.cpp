/*
 * The object type for the graphical part of a car. Create builds an instance and takes its kind,
 * INI path and tyre settings from CArgs. CreateGraphicalVehicle finds this type in a level by
 * TYPE_NAME and returns only a graphical vehicle, or null.
 */
#include "game/vehicles/CVeskGameObjectGraphicalVehicleType.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/vehicles/CVeskGameObjectGraphicalVehicle.h"

CVeskGameObjectGraphicalVehicleType::CArgs::CArgs() : m_kName("") {}

CVeskGameObjectGraphicalVehicleType::CArgs::~CArgs() = default;

CVeskGameObjectGraphicalVehicleType::CVeskGameObjectGraphicalVehicleType() : CVeskGameObjectType(TYPE_NAME) {}

CVeskGameObjectGraphicalVehicleType::CVeskGameObjectGraphicalVehicleType(const VeskString& kName)
    : CVeskGameObjectType(kName) {}

CVeskGameObjectGraphicalVehicleType::~CVeskGameObjectGraphicalVehicleType() = default;

CVeskGameObject* CVeskGameObjectGraphicalVehicleType::NewInstance(const VeskString& kName) {
    return new CVeskGameObjectGraphicalVehicle(kName, this);
}

// Instances are named "<TYPE_NAME>_<created count>". The dynamic_cast gives null when NewInstance
// yields another class.
CVeskGameObject* CVeskGameObjectGraphicalVehicleType::Create(const CArgs& kArgs, CVeskGameLevel*) {
    auto* pkVehicle = dynamic_cast<CVeskGameObjectGraphicalVehicle*>(
        NewInstance(VeskString::Format("%s_%d", TYPE_NAME, GetCreatedCount())));
    if (!pkVehicle) return nullptr;
    pkVehicle->SetKind(kArgs.m_iKind);
    // Without an INI, only the kind is set, and the tyre settings keep their defaults.
    if (CVeskIniFile* pkIni = kArgs.m_spIni.Get()) {
        pkVehicle->SetIniFileName(pkIni->GetPath());
        ReadTireSettings(pkIni, pkVehicle->GetTireSettings());
    }
    return pkVehicle;
}

CVeskGameObjectGraphicalVehicle* CreateGraphicalVehicle(const CVeskGameObjectGraphicalVehicleType::CArgs& kArgs,
                                                        CVeskGameLevel* pkLevel) {
    // A null level, or a level without a type of this class under TYPE_NAME, gives null.
    auto* pkType = pkLevel ? dynamic_cast<CVeskGameObjectGraphicalVehicleType*>(
                                 pkLevel->FindObjectType(VeskString(CVeskGameObjectGraphicalVehicleType::TYPE_NAME)))
                           : nullptr;
    if (!pkType) return nullptr;
    CVeskGameObject* pkObject = pkType->Create(kArgs, pkLevel);
    auto* pkVehicle = dynamic_cast<CVeskGameObjectGraphicalVehicle*>(pkObject);
    // An object of any other class is deleted, so the caller gets either a graphical vehicle or
    // null.
    if (!pkVehicle) delete pkObject;
    return pkVehicle;
}
