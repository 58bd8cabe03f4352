#pragma once
// A trigger volume that reacts to vehicles entering and leaving it; other objects are ignored.
#include "game/objects/CVeskGameObjectPhantom.h"
#include "game/objects/CVeskGameObjectPhantomType.h"

class CVehicle;

class CVGOTriggerVehicle : public CVeskGameObjectPhantom {
public:
    CVGOTriggerVehicle(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVGOTriggerVehicle() override;

    void OnLevelCreated() override;
    void OnPhantomEnter(CPhysicalObject* pkOther, PkPhantom* pkController) override;
    void OnPhantomLeave(CPhysicalObject* pkOther, PkPhantom* pkController) override;
    virtual void OnVehicleEnter(CVehicle* pkVehicle);
    virtual void OnVehicleLeave(CVehicle* pkVehicle);
    virtual bool IsVehicle(CVeskGameObject* pkObject);

    // The vehicle a physical object belongs to, or null.
    static CVehicle* VehicleOf(CPhysicalObject* pkObject);
};

// The base of the vehicle triggers' types; each registers under its own name.
class CVGOTriggerVehicleType : public CVeskGameObjectPhantomType {
public:
    explicit CVGOTriggerVehicleType(const VeskString& kName);
    ~CVGOTriggerVehicleType() override;
};
