#pragma once
// A race car: the drivable entity with its control record, damage, respawn and the flags the race
// set-up and track objects set. Each frame it hands the control record its driver's strategy
// filled in the previous frame to the physics, so controls act one physics step later, reads the
// physics back and keeps its waypoint registration. The player vehicle derives from it.
#include <cstdint>
#include <memory>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/effects/VehicleEffectKind.h"
#include "game/physics/CVehicleControls.h"
#include "game/vehicles/CVehicleBase.h"
#include "game/vehicles/CVehicleCollisionHandler.h"
#include "game/vehicles/CVehicleType.h"
#include "game/vehicles/CVehicleUpdateState.h"
#include "game/vehicles/controls/CVehicleControlTarget.h"
#include "game/vehicles/graphics/CVehicleEffect.h"
#include "game/vehicles/graphics/CVehicleEffectHull.h"
#include "game/vehicles/sound/CAudibleVehicle.h"

class CPhysicalCollisionInfo;
class CPhysicalGeometry;
class CVehicleDriver;
class CVeskGameObjectGraphicalVehicle;
class CVeskGameObjectWithVehiclePhysicsWheel;

class CVehicle : public CVehicleBase, public CVehicleControlTarget {
public:
    CVehicle(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVehicle() override;

    // The twelve steps of the frame: pending respawn, physics sync and read, waypoints, effects,
    // node transforms, visibility, sound, chained objects and the update state.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // The engine culls the node: false while the car is hidden; otherwise the update state's
    // detail step runs.
    bool IsInViewRange(SgAVObject* pkNode, SgCamera* pkCamera) override;
    // Heard by the audible part, then registered by the collision handler, while response is on.
    void OnCollision(CPhysicalCollisionInfo* pkInfo) override;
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

    // ---- Damage, kept by the collision handler's registration
    // Lowers the damage by the amount while damage is on (a negative amount damages); the
    // graphical part's regions change with it.
    void RepairDamage(float fAmount);
    bool IsDamageEnabled() const { return m_bDamageEnabled; }
    // Switching off also clears the graphical part's damage-model state.
    void SetDamageEnabled(bool bEnabled);
    // 0..1.
    float GetDamage() const { return m_pkCollisionHandler->GetDamageLevel(); }
    void SetDamage(float fDamage) { m_pkCollisionHandler->SetDamageLevel(fDamage); }
    // Stays set once reached, whatever repairs follow.
    bool IsTotalLoss() const { return m_pkCollisionHandler->IsTotalLoss(); }

    // ---- Flags
    // The surface triggers: the flags, then the audible part's surface sounds.
    void SetInWater(bool bInWater);
    void SetOnDust(bool bOnDust);
    bool IsInWater() const { return m_bInWater; }
    bool IsOnDust() const { return m_bOnDust; }
    // Also the audible part's player flag when sound is on.
    void SetPlayerVehicle(bool bPlayer);
    bool IsPlayerVehicle() const { return m_bPlayer; }
    // Cameras inside the car hide it.
    void SetVisible(bool bVisible);
    bool IsVisible() const { return m_bVisible; }
    // Starts the horn once, stopping it first when it plays; nothing without a horn sound.
    void PlayHorn();
    void SetWheelEffectsEnabled(bool bEnabled) { m_bWheelEffectsEnabled = bEnabled; }
    bool AreWheelEffectsEnabled() const { return m_bWheelEffectsEnabled; }
    void SetCollisionResponseEnabled(bool bEnabled) { m_bCollisionResponse = bEnabled; }
    bool IsRespawnPending() const { return m_bRespawnPending; }
    int GetRespawnWaypoint() const { return m_iRespawnWaypoint; }
    bool GetRespawnForward() const { return m_bRespawnForward; }

    CVehicleDriver* GetDriver() const { return m_pkDriver; }
    void SetDriver(CVehicleDriver* pkDriver) { m_pkDriver = pkDriver; }
    const VeskString& GetVehicleName() const { return m_kVehicleName; }
    int GetVehicleIndex() const { return m_iVehicleIndex; }
    void SetVehicleName(const VeskString& kName) { m_kVehicleName = kName; }
    void SetVehicleIndex(int iIndex) { m_iVehicleIndex = iIndex; }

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
    // The physics vehicle's turbo boost factor ("MaxTurboBoostFactor"): a car has a turbo when it
    // is above 1, and the computer drivers take it as the car's straight-line speed factor; 0
    // without a physics vehicle.
    virtual float GetStraightLineSpeedFactor() const;
    bool HasTurbo() const { return GetStraightLineSpeedFactor() > 1.0f; }

    // A human player's car.
    bool m_bPlayer = false;
    // The reverb of the environment the car is in, for its sounds.
    int32_t m_iReverbType = 0;

    // ---- Factory slots: the vehicle's parts, made once by its type
    // (CVehicleType::CreateVehicleObject) in the order the type gives; each takes the creation
    // arguments and the level's creation context. Vehicle kinds with parts of their own override
    // them.
    static constexpr int kMaxWheelObjects = 4;
    // The object that alternative physics files hold.
    static constexpr const char* kPhysicsObjectName = "Car_Humvee";

    // A new CGOPhysicalVehicle told the car's name and number; its body comes later from the node.
    virtual void CreatePhysicsPart(CVehicleType::CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext);
    virtual void CreateCollisionHandler(CVehicleType::CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext);
    // One wheel object per child node whose INI text has [General] Type "wheel", in child order
    // (at most four), through the level's "VEHICLEwheel" type; each child's place is a wheel
    // position of the physics part.
    virtual void CreateWheels(CVehicleType::CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext);
    // Each physics wheel's user value becomes its wheel object.
    virtual void AttachWheelsToPhysics();
    // The body's own geometry, then one named world geometry per "PhysicsAltVrfFilename%d" of
    // the vehicle INI's [physics] until "None"; files that do not load are skipped.
    virtual void LoadPhysicsSkins(CVehicleType::CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext,
                                  const VeskString& kObjectName);
    // Through the level's "GraphicVehicle" type; null without one.
    virtual CVeskGameObjectGraphicalVehicle* CreateGraphicalPart(CVehicleType::CCreateArgs& kArgs,
                                                                 const CVeskGameObjectDescription& kContext);
    // The base's work; the effect hull over the part comes with the damage registration's work.
    void SetGraphicalPart(CVeskGameObjectGraphicalVehicle* pkPart, CVeskGameLevel* pkLevel) override;
    // Loads the arguments' sound settings when they name some.
    virtual void CreateAudiblePart(CVehicleType::CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext);
    virtual void CreateVehicleEffect(CVehicleType::CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext);
    void SetUpdateState(CVehicleUpdateState* pkState) { m_spUpdateState = pkState; }

    CVehicleCollisionHandler* GetCollisionHandler() const { return m_pkCollisionHandler.get(); }
    CAudibleVehicle* GetAudiblePart() const { return m_pkAudiblePart.get(); }
    CVehicleEffect* GetVehicleEffect() const { return m_spVehicleEffect.Get(); }
    // Made for each graphical part the vehicle gets.
    CVehicleEffectHull* GetEffectHull() const { return m_spEffectHull.Get(); }
    CVehicleUpdateState* GetUpdateState() const { return m_spUpdateState.Get(); }
    CVeskGameObjectWithVehiclePhysicsWheel* GetWheelObject(int iWheel) const {
        return iWheel >= 0 && iWheel < kMaxWheelObjects ? m_apkWheelObjects[iWheel] : nullptr;
    }
    int GetLookBehindCount() const { return GetBackwardLinkCount(); }
    int GetLookAheadCount() const { return GetForwardLinkCount(); }
    // The physics world's geometries: the body's own first, then the alternatives.
    int GetPhysicsSkinCount() const { return m_kPhysicsSkins.GetCount(); }
    CPhysicalGeometry* GetPhysicsSkin(int i) const { return m_kPhysicsSkins[i]; }

protected:
    // A lighting property of the shadow-map kind needs the node's full update; otherwise the
    // local transform is copied.
    bool NeedsFullNodeUpdate() const;
    // The audible part follows the visibility, gets positions in metres and the body's velocity,
    // and starts or stops the turbo sound as the turbo value crosses 0.5.
    void UpdateSound(const CVeskGameFrameInfo& kInfo, bool bVisible);

    std::unique_ptr<CAudibleVehicle> m_pkAudiblePart;
    std::unique_ptr<CVehicleCollisionHandler> m_pkCollisionHandler;
    CVeskArray<CPhysicalGeometry*> m_kPhysicsSkins;
    CVeskRCPtr<CVehicleUpdateState> m_spUpdateState;
    CVeskRCPtr<CVehicleEffect> m_spVehicleEffect;
    CVeskRCPtr<CVehicleEffectHull> m_spEffectHull;
    // The level owns the wheel objects.
    CVeskGameObjectWithVehiclePhysicsWheel* m_apkWheelObjects[kMaxWheelObjects] = {};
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
    bool m_bInWater = false;
    bool m_bOnDust = false;
};
