#pragma once
// A car of the race. For now it holds only what track objects read and change: damage, the wheels'
// water and dust flags, the respawn point, the player flag, money, nitro, the reverb type of its
// sounds, and where it is and how fast it goes. The car's physics, controls, graphics and sound come
// with the vehicles' own classes.
#include <cstdint>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "game/world/CRaceGameObjectEntity.h"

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
};
