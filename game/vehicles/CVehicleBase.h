#pragma once
// The drivable race entity: its pose and velocities read back from the physics each frame, the
// state of its four wheels, the driver's raw inputs, and where it is on the track: the waypoint it
// is registered at and the look-ahead links behind and ahead of it. The cheap traffic cars derive
// from it directly; the race car (CVehicle) adds controls, damage, sound and its other parts.
#include <cstdint>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "game/vehicles/CWaypointLink.h"
#include "game/vehicles/controls/CVehicleControlTarget.h"
#include "game/world/CRaceGameObjectEntity.h"

class CGOPhysicalVehicle;
class CPhysicalObject;
class CVeskGameLevel;
class CVeskGameObjectGraphicalVehicle;
class CVeskGameObjectWaypoint;

// One wheel as the vehicle last read it, in the physics vehicle's wheel order.
struct CVehicleWheelState {
    SgPoint3 m_kPosition{0.0f, 0.0f, 0.0f};
    SgMatrix3 m_kRotation{0, 0, 0, 0, 0, 0, 0, 0, 0};
    float m_fRotationSpeed = 0.0f;
    float m_fUnused = 0.0f;
    // 0..1.
    float m_fSkidIntensity = 0.0f;
    float m_fSlip = 0.0f;
};

class CVehicleBase : public CRaceGameObjectEntity {
public:
    static constexpr int kWheelCount = 4;

    CVehicleBase(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVehicleBase() override;

    // With the level's physics running the physics is synced and read back; the waypoints
    // always follow.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // The headlights follow the level's night setting.
    void OnAddedToLevel() override;

    // Stores the part, which the level owns, and links it back to the car; the lighting
    // properties get the car as their shadow caster.
    virtual void SetGraphicalPart(CVeskGameObjectGraphicalVehicle* pkPart, CVeskGameLevel* pkLevel);
    CVeskGameObjectGraphicalVehicle* GetGraphicalPart() const { return m_pkGraphicalPart; }
    virtual void SyncPhysics(const CVeskGameFrameInfo& kInfo);
    virtual void ReadPhysicsState();
    virtual uint32_t AllocateGroupBit(int iVehicleIndex);
    // Registers the vehicle at its nearest waypoint and the look-ahead links along the road.
    virtual void UpdateWaypoints(CVeskGameLevel* pkLevel);
    // Every live link leaves its waypoint: the vehicle's own, then forward, then backward.
    virtual void ClearWaypointLinks();
    // Clears the links and makes the given numbers of look-ahead links, none at a waypoint yet.
    void SetLookAheadCounts(int iBackward, int iForward);

    // The physics part when it is a vehicle's (plain bodies stand in for it in some levels).
    CGOPhysicalVehicle* GetPhysicsPart() const;
    CPhysicalObject* GetPhysicalObject() const;
    CVeskGameObjectWaypoint* GetCurrentWaypoint() const { return m_kWaypointLink.GetWaypoint(); }
    const CWaypointLink& GetWaypointLink() const { return m_kWaypointLink; }
    int GetBackwardLinkCount() const { return m_kBackwardLinks.GetCount(); }
    int GetForwardLinkCount() const { return m_kForwardLinks.GetCount(); }
    const CWaypointLink& GetBackwardLink(int i) const { return *m_kBackwardLinks[i]; }
    const CWaypointLink& GetForwardLink(int i) const { return *m_kForwardLinks[i]; }
    const CVehicleWheelState& GetWheelState(int i) const { return m_akWheels[i]; }
    const SgMatrix3& GetRotation() const { return m_kRotation; }
    const SgPoint3& GetLocalVelocity() const { return m_kLocalVelocity; }
    float GetMaxSpeed() const { return m_fMaxSpeed; }
    int GetCurrentGear() const { return m_iCurrentGear; }
    float GetEngineSpeed() const { return m_fEngineRpm; }
    // The game units of a metre in the level's scene.
    static float GetUnitScale(const CVeskGameLevel* pkLevel);

    CVehicleRawInputs m_kRawInputs;
    // World units.
    SgPoint3 m_kPosition{0.0f, 0.0f, 0.0f};
    // Physics units (metres) per second, world axes.
    SgPoint3 m_kVelocity{0.0f, 0.0f, 0.0f};

protected:
    // The physics object's pose and velocity into the fields; false without a physical object.
    bool CopyPose(CPhysicalObject* pkObject);

    // The level owns it.
    CVeskGameObjectGraphicalVehicle* m_pkGraphicalPart = nullptr;
    CVehicleWheelState m_akWheels[kWheelCount];
    SgMatrix3 m_kRotation{0, 0, 0, 0, 0, 0, 0, 0, 0};
    SgPoint3 m_kLocalVelocity{0.0f, 0.0f, 0.0f};
    // Physics units per second, negative backwards.
    float m_fSpeed = 0.0f;
    float m_fMaxSpeed = 0.0f;
    int m_iCurrentGear = 0;
    float m_fEngineRpm = 0.0f;
    CWaypointLink m_kWaypointLink;
    CVeskArray<CWaypointLink*> m_kBackwardLinks;
    CVeskArray<CWaypointLink*> m_kForwardLinks;

private:
    void FreeLookAheadLinks();
};
