/*
 * Builds a vehicle trigger that marks vehicles as in water or on dust while they are inside it,
 * and clears the mark when they leave. The type creates the trigger through the vehicle trigger
 * type and maps [Surface] "Type" onto the surface field. SetSurfaceFlag reads that field on every
 * enter and leave, with the flag set on enter and cleared on leave.
 */
#include "game/props/CVGOTriggerVehicleSurface.h"

#include <strings.h>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/objects/GameObjectCast.h"
#include "game/vehicles/CVehicle.h"

CVGOTriggerVehicleSurface::CVGOTriggerVehicleSurface(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVGOTriggerVehicle(kName, pkType) {}

CVGOTriggerVehicleSurface::~CVGOTriggerVehicleSurface() = default;

void CVGOTriggerVehicleSurface::SetSurfaceFlag(CVehicle* pkVehicle, bool bOn) const {
    // SURFACE_NONE sets neither flag, so a trigger with that surface has no effect on vehicles.
    if (m_iSurface == SURFACE_WATER) pkVehicle->SetInWater(bOn);
    else if (m_iSurface == SURFACE_DUST) pkVehicle->SetOnDust(bOn);
}

void CVGOTriggerVehicleSurface::OnVehicleEnter(CVehicle* pkVehicle) { SetSurfaceFlag(pkVehicle, true); }

void CVGOTriggerVehicleSurface::OnVehicleLeave(CVehicle* pkVehicle) { SetSurfaceFlag(pkVehicle, false); }

CVGOTriggerVehicleSurfaceType::CVGOTriggerVehicleSurfaceType() : CVGOTriggerVehicleType("TriggerVehicleSurface") {}

CVGOTriggerVehicleSurfaceType::~CVGOTriggerVehicleSurfaceType() = default;

CVeskGameObject* CVGOTriggerVehicleSurfaceType::NewInstance(const VeskString& kName) {
    return new CVGOTriggerVehicleSurface(kName, this);
}

CVeskGameObject* CVGOTriggerVehicleSurfaceType::CreateObject(CVeskGameObjectDescription kDescription) {
    auto* pkTrigger = CastOrDelete<CVGOTriggerVehicleSurface>(CVGOTriggerVehicleType::CreateObject(kDescription));
    if (!pkTrigger || !kDescription.m_pkIni) return pkTrigger;
    // The section and the key are added when absent, so a missing Type reads as "Dust".
    const VeskString kType = kDescription.m_pkIni->GetOrAddSection("Surface")->GetStringOrAdd("Type", "Dust");
    // Both comparisons ignore case. An unknown word such as "Mud" matches neither and leaves
    // SURFACE_NONE, as does having no settings at all.
    if (strcasecmp(kType.GetText(), "Dust") == 0) pkTrigger->m_iSurface = CVGOTriggerVehicleSurface::SURFACE_DUST;
    else if (strcasecmp(kType.GetText(), "Water") == 0) pkTrigger->m_iSurface = CVGOTriggerVehicleSurface::SURFACE_WATER;
    return pkTrigger;
}
