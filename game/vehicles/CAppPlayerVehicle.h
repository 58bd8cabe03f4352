#pragma once
// A car that races: a vehicle with the record of its race. The track's detection phantoms report
// the start line, the finish line and the checkpoints; the level's waypoint ring gives the car's
// progress and direction every frame. The race set-up fills the record's set-up fields, the race
// controller ranks the cars with it and ends the race.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/vehicles/CAppRaceParticipant.h"
#include "game/vehicles/CVehicle.h"

class CVehicleDriver;
class CWaypointLink;
class CVeskWaypointSystem;
struct CVeskGameFrameInfo;

class CAppPlayerVehicleInfo : public CVeskObjectVirtualNoCopy {
public:
    static constexpr int kRolePolice = 3;
    static constexpr int kRoleFugitive = 4;

    CAppPlayerVehicleInfo();
    ~CAppPlayerVehicleInfo() override;

    // Initialises on the first call, follows the car's waypoint (null link: none) and measures
    // direction and distance against the level's waypoint ring.
    virtual void Update(const CVeskGameFrameInfo& kInfo, const CWaypointLink* pkLink, const SgPoint3& kPosition,
                        const SgMatrix3& kRotation);

    // "Start", "Finish", "StartFinish" or "CheckPoint", in any case; other names are ignored.
    void OnPhantomPassed(int32_t iId, const VeskString& kFunction, const CVeskGameFrameInfo& kInfo);
    void OnStartPassed(const CVeskGameFrameInfo& kInfo);
    void OnFinishPassed(const CVeskGameFrameInfo& kInfo);
    void OnCheckPointPassed(int32_t iId);
    // Appended only when the recorded times are as many as the laps completed, so entry k is lap k.
    void AddLapTime(float fTime);
    // The caller keeps the index below the number of laps recorded.
    float GetLapTime(int iIndex) const { return m_kLapTimes[iIndex]; }
    int GetLapTimeCount() const { return m_kLapTimes.GetCount(); }
    // The time of the fastest lap; 0 without one.
    float GetBestLapTime() const;
    float GetRaceTime(const CVeskGameFrameInfo& kInfo) const;
    float GetTimeLeft() const { return m_fTimeLeftFraction * m_fTimeLimit; }
    // The chase's countdown has run out as the race's finish check sees it: no time left. The
    // display's flag alone lags: a limit of 0 leaves no time from the start while the flag waits
    // for a query past the limit's end.
    bool IsTimeUp() const { return !m_bTimeLeftActive || GetTimeLeft() <= 0.0f; }
    // What the head-up display shows. A chase's countdown starts and advances only here.
    float GetDisplayTime(const CVeskGameFrameInfo& kInfo);
    void ConsumeTurbo(float fTimeStep);
    bool IsAheadOf(const CAppPlayerVehicleInfo& kOther) const;
    // The race ends with the car still on its way: its remaining laps at the pace it had over the
    // share of the race it was credited with, never less than the race time it has run. The frame's
    // time is the race clock's, the one its laps were timed by.
    void FinishByEstimate(const CVeskGameFrameInfo& kInfo);
    uint64_t GetCreationIndex() const { return m_uiCreationIndex; }

