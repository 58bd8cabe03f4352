#pragma once
// The waypoints of a level, linked into the ring of the track's road. Every level owns one; the
// race track's chunk system fills it from the track scene while it is built. Vehicles and AI
// drivers search the nearest waypoint, the AI reads the turn radii and the road-side setting.
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"

class CVeskGameObjectWaypoint;
class CVeskIniFile;
class SgNode;
class SgPoint3;
struct CVeskGameFrameInfo;

class CVeskWaypointSystem : public CVeskRC {
public:
    // From this many waypoints on the nearest search looks only at a window around the hint.
    static constexpr int WINDOW_MIN_COUNT = 30;
    static constexpr int WINDOW_AHEAD = 15;
    static constexpr int WINDOW_BEHIND = 14;

    CVeskWaypointSystem() = default;
    ~CVeskWaypointSystem() override;

    // Takes the waypoints of the scene's "WaypointCollection", reads the settings, computes the
    // turn radii, flips the road sides and reverses the links as the settings say.
    void BuildFromScene(const CVeskGameFrameInfo* pkInfo, CVeskRCPtr<CVeskIniFile> spTrackIni,
                        SgPointer<SgNode> spSceneRoot, bool bDetach);
    // [WaypointSystem] of the track INI (keys added in memory when missing) and, once per run,
    // [General] "GlobalWaypointDebugFlag" of the application INI.
    void ReadSettings(CVeskRCPtr<CVeskIniFile> spTrackIni);

    bool IsBritishMode() const { return m_bBritishMode; }
    bool IsFlipRoadSide() const { return m_bFlipRoadSide; }
    int GetHideWaypoints() const { return m_iHideWaypoints; }
    bool IsShowWaypoints() const { return m_bShowWaypoints; }

    // The nearest waypoint in use (on the side unless side is -1); null when there is none.
    CVeskGameObjectWaypoint* FindNearestWaypoint(const SgPoint3& kPoint, int iSide) const;
    // From WINDOW_MIN_COUNT waypoints on, the nearest of the 15 from the hint forward and the 14
    // behind it; below that the whole search, ignoring the side.
    CVeskGameObjectWaypoint* FindNearestWaypointNear(const SgPoint3& kPoint, const CVeskGameObjectWaypoint* pkHint,
                                                    int iSide) const;

    int GetWaypointCount() const { return m_kWaypoints.GetCount(); }
    CVeskGameObjectWaypoint* GetWaypoint(int iIndex) const { return m_kWaypoints[iIndex]; }
    // The system owns the waypoint from now on.
    void AddWaypoint(CVeskGameObjectWaypoint* pkWaypoint) { m_kWaypoints.Add(pkWaypoint); }
    // Every link turns round: successors become predecessors and fork branches point back.
    void ReverseLinks();

private:
    CVeskArray<CVeskGameObjectWaypoint*> m_kWaypoints;
    bool m_bBritishMode = false;
    bool m_bFlipRoadSide = false;
    int m_iHideWaypoints = 1;
    bool m_bShowWaypoints = false;
};
