#pragma once
// The race level: the race's CRaceGameLevel that knows where the race starts, the track chunk and
// the waypoint nearest the last "Start" or "StartFinish" detection phantom. Both are worked out
// on the first call that can (the track's chunk system must exist, so not before the race
// controller's CreateVisibility) and kept from then on.
#include "game/world/CRaceGameLevel.h"

class CAppLevel : public CRaceGameLevel {
public:
    static constexpr int kNotComputed = -2;
    static constexpr int kNone = -1;

    // Takes ownership of the generator (null for a race without traffic).
    explicit CAppLevel(CTrafficGenerator* pkTrafficGenerator);
    ~CAppLevel() override;

    // The start chunk; -1 without a start phantom, and (not kept) while there is no chunk system.
    int GetStartChunkIndex() override;
    // The index of the waypoint nearest the start phantom, kept like the chunk; -1 without one.
    int GetStartWaypoint() override;
    void SetStartChunkCache(int iChunk) { m_iStartChunk = iChunk; }
    int GetStartChunkCache() const { return m_iStartChunk; }
    void SetStartWaypointCache(int iWaypoint) { m_iStartWaypoint = iWaypoint; }

private:
    // Both answers from the phantoms; false (nothing kept) while there is no chunk system.
    bool ComputeStart();

    int m_iStartChunk = kNotComputed;
    int m_iStartWaypoint = kNotComputed;
};
