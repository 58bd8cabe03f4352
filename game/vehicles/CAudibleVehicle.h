#pragma once
// The sound part of one car. For now it has its place in the vehicle and its operations; loading
// the settings and the sounds themselves come with the vehicle sounds.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "sound/CSndListenerId.h"

class CPhysicalCollisionInfo;
class CVeskGameObject;
class CVeskIniFile;
struct CVeskGameFrameInfo;

class CAudibleVehicle : public CVeskObjectVirtualNoCopy {
public:
    explicit CAudibleVehicle(CVeskGameObject* pkOwner);
    ~CAudibleVehicle() override;

    // True when every enabled sound of the car loaded.
    virtual bool Load(CVeskIniFile* pkIni, CSndListenerId kListener);
    virtual void Update(const CVeskGameFrameInfo& kInfo);
    // Metres.
    virtual void SetPosition(const SgPoint3& kPosition);
    virtual void SetVelocity(const SgPoint3& kVelocity);
    virtual void OnCollision(CPhysicalCollisionInfo* pkInfo);
    virtual void SetInWater(bool bInWater);
    virtual void SetOnDust(bool bOnDust);

    // Null once the owner has gone.
    CVeskGameObject* GetOwner() const;
    bool IsLoaded() const { return m_bLoaded; }
    // An inactive part is silent; the vehicle switches it with its visibility.
    void SetActive(bool bActive) { m_bActive = bActive; }
    bool IsActive() const { return m_bActive; }
    void SetPlayerVehicle(bool bPlayer) { m_bPlayer = bPlayer; }
    bool IsPlayerVehicle() const { return m_bPlayer; }
    const SgPoint3& GetVelocity() const { return m_kVelocity; }
    const SgPoint3& GetPosition() const { return m_kPosition; }

private:
    bool m_bLoaded = false;
    CVeskObjectRef m_kOwner;
    SgPoint3 m_kPosition{0, 0, 0};
    SgPoint3 m_kVelocity{0, 0, 0};
    bool m_bActive = true;
    bool m_bPlayer = false;
};
