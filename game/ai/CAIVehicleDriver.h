#pragma once
// The base of every computer driver. Each racing frame it picks the best of its weighted goals
// and lets that goal drive; every goal drives through Drive, which steers towards a point along a
// direction at a wanted speed with the car's driving model from "CurveData.INI" (the highest
// speed for each curve radius, the braking deceleration, the steering damping) and the handbrake
// settings of the driver's settings file.
//
// Units: positions and distances in game units, speeds in metres per second.
#include <cstdint>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/ai/CAIGoalManager.h"
#include "game/ai/CAIHandbrakeSettings.h"
#include "game/vehicles/controls/CVehicleDriver.h"

class CAIGoal;
class CAIGoalComposite;
class CVeskGameLevel;
class CVeskGameObjectWaypoint;
class CVeskIniFile;
class CVeskIniSection;

class CAIVehicleDriver : public CVehicleDriver {
public:
    // Drive systems of the car's controller strategy.
    static constexpr int DRIVE_SYSTEM_DEFAULT = 0;
    static constexpr int DRIVE_SYSTEM_TRACTION_CONTROL = 1;
    static constexpr float KMH_TO_MS = 0.2777778f;
    static constexpr const char* CURVE_DATA_FILE = "CurveData.INI";

    // Path flags of the waypoint following.
    static constexpr int PATH_REQUIRE_RACERS = 0x1;
    static constexpr int PATH_REQUIRE_TRAFFIC = 0x2;
    static constexpr int PATH_CUTOFFS = 0x10;
    static constexpr int PATH_HANDBRAKE = 0x40;
    static constexpr int PATH_ALTERNATE_ROUTES = 0x200;
    // Flag bits of the waypoints the path following reads.
    static constexpr int32_t WT_ALLOW_RACERS = 0x1;
    static constexpr int32_t WT_ALLOW_TRAFFIC = 0x2;
    static constexpr int32_t WT_ALLOW_RACER_CUTOFF = 0x10;
    static constexpr int32_t WT_ALLOW_RACER_HANDBRAKE = 0x40;
    static constexpr int32_t WT_RACER_ALTERNATE_ROUTE = 0x200;
    // No limit for DriveAlongWaypoints' maximum speed.
    static constexpr float NO_SPEED_LIMIT = 10000.0f;

    // One step of a look-ahead path: how it was reached, the curve radius towards it (game
    // units) and where it is.
    struct CPathEntry {
        enum Kind { KIND_NEXT = 1, KIND_BRANCH1 = 2, KIND_BRANCH2 = 3, KIND_CUTOFF = 4, KIND_ALTERNATE = 5 };
        int m_iKind = KIND_NEXT;
        float m_fRadius = 0.0f;
        SgPoint3 m_kPosition{0.0f, 0.0f, 0.0f};
    };

    // A handbrake manoeuvre's window: from its start until duration seconds later.
    struct CHandbrakeWindow {
        float m_fDuration = 0.0f;
        // -1: starts at the next update.
        float m_fEndTime = -1.0f;
        float m_fFraction = 1.0f;
        bool m_bActive = true;
    };

    CAIVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType, int iIndex);
    ~CAIVehicleDriver() override;

    // Keeps the car's physics awake and advances the handbrake window, then the driver's update.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // The goal selection: the best goal becomes the current one (the old one deactivated first)
    // and drives this frame.
    void UpdateRacing(const CVeskGameFrameInfo& kInfo) override;
    void UpdateBeforeStart(const CVeskGameFrameInfo& kInfo) override = 0;
    void UpdateFinished(const CVeskGameFrameInfo& kInfo) override = 0;
    void UpdateRaceOver(const CVeskGameFrameInfo& kInfo) override = 0;
    void UpdateWrecked(const CVeskGameFrameInfo& kInfo) override = 0;

    // A new composite from the goals section replaces the manager's tree.
    virtual void CreateGoals();
    // A new goal for the name (any case), null for names the driver does not know.
    virtual CAIGoal* CreateGoal(const VeskString& kName, float fWeight);
    virtual bool MayBoost() const;
    // ".\AI.ini" through the INI cache.
    virtual CVeskIniFile* GetSettingsIni();
    // Section "Goals" of the settings file, made when missing.
    virtual CVeskIniSection* GetGoalsSection();
    // Sets every input of the car's controller for this frame: towards the target point along the
    // target direction, at the wanted speed relative to the reference speed (the speed the point
    // moves at). The throttle is scaled, then limited; a boost asks for the limit as turbo.
    virtual void Drive(const CVeskGameFrameInfo& kInfo, const SgPoint3& kTarget, const SgPoint3& kDirection,
                       float fReferenceSpeed, float fWantedSpeed, bool bBoostAllowed, bool bTightSteering,
                       float fThrottleLimit, float fThrottleScale);

    // Races along the waypoints from the car's own waypoint on the route key's side (-1 any):
    // the look-ahead path gives the target point, direction and curve speeds, averaged by the
    // boldness (0.5..2) and capped by the car's top speed and the maximum (m/s); straights allow
    // the boost the caller allows, slower cars ahead lower the speed, and a blocked driver
    // flashes its lights and sounds the horn. Without a waypoint or a path the controls stay
    // reset. The speed factor (0..2) limits the throttle.
    void DriveAlongWaypoints(const CVeskGameFrameInfo& kInfo, int iRouteKey, int iPathFlags, bool bBoostAllowed,
                             float fBoldness, float fSpeedFactor, float fMaxSpeed, bool bAvoidOccupied);
    // Appends up to the wanted count's worth of steps from the start waypoint to the path (nothing
    // when it already holds that many entries); every entry uses up its steps of the budget.
    static void BuildWaypointPath(const CVeskGameObjectWaypoint* pkStart, CVeskArray<CPathEntry>& kPath, int iWanted,
                                  int iPathFlags, bool bAvoidOccupied, const CVeskGameObject* pkVehicle);
    // What the last DriveAlongWaypoints built and decided.
    const CVeskArray<CPathEntry>& GetPath() const { return m_kPath; }
    bool WasBlocked() const { return m_bBlocked; }

    // "Count", then lines "0", "1", ... as "name, weight"; unknown names are skipped. Saves the
    // settings file.
    void ReadGoals(CAIGoalComposite* pkComposite);
    // The section of the car settings name in "CurveData.INI".
    void ReadDrivingModel(const VeskString& kCarSettingsName);
    // Section "Handbrake" of the file.
    void ReadHandbrakeSettings(CVeskIniFile* pkIni);
    // The highest speed that still lets the car slow down for the curves of the waypoints after
    // the given one; 1000 when none follows.
    float GetCurveSpeedAhead(const CVeskGameObjectWaypoint* pkWaypoint) const;
    int CurveSpeedIndex(float fRadius, bool bClamp) const;
    float CurveRadiusOfIndex(int iIndex, bool bClamp) const;
    // What a handbrake waypoint does: a new window of "DurationSecs" from the next update on.
    void StartHandbrakeWindow();
    void UpdateHandbrakeWindow(float fTime);

    // The game units of a metre in the level (its scene's unit scale): every distance and speed
    // the AI reads in metres goes through it.
    static float UnitsPerMetre(const CVeskGameLevel* pkLevel);

    // The driver's number (the player id of a racer, the police car's number).
    int GetIndex() const { return m_iIndex; }
    bool HasReadSettings() const { return m_bSettingsRead; }
    // What the race set-up hands to the car's controller strategy ("DriveSystemType").
    int GetDriveSystemType() const { return m_iDriveSystemType; }
    // The chunk of the car's current waypoint; -1 without one.
    int GetCurrentChunkNumber() const;

    CAIGoalManager& GetGoalManager() { return m_kGoalManager; }
    int GetCurveSpeedCount() const { return m_kCurveSpeeds.GetCount(); }
    float GetCurveSpeed(int i) const { return m_kCurveSpeeds[i]; }
    float GetMaxCurveRadius() const { return m_fMaxCurveRadius; }
    float GetMaxDeceleration() const { return m_fMaxDeceleration; }
    float GetDampingMinSpeedForward() const { return m_fDampingMinSpeedForward; }
    float GetDampingMinSpeedBackward() const { return m_fDampingMinSpeedBackward; }
    int GetWPLookAheadCount() const { return m_iWPLookAheadCount; }
    float GetLightFlashPhase() const { return m_fLightFlashPhase; }
    float GetLastHornTime() const { return m_fLastHornTime; }
    void SetLastHornTime(float fTime) { m_fLastHornTime = fTime; }
    const int* GetBranchChoice() const { return m_aiBranchChoice; }
    const CAIHandbrakeSettings& GetHandbrakeSettings() const { return m_kHandbrake; }
    const CHandbrakeWindow& GetHandbrakeWindow() const { return m_kHandbrakeWindow; }

protected:
    void SetSettingsRead() { m_bSettingsRead = true; }

private:
    int m_iIndex;
    bool m_bSettingsRead = false;
    CAIGoalManager m_kGoalManager;
    // Metres per second; entry i for a curve of radius (2i)^2 game units.
    CVeskArray<float> m_kCurveSpeeds;
    float m_fMaxCurveRadius = 5000.0f;
    float m_fMaxDeceleration = -1.0f;
    float m_fDampingMinSpeedBackward = 2.5f;
    float m_fDampingMinSpeedForward = 20.0f;
    int m_iDriveSystemType = DRIVE_SYSTEM_DEFAULT;
    int m_iWPLookAheadCount = 8;
    float m_fLightFlashPhase;
    float m_fLastHornTime = -1.0f;
    // The order of next, branch 1 and branch 2 the waypoints are followed in.
    int m_aiBranchChoice[3] = {0, 1, 2};
    CAIHandbrakeSettings m_kHandbrake;
    CHandbrakeWindow m_kHandbrakeWindow;
    // Rebuilt at every DriveAlongWaypoints; kept so that their storage is reused.
    CVeskArray<CPathEntry> m_kPath;
    CVeskArray<float> m_kSpeeds;
    bool m_bBlocked = false;
};