    // 1 and 2 are the human players; computer police cars 9, 10, ...
    int32_t m_iPlayerId = -1;
    // 0..1.
    float m_fTurboCharge = 0.0f;
    int32_t m_iMoney = 0;
    // 0 leading; written only by the race controller.
    int32_t m_iPosition = -1;
    // -1 until the first finish-line crossing.
    int32_t m_iLapsCompleted = -1;
    // 0 after a start or finish crossing.
    int32_t m_iLastCheckPoint = 0;
    // The controller preset of a human player, from the run settings.
    int32_t m_iControllerIndex = 0;
    // Seconds, one per completed lap.
    CVeskArray<float> m_kLapTimes;
    float m_fRaceTime = 0.0f;
    int32_t m_iBestLap = -1;
    // Chase time limit in seconds; the race set-up writes 0 for other racers.
    float m_fTimeLimit = -1.0f;
    // Game time the limit runs out; -1 before the countdown started.
    float m_fTimeLimitEnd = -1.0f;
    float m_fTimeLeftFraction = 1.0f;
    bool m_bTimeLeftActive = true;
    int32_t m_iCheckPointCount = 0;
    bool m_bInitialized = false;
    // Entry 0 is always 1; entry k is 1 when checkpoint k was passed in order this lap.
    CVeskArray<int32_t> m_kCheckPointFlags;
    int32_t m_iTotalLaps = 0;
    int32_t m_iCurrentWaypoint = 0;
    float m_fNextWaypointDistanceSq = 0.0f;
    bool m_bWrongWay = false;
    // 0 until the first start-line crossing.
    float m_fRaceStartTime = 0.0f;
    float m_fLapStartTime = 0.0f;
    bool m_bUnlimitedTurbo = false;
    float m_fTurboDrainInterval = 0.1f;
    float m_fTurboDrainStep = 0.01f;
    // Waypoints advanced in race direction since the start waypoint.
    int32_t m_iProgress = 0;
    bool m_bFinished = false;
    // Finished by FinishByEstimate: only the first m_iLapTimesCounted lap times were driven and
    // counted at the line, the others are the estimate's share.
    bool m_bEstimated = false;
    int32_t m_iLapTimesCounted = 0;
    // 3 police car, 4 fugitive; every other role races normally.
    int32_t m_iRole = 0;

private:
    void Initialize(const CVeskGameFrameInfo& kInfo);
    void CountCheckPoints(const CVeskGameFrameInfo& kInfo);
    void SetCurrentWaypoint(int32_t iIndex, const CVeskWaypointSystem* pkWaypoints);
    void ClearCheckPointFlags();
    bool AllCheckPointsPassed() const;

    // Stands in for the record's address where two cars tie: the later record ranks ahead.
    uint64_t m_uiCreationIndex;
};

class CAppPlayerVehicle : public CVehicle, public CAppRaceParticipant {
public:
    CAppPlayerVehicle(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CAppPlayerVehicle() override;

    // The record first (while progress is kept), then the pending phantom report, then the
    // vehicle's own update.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    void CreateCollisionHandler(CVehicleType::CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext) override;
    bool IsFinished() const override { return m_kInfo.m_bFinished; }

    CAppPlayerVehicleInfo& GetPlayerInfo() { return m_kInfo; }
    const CAppPlayerVehicleInfo& GetPlayerInfo() const { return m_kInfo; }
    CAppPlayerVehicleInfo& GetInfo() { return m_kInfo; }
    const CAppPlayerVehicleInfo& GetInfo() const { return m_kInfo; }
    // Applied by the next update; a second report in the same frame replaces the first.
    void OnDetectionPhantomPassed(int32_t iId, const VeskString& kFunction);
    bool HasPendingPhantomReport() const { return m_bPhantomPending; }
    // The race set-up clears it for the computer police cars, whose record then stays as it is.
    bool IsProgressEnabled() const { return m_bProgressEnabled; }
    void SetProgressEnabled(bool bEnabled) { m_bProgressEnabled = bEnabled; }
    void FinishByEstimate(const CVeskGameFrameInfo& kInfo) { m_kInfo.FinishByEstimate(kInfo); }

    // ---- What the race rules ask of a racer
    int GetRole() const override { return m_kInfo.m_iRole; }
    int GetPlayerId() const override { return m_kInfo.m_iPlayerId; }
    int GetRacePosition() const override { return m_kInfo.m_iPosition; }
    void SetRacePosition(int iPosition) override { m_kInfo.m_iPosition = iPosition; }
    bool IsProgressFinished() const override { return m_kInfo.m_bFinished; }
    // False against anything but another race car.
    bool IsAheadOf(const CAppRaceParticipant& kOther) const override;
    float GetRemainingTime() const override { return m_kInfo.GetTimeLeft(); }
    bool IsTotalLoss() const override { return CVehicle::IsTotalLoss(); }
    SgPoint3 GetWorldTranslate() const override;
    SgMatrix3 GetWorldRotate() const override;
    void SetCollisionResponse(bool bOn) override { SetCollisionResponseEnabled(bOn); }

    // Not owned; null once the driver has gone.
    CVehicleDriver* GetDriver() const;
    void SetDriver(CVehicleDriver* pkDriver);

private:
    bool m_bPhantomPending = false;
    int32_t m_iPhantomId = 0;
    VeskString m_kPhantomFunction;
    CAppPlayerVehicleInfo m_kInfo;
    bool m_bProgressEnabled = true;
    CVeskObjectRef m_kDriver;
};
