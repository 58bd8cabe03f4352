/*
 * Builds a vehicle trigger that, on entry, asks the vehicle to respawn at a configured waypoint in
 * a configured direction. The type creates the trigger through the vehicle trigger type. It then
 * copies the [Optional] section of the object's settings into the two fields that OnVehicleEnter
 * passes on.
 */
#include "game/props/CVGOTriggerVehicleRespawn.h"

#include <strings.h>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/objects/GameObjectCast.h"
#include "game/vehicles/CVehicle.h"

CVGOTriggerVehicleRespawn::CVGOTriggerVehicleRespawn(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVGOTriggerVehicle(kName, pkType) {}

CVGOTriggerVehicleRespawn::~CVGOTriggerVehicleRespawn() = default;

void CVGOTriggerVehicleRespawn::OnVehicleEnter(CVehicle* pkVehicle) {
    pkVehicle->RequestRespawn(m_iRespawnWaypoint, m_bForward);
}

CVGOTriggerVehicleRespawnType::CVGOTriggerVehicleRespawnType() : CVGOTriggerVehicleType("TriggerVehicleRespawn") {}

CVGOTriggerVehicleRespawnType::~CVGOTriggerVehicleRespawnType() = default;

CVeskGameObject* CVGOTriggerVehicleRespawnType::NewInstance(const VeskString& kName) {
    return new CVGOTriggerVehicleRespawn(kName, this);
}

CVeskGameObject* CVGOTriggerVehicleRespawnType::CreateObject(CVeskGameObjectDescription kDescription) {
    auto* pkTrigger = CastOrDelete<CVGOTriggerVehicleRespawn>(CVGOTriggerVehicleType::CreateObject(kDescription));
    // Without settings, the waypoint stays -1 and the direction stays forward.
    if (!pkTrigger || !kDescription.m_pkIni) return pkTrigger;
    if (CVeskIniSection* pkOptional = kDescription.m_pkIni->FindSection("Optional")) {
        // Once [Optional] exists, a missing key is added as "0", so the waypoint becomes 0, not
        // -1. Only a missing section keeps -1.
        pkTrigger->m_iRespawnWaypoint = pkOptional->GetStringOrAdd("RespawnAtWayPoint", "0").ToInt();
        // The comparison ignores case, so "forward" or "FORWARD" both face forward; any other
        // word, such as "Backward", gives false.
        pkTrigger->m_bForward = strcasecmp(pkOptional->GetStringOrAdd("Direction", "Forward").GetText(), "Forward") == 0;
    }
    return pkTrigger;
}
