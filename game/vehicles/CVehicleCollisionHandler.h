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
    // The damage registration: the level (0..1) and the total-loss flag, which stays once set.
    float GetDamageLevel() const { return m_fDamageLevel; }
    void SetDamageLevel(float fLevel) { m_fDamageLevel = fLevel; }
    bool IsTotalLoss() const { return m_bTotalLoss; }
    void SetTotalLoss() { m_bTotalLoss = true; }

private:
    CVehicle* m_pkVehicle;
    float m_fDamageLevel = 0.0f;
    bool m_bTotalLoss = false;
};
