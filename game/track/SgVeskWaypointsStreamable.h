#pragma once
// The waypoints of a race track in its scene file ("WaypointCollection"); the waypoint system
// takes them over after loading.
//
// Record after the scene-object record: a count, then per waypoint its index (-1: read and
// dropped), route mask, road side, chunk, position and the indices of next, branch 1, branch 2
// and previous (-1 for none), all 32-bit.
#include <cstdint>

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/vesksupport2/CVeskArray.h"

class CVeskGameObjectWaypoint;

class SgVeskWaypointsStreamable : public SgAVObject {
    SG_DECLARE_RTTI
public:
    static constexpr size_t RECORD_BYTES = 44;
    // Waypoint and link indices above this fail the load: an index makes the array grow to it.
    static constexpr int32_t MAX_INDEX = 65535;
    // A record names its own waypoint and four linked ones.
    static constexpr int32_t NAMES_PER_RECORD = 5;

    SgVeskWaypointsStreamable() = default;
    ~SgVeskWaypointsStreamable() override;

    static SgObject* CreateObject();
    // A negative count, one the rest of the file cannot hold, or an index below -1, above
    // MAX_INDEX or at count * NAMES_PER_RECORD or beyond fails the load as damaged, so that what a
    // file makes stays in proportion to its size.
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;

    // Null until a load or WaypointAt made it.
    CVeskArray<CVeskGameObjectWaypoint*>* GetWaypoints() const { return m_pkWaypoints; }
    // The waypoint at the position, the array growing with default waypoints up to it.
    CVeskGameObjectWaypoint* WaypointAt(int iPosition);
    // Hands the array and its waypoints over to the caller (null when there is none).
    CVeskArray<CVeskGameObjectWaypoint*>* TakeWaypoints();

private:
    void DeleteWaypoints();

    CVeskArray<CVeskGameObjectWaypoint*>* m_pkWaypoints = nullptr;
};
