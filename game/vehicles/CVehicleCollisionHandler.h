#pragma once
// A vehicle's collision handler: reads the damage settings of the car's INI, registers every
// physics contact of the car, raises its damage level towards a total loss, and tells the
// graphical part where the car was hit and the driver that it was.
#include "Libraries/vesksupport2/CVeskObject.h"
#include "game/vehicles/CVehicleDamageRegistration.h"
#include "game/vehicles/graphics/CVehicleGraphicsFeedback.h"

class CPhysicalCollisionInfo;
class CVehicle;
class CVeskIniFile;

class CVehicleCollisionHandler : public CVeskObjectVirtualNoCopy {
public:
    // The kind of a computer-driven car, which takes its damage maximum from MaxAIDamage.
    static constexpr int kAIVehicleKind = 3;

    explicit CVehicleCollisionHandler(CVehicle* pkVehicle);
    ~CVehicleCollisionHandler() override;

    // [DamageRegistration] of the vehicle INI (added when missing, every key written with its
    // default); the file is saved by the caller.
    virtual void ReadSettings(CVeskIniFile* pkIni, int iVehicleKind);
    virtual void OnCollision(CPhysicalCollisionInfo* pkInfo);

    CVehicle* GetVehicle() const { return m_pkVehicle; }
    CVehicleDamageRegistration& GetRegistration() { return m_kRegistration; }
    const CVehicleDamageRegistration& GetRegistration() const { return m_kRegistration; }
    const CVehicleDamageSettings& GetSettings() const { return m_kSettings; }
    float GetDamageScale() const { return m_fDamageScale; }
    void SetDamageScale(float fScale) { m_fDamageScale = fScale; }
    float GetAttackDamage() const { return m_fAttackDamage; }
    // The damage registration: the level (0..1) and the total-loss flag, which stays once set.
    float GetDamageLevel() const { return m_fDamageLevel; }
    void SetDamageLevel(float fLevel) { m_fDamageLevel = fLevel; }
    bool IsTotalLoss() const { return m_bTotalLoss; }
    void SetTotalLoss() { m_bTotalLoss = true; }
    CVehicleGraphicsFeedback& GetGraphicsFeedback() { return m_kGraphics; }
    // How many contacts the driver heard.
    int GetDriverNotificationCount() const { return m_iDriverNotifications; }

protected:
    // The driver of the car hears the contact.
    virtual void NotifyDriver(CPhysicalCollisionInfo* pkInfo);

private:
    CVehicleDamageSettings m_kSettings;
    CVehicleDamageRegistration m_kRegistration;
    CVehicle* m_pkVehicle;
    float m_fDamageScale = 1.0f;
    float m_fAttackDamage = 0.0f;
    float m_fDamageLevel = 0.0f;
    bool m_bTotalLoss = false;
    CVehicleGraphicsFeedback m_kGraphics;
    int m_iDriverNotifications = 0;
};
