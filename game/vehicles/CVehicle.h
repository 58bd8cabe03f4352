#pragma once
// A race car: the drivable entity with its control record, damage, respawn and the flags the race
// set-up and track objects set. Each frame it hands the control record its driver's strategy
// filled in the previous frame to the physics, so controls act one physics step later, reads the
// physics back and keeps its waypoint registration. The player vehicle derives from it.
#include <cstdint>

#include "game/physics/CVehicleControls.h"
#include "game/vehicles/CVehicleBase.h"
#include "game/vehicles/CVehicleControlTarget.h"

class CPhysicalCollisionInfo;
class CVehicleDriver;

class CVehicle : public CVehicleBase, public CVehicleControlTarget {
public:
    CVehicle(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVehicle() override;

    void Update(const CVeskGameFrameInfo& kInfo) override;
    void SyncPhysics(const CVeskGameFrameInfo& kInfo) override;
    // Through the cached pose, then speed, gear, revolutions and the wheels of the physical car.
    void ReadPhysicsState() override;
    uint32_t AllocateGroupBit(int iVehicleIndex) override;
    // False: the player vehicle answers from its lap record.
    virtual bool IsFinished() const { return false; }
    // Puts the car back on the track at the waypoint (-1: near where it is), facing along the
    // road (bForward) or against it; bRespawnFlag picks which of the waypoints' two respawn flags
    // must be set. Occupied or unflagged waypoints send the search on through the chunks.
    virtual void Respawn(int iWaypoint, bool bForward, bool bRespawnFlag);
    // Taken at the start of the next update, before the physics sync.
    void RequestRespawn(int iWaypoint, bool bForward);

    // ---- Damage
    // Lowers the damage by the amount while damage is on (a negative amount damages).
    void RepairDamage(float fAmount);
    bool IsDamageEnabled() const { return m_bDamageEnabled; }
    void SetDamageEnabled(bool bEnabled) { m_bDamageEnabled = bEnabled; }
    // 0..1.
    float GetDamage() const { return m_fDamage; }
    void SetDamage(float fDamage) { m_fDamage = fDamage; }
    // Stays set once reached, whatever repairs follow.
    bool IsTotalLoss() const { return m_bTotalLoss; }

    // ---- Flags
    void SetInWater(bool bInWater) { m_bInWater = bInWater; }
    void SetOnDust(bool bOnDust) { m_bOnDust = bOnDust; }
    bool IsInWater() const { return m_bInWater; }
    bool IsOnDust() const { return m_bOnDust; }
    void SetPlayerVehicle(bool bPlayer) { m_bPlayer = bPlayer; }
    bool IsPlayerVehicle() const { return m_bPlayer; }
    bool IsVisible() const { return m_bVisible; }
    void SetCollisionResponseEnabled(bool bEnabled) { m_bCollisionResponse = bEnabled; }
    bool IsRespawnPending() const { return m_bRespawnPending; }
    int GetRespawnWaypoint() const { return m_iRespawnWaypoint; }
    bool GetRespawnForward() const { return m_bRespawnForward; }

    CVehicleDriver* GetDriver() const { return m_pkDriver; }
    void SetDriver(CVehicleDriver* pkDriver) { m_pkDriver = pkDriver; }
    const VeskString& GetVehicleName() const { return m_kVehicleName; }
    int GetVehicleIndex() const { return m_iVehicleIndex; }
    void SetVehicleName(const VeskString& kName, int iIndex) {
        m_kVehicleName = kName;
        m_iVehicleIndex = iIndex;
    }

    // ---- What the controller strategy sees
    CVehicleRawInputs& GetRawInputs() override { return m_kRawInputs; }
    CVehicleControls& GetControls() override { return m_kControls; }
    float GetSpeed() const override { return m_fSpeed; }
    float GetMaxSpeedKmh() const override;
    float GetMaxReverseSpeedKmh() const override;
    float GetEngineRpm() const override { return m_fEngineRpm; }
    float GetMaxRpm() const override;
    float GetMinRpm() const override;
    int GetGearCount() const override;
    float GetPhysicsWheelSlip(int iWheel) const override;
    float GetWheelStateSlip(int iWheel) const override;
    void GetDriveDistribution(float& fLow, float& fHigh, float& fStart, float& fStop) const override;

    // A human player's car.
    bool m_bPlayer = false;
    // Kept here until the race progress record takes them.
    int32_t m_iMoney = 0;
    // 0..1.
    float m_fNitro = 0.0f;
    // The reverb of the environment the car is in, for its sounds.
    int32_t m_iReverbType = 0;

protected:
    CVehicleControls m_kControls;
    CVehicleDriver* m_pkDriver = nullptr;
    VeskString m_kVehicleName;
    int m_iVehicleIndex = 0;
    bool m_bDamageEnabled = false;
    bool m_bWheelEffectsEnabled = false;
    bool m_bVisible = true;
    bool m_bRespawnPending = false;
    int m_iRespawnWaypoint = -1;
    bool m_bRespawnForward = true;
    bool m_bTurboSoundActive = false;
    bool m_bCollisionResponse = true;

private:
    float m_fDamage = 0.0f;
    bool m_bTotalLoss = false;
    bool m_bInWater = false;
    bool m_bOnDust = false;
};

// What a vehicle's effect node or effect shows, as its name says.
enum CVehicleEffectKind {
    VEHICLE_EFFECT_SKID_SMOKE = 0,
    VEHICLE_EFFECT_TURBO_SPARKS = 1,
    VEHICLE_EFFECT_WATER_SPLASH = 2,
    VEHICLE_EFFECT_GRASS = 3,
    VEHICLE_EFFECT_TARMAC = 4,
    VEHICLE_EFFECT_DUST = 5,
    VEHICLE_EFFECT_DAMAGE_SPARKS = 6,
    VEHICLE_EFFECT_SCRATCH_SPARKS = 7,
    VEHICLE_EFFECT_ENGINE_FIRE = 8,
    VEHICLE_EFFECT_ENGINE_SMOKE = 9,
    VEHICLE_EFFECT_REAR_LIGHT = 10,
    VEHICLE_EFFECT_BRAKE_LIGHT = 11,
    VEHICLE_EFFECT_HEADLIGHT = 12,
    VEHICLE_EFFECT_REVERSING_LIGHT = 13,
    VEHICLE_EFFECT_SIREN = 14,
    VEHICLE_EFFECT_RIGHT_INDICATOR = 15,
    VEHICLE_EFFECT_LEFT_INDICATOR = 16,
    VEHICLE_EFFECT_NONE = 17,
};

// The first word of a fixed list that the name holds, in any letter case, decides; where words
// overlap the list's order counts ("grass" and "tarmac" give tarmac).
int GetVehicleEffectKind(const VeskString& kName);
