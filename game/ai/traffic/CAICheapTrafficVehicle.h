#pragma once
// An ambient traffic car: a box body pushed at two points instead of the race car's raycast
// physics, a steering and speed rule of a few lines over the waypoint chain, and a reservation of
// the waypoint it drives to, so that cars queue behind each other instead of colliding. The
// traffic generator places, deactivates and reuses them.
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/objects/CVeskGameObjectPhysics.h"
#include "game/vehicles/CVehicleBase.h"
#include "game/vehicles/CWaypointLink.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicleType.h"

class CAICheapTrafficVehicleType;
class CAICheapTrafficVehicleUpdateState;
class CPhysicalObject;
class CSndSource;
class CVeskGameObjectWaypoint;
class CVeskRandom;

// What one cheap physics step works on; world axes, the rotation's columns are the local side,
// forward and up axes.
struct CCheapPhysicsInput {
    float m_fMass = 0.0f;
    SgMatrix3 m_kRotation = SgMatrix3::IDENTITY;
    SgPoint3 m_kVelocity{0.0f, 0.0f, 0.0f};
    // About the body's own up axis.
    float m_fYawSpeed = 0.0f;
    float m_fThrottle = 0.0f;
    float m_fSteering = 0.0f;
};

// The two forces in local axes, already limited.
struct CCheapPhysicsForces {
    SgPoint3 m_kFront{0.0f, 0.0f, 0.0f};
    SgPoint3 m_kRear{0.0f, 0.0f, 0.0f};
    bool m_bUpright = false;
    // 0 when tipped over.
    float m_fDriveFactor = 0.0f;
    float m_fForwardSpeed = 0.0f;
};

// The traffic car's physics: a body with a force point near the front and one near the rear.
class CCheapPhysicalVehicle : public CVeskGameObjectPhysics {
public:
    static constexpr float UPRIGHT_MIN_UP = 0.7f;
    static constexpr float FORCE_LIMIT_PER_MASS = 5.0f;
    static constexpr float FORCE_POINT_HEIGHT = 5.0f;

    // The forces of one step; nothing here touches a body.
    static CCheapPhysicsForces ComputeForces(const CCheapPhysicsInput& kInput);

    // The force points (0, front, 5) and (0, rear, 5) in local units; false without a body.
    bool AddForcePoints(float fFront, float fRear);
    void Step(float fDt, float fThrottle, float fSteering);
    float GetLastForwardSpeed() const { return m_fLastForwardSpeed; }
    int GetFrontActuator() const { return m_iFront; }
    int GetRearActuator() const { return m_iRear; }

private:
    int m_iRear = -1;
    int m_iFront = -1;
    float m_fLastForwardSpeed = 0.0f;
};

// The graphics' creation arguments: the colour is drawn once, among at most ten "Color%d" sets,
// and a car name already seen with that colour gets none, so that the type shows variety.
class CAICheapTrafficVehicleArgs : public CVeskGameObjectGraphicalVehicleType::CArgs {
public:
    static constexpr int NOT_CHOSEN = -2;
    static constexpr int MAX_COLORS = 10;

    CAICheapTrafficVehicleArgs(CAICheapTrafficVehicleType* pkType, const VeskString& kCarName)
        : m_pkType(pkType), m_kCarName(kCarName) {}

    // The colour index for c available sets: -1 for none or an already used pair.
    static int ChooseColor(CAICheapTrafficVehicleType* pkType, const VeskString& kCarName, int iAvailable,
                           CVeskRandom& kRandom);
    void Choose(int iAvailable);
    VeskString GetColorSetName() const override;
    int GetColorSetIndex() const override { return m_iColorIndex < 0 ? 0 : m_iColorIndex; }

    int m_iColorIndex = NOT_CHOSEN;
    CAICheapTrafficVehicleType* m_pkType;
    VeskString m_kCarName;
};

class CAICheapTrafficVehicle : public CVehicleBase {
public:
    // The traffic flag of a waypoint's route mask.
    static constexpr int TRAFFIC_ROUTE_BIT = 1;
    static constexpr float START_LOOKAHEAD_SPEED = 20.0f;
    static constexpr float STRAIGHT_LOOKAHEAD_SPEED = 40.0f;
    static constexpr float STRAIGHT_COSINE = 0.98f;
    static constexpr int LOOKAHEAD_COUNT = 4;
    static constexpr float BRAKE_LIGHT_BELOW = 0.01f;
    // Light switches of the graphical vehicle.
    static constexpr int LIGHT_BRAKE = 1;
    static constexpr int LIGHT_INDICATOR_1 = 5;
    static constexpr int LIGHT_INDICATOR_2 = 6;
    static constexpr int LIGHT_COUNT = 7;

