#pragma once
// A car of the race. For now it holds only what track objects read and change: damage, the wheels'
// water and dust flags, the respawn point, the player flag, money, nitro, the reverb type of its
// sounds, and where it is and how fast it goes. The car's physics, controls, graphics and sound come
// with the vehicles' own classes.
#include <cstdint>
#include <memory>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/vehicles/CAudibleVehicle.h"
#include "game/vehicles/CVehicleCollisionHandler.h"
#include "game/vehicles/CVehicleEffect.h"
#include "game/vehicles/CVehicleType.h"
#include "game/vehicles/CVehicleUpdateState.h"
#include "game/world/CRaceGameObjectEntity.h"

class CGOPhysicalVehicle;
class CVeskGameObjectGraphicalVehicle;
class CVeskGameObjectWithVehiclePhysicsWheel;

class CVehicle : public CRaceGameObjectEntity {
public:
    CVehicle(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVehicle() override;

    // Lowers the damage level (0..1, 1 a total loss) by the amount, kept in 0..1; nothing while
    // damage is off.
    void RepairDamage(float fAmount);
    void SetInWater(bool bInWater) { m_bInWater = bInWater; }
    void SetOnDust(bool bOnDust) { m_bOnDust = bOnDust; }
    // The next respawn puts the car at the waypoint (-1: the nearest one), facing the track's
    // forward direction when bForward is set.
    void SetRespawnPoint(int iWaypoint, bool bForward);

    bool IsDamageEnabled() const { return m_bDamageEnabled; }
    void SetDamageEnabled(bool bEnabled) { m_bDamageEnabled = bEnabled; }
    float GetDamage() const { return m_fDamage; }
    void SetDamage(float fDamage) { m_fDamage = fDamage; }
    bool IsTotalLoss() const { return m_fDamage >= 1.0f; }
    bool IsInWater() const { return m_bInWater; }
    bool IsOnDust() const { return m_bOnDust; }
    bool IsRespawnPointSet() const { return m_bRespawnPointSet; }
    int GetRespawnWaypoint() const { return m_iRespawnWaypoint; }
    bool GetRespawnForward() const { return m_bRespawnForward; }

    // A human player's car.
    bool m_bPlayer = false;
    int32_t m_iMoney = 0;
    // 0..1.
    float m_fNitro = 0.0f;
    int32_t m_iReverbType = 0;
    // World units.
    SgPoint3 m_kPosition{0, 0, 0};
    // Physics units (world units x 0.1).
    SgPoint3 m_kVelocity{0, 0, 0};

private:
    bool m_bDamageEnabled = true;
    float m_fDamage = 0.0f;
    bool m_bInWater = false;
    bool m_bOnDust = false;
    bool m_bRespawnPointSet = false;
    int m_iRespawnWaypoint = -1;
    bool m_bRespawnForward = true;

    // Factory slots: the vehicle's parts, made once by its type (CVehicleType::CreateVehicleObject)
    // in the order the type gives; each takes the creation arguments and the level's creation
    // context. Vehicle kinds with parts of their own override them.
public:
    static constexpr int kMaxWheelObjects = 4;

    // A new CGOPhysicalVehicle told the car's name and number; its body comes later from the node.
    virtual void CreatePhysicsPart(CVehicleType::CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext);
    virtual void CreateCollisionHandler(CVehicleType::CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext);
    // One wheel object per child node whose INI text has [General] Type "wheel", in child order
    // (at most four), through the level's "VEHICLEwheel" type; each child's place is a wheel
    // position of the physics part.
    virtual void CreateWheels(CVehicleType::CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext);
    // Each physics wheel's user value becomes its wheel object.
    virtual void AttachWheelsToPhysics();
    virtual void LoadPhysicsSkins(CVehicleType::CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext,
                                  const VeskString& kObjectName);
    // Through the level's "GraphicVehicle" type; null without one.
    virtual CVeskGameObjectGraphicalVehicle* CreateGraphicalPart(CVehicleType::CCreateArgs& kArgs,
                                                                 const CVeskGameObjectDescription& kContext);
    virtual void SetGraphicalPart(CVeskGameObjectGraphicalVehicle* pkPart, CVeskGameLevel* pkLevel);
    // Loads the arguments' sound settings when they name some.
    virtual void CreateAudiblePart(CVehicleType::CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext);
    virtual void CreateVehicleEffect(CVehicleType::CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext);
    // A fresh collision-group bit for the physics part.
    virtual uint32_t AllocateGroupBit(int iVehicleIndex);
    // How many waypoints the vehicle looks behind and ahead.
    void SetLookAheadCounts(int iBackward, int iForward);
    void SetUpdateState(CVehicleUpdateState* pkState) { m_spUpdateState = pkState; }
    void SetVehicleName(const VeskString& kName) { m_kVehicleName = kName; }
    void SetVehicleIndex(int iIndex) { m_iVehicleIndex = iIndex; }

    CGOPhysicalVehicle* GetPhysicsPart() const;
    CVehicleCollisionHandler* GetCollisionHandler() const { return m_pkCollisionHandler.get(); }
    CVeskGameObjectGraphicalVehicle* GetGraphicalPart() const { return m_pkGraphicalPart; }
    CAudibleVehicle* GetAudiblePart() const { return m_pkAudiblePart.get(); }
    CVehicleEffect* GetVehicleEffect() const { return m_spVehicleEffect.Get(); }
    CVehicleUpdateState* GetUpdateState() const { return m_spUpdateState.Get(); }
    CVeskGameObjectWithVehiclePhysicsWheel* GetWheelObject(int iWheel) const {
        return iWheel >= 0 && iWheel < kMaxWheelObjects ? m_apkWheelObjects[iWheel] : nullptr;
    }
    const VeskString& GetVehicleName() const { return m_kVehicleName; }
    int GetVehicleIndex() const { return m_iVehicleIndex; }
    int GetLookBehindCount() const { return m_iLookBehindCount; }
    int GetLookAheadCount() const { return m_iLookAheadCount; }

private:
    std::unique_ptr<CVehicleCollisionHandler> m_pkCollisionHandler;
    std::unique_ptr<CAudibleVehicle> m_pkAudiblePart;
    CVeskRCPtr<CVehicleEffect> m_spVehicleEffect;
    CVeskRCPtr<CVehicleUpdateState> m_spUpdateState;
    // The level owns the graphical part and the wheel objects.
    CVeskGameObjectGraphicalVehicle* m_pkGraphicalPart = nullptr;
    CVeskGameObjectWithVehiclePhysicsWheel* m_apkWheelObjects[kMaxWheelObjects] = {};
    VeskString m_kVehicleName{""};
    int m_iVehicleIndex = 0;
    int m_iLookBehindCount = 0;
    int m_iLookAheadCount = 0;
};
