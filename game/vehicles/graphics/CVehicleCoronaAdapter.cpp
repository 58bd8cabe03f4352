/*
 * Drives a corona effect object from a car lamp placeholder. Create makes the object through the
 * level's corona type and registers it with the level. Start makes the object statically visible
 * and then enables its corona node, and Stop does the same two steps in reverse order.
 */
#include "game/vehicles/graphics/CVehicleCoronaAdapter.h"

#include "game/effects/VehicleEffectKind.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/shadows/CVeskSgCorona.h"
#include "game/world/CVeskGameObjectCoronaType.h"

CVehicleCoronaAdapter::CVehicleCoronaAdapter(const VeskString& kName) : CVehicleAbstractSFXAdapter(kName) {}

CVehicleCoronaAdapter::~CVehicleCoronaAdapter() = default;

CVeskGameObjectCorona* CVehicleCoronaAdapter::GetCorona() const {
    // Null when no effect object was set or when the object is not a corona.
    return dynamic_cast<CVeskGameObjectCorona*>(GetEffectObject());
}

void CVehicleCoronaAdapter::Start() {
    CVeskGameObjectCorona* pkCorona = GetCorona();
    if (!pkCorona) return;
    pkCorona->SetVizMode(CVeskGameObject::VIZ_STATIC);
    if (CVeskSgCorona* pkNode = pkCorona->GetCorona()) pkNode->m_bEnabled = true;
}

void CVehicleCoronaAdapter::Stop() {
    CVeskGameObjectCorona* pkCorona = GetCorona();
    if (!pkCorona) return;
    if (CVeskSgCorona* pkNode = pkCorona->GetCorona()) pkNode->m_bEnabled = false;
    pkCorona->SetVizMode(CVeskGameObject::VIZ_NONE);
}

bool CVehicleCoronaAdapter::Create(SgNode* pkNode, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel) {
    SetKind(GetVehicleEffectKind(GetName().GetText()));
    CVeskGameObject* pkObject = MakeEffectObject(CVeskGameObjectCoronaType::TYPE_NAME, pkNode, pkIni, pkLevel);
    auto* pkCorona = dynamic_cast<CVeskGameObjectCorona*>(pkObject);
    // A null level or missing type also ends here, so the AddObject below is reached only with a
    // level; deleting a null object does nothing.
    if (!pkCorona) {
        delete pkObject;
        return false;
    }
    SetEffectObject(pkCorona);
    pkLevel->AddObject(pkCorona);
    return true;
}
