#pragma once
// A vehicle's collision handler: turns its physics contacts into damage and sparks. For now it
// only has its place in the vehicle's assembly: reading the damage settings and handling contacts
// come with the damage registration.
#include "Libraries/vesksupport2/CVeskObject.h"

class CPhysicalCollisionInfo;
class CVehicle;
class CVeskIniFile;

class CVehicleCollisionHandler : public CVeskObjectVirtualNoCopy {
public:
    explicit CVehicleCollisionHandler(CVehicle* pkVehicle);
    ~CVehicleCollisionHandler() override;

    // The damage settings of the vehicle INI for the vehicle kind (3: a computer car's maximum).
    virtual void ReadSettings(CVeskIniFile* pkIni, int iVehicleKind);
    virtual void OnCollision(CPhysicalCollisionInfo* pkInfo);

    CVehicle* GetVehicle() const { return m_pkVehicle; }

private:
    CVehicle* m_pkVehicle;
};
