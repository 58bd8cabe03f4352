#pragma once
// A vehicle trigger that tells an entering car where its next respawn puts it: [Optional]
// "RespawnAtWayPoint" and "Direction", or, without that section, the nearest waypoint facing
// forwards. Registered as "TriggerVehicleRespawn".
#include "game/props/CVGOTriggerVehicle.h"

class CVGOTriggerVehicleRespawn : public CVGOTriggerVehicle {
public:
    CVGOTriggerVehicleRespawn(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVGOTriggerVehicleRespawn() override;

    void OnVehicleEnter(CVehicle* pkVehicle) override;

    // -1: none given.
    int m_iRespawnWaypoint = -1;
    bool m_bForward = true;
};

class CVGOTriggerVehicleRespawnType : public CVGOTriggerVehicleType {
public:
    CVGOTriggerVehicleRespawnType();
    ~CVGOTriggerVehicleRespawnType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