    CAICheapTrafficVehicle(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CAICheapTrafficVehicle() override;

    // The speed allowed by the road after r and the weighted average of the points looked at.
    static float LookAheadSpeed(const SgPoint3& kPosition, const SgPoint3& kForward, const CVeskGameObjectWaypoint* pkNext,
                                const int aiChoices[3], int iCount, SgPoint3* pkAverage);
    // 0 straight, else 2 when (velocity x direction).z is not negative, else 1.
    static int IndicatorStateFor(const SgPoint3& kVelocity, const SgPoint3& kToAverage);
    // 0.4 s on, 0.4 s off from the start.
    static bool IsIndicatorLit(float fTime, float fStart);
    // Throttle for the wanted speed against the forward speed.
    static float ThrottleFor(float fWanted, float fForwardSpeed);

    void Update(const CVeskGameFrameInfo& kInfo) override;
    // Active and, with a detail state, seen by it. Asked for the model's root and for the box's
    // node; with a model the box is never drawn, being the physics shape only.
    bool IsInViewRange(SgAVObject* pkNode, SgCamera* pkCamera) override;
    void UpdateWaypoints(CVeskGameLevel* pkLevel) override;
    // Marks the car when it touched another vehicle.
    void OnCollision(CPhysicalCollisionInfo* pkInfo) override;
    // Also hides the model, which stays in the scene, and stops culling from asking about it.
    void OnRemovedFromLevel() override;
    // The model hangs under the level's scene root beside the box's node, not under it: culling
    // asks the car about the model's root too.
    void SetGraphicalPart(CVeskGameObjectGraphicalVehicle* pkPart, CVeskGameLevel* pkLevel) override;

    // The node at P facing Q, the body there and enabled, the sound looping, every timer cleared.
    void Place(const SgPoint3& kPosition, const SgPoint3& kNext);
    void Deactivate();
    // The model drawn or hidden with the car.
    void ShowGraphics(bool bShow);
    // The driving rule: fills throttle and steering and the light switches.
    void Drive();
    // The indicator state from the velocity and the look-ahead average, with its start time.
    void UpdateIndicators(float fGameTime);
    // The detail state's share: indicators only above the low detail level and once the
    // look-ahead has moved since the last time.
    void UpdateIndicatorsForDetail(int iDetail, float fGameTime);

    CCheapPhysicalVehicle* GetCheapPhysics() const;
    // Null when the sound engine made none; every use allows for that.
    void SetEngineSound(CSndSource* pkSource, const VeskString& kSoundType);
    CSndSource* GetEngineSound() const { return m_spEngineSound.Get(); }
    const VeskString& GetSoundTypeName() const { return m_kSoundTypeName; }
    void SetUpdateState(CAICheapTrafficVehicleUpdateState* pkState);
    CAICheapTrafficVehicleUpdateState* GetUpdateState() const { return m_spUpdateState.Get(); }
    CVeskGameObjectWaypoint* GetNextWaypoint() const { return m_kNextLink.GetWaypoint(); }
    bool IsActive() const { return m_bActive; }
    bool IsBrakeLightOn() const { return m_abLights[LIGHT_BRAKE]; }
    bool GetLight(int i) const { return m_abLights[i]; }
    int GetIndicatorState() const { return m_iIndicatorState; }
    float GetIndicatorStart() const { return m_fIndicatorStart; }
    const SgPoint3& GetLookAheadAverage() const { return m_kLookAheadAverage; }
    float GetThrottle() const { return m_fThrottle; }
    float GetSteering() const { return m_fSteering; }
    float GetWantedSpeed() const { return m_fWantedSpeed; }
    int GetSpawnCount() const { return m_iSpawnCount; }
    bool IsSeen() const { return m_bSeen; }
    float GetUnseenTime() const { return m_fUnseenTime; }
    float GetTimeOnWaypoint() const { return m_fTimeOnWaypoint; }
    bool HasLightsByDay() const { return m_bLightsByDay; }
    bool HasCollided() const { return m_bCollided; }

    float m_fCruisingSpeed = 0.0f;
    int m_iRouteKey = -1;
    int m_aiBranchChoice[3] = {0, 1, 2};
    bool m_bSeen = false;
    float m_fUnseenTime = 0.0f;
    float m_fTimeOnWaypoint = 0.0f;

private:
    bool IsBodyActive() const;
    void DropReservations();

    int m_iIndicatorState = 0;
    SgPoint3 m_kLookAheadAverage{0.0f, 0.0f, 0.0f};
    float m_fIndicatorStart = -1.0f;
    CWaypointLink m_kNextLink;
    bool m_bActive = false;
    CVeskRCPtr<CSndSource> m_spEngineSound;
    VeskString m_kSoundTypeName;
    int m_iSpawnCount = 0;
    float m_fActiveTime = 0.0f;
    bool m_bCollided = false;
    float m_fThrottle = 0.0f;
    float m_fSteering = 0.0f;
    float m_fWantedSpeed = 0.0f;
    bool m_bLightsByDay = false;
    bool m_bLookAheadMoved = false;
    bool m_abLights[LIGHT_COUNT] = {};
    CVeskRCPtr<CAICheapTrafficVehicleUpdateState> m_spUpdateState;
    // The model's root, kept (and counted) in the extra nodes; never followed into the graphical
    // part, which the level may destroy first.
    SgAVObject* m_pkModelRoot = nullptr;
};
