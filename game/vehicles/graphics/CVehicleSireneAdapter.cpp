/*
 * Drives a siren game object from Start and Stop, and keeps m_bOn in step even when no object
 * exists. Create marks the adapter as the siren kind before building the object, so the kind is
 * set even when creation fails. The object is added to the level disabled.
 */
#include "game/vehicles/graphics/CVehicleSireneAdapter.h"

#include "game/effects/VehicleEffectKind.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObject.h"
#include "game/vehicles/graphics/CGOSireneType.h"

CVehicleSireneAdapter::CVehicleSireneAdapter(const VeskString& kName) : CVehicleAbstractSFXAdapter(kName) {}

CVehicleSireneAdapter::~CVehicleSireneAdapter() = default;

void CVehicleSireneAdapter::Start() {
    m_bOn = true;
    if (CVeskGameObject* pkSiren = GetEffectObject()) pkSiren->SetEnabled(true);
}

void CVehicleSireneAdapter::Stop() {
    m_bOn = false;
    // The siren's own switch-off darkens its lit corona and lens and stops its sound.
    if (CVeskGameObject* pkSiren = GetEffectObject()) pkSiren->SetEnabled(false);
}

bool CVehicleSireneAdapter::Create(SgNode* pkNode, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel) {
    SetKind(kEffectSiren);
    CVeskGameObject* pkSiren = MakeEffectObject(CGOSireneType::TYPE_NAME, pkNode, pkIni, pkLevel);
    if (!pkSiren) return false;
    SetEffectObject(pkSiren);
    pkSiren->SetEnabled(false);
    pkLevel->AddObject(pkSiren);
    return true;
}
