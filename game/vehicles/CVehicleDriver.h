#pragma once
// The game object that drives one vehicle. For now it only knows its vehicle; controls, race
// phases and pursuers come with the vehicles' own classes.
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/objects/CVeskGameObject.h"

class CVehicle;

class CVehicleDriver : public CVeskGameObject {
public:
    CVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVehicleDriver() override;

    // Null once the vehicle has gone.
    CVehicle* GetVehicle() const;
    void SetVehicle(CVehicle* pkVehicle);

private:
    CVeskObjectRef m_kVehicle;
};
