#pragma once
// A vehicle trigger that puts the wheels of the cars inside it in water or on dust, by [Surface]
// "Type". Registered as "TriggerVehicleSurface".
#include "game/props/CVGOTriggerVehicle.h"

class CVGOTriggerVehicleSurface : public CVGOTriggerVehicle {
public:
    enum Surface { SURFACE_NONE = 0, SURFACE_WATER = 1, SURFACE_DUST = 2 };

    CVGOTriggerVehicleSurface(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVGOTriggerVehicleSurface() override;

    void OnVehicleEnter(CVehicle* pkVehicle) override;
    void OnVehicleLeave(CVehicle* pkVehicle) override;

    int m_iSurface = SURFACE_NONE;

private:
    void SetSurfaceFlag(CVehicle* pkVehicle, bool bOn) const;
};

class CVGOTriggerVehicleSurfaceType : public CVGOTriggerVehicleType {
public:
    CVGOTriggerVehicleSurfaceType();
    ~CVGOTriggerVehicleSurfaceType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
