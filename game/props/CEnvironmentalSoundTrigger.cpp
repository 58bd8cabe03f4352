/*
 * Volumes that hand a reverb type to any vehicle entering them. The type forces physics, graphics
 * removal and non-drivability into the node's settings, then has its phantom base build the object
 * and reads the reverb type onto it. Entering copies the volume's value into the vehicle; leaving
 * does nothing, so the vehicle keeps the value until another volume overwrites it.
 */
#include "game/props/CEnvironmentalSoundTrigger.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniSectionSet.h"
#include "game/objects/GameObjectCast.h"
#include "game/props/CVGOTriggerVehicle.h"
#include "game/vehicles/CVehicle.h"

CEnvironmentalSoundTrigger::CEnvironmentalSoundTrigger(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskGameObjectPhantom(kName, pkType) {}

CEnvironmentalSoundTrigger::~CEnvironmentalSoundTrigger() = default;

void CEnvironmentalSoundTrigger::OnPhantomEnter(CPhysicalObject* pkOther, PkPhantom*) {
    // Objects that do not map to a vehicle are ignored, so only cars take on the reverb type.
    if (CVehicle* pkVehicle = CVGOTriggerVehicle::VehicleOf(pkOther)) pkVehicle->m_iReverbType = m_iReverbType;
}

void CEnvironmentalSoundTrigger::OnPhantomLeave(CPhysicalObject*, PkPhantom*) {}

CEnvironmentalSoundTriggerType::CEnvironmentalSoundTriggerType() : CVeskGameObjectPhantomType("EnvironmentalSoundTrigger") {}

CEnvironmentalSoundTriggerType::~CEnvironmentalSoundTriggerType() = default;

CVeskGameObject* CEnvironmentalSoundTriggerType::NewInstance(const VeskString& kName) {
    return new CEnvironmentalSoundTrigger(kName, this);
}

CVeskGameObject* CEnvironmentalSoundTriggerType::CreateObject(CVeskGameObjectDescription kDescription) {
    // These keys are written before the base type builds the object, so the base already sees
    // them, whatever the node set.
    CVeskIniFile* pkIni = kDescription.m_pkIni;
    if (pkIni) {
        VeskIniSectionSetString(pkIni->GetOrAddSection("General"), "Physics", "1");
        CVeskIniSection* pkPhysics = pkIni->GetOrAddSection("Physics");
        VeskIniSectionSetString(pkPhysics, "RemoveGraphics", "1");
        VeskIniSectionSetString(pkPhysics, "IsDrivable", "0");
    }
    auto* pkTrigger = CastOrDelete<CEnvironmentalSoundTrigger>(CVeskGameObjectPhantomType::CreateObject(kDescription));
    // Null when the base built nothing or the result is not a sound trigger.
    if (!pkTrigger) return nullptr;
    // A missing key is added as "0", which ToInt turns into reverb type 0.
    if (pkIni) pkTrigger->m_iReverbType = pkIni->GetOrAddSection("Properties")->GetStringOrAdd("ReverbType", "0").ToInt();
    return pkTrigger;
}
